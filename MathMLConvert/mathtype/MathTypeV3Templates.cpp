// MTEF version 3 templates: the selector's reader turns the template's
// slots into one node (two for a bra-ket) or, when only passing over,
// reads the same number of elements, so the template's END comes next
// either way. The slot, character and passing-over helpers are the version
// 5 ones, which read the version in hand.
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/elements/MlIntegral.h"
#include "MathMLConvert/elements/MlLongArrow.h"
#include "MathMLConvert/elements/MlMid.h"
#include "MathMLConvert/elements/MlMultiScript.h"
#include "MathMLConvert/elements/MlRoot.h"
#include "MathMLConvert/elements/MlScript.h"
#include "MathMLConvert/elements/MlSum.h"
#include "MathMLConvert/elements/MlUnderOver.h"
#include "MathMLConvert/elements/MlUpperLowerHorizontal.h"
#include "MathMLConvert/mathtype/MathTypeRecords.h"
#include "MathMLConvert/mathtype/MlMathType.h"

namespace {

// Slots of each template family when passing over (version 3 numbers the
// fence variations otherwise than version 5).
int V3Fences(int v) { return (v & 3) == 0 ? 3 : 2; }
int OneSign(int) { return 3 + 1; }
int TwoSigns(int) { return 3 + 2; }
int ThreeSigns(int) { return 3 + 3; }
int V3Dirac(int v) { return (v & 3) == 0 ? 5 : 4; }

// Integrals: the KVF template and sign kind (1 contour) of each variation,
// by the form the selector belongs to; template 0 is no valid variation.
struct IntegralForm {
  int number;
  int kind;
};
enum IntegralFamily : int { kSingle = 0, kMultiple = 1, kSummationSingle = 2, kSummationMultiple = 3 };
constexpr IntegralForm kIntegralForms[4][8] = {
    {{30, 0}, {31, 0}, {32, 0}, {30, 1}, {31, 1}, {0, 0}, {0, 0}, {0, 0}},
    {{30, 0}, {31, 0}, {30, 1}, {31, 1}},
    {{34, 0}, {33, 0}, {33, 1}, {0, 0}},
    {{33, 1}, {33, 0}, {0, 0}, {0, 0}},
};
constexpr int kIntegralVariationMask[4] = {7, 3, 3, 3};
// The stretchy symbols of the sign kinds: the integral and the contour
// integral (the kind's own number would name the root sign).
constexpr int kStretchyIntegralSigns[2] = {1, 2};

// Big operators: the KVF template of each variation (0 none) and the
// detail of an invalid one.
struct BigOperatorForm {
  int number[4];
  const char* invalid;
};
constexpr BigOperatorForm kAsSum[] = {
    {{38, 39, 35, 0}, "sum"}, {{38, 39, 35, 0}, "prod"}, {{38, 39, 35, 0}, "coprod"},
    {{38, 39, 35, 0}, "union"}, {{38, 39, 35, 0}, "inter"},
};
constexpr BigOperatorForm kInline = {{36, 37, 36, 37}, nullptr};
constexpr BigOperatorForm kInlineCoproduct = {{36, 37, 0, 0}, "icoprod"};
constexpr int kFirstBigOperator = 29;
constexpr int kInlineCoproductSelector = 34;

const BigOperatorForm& BigOperatorOf(int selector) {
  if (selector == kInlineCoproductSelector) return kInlineCoproduct;
  const int n = selector - kFirstBigOperator;
  return n % 2 == 0 ? kAsSum[n / 2] : kInline;
}

bool Within(int number, std::initializer_list<int> numbers) {
  for (int n : numbers)
    if (n == number) return true;
  return false;
}

}  // namespace

