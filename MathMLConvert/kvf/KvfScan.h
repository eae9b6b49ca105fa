// Cutting KVF text into items, groups and fields. The engine's readers of
// KVF text (the export readers and the spoken-text reader) do not tokenise:
// they cut a body into items, an item into its name and its three optional
// groups, a group into comma-separated fields, and hand each piece on. The
// pieces are views into the text being read, which outlives them.
//
// Grammar: a body is a sequence of items; an item is one of the characters
// "&", "#", "|", or a backslash, a name of ASCII letters and up to three
// groups in this order: attributes "[...]", parameters "(...)", a body
// "{...}"; blanks may stand before each group. Anything else between items
// is passed over.
//
// Escapes: a backslash takes the next byte as data, so a bracket after an
// odd number of backslashes is escaped and after an even number is not. Two-
// byte text (Shift_JIS, Big5, ...) written raw can hold a reserved byte as
// its second byte; such a pair, a lead byte of 0x80 or above followed by one
// of "\", "{", "}", with a byte of 0x80 or above, ")" or the end after it, is
// one character that neither escapes nor opens or closes anything (the same
// rule as the model's own reader).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvfscan {

enum class Bracket { kParen, kCurly, kSquare };

// The contents of the group of the kind that starts at pos after blanks;
// pos moves past its close (to the end when it does not close). Empty, pos
// unmoved, when no such group starts there.
std::string_view GetInside(Bracket kind, std::string_view text, std::size_t& pos);
// As GetInside without the contents; with no group there, pos still moves
// past the blanks.
void SkipInside(Bracket kind, std::string_view text, std::size_t& pos);
// The run of ASCII letters at pos (possibly empty); pos moves past it.
std::string_view GetCommand(std::string_view text, std::size_t& pos);

// The items of a body, in order.
std::vector<std::string_view> GetSubCommand(std::string_view body);

// One item cut into its name (with the backslash, or the one character of
// "&", "#", "|") and its three groups' contents (empty when absent).
struct Item {
  std::string_view name;
  std::string_view attribute;
  std::string_view parameter;
  std::string_view body;
};
// False for an item that is neither a command nor "&", "#", "|".
bool GetCommandInfo(std::string_view item, Item& out);

// The comma-separated fields of a list: a comma after a backslash does not
// separate; fields are not trimmed; a comma that ends the text adds no
// empty field; an empty text has none.
std::vector<std::string_view> SplitString(std::string_view text);

// A field with its escapes taken as data (character runs).
std::string Unescape(std::string_view field);

// Numbers as the C library reads them in the "C" locale: leading blanks, a
// sign and digits (for reals a fraction and an exponent) up to the first
// character that does not fit; 0 when the text does not start with one.
// Integers out of range are held to the int range.
int ReadInt(std::string_view text);
double ReadReal(std::string_view text);

}  // namespace kvfscan
