/*
 * Turns patterns and typed text into file names and folder paths, and maps file types to pop-up
 * items and extensions by constant tables. Both expanders walk their pattern from the left, try
 * the tokens at each position and append to a separate string, copying whatever matches no token.
 * Name patterns take the date and time tokens and one counter, which is located before the walk
 * starts; location patterns take the date tokens and one folder, which is put in after the walk
 * ends. No state is kept between calls: the time, the counter and the folders all come in as
 * arguments.
 */
#include "app/document/SaveAsNaming.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>

namespace {

constexpr OSType kKVF = FourCC("KVFF");

// Items 3, 5, 6, 7, 12, 13 and 15 to 20 are never offered: those types are
// written by the command-line export only.
constexpr SaveAsMenuItem kMenuItems[] = {
    {1, "Dezodavov Document", kKVF, 0, true},
    {2, "", kKVF, 0, false},
    {3, "PICT (colour)", FourCC("PICT"), kEpsModeColour, false},
    {4, "PICT", FourCC("PICT"), kEpsModeGray, true},
    {5, "EPS (gray)", FourCC("EPSF"), kEpsModeGray, false},
    {6, "EPS (colour)", FourCC("EPSF"), kEpsModeColour, false},
    {7, "PDF", FourCC("PDF "), kEpsModeColour, false},
    {8, "SVG", FourCC("svg "), kEpsModeColour, true},
    {9, "", kKVF, 0, false},
    {10, "PNG", FourCC("PNGf"), 0, true},
    {11, "JPEG", FourCC("JPEG"), 0, true},
    {12, "GIF", FourCC("GIFf"), 0, false},
    {13, "TIFF", FourCC("TIFF"), 0, false},
    {14, "", kKVF, 0, false},
    {15, "MathML", FourCC("MML "), 0, false},
    {16, "AMS LaTeX", FourCC("AMTX"), 0, false},
    {17, "LaTeX", FourCC("LTeX"), 0, false},
    {18, "TeX", FourCC("TEXT"), 0, false},
    {19, "MediaWiki", FourCC("WIKI"), 0, false},
    {20, "AsciiMath", FourCC("AMAT"), 0, false},
    {21, "Spoken Text", FourCC("SPCH"), 0, true},
};
// SaveAsMenuItemAt finds item n at index n - 1, so the rows must stay in item order without gaps.
// This checks only their number.
static_assert(std::size(kMenuItems) == kSaveAsLastItem);

struct TypeExtension {
  OSType type;
  std::string_view extension;
};

// Each extension is 4 to 8 characters long with its dot, the range HasNameExtension accepts, so a
// change of type replaces the old extension. One outside that range would stay and get the new one
// appended.
constexpr TypeExtension kExtensions[] = {
    {FourCC("AMAT"), ".txt"}, {FourCC("JPEG"), ".jpg"}, {kKVF, ".kvf"},          {FourCC("PICT"), ".pict"},
    {FourCC("PNGf"), ".png"}, {FourCC("SPCH"), ".mathtxt"}, {FourCC("svg "), ".svg"},
};

// ---- Tokens ----

enum class Field { kDocumentName, kYear, kYear2, kMonth, kDay, kHour, kMinute, kSecond };

struct NameToken {
  std::string_view text;
  Field field;
  int digits;          // at least this many, zero-filled
  bool inLocations;    // also a token of location patterns
};

// The closing brace is part of the text, so "{M}" cannot match the start of "{M2}" and the order
// of rows does not matter. Case does: "{M}" is the month, "{m}" the minute.
constexpr NameToken kNameTokens[] = {
    {"{DOCNAME}", Field::kDocumentName, 0, true},
    {"{Y}", Field::kYear, 0, true},   {"{Y2}", Field::kYear2, 2, true},
    {"{M}", Field::kMonth, 0, true},  {"{M2}", Field::kMonth, 2, true},
    {"{D}", Field::kDay, 0, true},    {"{D2}", Field::kDay, 2, true},
    {"{H}", Field::kHour, 0, false},  {"{H2}", Field::kHour, 2, false},
    {"{m}", Field::kMinute, 0, false}, {"{m2}", Field::kMinute, 2, false},
    {"{S}", Field::kSecond, 0, false}, {"{S2}", Field::kSecond, 2, false},
};

// The width counts a minus sign: 7 with 3 digits gives "007", -5 gives "-05". Longer numbers are
// not cut.
std::string Digits(std::int64_t value, int atLeast) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", atLeast, static_cast<long long>(value));
  return text;
}