using M = CMlMathType;
const CMlMathType::TemplateRow CMlMathType::kTemplates3[49] = {
    {&M::Read_v3_ParBoxClass, 9, 10, V3Fences},                // 0 angle brackets
    {&M::Read_v3_ParBoxClass, 3, 4, V3Fences},                 // parentheses
    {&M::Read_v3_ParBoxClass, 7, 8, V3Fences},                 // braces
    {&M::Read_v3_ParBoxClass, 5, 6, V3Fences},                 // square brackets
    {&M::Read_v3_ParBoxClass, 22, 22, V3Fences},               // bars
    {&M::Read_v3_ParBoxClass, 24, 24, V3Fences},               // double bars
    {&M::Read_v3_ParBoxClass, 11, 12, V3Fences},               // floor
    {&M::Read_v3_ParBoxClass, 13, 14, V3Fences},               // ceiling
    {&M::Read_v3_ParBoxClass, 5, 5, V3Fences},                 // [ [
    {&M::Read_v3_ParBoxClass, 6, 6, V3Fences},                 // ] ]
    {&M::Read_v3_ParBoxClass, 6, 5, V3Fences},                 // 10 ] [
    {&M::Read_v3_ParBoxClass, 5, 4, V3Fences},                 // [ )
    {&M::Read_v3_ParBoxClass, 3, 6, V3Fences},                 // ( ]
    {&M::Read_v3_templ_root, 0, 0, mathtype::Two},             // root
    {&M::Read_v3_templ_fract, 0, 0, mathtype::Two},            // fraction
    {&M::Read_v3_templ_script, 0, 0, mathtype::Two},           // 15 scripts after
    {&M::Read_v3_templ_bar, 45, 0, mathtype::One},             // under bar
    {&M::Read_v3_templ_bar, 46, 0, mathtype::One},             // over bar
    {&M::Read_v3_templ_arrow, 29, 0, mathtype::Two},           // left arrow with text
    {&M::Read_v3_templ_arrow, 30, 0, mathtype::Two},           // right arrow with text
    {&M::Read_v3_templ_arrow, 31, 0, mathtype::Two},           // 20 double arrow with text
    {&M::Read_v3_BigOpBoxClassIntegral, 1, kSingle, OneSign},  // integrals
    {&M::Read_v3_BigOpBoxClassIntegral, 2, kMultiple, TwoSigns},
    {&M::Read_v3_BigOpBoxClassIntegral, 3, kMultiple, ThreeSigns},
    {&M::Read_v3_BigOpBoxClassIntegral, 1, kSummationSingle, OneSign},
    {&M::Read_v3_BigOpBoxClassIntegral, 2, kSummationMultiple, TwoSigns},  // 25
    {&M::Read_v3_BigOpBoxClassIntegral, 3, kSummationMultiple, ThreeSigns},
    {&M::Read_v3_HFenceBoxClass, 3, 15, mathtype::Three},  // brace over
    {&M::Read_v3_HFenceBoxClass, 4, 16, mathtype::Three},  // brace under
    {&M::Read_v3_BigOpBoxClass, 450, 0, mathtype::Four},   // sum
    {&M::Read_v3_BigOpBoxClass, 450, 0, mathtype::Four},   // 30 inline sum
    {&M::Read_v3_BigOpBoxClass, 389, 0, mathtype::Four},   // product
    {&M::Read_v3_BigOpBoxClass, 389, 0, mathtype::Four},
    {&M::Read_v3_BigOpBoxClass, 145, 0, mathtype::Four},  // coproduct
    {&M::Read_v3_BigOpBoxClass, 145, 0, mathtype::Four},
    {&M::Read_v3_BigOpBoxClass, 86, 0, mathtype::Four},  // 35 union
    {&M::Read_v3_BigOpBoxClass, 86, 0, mathtype::Four},
    {&M::Read_v3_BigOpBoxClass, 84, 0, mathtype::Four},  // intersection
    {&M::Read_v3_BigOpBoxClass, 84, 0, mathtype::Four},
    {&M::Read_v3_templ_lim, 0, 0, mathtype::Three},             // limits
    {&M::Read_v3_templ_ldiv, 0, 0, mathtype::Two},              // 40 long division
    {&M::Read_v3_templ_slfract, 0, 0, mathtype::Two},           // slashed fraction
    {&M::Read_v3_templ_script_op, 24, 0, mathtype::Four},       // integral-style operator
    {&M::Read_v3_templ_script_op, 27, 0, mathtype::Four},       // summation-style operator
    {&M::Read_v3_templ_script, 1, 0, mathtype::Two},            // scripts before
    {&M::Read_v3_templ_dirac, 0, 0, V3Dirac},                   // 45 bra-ket
    {&M::Read_v3_templ_underover_arrow, 43, 0, mathtype::One},  // arrow under
    {&M::Read_v3_templ_underover_arrow, 44, 0, mathtype::One},  // arrow over
    {&M::Read_v3_templ_oarc, 46, 19, mathtype::One},            // arc over
};

