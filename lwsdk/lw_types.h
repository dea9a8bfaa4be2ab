#pragma once
// Basic value types shared by every host record.

#include <cstddef>
#include <cstdint>

// Opaque item handle as the host hands it out. Only its low 32 bits carry
// meaning; the module formats and stores identifiers as 32-bit values.
struct LWItemOpaque;
using LWItemID = LWItemOpaque*;

// Time in seconds and frame number.
using LWTime = double;
using LWFrame = int;

using LWDVector = double[3];
using LWFVector = float[3];

// The 32-bit value of an identifier ("%x" unsigned, "%d" signed in the settings).
inline std::uint32_t itemIdValue(LWItemID id) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(id));
}
// The signed form the settings text stores ("%d").
inline std::int32_t itemIdSigned(LWItemID id) { return static_cast<std::int32_t>(itemIdValue(id)); }
inline LWItemID itemIdFromValue(std::uint32_t value) {
  return reinterpret_cast<LWItemID>(static_cast<std::uintptr_t>(value));
}

// Four-character code, first character in the highest byte (the host's
// 4-byte `unsigned long`).
using LWID = std::uint32_t;
constexpr LWID lwId(char a, char b, char c, char d) {
  return (static_cast<LWID>(static_cast<unsigned char>(a)) << 24) |
         (static_cast<LWID>(static_cast<unsigned char>(b)) << 16) |
         (static_cast<LWID>(static_cast<unsigned char>(c)) << 8) |
         static_cast<LWID>(static_cast<unsigned char>(d));
}

// Item type codes of "first item of a type".
enum LWItemType : int {
  LWI_OBJECT = 0,
  LWI_LIGHT = 1,
  LWI_CAMERA = 2,
  LWI_BONE = 3,
};

// Global lookup: service name and mode (always 0) to the service record, or null.
using GlobalFunc = void* (*)(const char* serviceName, int useMode);

// The host's published layout of a record field: the first figure for a
// 32-bit build (W32), the second for every 64-bit build (W64, where the
// host's 4-byte `long`s are fixed 32-bit types here). Headers assert offsets
// and sizes against these figures, never against our own declarations.
constexpr std::size_t lwAbi(std::size_t w32, std::size_t w64) { return sizeof(void*) == 4 ? w32 : w64; }