std::string TokenValue(const NameToken& token, const NameTokenValues& values) {
  const std::tm& t = values.time;
  switch (token.field) {
    case Field::kDocumentName: return values.documentName;
    case Field::kYear: return Digits(t.tm_year + 1900, token.digits);
    // Years before 2000 give "00", 2007 gives "07", and 2100 would give "100".
    case Field::kYear2: return Digits(std::max(0, t.tm_year + 1900 - 2000), token.digits);
    case Field::kMonth: return Digits(t.tm_mon + 1, token.digits);
    case Field::kDay: return Digits(t.tm_mday, token.digits);
    case Field::kHour: return Digits(t.tm_hour, token.digits);
    case Field::kMinute: return Digits(t.tm_min, token.digits);
    case Field::kSecond: return Digits(t.tm_sec, token.digits);
  }
  return {};
}

const NameToken* NameTokenAt(std::string_view text, bool inLocation) {
  for (const NameToken& token : kNameTokens)
    if ((token.inLocations || !inLocation) && text.substr(0, token.text.size()) == token.text) return &token;
  return nullptr;
}

constexpr std::string_view kCounterStart = "{#";
constexpr std::string_view kBareCounter = "{#}";  // "{#1}"

// The default position npos means no token; no index in a pattern equals it, so ExpandNamePattern
// needs no separate test.
struct CounterToken {
  size_t at = std::string_view::npos;
  size_t length = 0;
  int digits = 0;
};

// The counter token of a name pattern: the first "{#", when the first "}"
// outside the date tokens closes it as "{#}" or "{#n}" with one digit n.
CounterToken FindCounterToken(std::string_view pattern) {
  size_t start = std::string_view::npos;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (const NameToken* token = NameTokenAt(pattern.substr(i), false)) {
      // Steps over the whole token, less the one the loop adds, so that its "}" is not taken for
      // the counter's. In "{#{Y}}" the last brace is the one that counts, and the length of 7 is
      // refused.
      i += token->text.size() - 1;
      continue;
    }
    if (start == std::string_view::npos && pattern.substr(i, kCounterStart.size()) == kCounterStart) start = i;
    if (pattern[i] != '}') continue;
    // A "}" before any "{#" rules the counter out: "a}{#2}" has none.
    if (start == std::string_view::npos) return {};
    const size_t length = i - start + 1;
    if (length == kBareCounter.size()) return {start, length, 1};
    // The length is at least 4 here, so this index lies inside the pattern.
    const char digit = pattern[start + kCounterStart.size()];
    if (length == 4 && digit >= '0' && digit <= '9') return {start, length, digit - '0'};
    return {};
  }
  return {};
}

// ---- Locations ----

struct LocationToken {
  std::string_view text;
  std::string LocationFolders::*folder;
};

// In the order they are looked for: only the first one found is replaced.
constexpr LocationToken kLocationTokens[] = {
    {"{DOCDIR}", &LocationFolders::documentFolder}, {"{DOCPARENTDIR}", &LocationFolders::documentParent},
    {"{DESKTOP}", &LocationFolders::desktop},       {"{USERHOME}", &LocationFolders::home},
    {"{DOCUMENTS}", &LocationFolders::documents},   {"{DOCUMENT}", &LocationFolders::documents},
    {"{ROOT}", &LocationFolders::root},
};
// The index of "{DESKTOP}" in kLocationTokens. The rows before it are the ones that need a saved
// document, so this must follow any reordering of the table.
constexpr size_t kDesktopToken = 2;

std::optional<size_t> LocationTokenAt(std::string_view text) {
  for (size_t i = 0; i < std::size(kLocationTokens); ++i)
    if (text.substr(0, kLocationTokens[i].text.size()) == kLocationTokens[i].text) return i;
  return std::nullopt;
}