int CMlMathType::Read_v3_ParBoxClass(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const int g = c.variation & 3;
  if (g == 3) return Malformed("Read_v3_ParBoxClass");
  const TemplateRow& row = kTemplates3[c.selector];
  const bool left = g != 2, right = g != 1;
  auto* fence = Make<CMlFence>("CMlMathType::Read_v3_ParBoxClass", *c.parent, &c.attr, g, left ? row.first : -1,
                               right ? row.second : -1);
  if (fence == nullptr || !Slot(c, fence->GetContentBox())) return kFailed;
  // The fences take the template's look; their own style records stay theirs.
  const CMlAttribute look = c.attr;
  if (left) {
    if (!Character(c, nullptr)) return kFailed;
    fence->SetLeftAttribute(look);
  }
  if (right) {
    if (!Character(c, nullptr)) return kFailed;
    fence->SetRightAttribute(look);
  }
  return kRead;
}

int CMlMathType::Read_v3_templ_root(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const bool indexed = c.variation & 1;
  auto* root = Make<CMlRoot>("CMlMathType::Read_v3_templ_root", *c.parent, &c.attr, indexed ? 12 : 11);
  return Done(root != nullptr && Slot(c, root->GetRadicandBox()) && Slot(c, indexed ? root->GetIndexBox() : nullptr));
}

int CMlMathType::Read_v3_templ_fract(TemplateCall& c) {
  if (!c.create) return Pass(c);
  auto* fraction = Make<CMlFraction>("CMlMathType::Read_v3_templ_fract", *c.parent, &c.attr, c.variation & 1 ? 7 : 6, -1);
  return Done(fraction != nullptr && Slot(c, fraction->GetNumeBox()) && Slot(c, fraction->GetDenoBox()));
}

// Scripts after (row 0) or before (row 1) their base: variation 0 the
// superscript, 1 the subscript, 2 both.
int CMlMathType::Read_v3_templ_script(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const bool before = kTemplates3[c.selector].first == 1;
  const int g = c.variation & 3;
  if (g == 3) return before ? MalformedAs("lscript") : Malformed("Read_v3_templ_script");
  constexpr int kAfter[] = {17, 16, 15}, kBefore[] = {20, 19, 18};
  auto* script = Make<CMlMultiScript>("CMlMathType::Read_v3_templ_script", *c.parent, &c.attr, before ? 1 : 0,
                                      before ? 0 : 1);
  if (script == nullptr) return kFailed;
  if (before) {
    script->SetLeftTemplateNumber(0, kBefore[g]);
  } else {
    script->SetRightTemplateNumber(0, kAfter[g]);
  }
  CMlBox* down = before ? script->GetLeftDownScriptBox(0) : script->GetRightDownScriptBox(0);
  CMlBox* up = before ? script->GetLeftUpScriptBox(0) : script->GetRightUpScriptBox(0);
  return Done(Slot(c, g != 0 ? down : nullptr) && Slot(c, g != 1 ? up : nullptr));
}

int CMlMathType::Read_v3_templ_bar(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const int variable = c.variation & 1 ? 25 : 23;  // double or single bar
  auto* bar = Make<CMlUnderOver>("CMlMathType::Read_v3_templ_bar", *c.parent, &c.attr, kTemplates3[c.selector].first,
                                 variable);
  return Done(bar != nullptr && Slot(c, bar->GetBox()));
}

int CMlMathType::Read_v3_templ_arrow(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const int variable = kTemplates3[c.selector].first;
  if (!CMlEntities::CanImportVariableUnderOverLongArrow(variable, Platform(), Version())) {
    NotConverted("long arrow");
    return Pass(c);
  }
  const bool under = c.variation & 1;
  auto* arrow = Make<CMlLongArrow>("CMlMathType::Read_v3_templ_arrow", *c.parent, &c.attr, under ? 41 : 42, variable);
  return Done(arrow != nullptr && Slot(c, under ? arrow->GetUnderBox() : arrow->GetOverBox()) && Character(c, arrow));
}

