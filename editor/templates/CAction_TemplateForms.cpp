/*
 * Switches the template around the caret between two forms by rewriting fields of its nodes, and
 * tells the menu which form is showing. Each command runs an action whose Do finds the template,
 * changes it and lays the equation out again. Every change is either a swap with saved values or a
 * two-way table lookup, so undo and redo repeat the same step, with the caret put back where it
 * stood. The actions hold plain pointers to the changed nodes, which must still exist when an undo
 * or redo arrives.
 */
#include "editor/templates/CAction_TemplateForms.h"

#include <utility>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqCommandLayer.h"
#include "editor/core/EqEditorBasics.h"

namespace {

// The two forms of each limit template: beside (scripts) and above-below.
constexpr std::pair<EQTEMP, EQTEMP> kLimitForms[] = {
    {EQTEMP_OP_SUB_SUPER, EQTEMP_OP_UNDER_OVER},         {EQTEMP_OP_SUB, EQTEMP_OP_UNDER},
    {EQTEMP_OP_SUPER, EQTEMP_OP_OVER},                   {EQTEMP_INT_SUB_BOX, EQTEMP_INT_UNDER_BOX},
    {EQTEMP_INT_SUB_SUPER_BOX, EQTEMP_INT_UNDER_OVER_BOX}, {EQTEMP_OP_SUB_BOX, EQTEMP_OP_UNDER_BOX},
    {EQTEMP_OP_SUB_SUPER_BOX, EQTEMP_OP_UNDER_OVER_BOX},
};
// Both columns of kLimitForms in one flat list for the search. A kind listed here but missing
// there would be found and left as it is, with Do still reporting success.
constexpr EQTEMP kLimitKinds[] = {
    EQTEMP_OP_SUB_SUPER,     EQTEMP_OP_UNDER_OVER,      EQTEMP_OP_SUB,           EQTEMP_OP_UNDER,
    EQTEMP_OP_SUPER,         EQTEMP_OP_OVER,            EQTEMP_INT_SUB_BOX,      EQTEMP_INT_UNDER_BOX,
    EQTEMP_INT_SUB_SUPER_BOX, EQTEMP_INT_UNDER_OVER_BOX, EQTEMP_OP_SUB_BOX,      EQTEMP_OP_UNDER_BOX,
    EQTEMP_OP_SUB_SUPER_BOX, EQTEMP_OP_UNDER_OVER_BOX,
};
// Each kind here needs a case in integral_sign; without one the sign comes back null and the
// action fails.
constexpr EQTEMP kIntegralKinds[] = {EQTEMP_INT_BOX, EQTEMP_INT_SUB_BOX, EQTEMP_INT_SUB_SUPER_BOX,
                                     EQTEMP_INT_UNDER_BOX, EQTEMP_INT_UNDER_OVER_BOX};
constexpr EQTEMP kFrameKinds[] = {EQTEMP_TEMP_BOX};

// The stretchy integral kinds and the fixed integral kinds they turn into.
constexpr std::pair<EQVARIABLE, EQINTEGRAL> kSignKinds[] = {
    {EQVARIABLE_INTEGRAL, EQINTEGRAL_PLAIN},
    {EQVARIABLE_OINTEGRAL, EQINTEGRAL_CONTOUR},
    {EQVARIABLE_OINT_ARROWR, EQINTEGRAL_CONTOUR_CLOCKWISE},
    {EQVARIABLE_OINT_ARROWL, EQINTEGRAL_CONTOUR_COUNTERCLOCKWISE},
};

// Menu strings of list 221.
constexpr SInt16 kItemLimitsBeside = 27;  // shown for the above-below form
constexpr SInt16 kItemLimitsAbove = 28;   // shown for the beside form
constexpr SInt16 kItemFixedIntegral = 25;
constexpr SInt16 kItemStretchyIntegral = 26;

bool is_beside_form(SInt32 kind) {
  for (const auto& [beside, above] : kLimitForms)
    if (kind == beside) return true;
  return false;
}

// Searches both columns, so applying it twice gives the starting kind: EQTEMP_OP_SUB becomes
// EQTEMP_OP_UNDER, then EQTEMP_OP_SUB again. This holds only while no kind stands in two pairs.
EQTEMP limit_partner(SInt32 kind) {
  for (const auto& [beside, above] : kLimitForms) {
    if (kind == beside) return above;
    if (kind == above) return beside;
  }
  return EQTEMP(kind);
}

// The sign of an integral template: child 1, 2 or 3 by the number of limit
// slots before it.
CEq* integral_sign(CEq* temp) {
  if (temp == nullptr) return nullptr;
  SInt32 position = 0;
  switch (temp->m_subtype) {
    case EQTEMP_INT_BOX: position = 1; break;
    case EQTEMP_INT_SUB_BOX:
    case EQTEMP_INT_UNDER_BOX: position = 2; break;
    case EQTEMP_INT_SUB_SUPER_BOX:
    case EQTEMP_INT_UNDER_OVER_BOX: position = 3; break;
    default: return nullptr;
  }
  // Positions count from 0: EQTEMP_INT_SUB_BOX, with position 2, steps twice from the first child
  // and returns the third. Too few children give null.
  CEq* child = temp->m_child;
  for (; child != nullptr && position > 0; --position) child = child->m_next;
  return child;
}

using SignForm = CAction_Change_Variable_Integral::SignForm;

SignForm form_of(const CEq& sign) {
  return {sign.m_type, sign.m_subtype, sign.m_value, {sign.GetParamLong(0), sign.GetParamLong(1)}};
}

// Has to write the same fields form_of reads, or a flip and its undo would not cancel out.
void give_form(CEq& sign, const SignForm& form) {
  sign.m_type = form.type;
  sign.m_subtype = form.subtype;
  sign.m_value = form.value;
  sign.SetParamLong(0, form.params[0]);
  sign.SetParamLong(1, form.params[1]);
}

// The other form of a sign: a stretchy symbol's count (its value) becomes
// the fixed node's count word and back, as the 16 bits a stretchy value
// holds.
SignForm flipped_form(const CEq& sign) {
  SignForm to;
  if (sign.m_type == EQTYPE_VARIABLE) {
    to.type = EQTYPE_INTEGRAL;
    to.subtype = EQINTEGRAL_PLAIN;
    for (const auto& [stretchy, fixed] : kSignKinds)
      if (sign.m_subtype == stretchy) to.subtype = fixed;
    // The count moves to the second parameter, cut to 16 bits (65537 becomes 1), and the first
    // parameter and the value become 0. Undo is not affected by what is lost here, because it
    // swaps the saved form back instead of converting again.
    to.params[1] = SInt16(sign.m_value);
  } else {
    to.type = EQTYPE_VARIABLE;
    to.subtype = EQVARIABLE_INTEGRAL;
    for (const auto& [stretchy, fixed] : kSignKinds)
      if (sign.m_subtype == fixed) to.subtype = stretchy;
    to.value = SInt16(sign.GetParamLong(1));
  }
  return to;
}

}  // namespace

