/*
 * Holds preference domains in memory in two layers, the values last read from or written to the
 * file and the changes not yet written, and converts dictionaries to and from property-list text.
 * Getters go through Lookup, where a pending change hides the file's value; Find reads a domain's
 * file the first time the domain is used. Setting a value touches only the pending layer.
 * Synchronising reads the file again, lays the changes over it, checks that the resulting text
 * parses and writes it, and clears the changes only once that has succeeded.
 */
#include "platform/prefstore/PrefStore.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/base/ProgramModule.h"
#include "platform/folders/Folders.h"
#include "platform/prefstore/PlistReader.h"

namespace fs = std::filesystem;

// Each of these factories leaves the members of the other kinds at their defaults, so the
// defaulted comparison, which looks at every member, depends only on the kind and its own value.
PrefValue PrefValue::Boolean(bool b) {
  PrefValue v;
  v.kind = Kind::kBoolean;
  v.boolean = b;
  return v;
}
PrefValue PrefValue::Integer(SInt64 i) {
  PrefValue v;
  v.kind = Kind::kInteger;
  v.integer = i;
  return v;
}
PrefValue PrefValue::Real(double r) {
  PrefValue v;
  v.kind = Kind::kReal;
  v.real = r;
  return v;
}
PrefValue PrefValue::String(std::string s) {
  PrefValue v;
  v.kind = Kind::kString;
  v.text = std::move(s);
  return v;
}

// The result is a view into the caller's text and lives no longer than that text; text made only
// of blanks gives an empty view.
std::string_view PrefTrim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// from_chars takes a minus but no plus, so a plus is cut off first: " +42 " gives 42. "12.5" stops
// at the point and fails the end test, and a number beyond 64 bits fails through ec. *out may
// already be changed when the result is false, so test the result first.
bool PrefParseInteger(std::string_view s, SInt64* out) {
  s = PrefTrim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size();
}

namespace {

// A domain file is a few kilobytes; anything far larger is not ours.
constexpr size_t kMaxFileSize = 1 << 20;

// ---- writing ----

void AppendEscaped(std::string& out, std::string_view text) {
  // Read as unsigned because plain char may be signed, and bytes from 0x80 up would then compare
  // as negative.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // An XML parser turns a literal carriage return into a line feed, so it is written as a
        // character reference to survive the next read.
        case '\r': out += "&#13;"; break;
        default:
          // Other control characters cannot be written in XML 1.0 at all.
          if (c >= 0x20 || c == '\t' || c == '\n') out += char(c);
      }
      ++i;
      continue;
    }
    // Well-formed UTF-8 is copied; a broken sequence becomes U+FFFD so the
    // file always parses again.
    size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    bool ok = len != 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xC0) == 0x80;
    if (ok && len == 3) {
      const unsigned cp = (c & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
      // Refuses overlong forms, surrogates and the two code points XML excludes. E2 82 AC gives
      // 0x2000 | 0x80 | 0x2C = 0x20AC and passes; E0 80 80 gives 0 and fails.
      ok = cp >= 0x800 && !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0xFFFE && cp != 0xFFFF;
    } else if (ok && len == 4) {
      const unsigned cp = (c & 0x07) << 18 | (p[i + 1] & 0x3F) << 12 | (p[i + 2] & 0x3F) << 6 | (p[i + 3] & 0x3F);
      // F4 90 80 80 gives 0x110000, one past the last code point, and is refused.
      ok = cp >= 0x10000 && cp <= 0x10FFFF;
    }
    if (ok) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      // Only one byte is skipped, so good characters after a broken one are kept: E2 41 42 becomes
      // U+FFFD, "A", "B".
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
}

// ---- domains in memory ----

struct Domain {
  bool loaded = false;
  PrefDictionary values;                                          // as last read or written
  // An empty optional marks a key to be removed, while a key missing here has no pending change.
  std::map<std::string, std::optional<PrefValue>, std::less<>> changes;  // not yet synchronised
};

// Map nodes do not move, so a Domain pointer from Find stays good while other domains are added,
// until the store is reset.
std::map<std::string, Domain, std::less<>>& Domains() {
  static std::map<std::string, Domain, std::less<>> domains;
  return domains;
}

// A domain name is used as a file name: it must stay inside the folder.
bool UsableName(std::string_view id) {
  if (id.empty() || id == "." || id == ".." || id.size() > 200) return false;
  for (unsigned char c : id)
    if (c == '/' || c < 0x20 || c == 0x7F) return false;
  return true;
}

