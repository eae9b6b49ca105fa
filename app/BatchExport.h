// The command line's export: `dezodavov --export TYPE -o OUT IN...` opens
// each input as a document would be opened (every kind the program reads)
// and saves it in the type as Save As does (SaveInto: the export scale, the
// same options), with no display and no running instance. OUT is the file
// for one input, or a folder for several (or for one), where each input
// gives its name's stem and the type's extension. A file at the place is
// replaced whole, unless it is one of the inputs (the same file under any
// name or link): then nothing is exported and the run ends with
// kUsageExitStatus, naming the output and the input.
//
// What a window would have told the user goes to standard error, one line
// each, naming the input: "dezodavov: IN: reason" for an input that was not
// exported, "dezodavov: IN: warning: what" for what an exported one lost
// (objects the model dropped while reading it, each warning the conversion
// engine recorded, an equation too long to travel in the file).
#pragma once

#include <string_view>

#include "platform/base/MacTypes.h"

struct CommandLine;

// Exit statuses: every input exported whole; any input not exported;
// exported, but something was lost (said in a warning); and a command line
// that asks for what cannot be done (kUsageExitStatus, 2).
inline constexpr int kExportDone = 0;
inline constexpr int kExportFailed = 1;
inline constexpr int kExportedWithLosses = 3;

// A TYPE of the command line: the file type saved, the EPS colour mode it
// sets (2 colour, 1 gray, 0 leaves it), the extension of files in a folder.
struct ExportTypeName {
  const char* name;
  OSType type;
  int epsMode;
  const char* extension;
};
const ExportTypeName* FindExportType(std::string_view name);

// SOURCE_DATE_EPOCH, when set to a number of seconds, is the date the
// exported files record (in UTC), so that two runs write the same bytes.
// Ends the process with the exit status: what it holds goes with it.
[[noreturn]] void RunExport(const CommandLine& line);
