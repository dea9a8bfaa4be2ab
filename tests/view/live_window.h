#pragma once
// A real X display for one test (Xvfb), flexhost view running on it with its
// trace on standard output, real input through xdotool (XTEST), and
// screenshots of the display through xwd.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace flexhost::test {

// The first of the programs that is missing from the usual places, or empty.
inline std::string missingProgram(const std::vector<std::string>& programs) {
  for (const std::string& p : programs) {
    bool found = false;
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) found = found || std::filesystem::exists(dir + p);
    if (!found) return p;
  }
  return {};
}

inline pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   posix_spawn_file_actions_t* actions) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The given variables replace those of the same name (the first one found is the one used).
  std::vector<std::string> envStrings = environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& given : environment) replaced = replaced || given.rfind(name, 0) == 0;
    if (!replaced) envStrings.push_back(entry);
  }
  std::vector<char*> envp;
  for (const std::string& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// Waits for a child for at most `seconds`; its exit status, or none while it still runs.
inline std::optional<int> waitExit(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

inline void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (!waitExit(pid, 3.0)) {
    kill(pid, SIGKILL);
    waitExit(pid, 3.0);
  }
}

// An RGB screenshot.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  std::array<std::uint8_t, 3> at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  int count(std::array<std::uint8_t, 3> colour, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += at(x, y) == colour;
    return n;
  }
};

// Reads an XWD file of a true-colour display (what xwd writes for Xvfb at depth 24).
inline std::optional<Screenshot> readXwd(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto word = [&](std::size_t index) -> std::uint32_t {
    const std::size_t i = index * 4;
    if (i + 4 > bytes.size()) return 0;
    return (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) | (std::uint32_t{bytes[i + 2]} << 8) |
           bytes[i + 3];
  };
  const std::uint32_t headerSize = word(0), format = word(2), width = word(4), height = word(5);
  const std::uint32_t byteOrder = word(7), bitsPerPixel = word(11), bytesPerLine = word(12);
  const std::uint32_t redMask = word(14), greenMask = word(15), blueMask = word(16), colours = word(19);
  // xwd writes 32 bits a pixel, or 24 once a client has put a 24-bit image on the screen.
  if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width == 0 || height == 0) return std::nullopt;
  const std::uint32_t bytesPerPixel = bitsPerPixel / 8;
  const std::size_t start = headerSize + colours * 12;
  if (start + static_cast<std::size_t>(bytesPerLine) * height > bytes.size()) return std::nullopt;
  const auto channel = [](std::uint32_t pixel, std::uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1u)) mask >>= 1, ++shift;
    return static_cast<std::uint8_t>((pixel >> shift) & mask);
  };
  Screenshot shot;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  shot.rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t* p = &bytes[start + y * bytesPerLine + x * bytesPerPixel];
      std::uint32_t pixel = 0;
      for (std::uint32_t k = 0; k < bytesPerPixel; ++k) {
        const std::uint32_t byte = p[byteOrder == 0 ? bytesPerPixel - 1 - k : k];  // most significant first
        pixel = pixel << 8 | byte;
      }
      shot.rgb.push_back(channel(pixel, redMask));
      shot.rgb.push_back(channel(pixel, greenMask));
      shot.rgb.push_back(channel(pixel, blueMask));
    }
  }
  return shot;
}

// An Xvfb server of the given screen size on a display number it picks itself.
class VirtualDisplay {
 public:
  VirtualDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"}, {},
                 &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    char c;
    while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualDisplay() { stop(pid_); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return display_; }  // empty when Xvfb did not start

  // Runs an X client on this display (xdotool, xwd); true when it exited with 0.
  bool client(const std::string& commandLine) const {
    const std::string command = "DISPLAY=" + display_ + " " + commandLine + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }
  std::optional<Screenshot> screenshot(const std::filesystem::path& file) const {
    if (!client("xwd -root -silent -out '" + file.string() + "'")) return std::nullopt;
    return readXwd(file);
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// flexhost view on a display, its trace lines read as they come.
class ViewProcess {
 public:
  ViewProcess(const std::string& display, const std::vector<std::string>& arguments,
              const std::filesystem::path& errFile) {
    // In the sanitizer build, what the X and SDL libraries keep until the
    // process ends is theirs to keep; leaks of our own still fail the run.
    // The list of suppressions used stays off standard error, which the tests read.
    const std::filesystem::path suppressions = errFile.parent_path() / "lsan-suppressions.txt";
    std::ofstream(suppressions) << "leak:libX11.so\nleak:libxcb\nleak:libSDL2\nleak:libdbus\nleak:libXi.so\n"
                                   "leak:libXext.so\nleak:libXcursor.so\nleak:libXrandr.so\nleak:libXrender.so\n";
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv = {FLEXHOST_EXECUTABLE, "view"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back("--trace");
    pid_ = spawn(argv, {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "LSAN_OPTIONS=print_suppressions=0:suppressions=" + suppressions.string()},
                 &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    reader_ = std::thread([this, fd = fds[0]] {
      std::string line;
      char c;
      while (read(fd, &c, 1) == 1) {
        if (c != '\n') {
          line += c;
          continue;
        }
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        line.clear();
        changed_.notify_all();
      }
      close(fd);
    });
  }
  ~ViewProcess() {
    stop(pid_);
    if (reader_.joinable()) reader_.join();
  }
  ViewProcess(const ViewProcess&) = delete;
  ViewProcess& operator=(const ViewProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The first trace line from index `from` on that starts with `prefix`; none after `seconds`.
  std::optional<std::string> waitFor(const std::string& prefix, double seconds = 10.0, std::size_t from = 0) {
    std::unique_lock lock(mutex_);
    std::optional<std::string> found;
    changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
      for (std::size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].rfind(prefix, 0) == 0) return found = lines_[i], true;
      return false;
    });
    return found;
  }
  std::size_t lineCount() {
    std::lock_guard lock(mutex_);
    return lines_.size();
  }
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::optional<int> waitExit(double seconds) {
    if (pid_ <= 0) return -1;
    const std::optional<int> status = test::waitExit(pid_, seconds);
    if (status) pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
};

}  // namespace flexhost::test