int CMlMathType::Read_v3_BigOpBoxClassIntegral(TemplateCall& c) {
  const TemplateRow& row = kTemplates3[c.selector];
  const int signs = row.first;
  const IntegralForm form = kIntegralForms[row.second][c.variation & kIntegralVariationMask[row.second]];
  if (form.number == 0) return Malformed("Read_v3_templ_integ");
  if (!CMlEntities::CanImportIntegralData(form.kind, signs, Platform(), Version())) {
    NotConverted("Integral");
    return Pass(c);
  }
  if (!c.create) return Pass(c);
  // Template option bit 0 asks for stretchy signs: the stretchy integral or
  // contour integral symbol, not the integral object.
  const bool stretchy = (c.options & 1) != 0;
  auto* integral = Make<CMlIntegral>("CMlMathType::Read_v3_BigOpBoxClassIntegral", *c.parent, &c.attr, form.number,
                                     !stretchy, stretchy ? kStretchyIntegralSigns[form.kind] : form.kind, signs);
  if (integral == nullptr || !Slot(c, integral->GetIntegrandBox())) return kFailed;
  // The limits in the size of size index 1.
  CMlAttribute limits = c.attr;
  limits.m_dSize = GetFontSize(1, 2, c.attr.m_dSize > 0 ? c.attr.m_dSize : m_dFullSize);
  limits.m_strSizeUnit = "pt";
  if (!SlotWith(limits, integral->GetLowerBox()) || !SlotWith(limits, integral->GetUpperBox())) return kFailed;
  for (int i = 0; i < signs; ++i)
    if (!Slot(c, nullptr)) return kFailed;
  return kRead;
}

int CMlMathType::Read_v3_HFenceBoxClass(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const TemplateRow& row = kTemplates3[c.selector];
  const bool over = row.first == 3;
  const bool can = over ? CMlEntities::CanImportVariableUpperLowerHorizontalOverData(row.second, Platform(), Version())
                        : CMlEntities::CanImportVariableUpperLowerHorizontalUnderData(row.second, Platform(), Version());
  if (!can) {
    NotConverted("HFence");
    return Pass(c);
  }
  auto* brace = Make<CMlUpperLowerHorizontal>("CMlMathType::Read_v3_HFenceBoxClass", *c.parent, &c.attr, row.first,
                                              row.second);
  return Done(brace != nullptr && Slot(c, brace->GetExpressionBox()) && Slot(c, brace->GetLabelBox()) &&
              Character(c, brace));
}

int CMlMathType::Read_v3_BigOpBoxClass(TemplateCall& c) {
  // The variation is checked before passing over: an invalid one fails either way.
  const BigOperatorForm& form = BigOperatorOf(c.selector);
  const int number = form.number[c.variation & 3];
  if (number == 0) return MalformedAs(form.invalid);
  if (!c.create) return Pass(c);
  auto* sum = Make<CMlSum>("CMlMathType::Read_v3_BigOpBoxClass", *c.parent, &c.attr, number,
                           kTemplates3[c.selector].first);
  const bool lower = number >= 36, upper = number == 37 || number == 39;
  return Done(sum != nullptr && Slot(c, sum->GetOperandBox()) && Slot(c, lower ? sum->GetLowerBox() : nullptr) &&
              Slot(c, upper ? sum->GetUpperBox() : nullptr) && Character(c, sum));
}

int CMlMathType::Read_v3_templ_lim(TemplateCall& c) {
  constexpr int kNumbers[] = {23, 22, 21, 0};
  const int number = kNumbers[c.variation & 3];
  if (number == 0) return Malformed("Read_v3_templ_lim");
  if (!c.create) return Pass(c);
  auto* script = Make<CMlScript>("CMlMathType::Read_v3_templ_lim", *c.parent, &c.attr, number);
  return Done(script != nullptr && Slot(c, script->GetBaseBox()) &&
              Slot(c, number != 23 ? script->GetLowerBox() : nullptr) &&
              Slot(c, number != 22 ? script->GetUpperBox() : nullptr));
}

