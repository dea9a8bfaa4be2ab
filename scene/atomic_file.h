#pragma once
// Output that appears whole or not at all: the data goes to a temporary file
// beside the destination, which replaces the destination only on commit().
// A writer that fails or throws leaves the destination as it was and no
// temporary file behind.

#include <cstdio>
#include <filesystem>
#include <string>

namespace flexhost {

// std::fopen for a path: wide on Windows, so any file name opens.
std::FILE* openFile(const std::filesystem::path& path, const char* mode);

class AtomicFile {
 public:
  // Opens the temporary file; throws std::runtime_error "PATH: cannot write: reason".
  explicit AtomicFile(std::filesystem::path destination);
  ~AtomicFile();  // removes the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  std::FILE* stream() { return stream_; }
  const std::filesystem::path& destination() const { return destination_; }
  const std::filesystem::path& temporaryPath() const { return temporary_; }

  void write(const char* data, std::size_t size);
  void write(const std::string& text) { write(text.data(), text.size()); }

  // Flushes, closes and renames over the destination; throws on any failure.
  void commit();

  [[noreturn]] void fail(const std::string& reason) const;

 private:
  void discard() noexcept;

  std::filesystem::path destination_;
  std::filesystem::path temporary_;
  std::FILE* stream_ = nullptr;
  bool committed_ = false;
};

}  // namespace flexhost