// The domain's file read whole; false when it is there but cannot be read
// (damaged, too big, of another shape), which counts as an empty domain.
bool ReadDomainFile(std::string_view id, PrefDictionary* dict) {
  dict->clear();
  fs::path folder;
  // A folder that is not found and a file that does not exist both give true with an empty
  // dictionary: there is nothing damaged to keep aside when the domain is written.
  if (FindFolder(kPreferencesFolderType, false, &folder) != noErr) return true;
  std::string bytes;
  const OSErr err = ReadWholeFile(folder / std::string(id), kMaxFileSize, &bytes);
  if (err == fnfErr) return true;
  return err == noErr && ParsePropertyList(bytes, dict);
}

OSErr gLastSyncError = noErr;

Domain* Find(std::string_view id) {
  if (!UsableName(id)) return nullptr;
  auto& domains = Domains();
  auto it = domains.find(id);
  if (it == domains.end()) it = domains.emplace(std::string(id), Domain{}).first;
  if (!it->second.loaded) {
    ReadDomainFile(id, &it->second.values);
    // Set even when the read failed, so a damaged file is not read again on each lookup; the
    // domain stays empty until it is synchronised.
    it->second.loaded = true;
  }
  return &it->second;
}

// The pointer leads into the domain's own maps, so use it before that key is set again, the domain
// is synchronised or the store is reset.
const PrefValue* Lookup(std::string_view key, std::string_view id) {
  Domain* d = Find(id);
  if (d == nullptr) return nullptr;
  if (auto c = d->changes.find(key); c != d->changes.end()) return c->second ? &*c->second : nullptr;
  auto v = d->values.find(key);
  return v == d->values.end() ? nullptr : &v->second;
}

// Setting bit 0x20 folds ASCII case, 'Y' (0x59) becoming 'y' (0x79). This is exact only for words
// made of letters, so pass no others.
bool IsWord(std::string_view s, std::string_view word) {
  if (s.size() != word.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if ((s[i] | 0x20) != (word[i] | 0x20)) return false;
  return true;
}

}  // namespace

PlistRead PlistReader() {
  // The outcome is kept for the life of the process, null included: a module that failed to load
  // is not tried again.
  static const PlistRead read = ProgramPartEntry(&dz_read_property_list, kXmlReadingModule, kPlistReadEntry);
  return read;
}

bool ParsePropertyList(std::string_view bytes, PrefDictionary* out) {
  out->clear();
  if (bytes.size() > kMaxFileSize) return false;
  const PlistRead read = PlistReader();
  return read != nullptr && read(bytes, out);
}

std::string WritePropertyList(const PrefDictionary& dict) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, value] : dict) {
    out += "\t<key>";
    AppendEscaped(out, key);
    out += "</key>\n\t";
    switch (value.kind) {
      case PrefValue::Kind::kBoolean:
        out += value.boolean ? "<true/>" : "<false/>";
        break;
      case PrefValue::Kind::kInteger:
        out += "<integer>" + std::to_string(value.integer) + "</integer>";
        break;
      case PrefValue::Kind::kReal: {
        char buffer[64];
        // The reader refuses infinities and NaN and would drop the key, so they are written as 0.
        const double r = std::isfinite(value.real) ? value.real : 0.0;
        // This form of to_chars gives the shortest text that reads back as the same double. It
        // adds no closing zero, hence the end taken from res.ptr.
        const auto res = std::to_chars(buffer, buffer + sizeof buffer, r);
        out += "<real>" + std::string(buffer, res.ptr) + "</real>";
        break;
      }
      case PrefValue::Kind::kString:
        out += "<string>";
        AppendEscaped(out, value.text);
        out += "</string>";
        break;
    }
    out += "\n";
  }
  out += "</dict>\n</plist>\n";
  return out;
}

void CFPreferencesSetAppValue(std::string_view key, const PrefValue* value, std::string_view appID) {
  if (Domain* d = Find(appID)) {
    // Stays empty when value is null, which records a removal. With an unusable domain name the
    // call does nothing, and only synchronising reports paramErr.
    std::optional<PrefValue> v;
    if (value != nullptr) v = *value;
    d->changes.insert_or_assign(std::string(key), std::move(v));
  }
}

