/*
 * Validates a module by running each registered check in a forked child and printing a PASS or
 * FAIL line per check, with its messages and a final count. runValidate drops checks above the
 * chosen strictness, repeats the set with consecutive seeds and gives each check a seed derived
 * from its name. runIsolated runs one check, collects its failure lines from a pipe and turns a
 * signal, a timeout or a silent non-zero exit into failures. CheckContext counts every failure but
 * keeps only the first kKeptFailures texts.
 */
#include "cli/validate/validate.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "cli/command_line.h"
#include "cli/validate/check.h"

namespace flexhost {

namespace validate {

void CheckContext::fail(const std::string& what) {
  ++failureCount_;
  // Later failures are counted but their text is dropped.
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
  return checks;
}

}  // namespace validate

namespace {

using validate::Check;
using validate::CheckContext;

// A check must not hang the run; generous for the sanitizer build.
constexpr unsigned kCheckSeconds = 600;

// Each check gets its own stream of numbers, so adding a check does not
// change what the others do.
std::uint64_t checkSeed(std::uint64_t seed, const std::string& name) {
  // Mixes each byte of the check's name into a hash, then the seed, so the same seed and name
  // always give the same stream.
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) {
    h = (h ^ c) * 1099511628211ull;
  }
  return h ^ (seed * 0x9E3779B97F4A7C15ull);
}

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // On an error or a zero-byte write, the rest of the report is dropped.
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
  // Flushes stdio buffers so that the child does not write a second copy of pending output.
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
    // If three failures were counted beyond those kept, the report ends with "... and 3 more".
    if (context.failureCount() > static_cast<int>(context.failures().size())) {
      report += "... and " + std::to_string(context.failureCount() - static_cast<int>(context.failures().size())) +
                " more\n";
    }
    writeAll(fds[1], report);
    ::close(fds[1]);
    // exit, not _exit: the leak checker of a sanitizer build runs at exit.
    std::exit(context.failureCount() == 0 ? 0 : 1);
  }
  ::close(fds[1]);
  std::string received;
  char buf[4096];
  // Reads until end of file, retrying on EINTR. Reading before waitpid lets a child with a long
  // report finish writing instead of blocking on a full pipe.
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
  std::vector<std::string> failures;
  // Splits the report into lines; a final piece without a newline is kept as it is.
  for (std::size_t start = 0; start < received.size();) {
    const std::size_t end = received.find('\n', start);
    failures.push_back(received.substr(start, end - start));
    start = end == std::string::npos ? received.size() : end + 1;
  }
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

}  // namespace

int runValidate(const ValidateOptions& options, std::ostream& out) {
  const std::string path = modulePath(options.module).string();
  // Strictness is clamped to 1..10, so 0 runs as 1 and 15 as 10.
  const int strictness = options.strictness < 1 ? 1 : (options.strictness > 10 ? 10 : options.strictness);
  const int repeat = options.repeat < 1 ? 1 : options.repeat;
  out << "Validating " << path << " (seed " << options.seed << ", strictness " << strictness << ")\n";
  int passed = 0;
  int failed = 0;
  const std::vector<Check> checks = validate::allChecks();
  for (int r = 0; r < repeat; ++r) {
    // Repeat r uses seed + r, so each repeat is reproducible alone.
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(r);
    for (const Check& check : checks) {
      if (check.strictness > strictness) {
        continue;
      }
      const std::string label = repeat > 1 ? check.name + " (seed " + std::to_string(seed) + ")" : check.name;
      // Flushed before each fork, so the child does not inherit and repeat buffered output.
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
