// The hops of the two walks ARCHITECTURE.md follows through the program (a
// key typed in a window, down to its pixels; an export, from the command
// line to its file): each hop names itself as it runs, one line
// "hop Class::function" in the log the program keeps when DZ_EVENT_LOG names
// one (platform/events/Events.h), so that a test can follow a request and
// hold the notes to what runs. Without a log, a hop costs a look at one
// pointer.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#define DZ_WALK_HOP() LogWalkHop(__PRETTY_FUNCTION__)
void LogWalkHop(const char* prettyFunction);
// Where the hops go; null: nowhere.
void SetWalkHopLog(std::FILE* log);
// "Class::function" of a compiler's pretty function name (namespaces that
// have no name, the return type and the parameters left out).
std::string WalkHopName(std::string_view prettyFunction);
