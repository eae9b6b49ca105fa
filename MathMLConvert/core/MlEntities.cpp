/*
 * Looks symbols, variables, accents, integrals, sums, spaces and letters up in constant tables,
 * both for writing them as entity, LaTeX, AsciiMath or speech text and for reading such text or a
 * character code back into a number. The public methods are thin: shared helpers find the row, and
 * small rules choose the form of the answer or test the platform and version. Symbol lookups by
 * id, by LaTeX command and by longest prefix use indexes built at first use and kept from then on;
 * the other table searches are scans in table order, so the order of rows decides between
 * duplicates.
 */
#include "MathMLConvert/core/MlEntities.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/ShortNames.h"

namespace {

// "#x" and the code in lower-case hexadecimal.
std::string Hex(unsigned long code) {
  // Two characters of prefix and at most sixteen digits of a 64-bit code fit in the 24. to_chars
  // writes no terminator, so the length comes from the pointer it returns: 0x2192 gives "#x2192".
  // The ampersand and semicolon are not part of the result.
  char buffer[24] = {'#', 'x'};
  const char* const end = std::to_chars(buffer + 2, std::end(buffer), code, 16).ptr;
  return std::string(buffer, static_cast<std::size_t>(end - buffer));
}

// Rule E: the numeric form in mode 0, and in mode 1 for a row of level 2;
// otherwise the stored entity.
std::string EntityText(unsigned long unicode, int level, const char* entity, int mode) {
  // A level other than 1 takes the numeric form in mode 1, and a mode other than 0 and 1 gives the
  // stored entity whatever the level. Code 0 has no numeric form and becomes "?".
  if (mode == 0 || (mode == 1 && level != 1)) return unicode ? Hex(unicode) : "?";
  return entity;
}

// The first row of the id. Every symbol written looks its row up: the rows
// are indexed by id once, not searched each time.
const stentitysymbol* SymbolRow(int id) {
  // Built once, at the first call; the initialization of a local static is thread-safe. It holds
  // pointers into astEntitySymbol, so the table must stay in place and unchanged afterwards.
  static const std::vector<const stentitysymbol*> kById = [] {
    std::vector<const stentitysymbol*> rows;
    for (const stentitysymbol& row : astEntitySymbol) {
      // A negative id cannot be an index. Such rows are left to the scan at the end of the
      // function.
      if (row.id < 0) continue;
      // Growing the vector fills the gaps with null, so an id between two known ones is answered
      // as not found.
      if (static_cast<std::size_t>(row.id) >= rows.size()) rows.resize(static_cast<std::size_t>(row.id) + 1);
      // Only an empty slot is filled: of two rows with one id the earlier stays, which matches
      // what the scan for negative ids returns.
      if (!rows[static_cast<std::size_t>(row.id)]) rows[static_cast<std::size_t>(row.id)] = &row;
    }
    return rows;
  }();
  if (id >= 0) return static_cast<std::size_t>(id) < kById.size() ? kById[static_cast<std::size_t>(id)] : nullptr;
  for (const stentitysymbol& row : astEntitySymbol)
    if (row.id == id) return &row;
  return nullptr;
}

// A variable's row: the later of two (a lookup by number takes the newer form).
const stentitychar* VariableRow(int variable) {
  // There is no break on a match, so that a later row replaces an earlier one. GetVariableId goes
  // the other way and takes the first row of a character.
  const stentitychar* found = nullptr;
  for (const stentitychar& row : astEntityVariable)
    if (row.id == variable) found = &row;
  return found;
}

// Rule P: the first matching preferred row, else the last matching row.
template <class Match>
int PreferredId(Match match) {
  // With matching rows 10, 20 (preferred) and 30 the answer is 20; with none preferred it is 30.
  // The result is -1 when nothing matches.
  int found = -1;
  for (const stentitysymbol& row : astEntitySymbol) {
    if (!match(row)) continue;
    found = row.id;
    if (row.preferred == 1) break;
  }
  return found;
}

// Plain functions rather than lambdas in the call, because LongestPrefix takes the field as a
// template argument and so gets one set of buckets for each of them.
const char* AsciiMathField(const stentitysymbol& r) { return r.asciimath; }
const char* NameField(const stentitysymbol& r) { return r.name; }
const char* SpeechField(const stentitysymbol& r) { return r.speech; }

// The row whose field is the longest prefix of the text from the position
// (the first among equally long ones). Empty fields never match, nor "?",
// which stands in the table for a row without such a name: a typed "?" is
// the character. Rows are bucketed by their first byte once, so a lookup
// costs the rows of one letter, not the table.
template <const char* (*field)(const stentitysymbol&)>
const stentitysymbol* LongestPrefix(std::string_view text, std::size_t from) {
  using Buckets = std::array<std::vector<const stentitysymbol*>, 256>;
  // One static per field, filled at its first lookup. Rows enter in table order, which the rule
  // for equal lengths below relies on.
  static const Buckets buckets = [] {
    Buckets b;
    for (const stentitysymbol& row : astEntitySymbol) {
      const char* value = field(row);
      // The cast keeps bytes from 0x80 up, the start of a UTF-8 sequence, from becoming a negative
      // index where char is signed.
      if (value[0] != '\0' && std::strcmp(value, "?") != 0) b[static_cast<unsigned char>(value[0])].push_back(&row);
    }
    return b;
  }();
  // A position at or past the end has no first byte to choose a bucket by.
  if (from >= text.size()) return nullptr;
  const stentitysymbol* best = nullptr;
  std::size_t bestLength = 0;
  for (const stentitysymbol* row : buckets[static_cast<unsigned char>(text[from])]) {
    const char* value = field(*row);
    const std::size_t length = std::strlen(value);
    // Skipping equal lengths too is what keeps the first of two equal fields. It also saves the
    // comparison for names that could not win.
    if (length <= bestLength) continue;
    // compare cuts the text at its end, so a field longer than what is left is unequal and reads
    // nothing beyond it. With fields "<" and "<=", the text "<=x" gives the second.
    if (text.compare(from, length, value) == 0) {
      best = row;
      bestLength = length;
    }
  }
  return best;
}

// Platform 0 is held to the Windows minimum, any other value to the Mac one. The minimum itself
// passes: a row with 372 and 554 is open on platform 0 from version 372.
bool Passes(int minWindows, int minMac, int platform, int version) {
  return (platform == 0 ? minWindows : minMac) <= version;
}

// A row of the right code whose minimum is not met does not end the search; a later row of the
// same code may still pass. The result is -1 when none does.
template <std::size_t N>
int RemapByCode(const stentityimport (&table)[N], unsigned long unicode, int platform, int version) {
  for (const stentityimport& row : table)
    if (row.unicode == unicode && Passes(row.minWindows, row.minMac, platform, version)) return row.number;
  return -1;
}

// The same tables asked the other way round, by number. One open row is enough, and its code plays
// no part, so the long arrow rows with code 0 are found here as well.
template <std::size_t N>
bool RemapHas(const stentityimport (&table)[N], int number, int platform, int version) {
  for (const stentityimport& row : table)
    if (row.number == number && Passes(row.minWindows, row.minMac, platform, version)) return true;
  return false;
}

// The overline U+203E and the horizontal bar U+2015 are lines too: MathML
// writers put them over and under a base for \overline and \underline.
const stentityimport astEntityImportUnder[] = {
    {23, 0x2500, 200, 440}, {23, 0x00AF, 200, 440}, {25, 0x003D, 200, 440}, {16, 0xFE38, 200, 440},
    {16, 0x23DF, 200, 440}, {18, 0x23B5, 200, 440}, {20, 0xFE36, 200, 440}, {23, 0x203E, 200, 440},
    {23, 0x2015, 200, 440}, {20, 0x23DD, 200, 440},
};
// The hat has its spacing forms too: the circumflex U+005E is what &Hat;
// stands for, the name the export writes the combining one with, and
// writers put it, the modifier circumflex and the ASCII tilde for TeX's
// \widehat and \widetilde.
const stentityimport astEntityImportOver[] = {
    {23, 0x2500, 200, 440}, {23, 0x00AF, 200, 440}, {23, 0x0305, 200, 440}, {25, 0x003D, 200, 440},
    {25, 0x033F, 200, 440}, {15, 0xFE37, 200, 440}, {15, 0x23DE, 200, 440}, {17, 0x23B4, 200, 440},
    {19, 0xFE35, 200, 440}, {41, 0x02DC, 372, 554}, {41, 0x0303, 372, 554}, {42, 0x0302, 372, 554},
    {42, 0x005E, 372, 554}, {42, 0x02C6, 372, 554}, {41, 0x007E, 372, 554}, {23, 0x203E, 200, 440}, {23, 0x2015, 200, 440}, {19, 0x23DC, 200, 440},
};
// Only two signs have a wide form here. The numbers returned are 523 and 525, so both are out of
// reach of the smaller numbers in the tables around it.
const stentityimport astEntityImportWide[] = {{523, 0x2227, 200, 440}, {525, 0x25B3, 200, 440}};
// The harpoons ask for a later Windows version than the arrows: on platform 0 at version 300,
// U+2192 gives 30 but U+21C1 gives -1.
const stentityimport astEntityImportUnderArrow[] = {
    {30, 0x2192, 200, 440}, {29, 0x2190, 200, 440}, {31, 0x2194, 200, 440},
    {54, 0x21C1, 372, 440}, {52, 0x21BD, 372, 440},
};
// The spacing arrow and its combining form share a number, U+2192 and U+20D7 both giving 30, since
// either may stand over a base. The harpoons here need 554 on the Mac, not 440 as in the table for
// under a base.
const stentityimport astEntityImportOverArrow[] = {
    {30, 0x2192, 200, 440}, {30, 0x20D7, 200, 440}, {29, 0x2190, 200, 440}, {29, 0x20D6, 200, 440},
    {31, 0x2194, 200, 440}, {31, 0x20E1, 200, 440}, {53, 0x21C0, 372, 554}, {53, 0x20D1, 372, 554},
    {51, 0x21BC, 372, 554},
};
// The single harpoons are long arrows too: the export writes them so.
const stentityimport astEntityImportLongArrow[] = {
    {30, 0x2192, 200, 440}, {29, 0x2190, 200, 440}, {31, 0x2194, 200, 440}, {47, 0x21C4, 372, 554},
    {50, 0x21CC, 372, 554}, {45, 0, 372, 554},      {46, 0, 372, 554},      {48, 0, 372, 554},
    {49, 0, 372, 554},      {51, 0x21BC, 372, 554}, {52, 0x21BD, 372, 554}, {53, 0x21C0, 372, 554},
    {54, 0x21C1, 372, 554},
};
// Several codes lead to one accent, mostly the spacing and the combining form: U+02D9 and U+0307
// both give 8. Each code stands once, so the order of the rows does not matter.
const stentityimport astEntityImportAccentOver[] = {
    {2, 0x00AF, 200, 440},  {3, 0x2192, 200, 440},  {4, 0x02DC, 200, 440},  {8, 0x02D9, 200, 440},
    {8, 0x0307, 200, 440},  {9, 0x00A8, 200, 440},  {9, 0x0308, 200, 440},  {10, 0x20DB, 200, 440},
    {11, 0x2713, 200, 440}, {11, 0x030C, 200, 440}, {12, 0x0302, 200, 440}, {13, 0x02D8, 200, 440},
    {13, 0x0306, 200, 440}, {14, 0x00B4, 200, 440}, {14, 0x0301, 200, 440}, {16, 0x2035, 200, 440},
    {16, 0x0300, 200, 440}, {19, 0x02DD, 200, 440}, {20, 0x00B0, 200, 440}, {15, 0x0060, 200, 440},
    {15, 0x02CB, 200, 440},
};
// The place decides the accent as well as the character: the degree sign U+00B0 gives 21 at the
// upper right, but 20 in the table for over a base.
const stentityimport astEntityImportAccentRightSup[] = {
    {5, 0x2032, 200, 440}, {6, 0x2033, 200, 440}, {7, 0x2034, 200, 440}, {21, 0x00B0, 200, 440},
};
const stentityimport astEntityImportAccentLeftSup[] = {{16, 0x2035, 200, 440}};
// This table and the next are searched by number only. Their version limits are their own: 17
// needs Windows version 372 here, while astEntityImportOver has it from 200.
const stentityimport astEntityImportUpperHorizontal[] = {
    {15, 0xFE37, 200, 440}, {15, 0x23DE, 200, 440}, {17, 0x23B4, 372, 440}};
const stentityimport astEntityImportLowerHorizontal[] = {
    {16, 0xFE38, 200, 440}, {16, 0x23DF, 200, 440}, {18, 0x23B5, 372, 440}};

// The columns are code, Windows minimum, Mac minimum and kind; the code comes first here, not
// second as in the tables above. Kind 0 is a real answer, that of U+200B.
const stentityspace astEntityImportSpace[] = {
    {0x200B, 200, 440, 0}, {0x200A, 200, 440, 7}, {0x2009, 200, 440, 2},
    {0x2005, 200, 440, 8}, {0xEEF2, 200, 440, 3}, {0x00A0, 200, 440, 4},
    // The other spaces of Unicode, each as the nearest space kind.
    {0x2000, 200, 440, 4}, {0x2001, 200, 440, 6}, {0x2002, 200, 440, 4}, {0x2003, 200, 440, 6},
    {0x2004, 200, 440, 3}, {0x2006, 200, 440, 2}, {0x2007, 200, 440, 4}, {0x2008, 200, 440, 8},
    {0x205F, 200, 440, 8},
};

// An empty text is a valid replacement and means that the character is dropped. It must stay
// distinct from "?", which GetReplaceableText returns for a character with no row.
struct ReplaceRow {
  uint32_t unicode;
  const char* text;
};
// The invisible operators (function application, times, separator, plus),
// the zero-width space and the variation selectors (text or emoji
// presentation, which Temml puts after a few signs) read as nothing. The
// colon-equals signs, which the program has no sign for, read as the two
// characters people type for them; the big solidus as the solidus.
const ReplaceRow astReplaceUnicode[] = {{0x2062, ""}, {0x2146, "d"}, {0x2148, "i"}, {0x2061, ""}, {0x2147, "e"},
                                        {0x200B, ""}, {0x2145, "D"}, {0x2063, ""}, {0x2064, ""}, {0xFE0E, ""},
                                        {0xFE0F, ""}, {0x2254, ":="}, {0x2255, "=:"}, {0x29F8, "/"}};

// The text lies in the row itself, so it can have at most three characters and the terminator.
struct LatexReplaceRow {
  int id;
  char text[4];
};
// Read in both directions, by id and by text, so that a new row needs an id and a text that no
// other row has.
const LatexReplaceRow astReplaceLatex[] = {{187, "="}, {378, "+"}, {291, "-"}};

// These are ids of symbols, 24 in each list. Their order is free, because the limit below is found
// by max_element and the classes are set one by one.
constexpr int kUpperGreek[] = {0,  2,  5,  7,  10, 11, 14, 16, 18, 19, 27, 28,
                               29, 30, 32, 33, 34, 36, 41, 44, 45, 48, 52, 53};
constexpr int kLowerGreek[] = {57,  81,  133, 163, 183, 189, 197, 233, 239, 240, 294, 339,
                               347, 348, 375, 376, 391, 400, 418, 458, 460, 498, 528, 530};

// A symbol's Greek class by its id, looked up for every symbol read.
enum class GreekClass : unsigned char { kNone, kUpper, kLower };
// One past the largest id of both lists, 530 as they stand, which makes 531 slots. A larger id
// added to a list widens the array by itself.
constexpr std::size_t kGreekIdLimit = 1 + std::max(*std::max_element(std::begin(kUpperGreek), std::end(kUpperGreek)),
                                                    *std::max_element(std::begin(kLowerGreek), std::end(kLowerGreek)));
// The empty braces set every slot to zero, which is kNone only as long as that stays the first
// enumerator.
constexpr auto kGreekClassOfId = [] {
  std::array<GreekClass, kGreekIdLimit> classes{};
  for (int id : kUpperGreek) classes[id] = GreekClass::kUpper;
  for (int id : kLowerGreek) classes[id] = GreekClass::kLower;
  return classes;
}();

// The range check comes before the index: ids below 0 or from 531 up belong to no class, though
// they may well be symbols.
GreekClass GreekClassOf(int id) {
  return id >= 0 && static_cast<std::size_t>(id) < kGreekIdLimit ? kGreekClassOfId[id] : GreekClass::kNone;
}

// Compared by length first: a word is looked up for every character run.
constexpr std::string_view kFaceNone[] = {"arccos", "arcsin", "arctan", "arg",   "bmod",   "cosh",   "cos",  "cosec",
                                 "coth",   "cot",    "cov",    "csc",   "deg",    "det",    "dim",  "exp",
                                 "gcd",    "hom",    "inf",    "ker",   "lg",     "liminf", "limsup", "lim",
                                 "ln",     "log",    "max",    "min",   "mod",    "pmod",   "Im",   "Pr",
                                 "sec",    "sin",    "sinh",   "sup",   "tanh",   "tan"};
// Stops the build when a name is added or lost by accident; a wanted change has to change the
// count too.
static_assert(sizeof(kFaceNone) / sizeof(kFaceNone[0]) == 38);
// By first byte, the lengths of the names that begin with it (bit n for
// length n): most words asked about begin with no name's letter, or are
// shorter or longer than every name that does.
constexpr std::size_t kFaceNoneLengthLimit = 8;  // the bits of a byte
// The table below takes front() of each name and shifts by its length, so a name must not be
// empty, nor so long that its bit falls outside the byte.
static_assert(std::all_of(std::begin(kFaceNone), std::end(kFaceNone),
                          [](std::string_view name) { return !name.empty() && name.size() < kFaceNoneLengthLimit; }));
// For "l" the names lg, ln, lim, log, liminf and limsup have lengths 2, 3 and 6, so its byte has
// bits 2, 3 and 6 set: 0x4C. A byte that begins no name stays 0.
constexpr std::array<std::uint8_t, 256> kFaceNoneLengths = [] {
  std::array<std::uint8_t, 256> lengths{};
  for (std::string_view name : kFaceNone) lengths[static_cast<unsigned char>(name.front())] |= std::uint8_t(1u << name.size());
  return lengths;
}();
// The names' keys, sorted: a word that passes that filter is looked for
// by its key, not compared with every name.
constexpr std::array<std::uint64_t, std::size(kFaceNone)> kFaceNoneKeys = [] {
  // Ascending order is what the binary search in IsFaceNoneString needs. Both sides must make the
  // key with the same ShortNameKey, or names stop being found.
  std::array<std::uint64_t, std::size(kFaceNone)> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = ShortNameKey(kFaceNone[i]);
  std::sort(keys.begin(), keys.end());
  return keys;
}();

// These are compared with the whole LaTeX text, backslash included; the same command with anything
// added to it does not match.
const char* const kWikiUnavailable[] = {"\\unlhd", "\\unrhd", "\\leadsto", "\\pounds", "\\dag", "\\ddag", "\\Join"};

// Written out instead of isalpha, whose answer depends on the process locale. Bytes outside ASCII
// are no letters here, whether char is signed or not.
bool IsLetterOfCLocale(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The gate of the 8-bit character and letter lookups.
bool UnicodeGate(int platform, int version) {
  // Opens at 372 on platform 0 and at 585 on platform 1, and stays shut for other platform values,
  // where Passes would use the Mac minimum.
  return (platform == 0 && version > 371) || (platform == 1 && version >= 585);
}

const stentityunicode* UnicodeRow(unsigned long unicode) {
  for (const stentityunicode& row : astEntityUnicode)
    if (row.unicode == unicode) return &row;
  return nullptr;
}

// The letter is the index, so each table must run from A to Z without gaps: "C" reads row 2.
// Lower-case letters give "?". Any mode but 0 gives the entity, since these rows are not judged by
// level.
std::string LetterEntity(const stentityletter (&table)[26], char letter, int mode) {
  if (letter < 'A' || letter > 'Z') return "?";
  const stentityletter& row = table[letter - 'A'];
  return mode == 0 ? Hex(row.unicode) : row.entity;
}

// Compares the substitute code, not the unicode that LetterEntity writes in mode 0. The letter is
// found from the row's place, and 0 means no letter or a closed gate.
char LetterOf(const stentityletter (&table)[26], unsigned long code, int platform, int version) {
  if (!UnicodeGate(platform, version)) return 0;
  for (int i = 0; i < 26; ++i)
    if (table[i].substitute == code) return static_cast<char>('A' + i);
  return 0;
}

// Copies the first row that both matches and is open for the version. When it returns false, out
// keeps what the caller had in it.
template <class Record, std::size_t N, class Match>
bool CopyFirst(const Record (&table)[N], int platform, int version, Record& out, Match match) {
  for (const Record& row : table) {
    if (match(row) && Passes(row.minWindows, row.minMac, platform, version)) {
      out = row;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- relations

struct IdRange {
  // Both ends belong to the range, so a single id is written twice, as in {3, 3}.
  int first, last;
};

// The symbol ids of the program's symbol table whose spacing class is the
// relation's, as ranges in ascending order (a test holds them to that table).
constexpr IdRange kRelationSymbols[] = {
    {3, 3},     {9, 9},     {17, 17},   {20, 26},   {37, 39},   {42, 43},   {46, 47},   {49, 49},   {51, 51},
    {60, 61},   {64, 69},   {80, 80},   {83, 83},   {101, 102}, {104, 104}, {127, 127}, {135, 137}, {144, 144},
    {148, 149}, {152, 153}, {157, 157}, {172, 173}, {177, 180}, {184, 188}, {193, 193}, {196, 196}, {198, 203},
    {205, 208}, {210, 210}, {212, 216}, {220, 221}, {226, 226}, {247, 255}, {257, 260}, {262, 265}, {269, 280},
    {285, 286}, {289, 289}, {292, 292}, {295, 300}, {303, 305}, {308, 338}, {340, 342}, {366, 366}, {374, 374},
    {377, 377}, {380, 387}, {390, 390}, {401, 407}, {409, 409}, {413, 413}, {416, 417}, {419, 422}, {425, 426},
    {431, 434}, {437, 449}, {451, 455}, {457, 457}, {459, 459}, {461, 462}, {465, 465}, {470, 471}, {473, 473},
    {476, 477}, {493, 496}, {499, 500}, {505, 505}, {508, 511}, {516, 516}, {545, 560}, {562, 567}, {574, 575},
    {602, 617}, {627, 634}, {636, 637}, {640, 640}, {657, 658}, {661, 666}, {671, 672}, {678, 678}, {697, 715},
};

}  // namespace

// ---------------------------------------------------------------- by id

std::string CMlEntities::GetSymbolEntity(int id, int mode) {
  // An unknown id gives "?", the same answer as a row without a character in the numeric form.
  const stentitysymbol* row = SymbolRow(id);
  return row ? EntityText(row->unicode, row->level, row->entity, mode) : "?";
}

// Gives "?" for an unknown id, and also when the command needs packages of which none is allowed.
std::string CMlEntities::GetSymbolLatex(int id, unsigned long allowedPackages, unsigned long& neededPackages) {
  const stentitysymbol* row = SymbolRow(id);
  if (!row) return "?";
  // Set before the check, so that the caller learns the packages even when the command is refused.
  // With an unknown id it is left as it was.
  neededPackages = row->packages;
  // The packages are bits, and one in common is enough: a row with 6 is written when 2 is allowed.
  // A row with 0 needs none and is written under any setting.
  return row->packages == 0 || (row->packages & allowedPackages) ? row->latex : "?";
}

std::string CMlEntities::GetSymbolAsciiMath(int id) {
  const stentitysymbol* row = SymbolRow(id);
  return row ? row->asciimath : "?";
}

std::string CMlEntities::GetSymbolWolframAlpha(int id) {
  const stentitysymbol* row = SymbolRow(id);
  return row ? row->wolframalpha : "?";
}

// A row without spoken text is read out by its name. With a single space as separator this gives
// "symbol of " and the name, the form GetSymbolIdByMathSpeech reads back; another separator does
// not match its prefix.
std::string CMlEntities::GetMathSpeechFromSymbol(int id, const std::string& separator) {
  const stentitysymbol* row = SymbolRow(id);
  if (!row) return "?";
  if (std::strcmp(row->speech, "?") != 0) return row->speech;
  return "symbol" + separator + "of" + separator + row->name;
}

// ---------------------------------------------------------------- reverse

int CMlEntities::GetSymbolId(const std::string& entityName) {
  // Entity names are compared whole and with regard to case, as Greek pairs such as "Delta" and
  // "delta" require.
  return PreferredId([&](const stentitysymbol& row) { return entityName == row.entity; });
}

int CMlEntities::GetSymbolId(unsigned long unicode) {
  if (unicode == 0) return -1;  // 0 marks a row without a character
  return PreferredId([&](const stentitysymbol& row) { return row.unicode == unicode; });
}

// The id of the first row of the command. Readers look up every word they
// meet: the rows are indexed by command once, not searched each time.
int CMlEntities::GetSymbolIdByLatex(const std::string& command) {
  // The keys are views of the text in the table, not copies, so the table must outlive the map.
  // emplace leaves an existing key alone, which is how the first row of a command wins.
  static const std::unordered_map<std::string_view, int> kByLatex = [] {
    std::unordered_map<std::string_view, int> ids;
    for (const stentitysymbol& row : astEntitySymbol) ids.emplace(row.latex, row.id);
    return ids;
  }();
  const auto found = kByLatex.find(command);
  return found != kByLatex.end() ? found->second : -1;
}

// Returns the command, not an id, and moves the position past it. An empty result means that
// nothing was read and the position is unchanged.
std::string CMlEntities::GetSymbolIdByLatexPos(const std::string& source, unsigned long* position) {
  // A position equal to the size is allowed and simply matches nothing. A larger one must stop
  // here, because compare throws for it.
  if (!position || *position > source.size()) return {};
  for (const stentitysymbol& row : astEntitySymbol) {
    std::size_t length = std::strlen(row.latex);
    // An empty command would match anywhere and leave the position where it is, so that a caller
    // reading in a loop would not advance.
    if (length == 0 || source.compare(*position, length, row.latex) != 0) continue;
    std::size_t after = *position + length;
    // A command ends where the letters end: "\in" must not be taken from the front of "\int",
    // where the next character is "t". The search then goes on to later rows.
    if (after < source.size() && IsLetterOfCLocale(source[after])) continue;
    *position = after;
    return row.latex;
  }
  return {};
}

int CMlEntities::GetSymbolIdByAsciiMath(std::string_view source, std::string& matched) {
  return GetSymbolIdByAsciiMath(source, 0, matched);
}

// On success matched has the same bytes as the text at start, so its length tells the caller how
// far to go on. On -1 it is not touched.
int CMlEntities::GetSymbolIdByAsciiMath(std::string_view source, std::size_t start, std::string& matched) {
  const stentitysymbol* row = LongestPrefix<AsciiMathField>(source, start);
  if (!row) return -1;
  matched = row->asciimath;
  return row->id;
}

int CMlEntities::GetSymbolIdByMathSpeech(const std::string& source, std::string& matched) {
  return GetSymbolIdByMathSpeech(source, 0, matched);
}

// Start may be at most the size of the source: compare throws beyond it, and at the size itself
// the result is -1.
int CMlEntities::GetSymbolIdByMathSpeech(const std::string& source, std::size_t start, std::string& matched) {
  static const std::string kPrefix = "symbol of ";
  if (source.compare(start, kPrefix.size(), kPrefix) == 0) {
    // After the prefix only names count. If none fits, the answer is -1 without a try at the
    // spoken texts.
    const stentitysymbol* row = LongestPrefix<NameField>(source, start + kPrefix.size());
    if (!row) return -1;
    // The prefix is put back, so that the length of matched covers all the text that was read.
    matched = kPrefix + row->name;
    return row->id;
  }
  const stentitysymbol* row = LongestPrefix<SpeechField>(source, start);
  if (!row) return -1;
  matched = row->speech;
  return row->id;
}

int CMlEntities::GetSymbolIdByMathType(char typeface, unsigned char character) {
  // This one character is looked up under typeface 5 instead of 6; the other pairs are searched as
  // they come.
  if (typeface == 6 && character == 0x57) typeface = 5;
  for (const stentitysymbol& row : astEntitySymbol)
    if (row.keyA[0] == static_cast<unsigned char>(typeface) && row.keyA[1] == character) return row.id;
  return -1;
}

int CMlEntities::GetSymbolIdByMathTypev3(char typeface, unsigned char low, char high) {
  // One combination of three values is replaced as a whole before both searches, so neither of
  // them sees the original.
  if (typeface == 6 && low == 0x11 && high == 0x22) {
    typeface = 5;
    low = 0xA3;
    high = 0;
  }
  auto tf = static_cast<unsigned char>(typeface);
  // The full key comes first. Only if no row has all three bytes does the second loop drop the
  // high byte and take the first row with the same typeface and low byte, so swapping the loops
  // would lose the exact matches.
  for (const stentitysymbol& row : astEntitySymbol)
    if (row.keyB[0] == tf && row.keyB[1] == low && row.keyB[2] == static_cast<unsigned char>(high)) return row.id;
  for (const stentitysymbol& row : astEntitySymbol)
    if (row.keyB[0] == tf && row.keyB[1] == low) return row.id;
  return -1;
}

// ---------------------------------------------------------------- other tables

std::string CMlEntities::NumericEntity(unsigned long unicode) { return Hex(unicode); }

// This table is searched by character, and the level of the row found decides between entity and
// number as for the symbols.
std::string CMlEntities::GetOtherSymbolEntity(unsigned long unicode, int mode) {
  for (const stentitychar& row : astEntityOtherSymbol)
    if (row.unicode == unicode) return EntityText(unicode, row.level, row.entity, mode);
  return "?";
}

std::string CMlEntities::GetVariableEntity(int variable, int mode) {
  // Decorations come before the variable table and are written as numbers in every mode, as no
  // entity is consulted for them.
  if (const stmodeldecoration* decoration = GetModelDecoration(variable)) return Hex(decoration->unicode);
  const stentitychar* found = VariableRow(variable);
  return found ? EntityText(found->unicode, found->level, found->entity, mode) : "?";
}

// Asks the two tables in the same order as GetVariableEntity, so both speak of the same character.
// 0 means that neither has the variable.
unsigned long CMlEntities::GetVariableCharacter(int variable) {
  if (const stmodeldecoration* decoration = GetModelDecoration(variable)) return decoration->unicode;
  const stentitychar* found = VariableRow(variable);
  return found ? found->unicode : 0;
}

// All three values must agree, and no version is asked for. A result of 0 means that no single
// character stands for this integral.
unsigned long CMlEntities::GetIntegralCharacter(int first, int signs, bool object) {
  for (const st_convertintegraldata& row : astEntityIntegral)
    if (row.object == object && row.first == first && row.second == signs) return row.unicode;
  return 0;
}

// The pointer leads into the constant table: the caller must not free it, and must expect null for
// a variable that is no decoration.
const stmodeldecoration* CMlEntities::GetModelDecoration(int variable) {
  for (const stmodeldecoration& row : astModelDecoration)
    if (row.variable == variable) return &row;
  return nullptr;
}

const stmodeldecoration* CMlEntities::GetModelDecorationByCode(unsigned long unicode) {
  for (const stmodeldecoration& row : astModelDecoration)
    if (row.unicode == unicode) return &row;
  return nullptr;
}

// Code 0 is refused, or it would find the first row without a character. Decorations are not
// searched here; GetModelDecorationByCode is there for them.
int CMlEntities::GetVariableId(unsigned long unicode) {
  for (const stentitychar& row : astEntityVariable)
    if (row.unicode == unicode && unicode != 0) return row.id;
  return -1;
}

// The last row of an accent wins, by the same rule as VariableRow.
std::string CMlEntities::GetAccentEntity(int accent, int mode) {
  const stentitychar* found = nullptr;
  for (const stentitychar& row : astEntityAccent)
    if (row.id == accent) found = &row;
  return found ? EntityText(found->unicode, found->level, found->entity, mode) : "?";
}

int CMlEntities::GetAccentId(unsigned long unicode) {
  constexpr unsigned long kNamedHat = 0x005E;
  constexpr int kHatAccent = 12;
  // Answered before the table is asked, so a row for U+005E there would have no effect. The result
  // is the number that astEntityImportAccentOver gives for the combining circumflex U+0302.
  if (unicode == kNamedHat) return kHatAccent;
  for (const stentitychar& row : astEntityAccent)
    if (row.unicode == unicode && unicode != 0) return row.id;
  return -1;
}

std::string CMlEntities::GetReplaceableText(unsigned long unicode) {
  for (const ReplaceRow& row : astReplaceUnicode)
    if (row.unicode == unicode) return row.text;
  return "?";
}

std::string CMlEntities::GetLatexReplaceableText(int id) {
  for (const LatexReplaceRow& row : astReplaceLatex)
    if (row.id == id) return row.text;
  return "?";
}

// The reverse of GetLatexReplaceableText: "+" gives 378, and that id gives "+" again. The text
// must match whole, without spaces around it.
int CMlEntities::GetImportSymbolByLatex(const std::string& source) {
  for (const LatexReplaceRow& row : astReplaceLatex)
    if (source == row.text) return row.id;
  return -1;
}

bool CMlEntities::IsUpperGreek(int id) { return GreekClassOf(id) == GreekClass::kUpper; }

bool CMlEntities::IsLowerGreek(int id) { return GreekClassOf(id) == GreekClass::kLower; }

bool CMlEntities::IsFaceNoneString(const std::string& word) {
  // The emptiness test must precede front(), and the length test keeps the shift within the byte.
  // For "lim" bit 3 of 0x4C is set and the word goes on; for "line" bit 4 is clear and it is
  // refused without making a key.
  if (word.empty() || word.size() >= kFaceNoneLengthLimit || !(kFaceNoneLengths[static_cast<unsigned char>(word.front())] >> word.size() & 1))
    return false;
  // The filter knows only first byte and length, so "lab" passes it as "lim" does. The key settles
  // the matter.
  return std::binary_search(kFaceNoneKeys.begin(), kFaceNoneKeys.end(), ShortNameKey(word));
}

// An \mbox anywhere in the text is enough, while the listed commands must be the whole of it.
bool CMlEntities::IsWikiUnavailable(const std::string& latex) {
  if (latex.find("\\mbox") != std::string::npos) return true;
  for (const char* command : kWikiUnavailable)
    if (latex == command) return true;
  return false;
}

bool CMlEntities::IsRelationCharacter(char c) {
  // "<", "=", ">" and Mac OS Roman's "≠", "≤", "≥", "≈": the program
  // classes the byte, whichever platform wrote the text.
  constexpr std::string_view kRelationBytes = "<=>\xAD\xB2\xB3\xC5";
  return c != '\0' && kRelationBytes.find(c) != std::string_view::npos;
}

bool CMlEntities::IsRelationSymbol(int id) {
  // Finds the first range that ends at or after the id, then asks whether it has begun. Id 22
  // finds {20, 26} and is a relation; 18 finds the same range, which begins later, and is not.
  // This holds only while the ranges ascend without overlapping.
  const auto range = std::lower_bound(std::begin(kRelationSymbols), std::end(kRelationSymbols), id,
                                      [](const IdRange& r, int key) { return r.last < key; });
  return range != std::end(kRelationSymbols) && range->first <= id;
}

// ---------------------------------------------------------------- import remaps

int CMlEntities::GetVariableImportUnderId(unsigned long u, int p, int v) {
  // In this group u, p and v go to RemapByCode as code, platform and version, and n below is the
  // number that RemapHas looks for. The methods differ only in their table; -1 means no remap.
  return RemapByCode(astEntityImportUnder, u, p, v);
}
int CMlEntities::GetVariableImportOverId(unsigned long u, int p, int v) {
  return RemapByCode(astEntityImportOver, u, p, v);
}
int CMlEntities::GetSymbolImportWideId(unsigned long u, int p, int v) {
  return RemapByCode(astEntityImportWide, u, p, v);
}
int CMlEntities::GetVariableImportUnderArrowId(unsigned long u, int p, int v) {
  return RemapByCode(astEntityImportUnderArrow, u, p, v);
}
int CMlEntities::GetVariableImportOverArrowId(unsigned long u, int p, int v) {
  return RemapByCode(astEntityImportOverArrow, u, p, v);
}
// The three long arrow lookups, under, over and both, share one table, so a change to a row
// reaches all of them.
int CMlEntities::GetVariableImportUnderLongArrowId(unsigned long u, int p, int v) {
  return RemapByCode(astEntityImportLongArrow, u, p, v);
}
int CMlEntities::GetVariableImportOverLongArrowId(unsigned long u, int p, int v) {
  return RemapByCode(astEntityImportLongArrow, u, p, v);
}
int CMlEntities::GetVariableImportUnderOverLongArrowId(unsigned long u, int p, int v) {
  return RemapByCode(astEntityImportLongArrow, u, p, v);
}
int CMlEntities::GetAccentImportOverId(unsigned long u, int p, int v) {
  return RemapByCode(astEntityImportAccentOver, u, p, v);
}
int CMlEntities::GetAccentImportRightSupId(unsigned long u, int p, int v) {
  return RemapByCode(astEntityImportAccentRightSup, u, p, v);
}
int CMlEntities::GetAccentImportLeftSupId(unsigned long u, int p, int v) {
  return RemapByCode(astEntityImportAccentLeftSup, u, p, v);
}
// Answers for the number as a whole: 41 is possible on platform 0 from version 372, by whichever
// of its codes it came.
bool CMlEntities::CanImportVariableOverData(int n, int p, int v) { return RemapHas(astEntityImportOver, n, p, v); }
bool CMlEntities::CanImportVariableUnderArrow(int n, int p, int v) {
  return RemapHas(astEntityImportUnderArrow, n, p, v);
}
bool CMlEntities::CanImportVariableOverArrow(int n, int p, int v) {
  return RemapHas(astEntityImportOverArrow, n, p, v);
}
bool CMlEntities::CanImportVariableOverLongArrow(int n, int p, int v) {
  return RemapHas(astEntityImportLongArrow, n, p, v);
}
bool CMlEntities::CanImportVariableUnderOverLongArrow(int n, int p, int v) {
  return RemapHas(astEntityImportLongArrow, n, p, v);
}
// Uses the table of horizontal signs, not the one for over a base, and so has the stricter Windows
// limit for 17.
bool CMlEntities::CanImportVariableUpperLowerHorizontalOverData(int n, int p, int v) {
  return RemapHas(astEntityImportUpperHorizontal, n, p, v);
}
bool CMlEntities::CanImportVariableUpperLowerHorizontalUnderData(int n, int p, int v) {
  return RemapHas(astEntityImportLowerHorizontal, n, p, v);
}

// The object flag is not compared, unlike in GetIntegralCharacter: a row of either sort makes the
// pair possible.
bool CMlEntities::CanImportIntegralData(int first, int second, int platform, int version) {
  for (const st_convertintegraldata& row : astEntityIntegral)
    if (row.first == first && row.second == second && Passes(row.minWindows, row.minMac, platform, version))
      return true;
  return false;
}

// If several rows have the character, the first one open for the version is copied, so table order
// is the order of preference.
bool CMlEntities::GetImportIntegralData(unsigned long unicode, int platform, int version,
                                        st_convertintegraldata& out) {
  return CopyFirst(astEntityIntegral, platform, version, out,
                   [&](const st_convertintegraldata& r) { return r.unicode == unicode; });
}

// A row may carry two LaTeX spellings, and either finds it. The name is compared whole, so the
// caller has to cut the command out first.
bool CMlEntities::GetImportIntegralDataByLatex(const std::string& name, int platform, int version,
                                               st_convertintegraldata& out) {
  return CopyFirst(astEntityIntegral, platform, version, out,
                   [&](const st_convertintegraldata& r) { return name == r.latex || name == r.latex2; });
}

bool CMlEntities::GetImportIntegralDataByAsciiMath(const std::string& name, int platform, int version,
                                                   st_convertintegraldata& out) {
  return CopyFirst(astEntityIntegral, platform, version, out,
                   [&](const st_convertintegraldata& r) { return name == r.asciimath; });
}

// The sums follow the integrals: the same search and version test over another table, by code here
// and by name in the next two.
bool CMlEntities::GetImportSumData(unsigned long unicode, int platform, int version, st_convertsumdata& out) {
  return CopyFirst(astEntitySum, platform, version, out, [&](const st_convertsumdata& r) { return r.unicode == unicode; });
}

bool CMlEntities::GetImportSumDataByLatex(const std::string& name, int platform, int version,
                                          st_convertsumdata& out) {
  return CopyFirst(astEntitySum, platform, version, out, [&](const st_convertsumdata& r) { return name == r.latex; });
}

bool CMlEntities::GetImportSumDataByAsciiMath(const std::string& name, int platform, int version,
                                              st_convertsumdata& out) {
  return CopyFirst(astEntitySum, platform, version, out,
                   [&](const st_convertsumdata& r) { return name == r.asciimath; });
}

// The bool is the only sign of success, since 0 is also a kind. When it is false, kind is left
// unset.
bool CMlEntities::GetImportSpaceData(unsigned long unicode, int platform, int version, int& kind) {
  for (const stentityspace& row : astEntityImportSpace) {
    if (row.unicode == unicode && Passes(row.minWindows, row.minMac, platform, version)) {
      kind = row.kind;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- 8-bit characters and letters

char CMlEntities::GetAsciiFromUnicode(unsigned long unicode, int platform, int version) {
  // 0 stands for a closed gate as well as for a character without a row. Codes below 0x80 have no
  // short cut here and need a row too, unlike in GetUnicodeFromAscii.
  if (!UnicodeGate(platform, version)) return 0;
  const stentityunicode* row = UnicodeRow(unicode);
  if (!row) return 0;
  // Each platform has its own byte for the character. Bytes from 0x80 up may be negative as char,
  // so cast to unsigned char before comparing or indexing.
  return static_cast<char>(platform == 0 ? row->windowsByte : row->macByte);
}

// No version gate here. ASCII is the same on both platforms and returns at once; for the upper
// half the first row with the byte in the platform's column decides, and 0 means none has it.
unsigned long CMlEntities::GetUnicodeFromAscii(unsigned char byte, int platform) {
  if (byte < 0x80) return byte;
  for (const stentityunicode& row : astEntityUnicode)
    if ((platform == 0 ? row.windowsByte : row.macByte) == byte) return row.unicode;
  return 0;
}

std::string CMlEntities::GetMathMLEntityFromUnicode(unsigned long unicode, int mode) {
  const stentityunicode* row = UnicodeRow(unicode);
  return row ? EntityText(unicode, row->level, row->entity, mode) : "?";
}

// Follows the package rule of GetSymbolLatex, including that neededPackages is set even when the
// command is refused, and not set when there is no row.
std::string CMlEntities::GetLatexSymbolFromUnicode(unsigned long unicode, unsigned long allowedPackages,
                                                   unsigned long& neededPackages) {
  const stentityunicode* row = UnicodeRow(unicode);
  if (!row) return "?";
  neededPackages = row->packages;
  return row->packages == 0 || (row->packages & allowedPackages) ? row->latex : "?";
}

// Goes through the gate although the result is a Unicode value, so an older version gets 0 even
// for a command in the table. Of several rows with the command the first counts.
unsigned long CMlEntities::GetUnicodeFromLatex(const std::string& latex, int platform, int version) {
  if (!UnicodeGate(platform, version)) return 0;
  for (const stentityunicode& row : astEntityUnicode)
    if (latex == row.latex) return row.unicode;
  return 0;
}

std::string CMlEntities::GetAsciiMathSymbolFromUnicode(unsigned long unicode) {
  const stentityunicode* row = UnicodeRow(unicode);
  return row ? row->asciimath : "?";
}

// The three alphabets differ only in their table; LetterEntity sets the range of letters and the
// meaning of the mode.
std::string CMlEntities::GetBBEntity(char letter, int mode) { return LetterEntity(astEntityBB, letter, mode); }
std::string CMlEntities::GetCalEntity(char letter, int mode) { return LetterEntity(astEntityCal, letter, mode); }
std::string CMlEntities::GetFrakEntity(char letter, int mode) { return LetterEntity(astEntityFrak, letter, mode); }

// Returns the capital letter, or 0 if the code is no substitute in this alphabet. The same code
// may be asked of each alphabet in turn, as a miss changes nothing.
char CMlEntities::GetBBCharacter(unsigned long code, int platform, int version) {
  return LetterOf(astEntityBB, code, platform, version);
}
char CMlEntities::GetCalCharacter(unsigned long code, int platform, int version) {
  return LetterOf(astEntityCal, code, platform, version);
}
char CMlEntities::GetFrakCharacter(unsigned long code, int platform, int version) {
  return LetterOf(astEntityFrak, code, platform, version);
}