Boolean CFPreferencesGetAppBooleanValue(std::string_view key, std::string_view appID, Boolean* valid) {
  const PrefValue* v = Lookup(key, appID);
  bool ok = v != nullptr, result = false;
  if (ok) {
    switch (v->kind) {
      case PrefValue::Kind::kBoolean: result = v->boolean; break;
      case PrefValue::Kind::kInteger: result = v->integer != 0; break;
      case PrefValue::Kind::kReal: result = v->real != 0; break;
      case PrefValue::Kind::kString: {
        // " YES " is trimmed and gives true, and "2" is true as a non-zero number; "1.5" is
        // neither a word nor a whole number, so it counts as not valid.
        const std::string_view s = PrefTrim(v->text);
        SInt64 n = 0;
        if (IsWord(s, "true") || IsWord(s, "yes")) result = true;
        else if (IsWord(s, "false") || IsWord(s, "no")) result = false;
        else if (PrefParseInteger(s, &n)) result = n != 0;
        else ok = false;
      }
    }
  }
  if (valid != nullptr) *valid = ok;
  return ok && result;
}

CFIndex CFPreferencesGetAppIntegerValue(std::string_view key, std::string_view appID, Boolean* valid) {
  const PrefValue* v = Lookup(key, appID);
  bool ok = false;
  CFIndex result = 0;
  if (v != nullptr) {
    if (v->kind == PrefValue::Kind::kInteger) {
      result = CFIndex(v->integer), ok = true;
    } else if (v->kind == PrefValue::Kind::kReal) {
      // The bound lies just under 2^63 (about 9.223e18), because converting a double outside the
      // integer's range is undefined. NaN fails the comparison too.
      ok = std::fabs(v->real) < 9.2e18;
      if (ok) result = CFIndex(v->real);
    } else if (v->kind == PrefValue::Kind::kString) {
      SInt64 n = 0;
      ok = PrefParseInteger(v->text, &n);
      if (ok) result = CFIndex(n);
    }
  }
  if (valid != nullptr) *valid = ok;
  return result;
}

std::optional<PrefValue> CFPreferencesCopyAppValue(std::string_view key, std::string_view appID) {
  const PrefValue* v = Lookup(key, appID);
  if (v == nullptr) return std::nullopt;
  return *v;
}

namespace {

OSErr SynchronizeDomain(std::string_view appID) {
  Domain* d = Find(appID);
  if (d == nullptr) return paramErr;
  // Another process may have written the file since: take its values, then ours.
  PrefDictionary merged;
  const bool readable = ReadDomainFile(appID, &merged);
  // With nothing pending, synchronising only refreshes the values from the file and writes
  // nothing.
  if (d->changes.empty()) {
    d->values = std::move(merged);
    return noErr;
  }
  // With a=1, b=2, c=3 in the file and changes that set a to 5 and remove b, the result is a=5,
  // c=3: keys not changed here keep what the file says now.
  for (auto& [key, value] : d->changes) {
    if (value) merged.insert_or_assign(key, *value);
    else merged.erase(key);
  }
  // What the reader would refuse is never written: it would read back as an
  // empty domain, and the next synchronisation would write that over it.
  const std::string text = WritePropertyList(merged);
  PrefDictionary back;
  // Only the success of the parse matters, and back is thrown away. Each refusal gives this same
  // code, including a reader that could not be loaded.
  if (!ParsePropertyList(text, &back)) return kPrefDomainTooLargeErr;
  fs::path folder;
  OSErr err = FindFolder(kPreferencesFolderType, true, &folder);
  const fs::path file = folder / std::string(appID);
  // Must come before the write, which replaces the file of that name; if keeping it aside fails,
  // nothing is written.
  if (err == noErr && !readable) err = KeepFileAside(file);
  if (err == noErr) err = WriteFileAtomically(file, text);
  // On failure the changes stay pending, so a later synchronisation tries them again.
  if (err != noErr) return err;
  d->values = std::move(merged);
  d->changes.clear();
  return noErr;
}

}  // namespace

Boolean CFPreferencesAppSynchronize(std::string_view appID) {
  gLastSyncError = SynchronizeDomain(appID);
  return gLastSyncError == noErr;
}

OSErr PrefDomainSyncError() { return gLastSyncError; }

// Changes not yet synchronised are lost, while the last synchronisation error is left as it was.
void ResetPreferenceStore() { Domains().clear(); }
