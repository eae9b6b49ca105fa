// Text written into PostScript: everything that comes from a document or
// the user passes through here, so that no value can end a string, a name
// or a comment line early and run as code.
#pragma once

#include <string>
#include <string_view>

namespace ps {

// The body of a string literal: "\", "(" and ")" escaped with a backslash,
// bytes outside 0x20-0x7E as three-digit octal ("\011", never "\11", which
// would swallow a following digit).
std::string EscapeString(std::string_view bytes);
// "(" + EscapeString + ")".
std::string String(std::string_view bytes);
// A literal name: "/Name" when every byte is 0x21-0x7E and none of
// ( ) < > [ ] { } / %; otherwise "(escaped) cvn", which pushes the same
// name without the parser reading it. An empty name is "() cvn".
std::string Name(std::string_view bytes);
// A DSC comment value: CR and LF dropped (either would end the comment and
// start a line of code), other bytes as given.
std::string DscValue(std::string_view bytes);
// A DSC text value: DscValue when it is printable 7-bit text that does not
// start with "(", else a string literal, as the conventions allow.
std::string DscText(std::string_view bytes);

// A number with that many decimals, in the C locale's form; a value that is
// not finite writes 0 (PostScript has no inf or nan), and -0 writes 0.
std::string Fixed(double value, int decimals);
// At most three decimals, trailing zeros and a trailing point dropped
// (colour components).
std::string Short(double value);

}  // namespace ps
