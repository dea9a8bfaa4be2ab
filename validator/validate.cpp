#include "validator/validate.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <system_error>

#include "player/module_path.h"
#include "validator/check.h"

namespace flexhost {

namespace validate {

void CheckContext::fail(const std::string& what) {
  ++failureCount_;
  if (failures_.size() < kKeptFailures) {
    failures_.push_back(what);
  }
}

std::vector<Check> allChecks() {
  std::vector<Check> checks;
  addLoadingChecks(checks);
  addLifecycleChecks(checks);
  addStateChecks(checks);
  addBadSettingsChecks(checks);
  addSceneChecks(checks);
  addOrderChecks(checks);
  addPanelChecks(checks);
  addModalChecks(checks);
  addHostChecks(checks);
  addHostFreedomChecks(checks);
  return checks;
}

}  // namespace validate

namespace {

using validate::Check;
using validate::CheckContext;

bool chosen(const std::string& name, const std::vector<std::string>& only) {
  if (only.empty()) return true;
  for (const std::string& prefix : only) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// A check must not hang the run; generous for the sanitizer build.
constexpr unsigned kCheckSeconds = 600;

// Each check gets its own stream of numbers, so adding a check does not
// change what the others do.
std::uint64_t checkSeed(std::uint64_t seed, const std::string& name) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) {
    h = (h ^ c) * 1099511628211ull;
  }
  return h ^ (seed * 0x9E3779B97F4A7C15ull);
}

// What the child sends back: its failure messages, one per line; with the
// status it ends with.
std::string checkReport(const Check& check, const std::string& modulePath, std::uint64_t seed, int strictness,
                        int& status) {
  CheckContext context(modulePath, seed, strictness);
  try {
    check.run(context);
  } catch (const std::exception& e) {
    context.fail(std::string("exception: ") + e.what());
  } catch (...) {
    context.fail("unknown exception");
  }
  std::string report;
  for (const std::string& f : context.failures()) {
    report += f + "\n";
  }
  if (context.failureCount() > static_cast<int>(context.failures().size())) {
    report += "... and " + std::to_string(context.failureCount() - static_cast<int>(context.failures().size())) +
              " more\n";
  }
  status = context.failureCount() == 0 ? 0 : 1;
  return report;
}

std::vector<std::string> failureLines(const std::string& received) {
  std::vector<std::string> failures;
  for (std::size_t start = 0; start < received.size();) {
    const std::size_t end = received.find('\n', start);
    failures.push_back(received.substr(start, end - start));
    start = end == std::string::npos ? received.size() : end + 1;
  }
  return failures;
}

#ifdef _WIN32

// Windows has no fork: the check runs in a new flexhost process, which this
// variable tells which check to run, with which seed and strictness, where to
// send its report (an inherited pipe) and which module to load.
constexpr const char* kChildRequest = "FLEXHOST_VALIDATE_CHECK";

std::string systemMessage(DWORD code) { return std::system_category().message(static_cast<int>(code)); }

// In a child process: runs the check the request names and returns the exit
// status; nothing when this process is not such a child.
std::optional<int> runRequestedCheck(const std::vector<Check>& checks) {
  char buffer[32768];
  const DWORD length = GetEnvironmentVariableA(kChildRequest, buffer, sizeof buffer);
  if (length == 0 || length >= sizeof buffer) return std::nullopt;
  std::vector<std::string> fields;
  std::string request(buffer, length);
  for (int i = 0; i < 4; ++i) {
    const std::size_t end = request.find('\n');
    if (end == std::string::npos) return 2;
    fields.push_back(request.substr(0, end));
    request.erase(0, end + 1);
  }
  const HANDLE pipe = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::stoull(fields[0])));
  for (const Check& check : checks) {
    if (check.name != fields[1]) continue;
    int status = 0;
    const std::string report = checkReport(check, request, std::stoull(fields[2]), std::stoi(fields[3]), status);
    DWORD written = 0;
    for (std::size_t done = 0; done < report.size(); done += written) {
      if (!WriteFile(pipe, report.data() + done, static_cast<DWORD>(report.size() - done), &written, nullptr) ||
          written == 0)
        break;
    }
    CloseHandle(pipe);
    return status;
  }
  return 2;
}

