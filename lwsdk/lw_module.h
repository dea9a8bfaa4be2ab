#pragma once
// The module descriptor: the one record a host reads from a loaded module
// (exported as `_mod_descrip`), with the table of servers the module offers.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "lwsdk/lw_types.h"

inline constexpr std::uint32_t MOD_SYSSYNC = 0x04121994;  // sync word: marks the file as a module
inline constexpr std::uint32_t MOD_SYSVER = 3;           // descriptor layout version
inline constexpr std::uint32_t MOD_MACHINE = 0x300;      // machine code of this build

// Name of the exported descriptor symbol.
inline constexpr const char* MOD_DESCRIPTOR_SYMBOL = "_mod_descrip";

// What an activation returns.
enum LWActivateStatus : int {
  AFUNC_OK = 0,
  AFUNC_BADVERSION = 1,  // the record version is not one the server knows
  AFUNC_BADGLOBAL = 2,   // a global the server needs is missing
  AFUNC_BADLOCAL = 3,    // the record handed in is unusable
  AFUNC_BADAPP = 4,      // the server does not run in this application
};

// Activation of one server: (version the host supports, host global lookup,
// the record the server fills, server data); an LWActivateStatus.
using ActivateFunc = int (*)(int version, GlobalFunc global, void* local, void* serverData);

// Tag codes: what a tag string is (SRVTAG_), ORed with its language (LANGID_).
inline constexpr std::uint32_t SRVTAG_USERNAME = 0x00000;
inline constexpr std::uint32_t SRVTAG_BUTTONNAME = 0x10000;
inline constexpr std::uint32_t SRVTAG_CMDGROUP = 0x20000;
inline constexpr std::uint32_t SRVTAG_MENU = 0x30000;
inline constexpr std::uint32_t SRVTAG_DESCRIPTION = 0x40000;
inline constexpr std::uint32_t SRVTAG_ENABLE = 0x50000;
inline constexpr std::uint32_t SRVTAG_SELECTCMD = 0x60000;
inline constexpr std::uint32_t LANGID_USENGLISH = 0x0409;
inline constexpr std::uint32_t LANGID_JAPANESE = 0x0411;

// One (string, code) pair of a server's tag list; the list ends with a null string.
struct ServerTagInfo {
  const char* string;  // tag text; null ends the list
  std::uint32_t tag;   // tag code; 0 at the end
};

// One server of the module; the table ends with a record of four zero words.
struct ServerRecord {
  const char* className;         // server class ("CustomObjHandler" ...); null ends the table
  const char* name;              // server name the host registers it under
  ActivateFunc activate;         // fills the host's record for a version; never null inside the table
  const ServerTagInfo* tagInfo;  // tag list; may be null
};

struct ModuleDescriptor {
  std::uint32_t sysSync;      // MOD_SYSSYNC
  std::uint32_t sysVersion;   // MOD_SYSVER
  std::uint32_t sysMachine;   // MOD_MACHINE
  void* (*startup)();         // returns the module's non-null token, null on failure; never null
  void (*shutdown)(void* token);  // called with the startup token before unloading; never null
  const ServerRecord* serverDefs;  // server table; never null
};

// The host reads these records straight out of the loaded library.
static_assert(std::is_standard_layout_v<ModuleDescriptor>);
static_assert(offsetof(ModuleDescriptor, sysSync) == 0);
static_assert(offsetof(ModuleDescriptor, sysVersion) == 4);
static_assert(offsetof(ModuleDescriptor, sysMachine) == 8);
static_assert(sizeof(ModuleDescriptor) == lwAbi(24, 40));
static_assert(offsetof(ModuleDescriptor, startup) == lwAbi(12, 16));
static_assert(offsetof(ModuleDescriptor, shutdown) == lwAbi(16, 24));
static_assert(offsetof(ModuleDescriptor, serverDefs) == lwAbi(20, 32));
static_assert(sizeof(ServerRecord) == lwAbi(16, 32));
static_assert(offsetof(ServerRecord, name) == lwAbi(4, 8));
static_assert(offsetof(ServerRecord, activate) == lwAbi(8, 16));
static_assert(offsetof(ServerRecord, tagInfo) == lwAbi(12, 24));
static_assert(sizeof(ServerTagInfo) == lwAbi(8, 16));
static_assert(offsetof(ServerTagInfo, tag) == lwAbi(4, 8));
