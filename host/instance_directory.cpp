/*
 * Maps an item identifier to a CurveObject pointer through one named block per item in the host's
 * Global Memory. publish finds or creates the block and stores the pointer, and lookup reads it
 * back. clearIfHolds nulls the block only while it still holds the given instance. Each entry
 * point returns quietly when the service is missing.
 */
#include "host/instance_directory.h"

#include <cstdio>
#include <cstring>

#include "host/host_globals.h"
#include "lwsdk/lw_global_memory.h"
#include "host/server_info.h"

namespace InstanceDirectory {
namespace {

const LWGlobalPool* globalPool(GlobalFunc global) {
  return lookUpRecord<LWGlobalPool>(global, LWGLOBALPOOL_GLOBAL);
}

// The host block of the item, or null when it has none.
void* findBlock(const LWGlobalPool& pool, LWItemID item) {
  char name[kNameCapacity];
  blockName(item, name);
  return pool.find(name);
}

// Blocks carry no alignment promise, so the pointer is copied bytewise.
CurveObject* readBlock(const void* block) {
  CurveObject* instance = nullptr;
  std::memcpy(&instance, block, sizeof instance);
  return instance;
}

void writeBlock(void* block, CurveObject* instance) { std::memcpy(block, &instance, sizeof instance); }

}  // namespace

void blockName(LWItemID item, char (&name)[kNameCapacity]) {
  // For example, an item with identifier value 0x1a gets the server name followed by "1a".
  // snprintf cuts longer names at the capacity.
  std::snprintf(name, sizeof name, "%s%x", kSplineObjectInfo.serverName, itemIdValue(item));
}

void publish(GlobalFunc global, CurveObject* instance, LWItemID item) {
  const LWGlobalPool* pool = globalPool(global);
  if (pool == nullptr) {
    return;
  }
  char name[kNameCapacity];
  blockName(item, name);
  void* block = pool->find(name);
  if (block == nullptr) {
    // The block is sized for exactly one pointer; a failed create leaves nothing stored.
    block = pool->create(name, sizeof(CurveObject*));
  }
  if (block != nullptr) {
    writeBlock(block, instance);
  }
}

CurveObject* lookup(GlobalFunc global, LWItemID item) {
  const LWGlobalPool* pool = globalPool(global);
  if (pool == nullptr) {
    return nullptr;
  }
  const void* block = findBlock(*pool, item);
  return block != nullptr ? readBlock(block) : nullptr;
}

void clearIfHolds(GlobalFunc global, const CurveObject* instance, LWItemID item) {
  const LWGlobalPool* pool = globalPool(global);
  if (pool == nullptr) {
    return;
  }
  void* block = findBlock(*pool, item);
  if (block != nullptr && readBlock(block) == instance) {
    writeBlock(block, nullptr);
  }
}

}  // namespace InstanceDirectory
