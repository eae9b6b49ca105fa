// The command line's export: `dezodavov --export TYPE -o OUT IN...` opens
// each input as a document would be opened (every kind the program reads)
// and saves it in the type, with no display and no running instance. OUT is
// the file for one input, or a folder for several (or for one), where each
// input gives its name's stem and the type's extension. A file at the place
// is replaced whole.
#pragma once

#include <string_view>

#include "platform/base/MacTypes.h"

struct CommandLine;

// Exit statuses: every input saved; any failed (one line on standard error
// each, "dezodavov: IN: reason", the message an alert would have shown); a
// command line that asks for what cannot be done (kUsageExitStatus).
inline constexpr int kExportDone = 0;
inline constexpr int kExportFailed = 1;

// A TYPE of the command line: the file type saved, the EPS colour mode it
// sets (2 colour, 1 gray, 0 leaves it), the extension of files in a folder.
struct ExportTypeName {
  const char* name;
  OSType type;
  int epsMode;
  const char* extension;
};
const ExportTypeName* FindExportType(std::string_view name);

int RunExport(const CommandLine& line);
