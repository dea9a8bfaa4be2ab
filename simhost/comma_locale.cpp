/*
 * Switches the process to a locale that writes numbers with a decimal comma. It tries each
 * candidate name in order with setlocale, then checks localeconv's decimal point. The previous
 * locale's name is captured first, so the constructor can restore it when no candidate fits and
 * the destructor can restore it after a success.
 */
#include "simhost/comma_locale.h"

#include <clocale>

namespace simhost {

namespace {

// Glibc names first, then the names the Windows runtime knows.
constexpr const char* kCandidates[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                                       "nl_NL.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8", "de-DE", "German_Germany.1252",
                                       "German", "fr-FR", "French"};

bool commaIsTheDecimalMark() {
  const std::lconv* conventions = std::localeconv();
  return conventions != nullptr && conventions->decimal_point != nullptr &&
         std::string(conventions->decimal_point) == ",";
}

}  // namespace

CommaDecimalLocale::CommaDecimalLocale() {
  const char* current = std::setlocale(LC_ALL, nullptr);
  // setlocale may overwrite the string it returns on a later call, so the name is copied into
  // previous_ before any candidate is tried.
  previous_ = current != nullptr ? current : "C";
  for (const char* candidate : kCandidates) {
    // A successful setlocale is not enough: the installed locale must also report "," as its
    // decimal point after the switch.
    if (std::setlocale(LC_ALL, candidate) != nullptr && commaIsTheDecimalMark()) {
      name_ = candidate;
      return;
    }
  }
  std::setlocale(LC_ALL, previous_.c_str());
}

CommaDecimalLocale::~CommaDecimalLocale() {
  if (active()) std::setlocale(LC_ALL, previous_.c_str());
}

}  // namespace simhost
