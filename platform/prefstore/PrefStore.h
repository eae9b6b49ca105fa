// The key/value preference store: one domain (an application id) is one XML
// property-list file of that name in the preferences folder, holding a
// dictionary of booleans, integers, reals and strings.
//
// Calls take the shape of the desktop's preference calls: values set are kept
// in memory until the domain is synchronised, which reads the file again, lays
// the changes over it and writes the result as a new file renamed over the old
// one. A file that cannot be read whole (damaged, too big, of another shape)
// counts as an empty domain, and is kept aside when the domain is written. Parsing never fetches anything: no external DTD
// or entity is loaded; a file that declares entities or attributes of its own
// is refused; nesting and sizes are bounded.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/MacTypes.h"

using CFIndex = long;

struct PrefValue {
  enum class Kind : UInt8 { kBoolean, kInteger, kReal, kString };
  Kind kind = Kind::kBoolean;
  bool boolean = false;
  SInt64 integer = 0;
  double real = 0;
  std::string text;  // UTF-8

  static PrefValue Boolean(bool b);
  static PrefValue Integer(SInt64 i);
  static PrefValue Real(double r);
  static PrefValue String(std::string s);
  bool operator==(const PrefValue&) const = default;
};

using PrefDictionary = std::map<std::string, PrefValue, std::less<>>;

// Sets (or, with null, removes) a key of the domain in memory.
void CFPreferencesSetAppValue(std::string_view key, const PrefValue* value, std::string_view appID);
// A boolean, a number (non-zero is true) or a string ("true"/"YES",
// "false"/"NO", or a number); *valid tells whether the key was there in one of
// those forms (false is returned when not).
Boolean CFPreferencesGetAppBooleanValue(std::string_view key, std::string_view appID, Boolean* valid);
// A number (a real is cut towards zero) or a string holding a whole number;
// 0 and *valid false otherwise, a boolean included.
CFIndex CFPreferencesGetAppIntegerValue(std::string_view key, std::string_view appID, Boolean* valid);
std::optional<PrefValue> CFPreferencesCopyAppValue(std::string_view key, std::string_view appID);
// Writes the changes to the domain's file; true when it is on disk. A domain
// that would not read back whole (over 1 MB, or a value over 64 KB) is not
// written; a file there that could not be read is kept aside under a new
// name ("NAME.unreadable") rather than written over.
Boolean CFPreferencesAppSynchronize(std::string_view appID);
// Why the last synchronisation failed: noErr, kPrefDomainTooLargeErr, paramErr
// for a domain name that is not a file name, or the error of writing the file.
inline constexpr OSErr kPrefDomainTooLargeErr = -20001;
OSErr PrefDomainSyncError();

// The text form. Parse gives false (and an empty dictionary) for anything that
// is not a well-formed property list with a dictionary at its top; a value of
// a kind the store does not hold (array, data, date, nested dictionary) is left
// out with its key.
bool ParsePropertyList(std::string_view bytes, PrefDictionary* out);
std::string WritePropertyList(const PrefDictionary& dict);

// Forgets every domain held in memory, so the next call reads the files
// afresh (tests: a new process).
void ResetPreferenceStore();
