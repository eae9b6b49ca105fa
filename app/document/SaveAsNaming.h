// How the Save As dialog names files: its file-type pop-up, the extension of
// each type, the name pattern with its date and counter tokens, and the
// location pattern with its folder tokens. Pure functions over plain values:
// the dialog drives them, and tests drive them alone.
//
// Names are UTF-8 and of any length. Patterns are expanded in one pass from
// left to right: text a token puts in (a document name holding "{Y}", say)
// is never read as tokens again.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/base/MacTypes.h"

// ---- The file-type pop-up ----

inline constexpr int kSaveAsFirstItem = 1;
inline constexpr int kSaveAsLastItem = 21;

// The EPS colour modes a pop-up item sets: 2 colour, 1 gray; 0 sets none.
inline constexpr int kEpsModeColour = 2;
inline constexpr int kEpsModeGray = 1;

struct SaveAsMenuItem {
  int item;
  const char* label;  // "" for a separator line
  OSType type;
  int epsMode;
  bool enabled;
};

// The pop-up's item (1 to 21), or null for a number outside it.
const SaveAsMenuItem* SaveAsMenuItemAt(int item);
// The type of an item; every item that names none (the separators, numbers
// outside the pop-up) gives 'KVFF'. When the item sets an EPS colour mode,
// *epsMode takes it.
OSType FileTypeFromMenu(int item, int* epsMode);
// The item showing a type: 'PICT' and 'EPSF' by the EPS colour mode, a type
// the pop-up lacks as item 1.
int FileTypeToMenu(OSType type, int epsMode);

// ---- Names ----

// The file-name extension of a type (".kvf", ".png" ...), "" for none.
std::string_view ExtensionOfType(OSType type);
// Whether the part from the last "." counts as an extension: 4 to 8
// characters (a dot and 3 to 7 more).
bool HasNameExtension(std::string_view name);
// The name without that part.
std::string RemoveNameExtension(std::string_view name);
// The name with that part replaced by `extension`, or `extension` appended
// when it has none.
std::string ReplaceNameExtension(std::string_view name, std::string_view extension);

// What the name tokens stand for.
struct NameTokenValues {
  std::string documentName;
  std::tm time{};  // local time: tm_year from 1900, tm_mon from 0
  std::int64_t counter = 0;
};

// The name pattern with its tokens replaced: "{DOCNAME}", the date and time
// tokens, and the first counter token "{#n}" ("{#}" is "{#1}") by the counter
// with at least n digits. The counter token is replaced only when the
// pattern's first "}" outside the date tokens is the one that closes it; a
// malformed one ("{#12}") stays as it is.
std::string ExpandNamePattern(std::string_view pattern, const NameTokenValues& values);

// The counter stored after a name was made with `counter`: the next value,
// or 1 once it would reach 100000.
std::int32_t NextNameCounter(std::int64_t counter);
// The counter as the panel's field gives it: a decimal integer after any
// spaces (the first non-digit ends it, a value past 64 bits stays at the
// limit); 0 when there is none.
std::int64_t ParseNameCounter(std::string_view text);

// A name typed or proposed, made safe to create in the chosen folder: "/",
// NUL and other control characters become "_". Empty when nothing is left to
// create ("", "." or "..").
std::string SafeFileName(std::string_view name);

// ---- Locations ----

// The folders the location tokens stand for; an empty one is not known and
// leaves its token. `documentFolder` empty: the document was never saved.
struct LocationFolders {
  std::string documentFolder;
  std::string documentParent;
  std::string desktop;
  std::string home;
  std::string documents;
  std::string root;
};

// The location pattern with "{DOCNAME}" and the date tokens ({Y}, {Y2}, {M},
// {M2}, {D}, {D2}) replaced, and one folder token: the first of "{DOCDIR}",
// "{DOCPARENTDIR}", "{DESKTOP}", "{USERHOME}", "{DOCUMENTS}", "{DOCUMENT}",
// "{ROOT}" that the pattern holds, at its first place. For a document never
// saved "{DOCDIR}" and "{DOCPARENTDIR}" stand for "{DESKTOP}".
std::string ExpandLocationPattern(std::string_view pattern, const NameTokenValues& values,
                                  const LocationFolders& folders);
