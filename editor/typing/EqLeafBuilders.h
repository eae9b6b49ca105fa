// Builders of one leaf node at the caret (a character, symbol, space,
// alignment mark or structure, and accents on a character run), and the
// steps every builder shares.
#pragma once

#include "model/EqKinds.h"

class CEq;
class CEqEdit;
struct do_info_t;

// Each links its node after the caret, replacing a selection (whose
// removal the record takes), and fills the record; false, nothing changed,
// when it cannot. None lays out.
bool ed_make_temp_align(CEqEdit& edit, do_info_t* info);
bool ed_make_temp_mathstruct(CEqEdit& edit, do_info_t* info, MATH_STRUCT kind);
bool ed_make_temp_space(CEqEdit& edit, do_info_t* info, char space);
bool ed_make_temp_english(CEqEdit& edit, do_info_t* info, unsigned short code);
bool ed_make_temp_symbol(CEqEdit& edit, do_info_t* info, unsigned short symbol);
bool ed_make_temp_twobyte(CEqEdit& edit, do_info_t* info, int first, int second);
// A character Mac OS Roman lacks, by its code point: the node a paste of it
// alone makes (the text readers' mapping: a Greek letter or a math sign is
// its symbol, a CJK character a two-byte character in a font of its script,
// a double integral sign an integral), with the caret's size class and the
// colour of what is typed next. False, with a beep, when the readers or
// the model cannot hold the character (the model holds a character it
// lacks as '?').
bool ed_make_temp_unicode(CEqEdit& edit, do_info_t* info, UInt32 codePoint);
// An accent on a character run; false for anything else.
bool ed_make_left_accent(CEqEdit& edit, do_info_t* info, CEq* character, ACCENT kind);
bool ed_make_right_accent(CEqEdit& edit, do_info_t* info, CEq* character, ACCENT kind);
bool ed_make_upper_accent(CEqEdit& edit, do_info_t* info, CEq* character, ACCENT kind);
bool ed_make_through(CEqEdit& edit, do_info_t* info, CEq* character, ACCENT kind);
// The selection step of every builder, before it links its node: a
// selection with something in it is removed by a block delete, which the
// record takes; an empty one is dropped (the caret goes to the start of
// its start box). False, nothing changed, when the removal fails.
bool ed_replace_selection(CEqEdit& edit, do_info_t& info);
// Whether a builder has a box to put its node in once the selection step
// has run.
bool ed_has_insertion_box(const CEqEdit& edit);
// Gives a new node the attributes at the caret: size class, font,
// explicit-attribute bits and colour.
void ed_stamp_node(const CEqEdit& edit, CEq* node);
// The first step of every builder: the record emptied; false without a
// record or a box to link into.
bool ed_start_leaf(const CEqEdit& edit, do_info_t* info);
// Links node after the caret (as the box's only child in an empty box)
// and puts the caret after it.
void ed_link_at_caret(CEqEdit& edit, CEq* node);