// ---- Limits and integral sign ----

bool CAction_TemplateForm::Find(const EQTEMP* kinds, SInt32 count) {
  CEqEdit& e = *m_Edit;
  m_Saved = EqCaretPlace::Of(e);
  m_Template = CEqn::eq_find_template(e.m_Caret.node != nullptr ? e.m_Caret.node : e.m_Caret.box, kinds, count);
  return m_Template != nullptr;
}

UInt8 CAction_TemplateForm::Again(SInt32 to) {
  if (m_Template == nullptr || m_Edit == nullptr) return 0;
  CEqEdit& e = *m_Edit;
  // Flip comes first because it can refuse; the caret, the layout and m_State are then still
  // untouched.
  if (!Flip()) return 0;
  m_Saved.Restore(e);
  e.ed_set_current_index();
  e.ed_relayout_all(kEqStateRecalc);
  m_State = to;
  return 1;
}

CAction_Change_Limit_Position::CAction_Change_Limit_Position(CEqEdit* edit)
    : CAction_TemplateForm(edit, ACTION_CHANGE_LIMIT_POSITION, 1) {}

UInt8 CAction_Change_Limit_Position::Do() {
  if (m_Edit == nullptr || !Find(kLimitKinds, SInt32(std::size(kLimitKinds))) || !Flip()) return 0;
  m_Edit->ed_relayout_all(kEqStateRecalc);
  m_State = kDone;
  return 1;
}

bool CAction_Change_Limit_Position::Flip() {
  // The slots stay as they are: the limits move with the kind.
  m_Template->m_subtype = limit_partner(m_Template->m_subtype);
  return true;
}

CAction_Change_Variable_Integral::CAction_Change_Variable_Integral(CEqEdit* edit)
    : CAction_TemplateForm(edit, ACTION_CHANGE_VARIABLE_INTEGRAL, 1) {}