// Runs the check in a child process so that a crash or a hang is that
// check's failure and the run goes on.
std::vector<std::string> runIsolated(const Check& check, const std::string& modulePath, std::uint64_t seed,
                                     int strictness) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  // Room for a whole report, so that the child never waits on a full pipe.
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 1 << 20)) {
    return {"cannot start the check: " + systemMessage(GetLastError())};
  }
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  const std::string request = std::to_string(reinterpret_cast<std::uintptr_t>(writeEnd)) + "\n" + check.name + "\n" +
                              std::to_string(seed) + "\n" + std::to_string(strictness) + "\n" + modulePath;
  std::wstring program(32768, L'\0');
  program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
  std::wstring commandLine = L"\"" + program + L"\" validate";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  std::fflush(nullptr);
  SetEnvironmentVariableA(kChildRequest, request.c_str());
  const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                      &startup, &child);
  const DWORD startError = GetLastError();
  SetEnvironmentVariableA(kChildRequest, nullptr);
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    return {"cannot start the check: " + systemMessage(startError)};
  }
  CloseHandle(child.hThread);
  const bool finished = WaitForSingleObject(child.hProcess, kCheckSeconds * 1000) == WAIT_OBJECT_0;
  if (!finished) {
    TerminateProcess(child.hProcess, 1);
    WaitForSingleObject(child.hProcess, INFINITE);
  }
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hProcess);
  std::string received;
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n > 0) received.append(buf, n);
  CloseHandle(readEnd);
  std::vector<std::string> failures = failureLines(received);
  if (!finished) {
    failures.push_back("did not finish within " + std::to_string(kCheckSeconds) + " seconds");
  } else if (status >= 0xC0000000u) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
    failures.push_back(std::string("crashed: exception ") + code);
  } else if (status != 0 && failures.empty()) {
    failures.push_back("ended with status " + std::to_string(status));
  }
  return failures;
}

#else

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Runs the check in a child process so that a crash, a sanitizer report or a
// hang is that check's failure and the run goes on. The child sends its
// failure messages through a pipe, one per line.
std::vector<std::string> runIsolated(const Check& check, const std::string& modulePath, std::uint64_t seed,
                                     int strictness) {
  int fds[2];
  if (::pipe(fds) != 0) {
    return {std::string("cannot start the check: ") + std::strerror(errno)};
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return {std::string("cannot start the check: ") + std::strerror(errno)};
  }
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(kCheckSeconds);
    int status = 0;
    const std::string report = checkReport(check, modulePath, seed, strictness, status);
    writeAll(fds[1], report);
    ::close(fds[1]);
    // exit, not _exit: the leak checker of a sanitizer build runs at exit.
    std::exit(status);
  }
  ::close(fds[1]);
  std::string received;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    received.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::vector<std::string> failures = failureLines(received);
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    failures.push_back(sig == SIGALRM ? "did not finish within " + std::to_string(kCheckSeconds) + " seconds"
                                      : std::string("crashed: ") + strsignal(sig));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && failures.empty()) {
    failures.push_back("ended with status " + std::to_string(WEXITSTATUS(status)) +
                       " (a sanitizer report or leak, see the messages above)");
  }
  return failures;
}

#endif  // _WIN32

}  // namespace

int runValidate(const ValidateOptions& options, std::ostream& out) {
#ifdef _WIN32
  if (const std::optional<int> status = runRequestedCheck(validate::allChecks())) return *status;
#endif
  const std::string path = modulePath(options.module).string();
  const int strictness = options.strictness < 1 ? 1 : (options.strictness > 10 ? 10 : options.strictness);
  const int repeat = options.repeat < 1 ? 1 : options.repeat;
  out << "Validating " << path << " (seed " << options.seed << ", strictness " << strictness << ")\n";
  int passed = 0;
  int failed = 0;
  const std::vector<Check> checks = validate::allChecks();
  for (int r = 0; r < repeat; ++r) {
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(r);
    for (const Check& check : checks) {
      if (check.strictness > strictness || !chosen(check.name, options.only)) {
        continue;
      }
      const std::string label = repeat > 1 ? check.name + " (seed " + std::to_string(seed) + ")" : check.name;
      out.flush();
      const std::vector<std::string> failures = runIsolated(check, path, checkSeed(seed, check.name), strictness);
      if (failures.empty()) {
        ++passed;
        out << "  PASS  " << label << "\n";
      } else {
        ++failed;
        out << "  FAIL  " << label << "\n";
        for (const std::string& f : failures) {
          out << "          " << f << "\n";
        }
      }
    }
  }
  out << passed << " passed, " << failed << " failed\n";
  out.flush();
  return failed == 0 ? 0 : 1;
}

}  // namespace flexhost
