// A saved deep copy of the selection, and what the attribute actions undo
// with: the copy is made before the change; undo and redo exchange the
// information of the live nodes with the copy's, node by node, so the live
// nodes stay where they are (caret, selection and other actions keep
// pointing at them) and the copy holds whichever state is not shown.
//
// The exchange needs the selected part of the tree to keep its shape
// between copy and exchange, which holds for changes of attributes.
#pragma once

#include "platform/base/MacTypes.h"

class CEq;
class CEqEdit;

// What a record saved.
enum ed_block_copy_kind : UInt32 {
  kCopyNone = 0,
  kCopyMultibox = 1,  // a whole multibox
  kCopyBox = 2,       // a whole box
  kCopyLines = 3,     // a range across lines of one multibox
  kCopyRun = 4,       // a run of nodes in one box
  kCopyPart = 5,      // one part of a template or character run
};

// The live side points into the equation and is never freed through the
// record; the copy side belongs to the record's owner until
// ed_dispose_block_copy frees it or a builder moves it into the tree.
//
//   kind 1, 2: org_box (= org_box_end) the (multi)box; copy_box (=
//              copy_box_end) its deep copy.
//   kind 3:    org_box and org_box_end the upper and lower line, org_first
//              the first selected node of the upper line and org_last the
//              last of the lower one (null: none there). copy_box, copies of
//              the lines between, copy_box_end form one sibling chain: the
//              upper holder (a box carrying the upper line's own
//              information) with the copies of org_first to the line's end,
//              the line copies, and the lower holder with the copies of the
//              lower line's first node to org_last.
//   kind 4:    org_box (= org_box_end) the box, org_first..org_last the
//              run; copy_box (= copy_box_end) a holder box whose children
//              copy_first..copy_last are the copies.
//   kind 5:    org_first (= org_last) the part, copy_first (= copy_last)
//              its deep copy.
struct ed_block_copy_t {
  UInt32 kind = kCopyNone;
  CEq* org_box = nullptr;
  CEq* org_box_end = nullptr;
  CEq* org_first = nullptr;
  CEq* org_last = nullptr;
  CEq* copy_box = nullptr;
  CEq* copy_box_end = nullptr;
  CEq* copy_first = nullptr;
  CEq* copy_last = nullptr;
};

// Frees the copy side of a record, whatever it holds so far, and clears its
// copy fields; kind and the live side stay.
void ed_free_block_copy_side(ed_block_copy_t& record);

// Moves the nodes of a saved selection into the empty box: the children of
// a copied box or multibox (the box becoming a multibox for one), the
// copied lines (the box becoming a multibox of them), or the copied run or
// part. What held them is freed and the record's copy side cleared.
// Nothing for null or a record of no kind; the box.
CEq* set_box_block(CEq* box, ed_block_copy_t* copy);

// The information of source (kind, attributes, parameters and matrix
// settings, geometry, flags) into destination; no links and no node
// source refers to. Nothing for null.
void ed_copy_info(CEq* source, CEq* destination);
// A new unlinked deep copy, children, accents, phantom box and matrix
// rules included, its child arrays built; null (nothing left behind) when
// memory runs out.
CEq* ed_copy_node(CEqEdit& edit, CEq* source);
// Fills record from the selection; false, nothing kept, when there is no
// selection, it holds nothing, or memory runs out.
bool ed_block_copy(CEqEdit& edit, ed_block_copy_t* record);
// Exchanges the information of two nodes; links stay. a is the live one:
// it is laid out and drawn again.
void ed_exchange_info(CEq* a, CEq* b);
// Exchanges two trees of the same shape; a.
CEq* ed_exchange_node(CEq* a, CEq* b);
// Exchanges the live side of record with its copy; false, nothing
// changed, without a record or a selection. Lays nothing out.
bool ed_block_exchange(CEqEdit& edit, ed_block_copy_t* record);
// Frees the copy side of a filled record.
void ed_dispose_block_copy(ed_block_copy_t* record);
// node takes old's place in the tree (old keeps its children and is the
// caller's); false for null or nodes of different types.
bool ed_swap_node(CEqEdit& edit, CEq* old, CEq* node);
// Copies first to last (or to the chain's end when last is null) into the
// empty holder and builds its child array; false when a copy could not be
// made. lastCopy (when given) takes the last copy.
bool ed_copy_run_into(CEqEdit& edit, CEq* holder, CEq* first, CEq* last, CEq** lastCopy);
