// What the document window's commands and menu status look up in the
// equation around the caret: the templates of a kind list enclosing it, the
// large symbol a template draws, the fence a height step acts on, the next
// fence alignment, the boxes an underline command acts on, and where typed
// TeX text starts.
#pragma once

#include <span>

#include "model/EqKinds.h"

class CEq;
class CEqEdit;

namespace wndquery {

inline constexpr EQTEMP kFences[] = {EQTEMP_LEFT_RIGHT, EQTEMP_LEFT, EQTEMP_RIGHT, EQTEMP_MID};
inline constexpr EQTEMP kHorizontalFences[] = {EQTEMP_OVER, EQTEMP_UNDER, EQTEMP_UPPER_HORIZONTAL,
                                               EQTEMP_LOWER_HORIZONTAL};
inline constexpr EQTEMP kScripts[] = {EQTEMP(15), EQTEMP(16), EQTEMP(17), EQTEMP(18), EQTEMP(19), EQTEMP(20)};
inline constexpr EQTEMP kRoots[] = {EQTEMP(6),  EQTEMP(7),  EQTEMP(8),  EQTEMP(9),  EQTEMP(10), EQTEMP(11), EQTEMP(12),
                                    EQTEMP(13), EQTEMP(14), EQTEMP(45), EQTEMP(46), EQTEMP(43), EQTEMP(44), EQTEMP(54),
                                    EQTEMP(55), EQTEMP(60), EQTEMP(3),  EQTEMP(4),  EQTEMP(57), EQTEMP(61), EQTEMP(62)};
inline constexpr EQTEMP kLargeOperators[] = {EQTEMP(30), EQTEMP(31), EQTEMP(32), EQTEMP(33), EQTEMP(34),
                                             EQTEMP(35), EQTEMP(36), EQTEMP(37), EQTEMP(38), EQTEMP(39)};
inline constexpr EQTEMP kIntegrals[] = {EQTEMP(30), EQTEMP(31), EQTEMP(32), EQTEMP(33), EQTEMP(34)};
inline constexpr EQTEMP kLimitTemplates[] = {EQTEMP(31), EQTEMP(32), EQTEMP(33), EQTEMP(34), EQTEMP(36),
                                             EQTEMP(37), EQTEMP(38), EQTEMP(39), EQTEMP(25), EQTEMP(26),
                                             EQTEMP(24), EQTEMP(28), EQTEMP(29), EQTEMP(27)};
inline constexpr EQTEMP kLargeSymbols[] = {
    EQTEMP(30), EQTEMP(31), EQTEMP(32), EQTEMP(33), EQTEMP(34), EQTEMP(35), EQTEMP(36), EQTEMP(37), EQTEMP(38),
    EQTEMP(39), EQTEMP(3),  EQTEMP(4),  EQTEMP(46), EQTEMP(45), EQTEMP(53), EQTEMP(6),  EQTEMP(7),  EQTEMP(8),
    EQTEMP(9),  EQTEMP(10), EQTEMP(13), EQTEMP(14), EQTEMP(56), EQTEMP(54), EQTEMP(55), EQTEMP(60), EQTEMP(57),
    EQTEMP(0),  EQTEMP(1),  EQTEMP(2),  EQTEMP(5),  EQTEMP(11), EQTEMP(12), EQTEMP(61), EQTEMP(62)};

// Child n of a node, counting from 0 as the template records do (a
// template's slot box is child 0, its symbols follow); null when it has fewer.
CEq* nth_child(const CEq* node, int n);
// Where template searches start: the caret node, or the caret's box when
// the caret is at a box's start.
CEq* caret_place(const CEqEdit& edit);
// The innermost template of one of kinds around place; its distance in
// levels goes to *levels.
CEq* enclosing(CEq* place, std::span<const EQTEMP> kinds, SInt32* levels = nullptr);
inline CEq* around_caret(const CEqEdit& edit, std::span<const EQTEMP> kinds) {
  return enclosing(caret_place(edit), kinds);
}

// The innermost large-symbol template around the current place: the caret
// node (its box at a box's start); with a selection, its later end.
CEq* large_symbol_template(const CEqEdit* edit);
// The symbol node a large-symbol template draws (its first fence glyph for
// a left-right fence, which needs both); null when it has none.
CEq* large_symbol_of(CEq* tmpl);

// The fence a height step acts on: the nearer of the innermost fence and
// horizontal fence around the caret, the fence on a tie.
struct FenceChoice {
  CEq* tmpl = nullptr;
  bool horizontal = false;
};
FenceChoice fence_for_height(const CEqEdit& edit);
// Whether a fence's bar is a vertical line (single, double or triple).
bool is_vertical_line_fence(const CEq* fence);
// The alignment that follows a fence's own in the alignment cycle 0 to 5;
// an unknown value starts at 3 for a vertical-line fence, else at 0.
EQALIGN_FENCE next_fence_alignment(const CEq* fence);

// Boxes of a multibox and their underlines.
bool is_box(const CEq* node);
bool in_multibox(const CEq* box);
// The underline flag bits a box carries (EQFLAG_UNDERLINE4 or 8), 0 for none.
UInt32 underline_of(const CEq* box);
// The box before the caret's box in a multibox, itself a box; null when none.
CEq* box_before(const CEqEdit& edit);
// The underline an underline toggle gives a box: none when it has one, else
// kind 4 in a multibox aligned by alignment 2, kind 8 otherwise.
BOX_UNDERLINE toggled_underline(const CEq* box);

// Whether the command that converts typed TeX has text to convert.
bool can_convert_typed_tex(const CEqEdit& edit);

}  // namespace wndquery
