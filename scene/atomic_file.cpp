/*
 * Writes a file through a uniquely named temporary in the destination's folder, then renames that
 * temporary over the destination, so a reader sees either the old file or the whole new one. The
 * constructor creates the temporary with exclusive creation and wraps it in a stdio stream.
 * write() appends through that stream, commit() flushes, closes and renames, and the destructor
 * removes the temporary whenever commit() did not finish. The process id and a process-wide
 * counter keep temporary names apart between objects and between processes, and the calls that
 * differ between Windows and other systems sit behind helpers with the same signatures.
 */
#include "scene/atomic_file.h"

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace flexhost {
namespace {

// Atomic so that constructors running at the same time never draw the same suffix; a name already
// taken on disk is skipped by the retry loop instead.
std::atomic<unsigned> temporaryCounter{0};

// The few file calls that differ between the platforms. Files are binary on
// both: an OBJ written on Windows has the same bytes as one written on Linux.
#ifdef _WIN32

int processId() { return ::_getpid(); }

int openNew(const std::filesystem::path& path) {
  // Exclusive creation makes the open fail with EEXIST when the name exists, so another writer's
  // temporary is never reused; the descriptor is not inherited by child processes.
  return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

std::FILE* streamOf(int fd) { return ::_fdopen(fd, "wb"); }
void closeDescriptor(int fd) { ::_close(fd); }
void removeFile(const std::filesystem::path& path) { ::_wunlink(path.c_str()); }

// Replaces an existing destination too, which rename() on Windows does not.
std::string replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
  return std::system_category().message(static_cast<int>(GetLastError()));
}

#else

int processId() { return static_cast<int>(::getpid()); }

int openNew(const std::filesystem::path& path) {
  // O_EXCL makes the open fail with EEXIST when the name exists, and O_CLOEXEC keeps the
  // descriptor out of programs started with exec.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

std::FILE* streamOf(int fd) { return ::fdopen(fd, "wb"); }
void closeDescriptor(int fd) { ::close(fd); }
void removeFile(const std::filesystem::path& path) { ::unlink(path.c_str()); }

std::string replaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  // POSIX rename replaces an existing destination in one step when both paths are on the same file
  // system.
  if (::rename(from.c_str(), to.c_str()) == 0) return {};
  return std::strerror(errno);
}

#endif

}  // namespace

std::FILE* openFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  const std::wstring wideMode(mode, mode + std::strlen(mode));
  return ::_wfopen(path.c_str(), wideMode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

AtomicFile::AtomicFile(std::filesystem::path destination) : destination_(std::move(destination)) {
  // Same folder as the destination, so the rename never crosses file systems;
  // a hidden name so a half-written file never looks like a result.
  const std::filesystem::path folder = destination_.parent_path();
  // Example: destination out/scene.obj in process 4242 gives temporaries
  // out/.scene.obj.tmp.4242.0, then .1 and so on.
  const std::string base = "." + destination_.filename().string() + ".tmp." + std::to_string(processId()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = folder / (base + std::to_string(temporaryCounter++));
    const int fd = openNew(temporary_);
    if (fd >= 0) {
      stream_ = streamOf(fd);
      if (stream_ == nullptr) {
        // errno is saved before the close and the unlink, which may change it.
        const int error = errno;
        closeDescriptor(fd);
        removeFile(temporary_);
        temporary_.clear();
        fail(std::strerror(error));
      }
      return;
    }
    // Any error other than a name clash stops at once; only clashes are retried, up to 100 times.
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
  // The error flag is read before fclose, because the stream may not be used once it is closed.
  const bool hadError = std::ferror(stream_) != 0;
  const int closed = std::fclose(stream_);
  // errno is captured straight after fclose, before later calls can overwrite it.
  const int closeError = errno;
  // Cleared whatever fclose returned, so discard() in the destructor never closes the stream a
  // second time.
  stream_ = nullptr;
  if (hadError) fail("write error");
  if (closed != 0) fail(std::strerror(closeError));
  // committed_ is set only after a successful rename, so any throw before this point lets the
  // destructor delete the temporary and leave the destination untouched.
  if (const std::string error = replaceFile(temporary_, destination_); !error.empty()) fail(error);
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
  if (!temporary_.empty()) removeFile(temporary_);
}

}  // namespace flexhost
