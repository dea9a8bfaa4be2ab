#pragma once
// The names the module asks a host for when it wants one service and the host
// answers only the name of the 7.5 years: every newer name first, newest
// first, then that one.

#include <cstring>
#include <string>
#include <vector>

#include "lwsdk/lw_generations.h"

inline std::vector<std::string> namesAsked(const char* name75) {
  const LWGlobalNames* row = lwGlobalNames(name75);
  if (row == nullptr) return {name75};
  std::vector<std::string> names;
  for (int g = LWGEN_COUNT - 1; g >= LWGEN_7_5; --g) {
    const char* name = row->byGeneration[g];
    if (names.empty() || names.back() != name) names.emplace_back(name);
  }
  return names;
}