UInt8 CAction_Change_Variable_Integral::Do() {
  if (m_Edit == nullptr || !Find(kIntegralKinds, SInt32(std::size(kIntegralKinds)))) return 0;
  m_Sign = integral_sign(m_Template);
  if (m_Sign == nullptr) return 0;
  m_Other = flipped_form(*m_Sign);
  // m_Other has to be filled before this call, which swaps it into the sign. The result needs no
  // check, since m_Sign was just read from the same template.
  Flip();
  m_Edit->ed_relayout_all(kEqStateRecalc);
  m_State = kDone;
  return 1;
}

bool CAction_Change_Variable_Integral::Flip() {
  // The sign is looked up again and must be the same node as in Do, so a template whose children
  // or kind have changed since is refused.
  if (m_Sign == nullptr || integral_sign(m_Template) != m_Sign) return false;
  const SignForm shown = form_of(*m_Sign);
  give_form(*m_Sign, m_Other);
  m_Other = shown;
  return true;
}

// ---- Frame ----

CAction_Change_Frame_Type::CAction_Change_Frame_Type(CEqEdit* edit) : CAction(edit, ACTION_CHANGE_FRAME_TYPE, 1) {}

UInt8 CAction_Change_Frame_Type::Do(BOX_STYLE style, BOX_LINE_STYLE lines) {
  if (m_Edit == nullptr) return 0;
  CEqEdit& e = *m_Edit;
  CEq* frame = edbasics::find_at_caret(e, kFrameKinds);
  // The frame symbol is the second child, so a frame with fewer children is refused before
  // anything changes.
  if (frame == nullptr || frame->m_child == nullptr || frame->m_child->m_next == nullptr) return 0;
  m_Saved = EqCaretPlace::Of(e);
  m_Saved.Restore(e);
  m_Symbol = frame->m_child->m_next;
  // The requested look is stored as the other one so that Exchange serves Do as well. With the
  // symbol at (1, 15) and a request for (2, 3), the symbol ends at (2, 3) and (1, 15) is kept for
  // undo.
  m_OtherStyle = style;
  m_OtherLines = lines;
  Exchange();
  e.ed_relayout_all(kEqStateRecalc);
  m_State = kDone;
  return 1;
}

UInt8 CAction_Change_Frame_Type::Again(SInt32 to) {
  if (m_Symbol == nullptr || m_Edit == nullptr) return 0;
  CEqEdit& e = *m_Edit;
  m_Saved.Restore(e);
  e.ed_set_current_index();
  Exchange();
  e.ed_relayout_all(kEqStateRecalc);
  m_State = to;
  return 1;
}

void CAction_Change_Frame_Type::Exchange() {
  const SInt32 style = m_Symbol->GetParamLong(0);
  const SInt32 lines = m_Symbol->GetParamLong(1);
  m_Symbol->SetParamLong(0, m_OtherStyle);
  m_Symbol->SetParamLong(1, m_OtherLines);
  m_OtherStyle = style;
  m_OtherLines = lines;
}

// ---- Menu items ----

SInt16 ed_limit_position_item(const CEqEdit& edit) {
  if (edit.m_Selection.active != 0) return 0;
  const CEq* temp = edbasics::find_at_caret(edit, kLimitKinds);
  if (temp == nullptr) return 0;
  return is_beside_form(temp->m_subtype) ? kItemLimitsAbove : kItemLimitsBeside;
}

SInt16 ed_variable_integral_item(const CEqEdit& edit) {
  if (edit.m_Selection.active != 0) return 0;
  // integral_sign accepts null, so a caret in no integral also ends at the 0 below.
  const CEq* sign = integral_sign(edbasics::find_at_caret(edit, kIntegralKinds));
  if (sign == nullptr) return 0;
  return sign->m_type == EQTYPE_VARIABLE ? kItemStretchyIntegral : kItemFixedIntegral;
}

// ---- The commands ----

UInt8 CEqEdit::ELimit_Position() {
  return edcmd::kept<CAction_Change_Limit_Position>(*this, [](CAction_Change_Limit_Position& a) { return a.Do(); });
}

UInt8 CEqEdit::EChange_Variable_Integral() {
  return edcmd::kept<CAction_Change_Variable_Integral>(*this,
                                                       [](CAction_Change_Variable_Integral& a) { return a.Do(); });
}

// The lambda passes the style and sides on to the Do that takes them; the Do without arguments
// only returns 0.
UInt8 CEqEdit::EChange_Frame_Type(BOX_STYLE style, BOX_LINE_STYLE lines) {
  return edcmd::kept<CAction_Change_Frame_Type>(*this,
                                                [&](CAction_Change_Frame_Type& a) { return a.Do(style, lines); });
}
