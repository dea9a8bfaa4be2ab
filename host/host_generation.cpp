/*
 * Keeps the newest host generation learnt so far in one atomic integer that only rises. Each
 * activation feeds it three readings: the handler version offered, the generation the product info
 * word names, and the newest service name the host answers. forgetHostGeneration sets it back to
 * unknown, which hostGeneration reports as LWGEN_7_5.
 */
#include "host/host_generation.h"

#include <atomic>
#include <cstring>

#include "host/host_globals.h"
#include "lwsdk/lw_custom_obj.h"
#include "lwsdk/lw_displacement.h"
#include "lwsdk/lw_object_info.h"
#include "lwsdk/lw_viewport_info.h"

namespace {

// Unknown until the first activation; read by texts handed on any thread.
std::atomic<int> learnt{-1};

void raiseTo(LWGeneration generation) {
  // This is a lock-free maximum. A failed exchange reloads seen with the current value, so the
  // loop ends once any thread has stored an equal or newer generation.
  int seen = learnt.load();
  while (seen < generation && !learnt.compare_exchange_weak(seen, generation)) {
  }
}

// The newest generation whose own name of a service answers. "LW Object Info"
// took a new number in every generation from 8.0 to 2020; "LW Viewport Info"
// tells 7.5 from 7.0.
LWGeneration generationOfNames(GlobalFunc global) {
  const LWGlobalNames* objectInfo = lwGlobalNames(LWOBJECTINFO_GLOBAL);
  // Walks from the newest generation down and only trusts a name that differs from its
  // predecessor's, since an older host would answer a shared name too.
  for (int generation = LWGEN_COUNT - 1; generation > LWGEN_7_5; --generation) {
    const char* name = objectInfo->byGeneration[generation];
    if (std::strcmp(name, objectInfo->byGeneration[generation - 1]) != 0 && global(name, 0) != nullptr) {
      return static_cast<LWGeneration>(generation);
    }
  }
  return global(LWVIEWPORTINFO_GLOBAL, 0) != nullptr ? LWGEN_7_5 : LWGEN_7_0;
}

// The first generation whose current version of the handler class is the one offered.
LWGeneration generationOfHandlerVersion(const char* handlerClass, int version) {
  if (handlerClass == nullptr) return LWGEN_7_0;
  const bool customObject = std::strcmp(handlerClass, LWCUSTOMOBJ_HCLASS) == 0;
  if (!customObject && std::strcmp(handlerClass, LWDISPLACEMENT_HCLASS) != 0) return LWGEN_7_0;
  // Generations ascend, so the first whose offered version reaches the requested one is the oldest
  // that could send it. A version above every entry counts as LWGEN_2025.
  for (int generation = 0; generation < LWGEN_COUNT; ++generation) {
    const LWGenerationVersions& offered = LWGENERATION_VERSIONS[generation];
    if ((customObject ? offered.customObjHandler : offered.displacementHandler) >= version) {
      return static_cast<LWGeneration>(generation);
    }
  }
  return LWGEN_2025;
}

}  // namespace

LWGeneration generationOfProductInfo(std::uint32_t word) {
  if ((word & LWINF_PRODUCT) != LWINF_PRODLW) return LWGEN_COUNT;
  const int major = lwInfoMajor(word);
  const int minor = lwInfoMinor(word);
  switch (major) {
    case 7:
      return minor >= 5 ? LWGEN_7_5 : LWGEN_7_0;
    case 8:
      return LWGEN_8_0;
    case 9:
    case 10:
      return LWGEN_9_6;
    case 11:
      return LWGEN_11;
    case 15: {
      const int year = lwInfoModelYear(word);
      // For example, major 15 with model year 2019 gives LWGEN_2018, and year 2020 gives
      // LWGEN_2020.
      return year >= 2025 ? LWGEN_2025 : year >= 2020 ? LWGEN_2020 : year >= 2018 ? LWGEN_2018 : LWGEN_2015;
    }
    default:
      return LWGEN_COUNT;
  }
}

void forgetHostGeneration() { learnt.store(-1); }

void learnHostGeneration(GlobalFunc global, const char* handlerClass, int version) {
  raiseTo(generationOfHandlerVersion(handlerClass, version));
  if (global == nullptr) return;
  // The returned pointer value itself is read as the product info word.
  const auto word = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(global(LWPRODUCTINFO_GLOBAL, 0)));
  if (const LWGeneration named = generationOfProductInfo(word); named != LWGEN_COUNT) raiseTo(named);
  raiseTo(generationOfNames(global));
}

LWGeneration hostGeneration() {
  const int generation = learnt.load();
  return generation < 0 ? LWGEN_7_5 : static_cast<LWGeneration>(generation);
}
