#include "model/EqTemplateKinds.h"

#include "model/CEqn.h"

namespace {

using R = SlotRole;
using Z = SlotSize;
using F = KvfFamily;
using M = DefaultMarks;
using D = DefaultRule;

constexpr TemplateSlot slot(R role, Z size) { return {role, size, role, size}; }

// The slots, named as the tables of the file format name them: B<box kind>
// and V for a stretchy symbol, each at the template's size unless marked.
constexpr TemplateSlot B0 = slot(R::kBody, Z::kTemplate);
constexpr TemplateSlot B1 = slot(R::kLower, Z::kScript);
constexpr TemplateSlot B2 = slot(R::kUpper, Z::kScript);
constexpr TemplateSlot B4 = slot(R::kOperatorBox, Z::kSymbol);
constexpr TemplateSlot V = slot(R::kStretchy, Z::kTemplate);
constexpr TemplateSlot I = slot(R::kIntegralSign, Z::kSymbol);
constexpr TemplateSlot L = slot(R::kLargeOperator, Z::kSymbol);
constexpr TemplateSlot A = slot(R::kAccent, Z::kTemplate);
constexpr TemplateSlot W = slot(R::kWideSymbol, Z::kTemplate);
// Fence symbols and the bar of a vertical fraction are read at full size.
constexpr TemplateSlot V0 = {R::kStretchy, Z::kTemplate, R::kStretchy, Z::kFull};
// The slash of a script-sized diagonal fraction is read at the script size,
// and its numerator box as a box of kind 1.
constexpr TemplateSlot Vs = {R::kStretchy, Z::kTemplate, R::kStretchy, Z::kScript};
constexpr TemplateSlot B2r1 = {R::kUpper, Z::kScript, R::kLower, Z::kScript};

constexpr EQPART ORD = EQPART_ORDINARY, OP = EQPART_LARGEOP, REL = EQPART_RELATION, OPEN = EQPART_OPENING,
                 CLOSE = EQPART_CLOSING, INNER = EQPART_INNER;

constexpr TemplateKind kKinds[kTemplateKindCount] = {
    {EQTEMP_LEFT_RIGHT, "Left Right Fence", 3, {B0, V0, V0}, OPEN, CLOSE, F::kFence, M::kTemplateAndSlots, false},
    {EQTEMP_LEFT, "Left Fence", 2, {B0, V0}, OPEN, CLOSE, F::kFence, M::kTemplate, false},
    {EQTEMP_RIGHT, "Right Fence", 2, {B0, V0}, OPEN, CLOSE, F::kFence, M::kNone, false},
    {EQTEMP_UPPER_HORIZONTAL, "Upper Horizontal Template", 3, {B0, B1, V}, INNER, INNER, F::kBar, M::kTemplate, false},
    {EQTEMP_LOWER_HORIZONTAL, "Lower Horizontal Template", 3, {B0, B1, V}, INNER, INNER, F::kBar, M::kTemplate, false},
    {EQTEMP_MID, "Middle Fence", 3, {B0, B0, V}, INNER, INNER, F::kMidFence, M::kTemplate, false},
    {EQTEMP_VERTICAL_FRACTION, "Vertical Fraction", 3, {B0, B0, V0}, INNER, INNER, F::kAligned, M::kTemplate, false},
    {EQTEMP_SCRIPT_VERTICAL_FRACTION, "Script sized Vertical Fraction", 3, {B1, B2, V}, INNER, INNER, F::kAligned,
     M::kNone, false},
    {EQTEMP_DIAGONAL_FRACTION, "Diagonal Fraction", 3, {B0, B0, V}, INNER, INNER, F::kAligned, M::kNone, false},
    {EQTEMP_SCRIPT_DIAGONAL_FRACTION, "Script sized Diagonal Fraction", 3, {B2r1, B1, Vs}, INNER, INNER, F::kAligned,
     M::kNone, false},
    {EQTEMP_SLASH_FRACTION, "Slash Fraction", 3, {B0, B0, V}, INNER, INNER, F::kAligned, M::kTemplate, false},
    {EQTEMP_SQRT, "Square Root", 2, {B0, V}, INNER, INNER, F::kRoot, M::kTemplate, false},
    {EQTEMP_ROOT_OF, "Root Of", 3, {B0, B1, V}, INNER, INNER, F::kRoot, M::kTemplate, false},
    {EQTEMP_DIVISION, "Vertical Division", 2, {B0, V}, INNER, INNER, F::kAligned, M::kNone, true},
    {EQTEMP_DIVISION_QUOTIENT, "Vertical Division Quotient", 3, {B0, B0, V}, INNER, INNER, F::kAligned, M::kNone,
     true},
    {EQTEMP_SUBSCRIPT_SUPERSCRIPT, "Subscript & Superscript", 2, {B1, B2}, ORD, INNER, F::kScript, M::kNone, false},
    {EQTEMP_SUBSCRIPT, "Subscript", 1, {B1}, ORD, INNER, F::kScript, M::kNone, false},
    {EQTEMP_SUPERSCRIPT, "Superscript", 1, {B2}, ORD, INNER, F::kScript, M::kNone, false},
    {EQTEMP_LSUBSCRIPT_LSUPERSCRIPT, "Left Subscript & Superscript", 2, {B1, B2}, INNER, ORD, F::kScript, M::kNone,
     false},
    {EQTEMP_LSUBSCRIPT, "Left Subscript", 1, {B1}, INNER, ORD, F::kScript, M::kNone, false},
    {EQTEMP_LSUPERSCRIPT, "Left Superscript", 1, {B2}, INNER, ORD, F::kScript, M::kNone, false},
    {EQTEMP_UNDER_OVER_SCRIPT, "Box with Underscript & Overscript", 3, {B0, B1, B2}, ORD, ORD, F::kPlain, M::kNone,
     false},
    {EQTEMP_UNDER_SCRIPT, "Box with Underscript", 2, {B0, B1}, ORD, ORD, F::kPlain, M::kNone, false},
    {EQTEMP_OVER_SCRIPT, "Box with Overscript", 2, {B0, B2}, ORD, ORD, F::kPlain, M::kNone, false},
    {EQTEMP_OP_SUB_SUPER, "Large Operator with Subscript & Superscript", 3, {B4, B1, B2}, OP, ORD, F::kPlain,
     M::kNone, false},
    {EQTEMP_OP_SUB, "Large Operator with Subscript", 2, {B4, B1}, OP, ORD, F::kPlain, M::kNone, false},
    {EQTEMP_OP_SUPER, "Large Operator with Superscript", 2, {B4, B2}, OP, ORD, F::kPlain, M::kNone, false},
    {EQTEMP_OP_UNDER_OVER, "Large Operator with Underscript & Overscript", 3, {B4, B1, B2}, OP, ORD, F::kPlain,
     M::kNone, false},
    {EQTEMP_OP_UNDER, "Large Operator with Underscript", 2, {B4, B1}, OP, ORD, F::kPlain, M::kNone, false},
    {EQTEMP_OP_OVER, "Predefined Large Operator with Overscript", 2, {B4, B2}, OP, ORD, F::kPlain, M::kNone, false},
    {EQTEMP_INT_BOX, "Integral with a Main Box", 2, {B0, I}, OP, ORD, F::kLargeOp, M::kNone, false},
    {EQTEMP_INT_SUB_BOX, "Integral with Subscript", 3, {B0, B1, I}, OP, ORD, F::kLargeOp, M::kNone, false},
    {EQTEMP_INT_SUB_SUPER_BOX, "Integral with Subscript & Superscript", 4, {B0, B1, B2, I}, OP, ORD, F::kLargeOp,
     M::kNone, false},
    {EQTEMP_INT_UNDER_BOX, "Integral with Underscript", 3, {B0, B1, I}, OP, ORD, F::kLargeOp, M::kNone, false},
    {EQTEMP_INT_UNDER_OVER_BOX, "Integral with Underscript & Overscript", 4, {B0, B1, B2, I}, OP, ORD, F::kLargeOp,
     M::kNone, false},
    {EQTEMP_OP_BOX, "Predefined Large Operator", 2, {B0, L}, OP, ORD, F::kLargeOp, M::kNone, false},
    {EQTEMP_OP_SUB_BOX, "Predefined Large Operator with Subscript", 3, {B0, B1, L}, OP, ORD, F::kLargeOp, M::kNone,
     false},
    {EQTEMP_OP_SUB_SUPER_BOX, "Predefined Large Operator with Subscript & Superscript", 4, {B0, B1, B2, L}, OP, ORD,
     F::kLargeOp, M::kNone, false},
    {EQTEMP_OP_UNDER_BOX, "Predefined Large Operator with Underscript", 3, {B0, B1, L}, OP, ORD, F::kLargeOp,
     M::kNone, false},
    {EQTEMP_OP_UNDER_OVER_BOX, "Predefined Large Operator with Underscript & Overscript", 4, {B0, B1, B2, L}, OP, ORD,
     F::kLargeOp, M::kNone, false},
    {EQTEMP_LONGARROW_UNDER_OVER, "Long Arrow with Under Over Boxes", 3, {B1, B2, V}, REL, REL, F::kPlain, M::kNone,
     false},
    {EQTEMP_LONGARROW_UNDER, "Long Arrow with Under Box", 2, {B1, V}, REL, REL, F::kPlain, M::kNone, false},
    {EQTEMP_LONGARROW_OVER, "Long Arrow with Over Box", 2, {B2, V}, REL, REL, F::kPlain, M::kNone, false},
    {EQTEMP_UNDERARROW, "Under Arrow", 2, {B0, V}, ORD, ORD, F::kAligned, M::kNone, false},
    {EQTEMP_OVERARROW, "Over Arrow", 2, {B0, V}, ORD, ORD, F::kAligned, M::kNone, false},
    {EQTEMP_UNDER, "Under Box", 2, {B0, V}, ORD, ORD, F::kBar, M::kNone, false},
    {EQTEMP_OVER, "Over Box", 2, {B0, V}, ORD, ORD, F::kBar, M::kNone, false},
    {EQTEMP_MATRIX, "Matrix", 0, {}, INNER, INNER, F::kMatrix, M::kNone, false, D::kMatrixCells},
    {EQTEMP_LEFT_ACCENT, "Left Accent Template", 2, {B0, A}, INNER, INNER, F::kPlain, M::kNone, false},
    {EQTEMP_UPPER_ACCENT, "Upper Accent Template", 2, {B0, A}, INNER, INNER, F::kPlain, M::kNone, false},
    {EQTEMP_RIGHT_ACCENT, "Right Accent Template", 2, {B0, A}, INNER, INNER, F::kPlain, M::kNone, false},
    {EQTEMP_EQUATION, "Multi-lined Box", 1, {B0}, ORD, ORD, F::kPlain, M::kNone, false},
    {EQTEMP_BUILDREL, "Box over Box (Build Relation)", 2, {B0, B0}, ORD, ORD, F::kPlain, M::kNone, false},
    {EQTEMP_WIDE, "Wide Hat", 2, {B0, W}, ORD, ORD, F::kPlain, M::kNone, false},
    {EQTEMP_RDIVISION, "Reverse Division", 2, {B0, V}, INNER, INNER, F::kAligned, M::kNone, true},
    {EQTEMP_RDIVISION_QUOTIENT, "Reverse Division Quotient", 3, {B0, B0, V}, INNER, INNER, F::kAligned, M::kNone,
     true},
    {EQTEMP_NEGATE, "Negate Box", 2, {B0, V}, INNER, INNER, F::kPlain, M::kNone, true},
    {EQTEMP_TEMP_BOX, "Framed or Circled Box", 2, {B0, V}, INNER, INNER, F::kAligned, M::kNone, true},
    {EQTEMP_TEMP_SLOT_FULL, "Full Sized Slot", 1, {B0}, OP, ORD, F::kPlain, M::kNone, false},
    {EQTEMP_TEMP_SLOT_SYMBOL, "Symbol Sized Slot", 1, {B4}, OP, ORD, F::kPlain, M::kNone, false},
    {EQTEMP_ANGLE_DIVISION, "Left Angle Division", 2, {B0, V}, INNER, INNER, F::kAligned, M::kNone, true},
    {EQTEMP_RSQRT, "Reverse Square Root", 2, {B0, V}, INNER, INNER, F::kRoot, M::kTemplate, false},
    {EQTEMP_RROOT_OF, "Reverse Root Of", 3, {B0, B1, V}, INNER, INNER, F::kRoot, M::kTemplate, false},
    // The centre arrow is a relation, as the long arrows are.
    {EQTEMP_CENTERARROW, "Center Arrow", 2, {B0, V}, REL, REL, F::kAligned, M::kNone, false},
};

constexpr bool rows_in_kind_order() {
  for (SInt32 i = 0; i < kTemplateKindCount; ++i)
    if (kKinds[i].kind != i || kKinds[i].slot_count > kMaxTemplateSlots) return false;
  return true;
}
static_assert(rows_in_kind_order(), "one row per template kind, in kind order");

}  // namespace

const TemplateKind* eq_template_kind(SInt32 kind) {
  return kind >= 0 && kind < kTemplateKindCount ? &kKinds[kind] : nullptr;
}

EQSIZE eq_slot_size(SlotSize rule, EQSIZE t) {
  switch (rule) {
    case SlotSize::kTemplate: return t;
    case SlotSize::kScript: return CEqn::eq_size_script(t);
    case SlotSize::kSymbol: return CEqn::eq_size_symbol(t);
    case SlotSize::kFull: return EQSIZE_FULL;
  }
  return t;
}

EQBOX eq_slot_box_kind(SlotRole role) {
  switch (role) {
    case SlotRole::kLower: return EQBOX_SCRIPT1;
    case SlotRole::kUpper: return EQBOX_SCRIPT2;
    case SlotRole::kOperatorBox: return EQBOX_OPERATOR;
    default: return EQBOX_FULL;
  }
}
