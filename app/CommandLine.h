// The program's command line, read without side effects: what the launch
// asks for, for main to carry out.
//
//   dezodavov                         open the application
//   dezodavov FILE...                 open documents
//   dezodavov --print FILE...         print documents
//   dezodavov --export TYPE -o OUT IN...
//                                     save each input in a file type, without
//                                     a display or the running instance
//   dezodavov --help | --version
//
// "--" ends the options: every argument after it is a file.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
  enum class Action { kOpenApplication, kOpenDocuments, kPrint, kExport, kHelp, kVersion, kUsageError };

  Action action = Action::kOpenApplication;
  std::vector<std::string> files;  // to open or print; the inputs of an export
  std::string exportType;          // as typed; the exporter judges it
  std::string output;              // of an export
  std::string error;               // why the line was refused (kUsageError)
};

// `args` are the arguments after the program's name; the files are moved
// out of them (a batch may name tens of thousands).
CommandLine ParseCommandLine(std::vector<std::string> args);

// The usage text, for --help on standard output and after an error on
// standard error.
const char* CommandLineUsage();

// The exit status of a refused command line.
constexpr int kUsageExitStatus = 2;
