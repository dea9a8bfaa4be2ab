#pragma once
// Numbers in the host's own texts (scene data, command arguments) with a
// point for the decimal mark whatever the process locale: the host writes and
// reads its files the same way in every country.

#include <string>

namespace simhost {

// The value with 17 significant digits, as "%.17g" writes it in the C locale.
std::string plainNumber(double value);

// Reads a decimal number, with blanks and a sign before it, at text; end (when
// given) is set after it, or at text when there is none.
double readPlainNumber(const char* text, const char** end = nullptr);

}  // namespace simhost
