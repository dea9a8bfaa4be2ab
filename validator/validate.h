#pragma once
// `flexhost validate`: loads the module into the simulated host and tries to
// break it with named checks, each run seeded and repeatably.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace flexhost {

struct ValidateOptions {
  std::optional<std::filesystem::path> module;  // absent: Flexmorph.p next to flexhost
  std::uint64_t seed = 1;
  int strictness = 5;  // 1 (quick) to 10 (long); a check runs when its level is at most this
  int repeat = 1;      // whole runs, the n-th with seed + n
  std::vector<std::string> only;  // run only the checks whose names begin with one of these; empty: all
};

// Runs every check of the strictness, reports each by name and ends with
// "N passed, M failed". 0 when nothing failed, 1 otherwise.
int runValidate(const ValidateOptions& options, std::ostream& out);

}  // namespace flexhost
