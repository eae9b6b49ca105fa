// The files the program keeps for its user across runs (the preference file,
// the user toolbar's file, the colour list) when what stands at their path is
// no file: a folder, a pipe, a device or a socket, at the end of any links.
// Such a thing is neither read nor replaced; the user is told by name at the
// start of a run, and its writer at quit keeps quiet.
#pragma once

#include <filesystem>
#include <string>

#include "platform/base/MacTypes.h"

// "a folder", "a pipe", "a device" or "a socket"; "" for a file, or for
// nothing there (a link that leads nowhere too: writing makes the file).
std::string NotAFileKind(const std::filesystem::path& path);

// Shows the note `message` of the program's messages (its "%s" the file, a
// second what stands there instead) when the path holds no file: true then,
// and the reader should read nothing. Called at start; what it found is
// remembered for ToldNotAFile.
bool TellWhenNotAFile(const std::filesystem::path& file, SInt16 message);
// Whether the last TellWhenNotAFile of the file found no file there: its
// writer at quit writes nothing, and tells nothing again.
bool ToldNotAFile(const std::filesystem::path& file);