int CMlMathType::Read_v3_templ_ldiv(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const bool quotient = (c.variation & 1) == 0;
  auto* division = Make<CMlFraction>("CMlMathType::Read_v3_templ_ldiv", *c.parent, &c.attr, quotient ? 14 : 13, -1);
  return Done(division != nullptr && Slot(c, division->GetNumeBox()) &&
              Slot(c, quotient ? division->GetDenoBox() : nullptr));
}

int CMlMathType::Read_v3_templ_slfract(TemplateCall& c) {
  if (!c.create) return Pass(c);
  constexpr int kNumbers[] = {8, 10, 9, 0};
  const int number = kNumbers[c.variation & 3];
  if (number == 0) return MalformedAs("slfract");
  auto* fraction = Make<CMlFraction>("CMlMathType::Read_v3_templ_slfract", *c.parent, &c.attr, number, -1);
  return Done(fraction != nullptr && Slot(c, fraction->GetNumeBox()) && Slot(c, fraction->GetDenoBox()));
}

// Integral-style (row 24) and summation-style (row 27) operators: the
// template of both limits, then lower only, then upper only.
int CMlMathType::Read_v3_templ_script_op(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const int base = kTemplates3[c.selector].first;
  const int g = c.variation & 3;
  if (g == 3) return base == 24 ? MalformedAs("intop") : Malformed("Read_v3_templ_sumop");
  const int number = base + 2 - g;
  auto* script = Make<CMlScript>("CMlMathType::Read_v3_templ_script_op", *c.parent, &c.attr, number);
  const bool lower = Within(number, {24, 25, 27, 28}), upper = Within(number, {24, 26, 27, 29});
  // The first slot is empty; the operator character becomes the base.
  return Done(script != nullptr && Slot(c, nullptr) && Slot(c, lower ? script->GetLowerBox() : nullptr) &&
              Slot(c, upper ? script->GetUpperBox() : nullptr) && Slot(c, script->GetBaseBox()));
}

int CMlMathType::Read_v3_templ_dirac(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const int g = c.variation & 3;
  if (g == 3) return Malformed("Read_v3_templ_dirac");
  const char* detail = "CMlMathType::Read_v3_templ_dirac";
  const bool bra = g != 2, ket = g != 1;
  auto* fence = Make<CMlFence>(detail, *c.parent, &c.attr, 0, bra ? 9 : 22, ket ? 10 : 22);
  if (fence == nullptr) return kFailed;
  if (bra && ket) {
    auto* mid = Make<CMlMid>(detail, *fence->GetContentBox(), &c.attr, 22);
    return Done(mid != nullptr && Slot(c, mid->GetLeftBox()) && Slot(c, mid->GetRightBox()) && Character(c, fence) &&
                Character(c, mid) && Character(c, nullptr));
  }
  return Done(Slot(c, bra ? fence->GetContentBox() : nullptr) && Slot(c, ket ? fence->GetContentBox() : nullptr) &&
              Character(c, bra ? fence : nullptr) && Character(c, ket ? fence : nullptr));
}

int CMlMathType::Read_v3_templ_underover_arrow(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const int number = kTemplates3[c.selector].first;
  const bool over = number == 44;
  const int g = c.variation & 3;
  if (g == 3) return Malformed(over ? "Read_v3_templ_oarrow" : "Read_v3_templ_uarrow");
  const int variable = 29 + g;  // left, right, double
  const bool can = over ? CMlEntities::CanImportVariableOverArrow(variable, Platform(), Version())
                        : CMlEntities::CanImportVariableUnderArrow(variable, Platform(), Version());
  if (!can) {
    NotConverted(over ? "Overarrow" : "Underarrow");
    return Pass(c);
  }
  auto* arrow = Make<CMlUnderOver>("CMlMathType::Read_v3_templ_arrow", *c.parent, &c.attr, number, variable);
  return Done(arrow != nullptr && Slot(c, arrow->GetBox()));
}

int CMlMathType::Read_v3_templ_oarc(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const TemplateRow& row = kTemplates3[c.selector];
  auto* arc = Make<CMlUnderOver>("CMlMathType::Read_v3_templ_oarc", *c.parent, &c.attr, row.first, row.second);
  return Done(arc != nullptr && Slot(c, arc->GetBox()));
}
