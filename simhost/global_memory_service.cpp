/*
 * Keeps named, zero-filled memory blocks that live as long as the service, so that modules can
 * share them by name. The record's find and create reach the current Host's service. A second
 * create with the same name returns the first block, whatever size it asks for.
 */
#include "simhost/global_memory_service.h"

#include "simhost/host.h"

namespace simhost {

namespace {
void* findBlock(const char* name) {
  Host* h = Host::current();
  return h && name ? h->globalMemory().find(name) : nullptr;
}
void* createBlock(const char* name, int size) {
  Host* h = Host::current();
  // A negative size gives null instead of a huge unsigned size.
  return h && name && size >= 0 ? h->globalMemory().create(name, static_cast<std::size_t>(size)) : nullptr;
}
}  // namespace

GlobalMemoryService::GlobalMemoryService() {
  record_.find = findBlock;
  record_.create = createBlock;
}

void* GlobalMemoryService::find(const std::string& name) const {
  auto it = blocks_.find(name);
  return it == blocks_.end() ? nullptr : it->second.data.get();
}

void* GlobalMemoryService::create(const std::string& name, std::size_t size) {
  if (void* existing = find(name)) return existing;
  // The size is rounded up to whole max_align_t units; if a unit is 16 bytes, 20 bytes take 2
  // units. A size of 0 still gets one unit, so the pointer is non-null.
  const std::size_t units = (size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
  Block block{std::make_unique<std::max_align_t[]>(units == 0 ? 1 : units), size};  // zero-filled
  void* data = block.data.get();
  blocks_.emplace(name, std::move(block));
  return data;
}

std::size_t GlobalMemoryService::blockSize(const std::string& name) const {
  auto it = blocks_.find(name);
  return it == blocks_.end() ? 0 : it->second.size;
}

}  // namespace simhost
