// The validator's checks of the host's freedoms, run in this process: each
// passes on the module of this build.

#include <gtest/gtest.h>

#include "validator/check.h"

namespace flexhost::validate {
namespace {

TEST(HostFreedomChecks, PassOnThisBuildsModule) {
  std::vector<Check> checks;
  addHostFreedomChecks(checks);
  ASSERT_EQ(checks.size(), 6u);
  for (const Check& check : checks) {
    CheckContext context(FLEXMORPH_MODULE_PATH, 5, 2);
    check.run(context);
    EXPECT_EQ(context.failureCount(), 0) << check.name << ": "
                                         << (context.failures().empty() ? "" : context.failures().front());
  }
}

}  // namespace
}  // namespace flexhost::validate
