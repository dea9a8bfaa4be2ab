#pragma once
// The process running with a decimal comma, as a host started in Germany or
// France runs: printf writes "0,5" and strtod stops at "0.5"'s point. The
// host's own texts do not change with it (plain_number.h); a plug-in's must
// not either.

#include <string>

namespace simhost {

// Switches the whole process (every category) to the first installed locale
// whose decimal mark is a comma, for as long as it lives; the locale before
// it comes back at its end.
class CommaDecimalLocale {
 public:
  CommaDecimalLocale();
  ~CommaDecimalLocale();
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  // False when no such locale is installed; then nothing changed.
  bool active() const { return !name_.empty(); }
  const std::string& name() const { return name_; }

  // What to tell the user when none is installed.
  static constexpr const char* kMissing =
      "no locale with a decimal comma is installed (scripts/setup.sh generates de_DE.UTF-8)";

 private:
  std::string previous_;
  std::string name_;
};

}  // namespace simhost