// The number of characters of UTF-8 text: its bytes that begin one.
size_t CharacterCount(std::string_view text) {
  // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is two bytes but one
  // character.
  return size_t(std::count_if(text.begin(), text.end(),
                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

const SaveAsMenuItem* SaveAsMenuItemAt(int item) {
  if (item < kSaveAsFirstItem || item > kSaveAsLastItem) return nullptr;
  return &kMenuItems[item - kSaveAsFirstItem];
}

OSType FileTypeFromMenu(int item, int* epsMode) {
  const SaveAsMenuItem* entry = SaveAsMenuItemAt(item);
  if (!entry) return kKVF;
  if (entry->epsMode != 0 && epsMode) *epsMode = entry->epsMode;
  return entry->type;
}

int FileTypeToMenu(OSType type, int epsMode) {
  // 'PICT' and 'EPSF' each have two rows, so the type alone cannot pick one. Any mode other than
  // gray counts as colour.
  if (type == FourCC("PICT")) return epsMode == kEpsModeGray ? 4 : 3;
  if (type == FourCC("EPSF")) return epsMode == kEpsModeGray ? 5 : 6;
  for (const SaveAsMenuItem& entry : kMenuItems)
    if (entry.type == type && entry.label[0] != '\0') return entry.item;
  return kSaveAsFirstItem;
}

std::string_view ExtensionOfType(OSType type) {
  for (const TypeExtension& e : kExtensions)
    if (e.type == type) return e.extension;
  return {};
}

bool HasNameExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  // In "a.gz" the part is 3 characters and stays in the name; in "notes.2024" it is 5 and is taken
  // for an extension.
  const size_t length = CharacterCount(name.substr(dot));
  return length >= 4 && length <= 8;
}

std::string RemoveNameExtension(std::string_view name) {
  return std::string(HasNameExtension(name) ? name.substr(0, name.rfind('.')) : name);
}

std::string ReplaceNameExtension(std::string_view name, std::string_view extension) {
  return RemoveNameExtension(name) + std::string(extension);
}

std::string ExpandNamePattern(std::string_view pattern, const NameTokenValues& values) {
  const CounterToken counter = FindCounterToken(pattern);
  std::string name;
  for (size_t i = 0; i < pattern.size();) {
    if (i == counter.at) {
      name += Digits(values.counter, counter.digits);
      i += counter.length;
    } else if (const NameToken* token = NameTokenAt(pattern.substr(i), false)) {
      name += TokenValue(*token, values);
      i += token->text.size();
    } else if (pattern.substr(i, kBareCounter.size()) == kBareCounter) {
      // A bare counter that was not the one replaced is written out in its long form: "{#}-{#}"
      // with counter 7 gives "7-{#1}".
      name += "{#1}";
      i += kBareCounter.size();
    } else {
      name += pattern[i++];
    }
  }
  return name;
}

std::int32_t NextNameCounter(std::int64_t counter) {
  constexpr std::int64_t kLimit = 100000;
  // The limit is tested before adding, so even the largest 64-bit counter cannot overflow. 99998
  // gives 99999, and 99999 gives 1.
  const std::int64_t next = counter < kLimit ? counter + 1 : kLimit;
  if (next >= kLimit) return 1;
  // Negative counters also count up, but one below the 32-bit range is raised to its minimum
  // before the narrowing.
  return std::int32_t(std::max<std::int64_t>(next, std::numeric_limits<std::int32_t>::min()));
}

std::int64_t ParseNameCounter(std::string_view text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return 0;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // Tests for overflow before multiplying. Once the value is at kMax the test holds for every
    // further digit, so it stays there.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return negative ? -value : value;
}

std::string SafeFileName(std::string_view name) {
  std::string safe(name);
  // The cast matters where char is signed: bytes of UTF-8 characters beyond ASCII would be
  // negative and be replaced as control characters.
  for (char& c : safe)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  if (safe == "." || safe == "..") return {};
  return safe;
}

namespace {

// A token's value stands inside one folder name: a document named
// "../../x" or "a/b" must not lead the path out of the folder it names.
std::string OnePathComponent(const std::string& value) {
  // An empty value stays empty; one that SafeFileName refuses, such as "..", becomes "_".
  if (value.empty()) return value;
  const std::string safe = SafeFileName(value);
  return safe.empty() ? "_" : safe;
}

}  // namespace

std::string ExpandLocationPattern(std::string_view pattern, const NameTokenValues& values,
                                  const LocationFolders& folders) {
  const bool neverSaved = folders.documentFolder.empty();
  std::string path;
  // The folder token that wins: the first of the lowest rank.
  std::optional<size_t> chosen;
  size_t chosenAt = 0;
  for (size_t i = 0; i < pattern.size();) {
    if (const NameToken* token = NameTokenAt(pattern.substr(i), true)) {
      path += OnePathComponent(TokenValue(*token, values));
      i += token->text.size();
    } else if (const std::optional<size_t> found = LocationTokenAt(pattern.substr(i))) {
      // The index in the table is the rank, and the lowest wins. Without a saved document the
      // first two rows take the desktop's rank.
      const size_t rank = neverSaved && *found < kDesktopToken ? kDesktopToken : *found;
      if (!chosen || rank < *chosen) {
        chosen = rank;
        // The place is kept as an offset into the output. Text is only appended after it, so it
        // still holds when the loop ends.
        chosenAt = path.size();
      }
      // The token is written back as text for now, since a later one may outrank it. In
      // "{USERHOME}/{DESKTOP}" only "{DESKTOP}" is replaced in the end and "{USERHOME}" stays.
      path += kLocationTokens[rank].text;
      i += kLocationTokens[*found].text.size();
    } else {
      path += pattern[i++];
    }
  }
  if (chosen) {
    const std::string& folder = folders.*kLocationTokens[*chosen].folder;
    // The length is that of the text written for the rank, which for "{DOCDIR}" in an unsaved
    // document is "{DESKTOP}".
    if (!folder.empty()) path.replace(chosenAt, kLocationTokens[*chosen].text.size(), folder);
  }
  return path;
}
