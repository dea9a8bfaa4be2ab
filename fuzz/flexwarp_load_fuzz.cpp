// The deformer's load on any lines.

#include "fuzz/server_load_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzServerLoad("DisplacementHandler", "Tavik_Flexwarp", data, size);
}
