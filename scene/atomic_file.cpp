#include "scene/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace flexhost {
namespace {

std::atomic<unsigned> temporaryCounter{0};

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path destination) : destination_(std::move(destination)) {
  // Same folder as the destination, so the rename never crosses file systems;
  // a hidden name so a half-written file never looks like a result.
  const std::filesystem::path folder = destination_.parent_path();
  const std::string base = "." + destination_.filename().string() + ".tmp." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = folder / (base + std::to_string(temporaryCounter++));
    const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      stream_ = ::fdopen(fd, "wb");
      if (stream_ == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary_.c_str());
        temporary_.clear();
        fail(std::strerror(error));
      }
      return;
    }
    if (errno != EEXIST) {
      const int error = errno;
      temporary_.clear();
      fail(std::strerror(error));
    }
  }
  temporary_.clear();
  fail("no free temporary name");
}

AtomicFile::~AtomicFile() {
  if (!committed_) discard();
}

void AtomicFile::write(const char* data, std::size_t size) {
  if (size > 0 && std::fwrite(data, 1, size, stream_) != size) fail(std::strerror(errno));
}

void AtomicFile::commit() {
  if (std::fflush(stream_) != 0) fail(std::strerror(errno));
  const bool hadError = std::ferror(stream_) != 0;
  const int closed = std::fclose(stream_);
  const int closeError = errno;
  stream_ = nullptr;
  if (hadError) fail("write error");
  if (closed != 0) fail(std::strerror(closeError));
  if (::rename(temporary_.c_str(), destination_.c_str()) != 0) fail(std::strerror(errno));
  committed_ = true;
}

void AtomicFile::fail(const std::string& reason) const {
  throw std::runtime_error(destination_.string() + ": cannot write: " + reason);
}

void AtomicFile::discard() noexcept {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

}  // namespace flexhost
