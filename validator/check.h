#pragma once
// One named check of the validator and what it sees while it runs.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace flexhost::validate {

class CheckContext {
 public:
  CheckContext(std::string modulePath, std::uint64_t seed, int strictness)
      : modulePath_(std::move(modulePath)), rng_(seed), strictness_(strictness) {}

  const std::string& modulePath() const { return modulePath_; }
  int strictness() const { return strictness_; }
  std::mt19937_64& rng() { return rng_; }

  // Records a failure; the check goes on unless it returns.
  void fail(const std::string& what);
  // Records a failure when ok is false; returns ok.
  bool expect(bool ok, const std::string& what) {
    if (!ok) fail(what);
    return ok;
  }
  const std::vector<std::string>& failures() const { return failures_; }
  int failureCount() const { return failureCount_; }

  // Uniform in [low, high].
  int randomInt(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  double randomReal(double low, double high) { return std::uniform_real_distribution<double>(low, high)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  template <class T>
  T& pick(std::vector<T>& v) {
    return v[static_cast<std::size_t>(randomInt(0, static_cast<int>(v.size()) - 1))];
  }

  // A count that grows with the strictness: base at 1, base * strictness above.
  int scaled(int base) const { return base * strictness_; }

 private:
  static constexpr std::size_t kKeptFailures = 8;
  std::string modulePath_;
  std::mt19937_64 rng_;
  int strictness_;
  std::vector<std::string> failures_;
  int failureCount_ = 0;
};

struct Check {
  std::string name;
  int strictness;  // lowest strictness that runs it
  std::function<void(CheckContext&)> run;
};

void addLoadingChecks(std::vector<Check>& checks);
void addLifecycleChecks(std::vector<Check>& checks);
void addStateChecks(std::vector<Check>& checks);
void addBadSettingsChecks(std::vector<Check>& checks);
void addSceneChecks(std::vector<Check>& checks);
void addOrderChecks(std::vector<Check>& checks);
void addPanelChecks(std::vector<Check>& checks);
void addModalChecks(std::vector<Check>& checks);
void addHostChecks(std::vector<Check>& checks);
void addHostFreedomChecks(std::vector<Check>& checks);

// Every check, in the order they run.
std::vector<Check> allChecks();

}  // namespace flexhost::validate
