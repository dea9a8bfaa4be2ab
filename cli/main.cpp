// flexhost: runs scenes through the Flexmorph module without LightWave.

#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/convert_command.h"
#include "cli/info_command.h"
#include "cli/panel_command.h"
#include "cli/run_command.h"
#include "validator/validate.h"
#include "viewer/view_options.h"

namespace {

// Sends the parsed command to its runner with the standard streams. Validate receives only the
// output stream.
int runCommand(const flexhost::CommandLine& commandLine) {
  switch (commandLine.command) {
    case flexhost::Command::Run: return flexhost::runScene(commandLine.run, std::cout, std::cerr);
    case flexhost::Command::Panel: return flexhost::runPanel(commandLine.panel, std::cout, std::cerr);
    case flexhost::Command::Info: return flexhost::showModuleInfo(commandLine.info, std::cout, std::cerr);
    case flexhost::Command::Validate: return flexhost::runValidate(commandLine.validate, std::cout);
#ifdef FLEXMORPH_NO_PICTURES
    // In a build without pictures, the view command is still recognised but fails with a message
    // instead of opening a window.
    case flexhost::Command::View:
      std::cerr << "flexhost view: this build has no window (it is built without SDL2)\n";
      return flexhost::kExitFailure;
#else
    case flexhost::Command::View: return flexhost::runView(commandLine.view, std::cout, std::cerr);
#endif
    case flexhost::Command::Convert: return flexhost::runConvert(commandLine.convert, std::cout, std::cerr);
  }
  // Reached only if the command holds a value outside the cases handled above.
  return flexhost::kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  // argv[0], the program's own path, is left out of the arguments.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const flexhost::ParseOutcome parsed = flexhost::parseCommandLine(arguments);
  std::cout << parsed.out;
  std::cerr << parsed.err;
  // Without a command line (help shown or a parse error), the parser's own status ends the program
  // after its text is printed.
  if (!parsed.commandLine) return parsed.exitStatus;
  // The host generation is set before any command builds a host, so every host made by the command
  // takes it.
  simhost::setDefaultHostGeneration(parsed.commandLine->host);
  // Commands report their own failures; memory that runs out where they do
  // not look for it still ends in a message and a status, never an abort.
  try {
    return runCommand(*parsed.commandLine);
  } catch (const std::bad_alloc&) {
    std::cerr << "flexhost: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "flexhost: " << e.what() << '\n';
  }
  // Reached only when one of the two catches above has printed its message.
  return flexhost::kExitFailure;
}
