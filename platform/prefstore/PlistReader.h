// Reading a property list needs the XML library, so the reader lives in the
// program's XML reading module (platform/base/ProgramModule.h), loaded by
// the first read: a run that never reads a domain file maps none of the
// library. A program that links PlistReader.cpp itself (tests, fuzzers)
// reads with its own copy.
#pragma once

#include <string_view>

#include "platform/prefstore/PrefStore.h"

// ParsePropertyList's reading of a text already within the size limit.
extern "C" [[gnu::weak]] bool dz_read_property_list(std::string_view bytes, PrefDictionary* out);
using PlistRead = bool (*)(std::string_view, PrefDictionary*);
inline constexpr const char* kPlistReadEntry = "dz_read_property_list";

// The process's reader, found once: its own, else the module's; null when the
// module cannot be loaded.
PlistRead PlistReader();

// The text of a value, as both the reader and the store's lookups take it:
// blanks at either end cut off, and a whole number with an optional "+".
std::string_view PrefTrim(std::string_view s);
bool PrefParseInteger(std::string_view s, SInt64* out);
