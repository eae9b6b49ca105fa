/*
 * Turns the argument list into a CommandLine value and touches nothing else. ParseCommandLine
 * looks at the first argument to choose the form, then leaves the rest to ParseExport or
 * TakeFiles. A mistake ends the parse at once through Refused, which starts from a fresh
 * CommandLine, so a refused line carries an error text and no half-read files or output.
 */
#include "app/CommandLine.h"

#include <utility>

#include "platform/base/WalkHops.h"

namespace {

using Action = CommandLine::Action;

CommandLine Refused(std::string why) {
  CommandLine line;
  line.action = Action::kUsageError;
  line.error = std::move(why);
  return line;
}

// A lone "-" is too short to be an option and so passes as a file name, as does an empty argument.
bool LooksLikeOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Files from `at` on, until the end; an option among them is refused unless
// "--" came before it.
bool TakeFiles(std::vector<std::string>& args, size_t at, std::vector<std::string>& files, std::string& error) {
  bool optionsEnded = false;
  for (; at < args.size(); ++at) {
    const std::string& arg = args[at];
    // Only the first "--" is dropped; a second one finds optionsEnded set and is taken as a file
    // of that name.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && LooksLikeOption(arg)) {
      error = "unknown option " + arg;
      return false;
    }
    // Moves the string out, which empties what arg refers to, so arg must not be read after this.
    files.push_back(std::move(args[at]));
  }
  return true;
}

CommandLine ParseExport(std::vector<std::string>& args) {
  CommandLine line;
  line.action = Action::kExport;
  if (args.size() < 2 || LooksLikeOption(args[1])) return Refused("--export needs a file type");
  line.exportType = args[1];
  line.files.reserve(args.size());
  std::vector<std::string> rest;
  bool optionsEnded = false;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && (arg == "-o" || arg == "--output")) {
      if (!line.output.empty()) return Refused("one output only");
      // An empty name is refused because an empty output means "no -o yet" to the tests for a
      // second output and for a missing one.
      if (i + 1 >= args.size() || args[i + 1].empty()) return Refused(arg + " needs a file name");
      // Steps over the value so that it is not taken for an input. It is not tested as an option:
      // "-o -x" writes to "-x".
      line.output = args[++i];
    } else if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && LooksLikeOption(arg)) {
      return Refused("unknown option " + arg);
    } else {
      line.files.push_back(std::move(args[i]));
    }
  }
  if (line.output.empty()) return Refused("--export needs -o OUT");
  if (line.files.empty()) return Refused("--export needs a file to export");
  return line;
}

}  // namespace

CommandLine ParseCommandLine(std::vector<std::string> args) {
  DZ_WALK_HOP();
  CommandLine line;
  if (args.empty()) return line;
  const std::string& first = args[0];
  if (first == "--help" || first == "-h" || first == "--version") {
    if (args.size() > 1) return Refused(first + " takes no arguments");
    line.action = first == "--version" ? Action::kVersion : Action::kHelp;
    return line;
  }
  if (first == "--export") return ParseExport(args);
  // Settled before TakeFiles, which may move args[0] away and leave first empty.
  const bool print = first == "--print";
  line.action = print ? Action::kPrint : Action::kOpenDocuments;
  if (!TakeFiles(args, print ? 1 : 0, line.files, line.error)) return Refused(line.error);
  if (print && line.files.empty()) return Refused("--print needs a file to print");
  if (line.files.empty()) line.action = Action::kOpenApplication;  // only "--"
  return line;
}

const char* CommandLineUsage() {
  return "usage: dezodavov [FILE...]\n"
         "       dezodavov --print FILE...\n"
         "       dezodavov --export TYPE -o OUT IN...\n"
         "       dezodavov --help | --version\n"
         "\n"
         "  FILE...            open the documents (in the running program, if there is one)\n"
         "  --print FILE...    print the documents\n"
         "  --export TYPE      save each input as TYPE into OUT, without opening a window\n"
         "\n"
         "Exit status of --export: 0 every input exported whole; 3 exported, but something was\n"
         "lost (each loss said on standard error as \"IN: warning: ...\"); 1 an input was not\n"
         "exported (the others still are); 2 the command line asks for what cannot be done.\n";
}
