// The spline object's load on any lines.

#include "fuzz/server_load_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzServerLoad("CustomObjHandler", "Tavik_Bendrail", data, size);
}
