// The tree primitives: the only functions through which equation trees are
// made and changed. One creator per node type with that type's defaults, the
// linking functions that hang a list of nodes under a parent or beside a
// sibling, the accent functions of character runs, the multibox wrapper, and
// the functions that unlink and free nodes.
//
// Link invariants every function here keeps:
//  - the children of a node are one doubly linked list whose head is the
//    parent's first child and whose members all name that parent;
//  - a list handed to a linking function may be given by any of its members;
//  - the accents of a character run are not its children: each position has
//    its own next/previous list (parent = the run), and a creation-order chain
//    (m_accent_next) runs through all of them, a new accent going to the end
//    of both;
//  - the child array (m_array) mirrors the child list, but only the template
//    builders fill it; after any other change the document rebuilds it
//    (CEqn::eq_reset_array / eq_reset_all_array).
//
// A node owns its children, the accents of a character run, a phantom's box
// and a matrix template's rule nodes. A detached node belongs to whoever
// detached it.
#pragma once

#include "model/CEq.h"
#include "model/EqKinds.h"

// ---- Creators: each returns a new node, or null when memory is exhausted ----

// An untyped node; every typed creator starts from it.
CEq* eq_create_node();
// A box of that kind: line spacings 0 in the preferred unit, the minimum
// height bits from the settings.
CEq* eq_create_node(EQBOX kind);
// A multibox with those alignments of its lines.
CEq* eq_create_node(EQALIGN_H h, EQALIGN_V v);
// A template of that kind with its alignment word from the settings; vline
// says a fence template's first symbol is a vertical line.
CEq* eq_create_node(EQTEMP kind, bool vline);
// An integral sign of count signs.
CEq* eq_create_node(EQINTEGRAL kind, int count);
// An accent of that position and kind, drawn with the kind's symbol.
CEq* eq_create_node(EQACCENT position, ACCENT kind);
// A stretchy symbol.
CEq* eq_create_node(EQVARIABLE kind, short value);

// A space of that space kind, and a character run whose style the automatic
// style rule gives. These two have names only: as overloads a character code
// and a space kind would pick each other's creator without a word.
CEq* eq_create_node_space(char kind, unsigned value);
CEq* eq_create_node_char(EQCHAR kind, unsigned short code);
// The same with the style given, for a reader that chooses it itself.
CEq* eq_create_node_char(EQCHAR kind, unsigned short code, EQSTYLE style);

// The other creators by name, for readers that call them so.
CEq* eq_create_node_normal();
CEq* eq_create_node_box(EQBOX kind);
CEq* eq_create_node_align_box(EQALIGN_H h, EQALIGN_V v);
CEq* eq_create_node_template(EQTEMP kind);
CEq* eq_create_node_integral(EQINTEGRAL kind, int count);
CEq* eq_create_node_accent(EQACCENT position, ACCENT kind);
CEq* eq_create_node_variable(EQVARIABLE kind, short value);

// The symbol-table index that draws an accent kind (0-29); false, index
// unchanged, for any other kind.
bool eq_get_accent_idx(ACCENT kind, unsigned& index);

// ---- Linking: none allocates or frees ----

// Makes list the whole child list of parent (former children are the
// caller's); returns parent.
CEq* eq_set_leaf(CEq* parent, CEq* list);
// Appends list after the last sibling of node.
void eq_set_append(CEq* node, CEq* list);
// Inserts list directly after / before node; returns node.
CEq* eq_set_insert_next(CEq* node, CEq* list);
CEq* eq_set_insert_prev(CEq* node, CEq* list);
// Fills an empty box: a box or multibox given as other hands over its
// children and is freed; anything else becomes the box's child list.
void eq_set_box(CEq* box, CEq* other);

// Attach an accent at the end of a position list and of the creation chain;
// the accent takes that position as its subtype.
void eq_set_left_accent(CEq* character, CEq* accent);
void eq_set_right_accent(CEq* character, CEq* accent);
void eq_set_upper_accent(CEq* character, CEq* accent);
void eq_set_lower_accent(CEq* character, CEq* accent);
void eq_set_through_accent(CEq* character, CEq* accent);
// Make and attach an accent of that kind to a character run; null for
// anything but a character run.
CEq* eq_make_left_accent(CEq* character, ACCENT kind);
CEq* eq_make_right_accent(CEq* character, ACCENT kind);
CEq* eq_make_upper_accent(CEq* character, ACCENT kind);
CEq* eq_make_through_accent(CEq* character, ACCENT kind);
// Detaches the most recently added accent of a character run and hands it
// to the caller (it keeps its parent and previous links); null when none.
CEq* eq_remove_accent(CEq* character);

// Wraps node into a new multibox (aligned at "=", baseline) in its place;
// null when node is null or memory is exhausted.
CEq* eq_make_multibox(CEq* node);

// ---- Unlinking and freeing ----

// Frees node and all it owns; its own links are not looked at.
void eq_dispose_all(CEq* node);
// Unlinks node from its list and frees it with all it owns.
void eq_delete_all(CEq* node);
// Unlinks and frees node alone; returns its former child list (no parent yet).
CEq* eq_delete(CEq* node);
// eq_delete_all on node and every node after it; null.
CEq* eq_delete_list(CEq* node);

// Test hook: makes the n-th node allocation from now on fail (1 = the next
// one); 0 switches failures off.
void eq_test_fail_node_allocation(long nth);
