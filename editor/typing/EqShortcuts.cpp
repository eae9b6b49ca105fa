/*
 * Turns one key press into a palette item, a prefix or nothing, by lookup in constant tables. The
 * state passed in selects the table, the character selects the row, and Shift and Caps Lock select
 * the column; the Greek state works its item out from the letter instead. Nothing is remembered
 * here: a prefix comes back as a command carrying the next state, and the caller must pass that
 * state, and whether Shift was held with the prefix, to the next call.
 */
#include "editor/typing/EqShortcuts.h"

#include <cstring>

namespace {

using Command = ShortcutCommand;

// A palette item: rows 0-17 are the template palette's, 18-35 the symbol
// palette's.
constexpr Command P(SInt16 row, SInt16 item) {
  // The row number stays as given and is not counted anew for the symbol palette: P(3, 6) is
  // template row 3, P(20, 1) is symbol row 20.
  return {row < 18 ? Command::kTemplate : Command::kSymbol, row, item};
}
// The next state travels in the field that holds the row of a palette item, so the command's kind
// must be checked before that field is read.
constexpr Command Prefix(ShortcutState state) { return {Command::kPrefix, SInt16(state), 0}; }
constexpr Command kNothing{};

// Which Shift picks the shifted column: held now or with the prefix key,
// held now only, or held with the prefix key only (the keys that come in
// shifted pairs, whose meanings the prefix Shift swaps).
enum class ShiftBy : UInt8 { kEither, kNow, kPrefix };
// When Caps Lock picks its column: never, always, only unshifted, only
// without the prefix Shift.
enum class CapsBy : UInt8 { kNever, kAlways, kUnshifted, kWithoutPrefixShift };

// One table line: every character in keys shares the commands that follow. A line that leaves out
// the last fields takes Shift from either stroke and ignores Caps Lock; its empty caps command is
// then never returned.
struct Row {
  const char* keys;
  Command plain;
  Command shifted;
  ShiftBy shiftBy = ShiftBy::kEither;
  Command caps = kNothing;
  CapsBy capsBy = CapsBy::kNever;
};

// State 0, Command held. The shifted column is Command and Shift.
constexpr Row kCommandKeys[] = {
    {"\"'", P(3, 6), P(3, 7), ShiftBy::kNow, P(3, 8), CapsBy::kAlways},
    {"(9", P(0, 0), P(0, 3), ShiftBy::kNow},
    {")0", P(0, 23), P(10, 27), ShiftBy::kNow},
    {"-_", P(10, 0), P(10, 1), ShiftBy::kNow, P(4, 4), CapsBy::kAlways},
    {"/?", P(4, 2), P(4, 3), ShiftBy::kNow, P(4, 0), CapsBy::kAlways},
    {"Bb", P(14, 0), P(14, 0), ShiftBy::kNow},
    {"Ff", P(1, 0), P(1, 1), ShiftBy::kNow, P(1, 4), CapsBy::kAlways},
    {"Gg", Prefix(ShortcutState::kGreek), Prefix(ShortcutState::kGreek), ShiftBy::kNow},
    {"Hh", P(2, 0), P(2, 0), ShiftBy::kNow},
    {"Ii", P(6, 4), P(6, 4), ShiftBy::kNow, P(6, 0), CapsBy::kAlways},
    {"Jj", P(2, 2), P(2, 2), ShiftBy::kNow},
    {"Kk", Prefix(ShortcutState::kSymbols), Prefix(ShortcutState::kSymbols), ShiftBy::kNow},
    {"Ll", P(2, 1), P(2, 1), ShiftBy::kNow},
    {"Rr", P(5, 0), P(5, 1), ShiftBy::kNow},
    {"Tt", Prefix(ShortcutState::kTemplates), Prefix(ShortcutState::kTemplates), ShiftBy::kNow},
    {"[]{}", P(0, 1), P(0, 2), ShiftBy::kNow},
    {"\\|", P(0, 4), P(0, 5), ShiftBy::kNow},
};

// State 1, after Command-T.
constexpr Row kTemplateKeys[] = {
    {"\"'", P(3, 6), P(3, 7), ShiftBy::kEither, P(3, 8), CapsBy::kAlways},
    {"(9", P(0, 0), P(0, 3)},
    {")0", P(0, 23), P(10, 27), ShiftBy::kNow},
    {"-", P(10, 0), P(10, 1), ShiftBy::kEither, P(4, 4), CapsBy::kAlways},
    {"_", P(10, 1), P(10, 0), ShiftBy::kEither, P(4, 4), CapsBy::kAlways},
    {".", P(3, 9), P(3, 10), ShiftBy::kEither, P(3, 11), CapsBy::kAlways},
    {">", P(3, 10), P(3, 9), ShiftBy::kEither, P(3, 11), CapsBy::kAlways},
    {"/?", P(4, 2), P(4, 3), ShiftBy::kEither, P(4, 0), CapsBy::kAlways},
    {"`~", P(3, 3), P(3, 19), ShiftBy::kEither, P(3, 4), CapsBy::kAlways},
    {"Aa", P(11, 0), P(11, 1)},
    {"Bb", P(14, 0), P(14, 9)},
    {"Dd", P(5, 6), P(5, 7)},
    {"Ff", P(1, 0), P(1, 1), ShiftBy::kEither, P(1, 4), CapsBy::kAlways},
    {"Hh", P(2, 0), P(2, 0)},
    {"Ii", P(6, 4), P(6, 2), ShiftBy::kEither, P(6, 0), CapsBy::kUnshifted},
    {"Jj", P(2, 2), P(2, 2)},
    {"Ll", P(2, 1), P(2, 1)},
    {"Mm", P(13, 11), P(13, 5), ShiftBy::kEither, P(13, 2), CapsBy::kUnshifted},
    {"Nn", P(8, 7), P(8, 6), ShiftBy::kEither, P(8, 5), CapsBy::kUnshifted},
    {"Pp", P(8, 2), P(8, 1), ShiftBy::kEither, P(8, 0), CapsBy::kUnshifted},
    {"Rr", P(5, 0), P(5, 1)},
    {"Ss", P(7, 2), P(7, 1), ShiftBy::kEither, P(7, 0), CapsBy::kUnshifted},
    {"Uu", P(9, 1), P(9, 0)},
    {"[]", P(0, 1), P(0, 2), ShiftBy::kPrefix},
    {"{}", P(0, 2), P(0, 1), ShiftBy::kPrefix},
    {"\\", P(0, 4), P(0, 5), ShiftBy::kPrefix},
    {"|", P(0, 5), P(0, 4), ShiftBy::kPrefix},
};

// State 2, after Command-K. The digits are spaces whatever the modifiers.
constexpr Row kSymbolKeys[] = {
    {"Aa", P(20, 1), P(20, 0)},
    {"Bb", P(29, 16), P(29, 12)},
    {"Cc", P(21, 0), P(21, 1)},
    {"Dd", P(31, 0), P(31, 16)},
    {"Ee", P(21, 12), P(21, 13)},
    {"Ii", P(31, 2), P(31, 33)},
    {"Oo", P(28, 16), P(28, 17)},
    {"Pp", P(31, 40), P(31, 3)},
    {"Ss", P(26, 0), P(26, 1)},
    {"Tt", P(28, 6), P(28, 7)},
    {"Uu", P(21, 3), P(21, 2)},
    {"Vv", P(29, 20), P(29, 21)},
    {",", P(23, 0), P(23, 4), ShiftBy::kPrefix, P(23, 6), CapsBy::kWithoutPrefixShift},
    {"<", P(23, 4), P(23, 0), ShiftBy::kPrefix, P(23, 6), CapsBy::kWithoutPrefixShift},
    {".", P(23, 1), P(23, 5), ShiftBy::kPrefix, P(23, 7), CapsBy::kWithoutPrefixShift},
    {">", P(23, 5), P(23, 1), ShiftBy::kPrefix, P(23, 7), CapsBy::kWithoutPrefixShift},
    {"-", P(28, 4), P(28, 5), ShiftBy::kPrefix},
    {"_", P(28, 5), P(28, 4), ShiftBy::kPrefix},
    {"+", P(27, 7), P(27, 24), ShiftBy::kPrefix},
    {"=", P(27, 24), P(27, 7), ShiftBy::kPrefix},
    {":", P(26, 4), P(26, 3), ShiftBy::kPrefix},
    {";", P(26, 3), P(26, 4), ShiftBy::kPrefix},
    {"'", P(26, 19), P(26, 22), ShiftBy::kPrefix},
    {"\"", P(26, 22), P(26, 19), ShiftBy::kPrefix},
    {"[", P(26, 18), P(26, 21), ShiftBy::kPrefix},
    {"{", P(26, 21), P(26, 18), ShiftBy::kPrefix},
    {"]", P(26, 20), P(26, 23), ShiftBy::kPrefix},
    {"}", P(26, 23), P(26, 20), ShiftBy::kPrefix},
    {"\\", P(27, 23), P(27, 22), ShiftBy::kPrefix},
    {"|", P(27, 22), P(27, 23), ShiftBy::kPrefix},
    {"0", P(15, 14), P(15, 14)},
    {"1", P(15, 16), P(15, 16)},
    {"2", P(15, 17), P(15, 17)},
    {"3", P(15, 18), P(15, 18)},
    {"4", P(15, 19), P(15, 19)},
    {"5", P(15, 15), P(15, 15)},
    {"6", P(15, 4), P(15, 4)},
    {"7", P(15, 5), P(15, 5)},
    {"8", P(15, 6), P(15, 6)},
    {"9", P(15, 13), P(15, 13)},
};

// State 3, after Command-G: the Greek counterparts of the Latin letters in
// the palette's order, capitals in row 18, small letters in row 19.
constexpr char kGreekOrder[] = "ABGDEZHQIKLMNXOPRSTUFCYW";
struct GreekException {
  char letter;
  Command command;
};
// J and V are missing from kGreekOrder, so they are listed here. Their capitals also lead to row
// 19, not to the capitals' row 18.
constexpr GreekException kGreekExceptions[] = {
    {'J', P(19, 28)}, {'V', P(19, 26)}, {'j', P(19, 24)}, {'v', P(19, 27)}};

template <size_t N>
const Row* find_row(const Row (&table)[N], UInt8 character) {
  // strchr finds the terminating zero of any string, so character 0 would otherwise match the
  // first row.
  if (character == 0) return nullptr;
  for (const Row& row : table)
    if (std::strchr(row.keys, character) != nullptr) return &row;
  return nullptr;
}

Command pick(const Row& row, const ShortcutKey& key) {
  // With kPrefix, Shift held now is left out because the character already shows it. After
  // Command-K, "-" gives P(28, 4) and "_" gives P(28, 5); if Shift was held with the prefix, the
  // two results change places.
  const bool shifted = row.shiftBy == ShiftBy::kEither ? key.shift || key.prefixShift
                       : row.shiftBy == ShiftBy::kNow  ? key.shift
                                                       : key.prefixShift;
  if (key.capsLock) {
    // Caps Lock is tried before Shift, and a case that breaks falls through to the Shift choice.
    // After Command-T with Caps Lock on, "i" gives P(6, 0), but with Shift held as well it gives
    // P(6, 2).
    switch (row.capsBy) {
      case CapsBy::kNever: break;
      case CapsBy::kAlways: return row.caps;
      case CapsBy::kUnshifted:
        if (!shifted) return row.caps;
        break;
      case CapsBy::kWithoutPrefixShift:
        if (!key.prefixShift) return row.caps;
        break;
    }
  }
  return shifted ? row.shifted : row.plain;
}

template <size_t N>
Command lookup(const Row (&table)[N], const ShortcutKey& key) {
  const Row* row = find_row(table, key.character);
  return row != nullptr ? pick(*row, key) : kNothing;
}

// Case comes from the character itself, so the modifier fields play no part. Anything but an
// unaccented Latin letter gives no command.
Command greek(UInt8 character) {
  for (const GreekException& e : kGreekExceptions)
    if (e.letter == char(character)) return e.command;
  const bool capital = character >= 'A' && character <= 'Z';
  const bool small = character >= 'a' && character <= 'z';
  if (!capital && !small) return kNothing;
  // The position in kGreekOrder is the item number. For "g" the search is for "G", found at index
  // 2, which gives P(19, 2); a capital "G" gives P(18, 2). Reordering the string would change the
  // items.
  const char* at = std::strchr(kGreekOrder, capital ? character : character - 'a' + 'A');
  return at != nullptr ? P(capital ? 18 : 19, SInt16(at - kGreekOrder)) : kNothing;
}

}  // namespace

// Command itself is not tested here, so in state kNone the caller must know it is held before it
// runs a result from the first table.
ShortcutCommand shortcut_command(ShortcutState state, const ShortcutKey& key) {
  switch (state) {
    case ShortcutState::kNone:
      // Option-Tab (without Control) is the alignment mark.
      if (key.character == '\t')
        return key.option && !key.control ? (key.shift ? P(17, 1) : P(17, 0)) : kNothing;
      // Only the character, Shift and Caps Lock are passed on; the other modifiers are set to
      // false, so Option and Control cannot change the result and a Shift from an earlier prefix
      // has no effect.
      return lookup(kCommandKeys, ShortcutKey{key.character, key.shift, key.capsLock, false, false, false});
    case ShortcutState::kTemplates: return lookup(kTemplateKeys, key);
    case ShortcutState::kSymbols: return lookup(kSymbolKeys, key);
    case ShortcutState::kGreek: return greek(key.character);
  }
  // Reached only with a state value outside the four cases.
  return kNothing;
}
