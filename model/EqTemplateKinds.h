// What each template kind is made of, described once: its status-line name,
// its slots in child order with their roles and size classes, the spacing
// classes it shows its neighbours, the family of its KVF parameter list, and
// how the default styles treat it. The builders, the KVF writer and reader,
// the default styles and automatic spacing all read this table; the later
// layers (layout, drawing, conversion) key tables of their own by kind.
#pragma once

#include "model/EqKinds.h"

// What one slot of a template holds.
enum class SlotRole : UInt8 {
  kBody,           // a box of kind EQBOX_FULL
  kLower,          // a box of kind EQBOX_SCRIPT1: subscript, lower limit, root index, label
  kUpper,          // a box of kind EQBOX_SCRIPT2: superscript, upper limit
  kOperatorBox,    // a box of kind EQBOX_OPERATOR, for an operator the user types
  kStretchy,       // a stretchy symbol: fence, bar, radical sign, arrow, frame
  kIntegralSign,   // an integral node, or a stretchy integral
  kLargeOperator,  // a large-operator node, or a stretchy symbol
  kAccent,         // an accent node
  kWideSymbol,     // a wide-symbol node
};

// The size class of a slot in a template of size class T.
enum class SlotSize : UInt8 {
  kTemplate,  // T
  kScript,    // eq_size_script(T)
  kSymbol,    // eq_size_symbol(T)
  kFull,      // 0, whatever T is
};

// How a template kind writes and reads its KVF parameter list.
enum class KvfFamily : UInt8 { kFence, kMidFence, kBar, kAligned, kRoot, kLargeOp, kScript, kPlain, kMatrix };

// How the default styles reset a template's children.
enum class DefaultRule : UInt8 {
  kSlots,        // each slot by its role and size rule
  kMatrixCells,  // columns at the matrix's own size class, cells at the one passed in
};

// Which nodes the default styles mark as laid out in this pass.
enum class DefaultMarks : UInt8 {
  kNone,
  kTemplate,          // the template itself
  kTemplateAndSlots,  // the template and every slot
};

struct TemplateSlot {
  SlotRole role;
  SlotSize size;
  // What reading KVF text makes of the slot where it departs from what the
  // builders make: the text does not carry box kinds, and a few stretchy
  // symbols are read at a size of their own.
  SlotRole read_role;
  SlotSize read_size;

  constexpr bool is_box() const {
    return role == SlotRole::kBody || role == SlotRole::kLower || role == SlotRole::kUpper ||
           role == SlotRole::kOperatorBox;
  }
};

inline constexpr SInt32 kMaxTemplateSlots = 4;

struct TemplateKind {
  EQTEMP kind;
  const char* name;  // the status line's text
  UInt8 slot_count;  // 0 for the matrix, whose children are its columns
  TemplateSlot slots[kMaxTemplateSlots];
  EQPART left_class;   // the spacing class its left neighbour sees
  EQPART right_class;  // ... and its right neighbour
  KvfFamily kvf_family;
  DefaultMarks marks;
  // The default styles leave the stretchy symbol alone (divisions, negation,
  // framed boxes).
  bool default_skips_stretchy;
  DefaultRule default_rule = DefaultRule::kSlots;
};

// The row of a kind; null outside 0-63.
const TemplateKind* eq_template_kind(SInt32 kind);

// The size class a slot's size rule gives in a template of size class t.
EQSIZE eq_slot_size(SlotSize rule, EQSIZE t);

// The box kind of a box role; EQBOX_FULL for a role that is not a box.
EQBOX eq_slot_box_kind(SlotRole role);
