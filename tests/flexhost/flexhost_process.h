#pragma once
// Runs the built flexhost executable as a user would, capturing its output.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/temp_folder.h"

namespace flexhost::test {

struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs flexhost with the arguments; output captured in files of `folder`.
// `wrapper` is a command that runs it (prlimit with its options...).
inline ProcessResult runFlexhost(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                                 const std::vector<std::string>& wrapper = {}) {
  std::string command;
  for (const std::string& w : wrapper) command += shellQuoted(w) + " ";
  command += shellQuoted(FLEXHOST_EXECUTABLE);
  for (const std::string& a : arguments) command += " " + shellQuoted(a);
  const std::filesystem::path out = folder / "stdout.txt";
  const std::filesystem::path err = folder / "stderr.txt";
  command += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string());
  const int raw = std::system(command.c_str());
  ProcessResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = readText(out);
  result.err = readText(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

inline std::filesystem::path examplePath(const std::string& name) {
  return std::filesystem::path(FLEXMORPH_SOURCE_DIR) / "examples" / name;
}

}  // namespace flexhost::test
