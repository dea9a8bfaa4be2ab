/*
 * Keeps named memory blocks in a map keyed by name, each stored as a max_align_t array so any type
 * can sit at its start, and exposes an LWGlobalPool record for the module to reach them through.
 */
#pragma once
// "Global Memory": named blocks that live as long as the host.

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "lwsdk/lw_global_memory.h"

namespace simhost {

class GlobalMemoryService {
 public:
  GlobalMemoryService();
  const LWGlobalPool* record() const { return &record_; }
  void* find(const std::string& name) const;
  void* create(const std::string& name, std::size_t size);
  std::size_t blockCount() const { return blocks_.size(); }
  std::size_t blockSize(const std::string& name) const;

 private:
  struct Block {
    std::unique_ptr<std::max_align_t[]> data;
    std::size_t size;
  };
  LWGlobalPool record_{};
  std::map<std::string, Block> blocks_;
};

}  // namespace simhost
