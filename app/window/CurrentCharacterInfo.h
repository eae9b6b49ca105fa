// The five lines that describe the node at the caret in a document window:
// its font, its size class and style, its point size and bounds, the
// character or symbol, and the template around it.
#pragma once

#include <array>
#include <string>

class CEq;
class CEqEdit;

namespace charinfo {

using Lines = std::array<std::string, 5>;
// Longest line shown; longer ones are cut.
inline constexpr size_t kMaxLine = 254;

// The node the lines describe: with a selection, the node after its first
// end in document order (the selection's own node when it is one); else
// the caret node, or the first node of the caret's box. Null when none.
CEq* described_node(const CEqEdit& edit);
// The lines for the editor's current place.
Lines describe(CEqEdit& edit);
// A template's name, with its height (width) step when it has one.
std::string template_line(const CEq* tmpl);

}  // namespace charinfo
