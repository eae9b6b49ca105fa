// MTEF version 5 templates: the selector's reader turns the template's
// slots and characters into one node (two for a bra-ket) or, when only
// passing over, reads exactly as many subobjects as when building, so the
// template's END comes next either way.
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
#include "MathMLConvert/elements/MlTempBox.h"
#include "MathMLConvert/elements/MlThrough.h"
#include "MathMLConvert/elements/MlUnderOver.h"
#include "MathMLConvert/elements/MlUpperLowerHorizontal.h"
#include "MathMLConvert/mathtype/MathTypeRecords.h"
#include "MathMLConvert/mathtype/MlMathType.h"

namespace {

// These are the selectors the readers compare by name. Each equals the index of its row in
// kTemplates, so a row inserted or moved there shifts these values too.
enum Selector : int {
  kIntOp = 21,
  kSub = 27,
  kSup = 28,
};

// The limit bits are shared by the integral, big operator, script operator and limit readers. The
// same bit can mean something else in another family: 0x10 is a lower limit here, a direction in
// Read_v5_templ_arrow and the bottom side in Read_v5_templ_box, so those readers test literal bits
// instead.
enum Variation : int {
  kFenceLeft = 0x1,
  kFenceRight = 0x2,
  kLowerLimit = 0x10,
  kUpperLimit = 0x20,
  kSummationStyle = 0x40,
};

// Subobjects (slots and characters) of each template family.
int Fences(int v) { return (v & 3) == 3 ? 3 : 2; }
// Two text slots and one arrow character, plus a second character when either low bit asks for
// twin arrows or harpoons: variation 0x14 gives 3, variation 0x15 gives 4.
int Arrows(int v) { return v & 3 ? 4 : 3; }
// Integrand, lower and upper slots are present whatever the limit bits say. One character follows
// for a loop and one for each integral sign, so variation 0x36 gives 3 + 1 + 2 = 6.
int Integrals(int v) { return 3 + (v & 0xC ? 1 : 0) + (v & 3); }
// Two slots and two characters, even for a bra or a ket alone. With both low bits set, the middle
// bar adds a fifth.
int Dirac(int v) { return (v & 3) == 3 ? 5 : 4; }

bool Has(int variation, int bit) { return (variation & bit) != 0; }

}  // namespace

using M = CMlMathType;
// The selector is the index, so the order of the rows is part of the format. What the two numbers
// mean depends on the reader: left and right fence, over and under brace, scripts after and before
// the base, or the first of three consecutive template numbers. The last field must agree with the
// count of Slot and Character calls its reader makes for the same variation, or building and
// passing over would end at different places.
const CMlMathType::TemplateRow CMlMathType::kTemplates[38] = {
    {&M::Read_v5_ParBoxClass, 9, 10, Fences},               // angle brackets
    {&M::Read_v5_ParBoxClass, 3, 4, Fences},                // parentheses
    {&M::Read_v5_ParBoxClass, 7, 8, Fences},                // braces
    {&M::Read_v5_ParBoxClass, 5, 6, Fences},                // square brackets
    {&M::Read_v5_ParBoxClass, 22, 22, Fences},              // bars
    {&M::Read_v5_ParBoxClass, 24, 24, Fences},              // double bars
    {&M::Read_v5_ParBoxClass, 11, 12, Fences},              // floor
    {&M::Read_v5_ParBoxClass, 13, 14, Fences},              // ceiling
    {&M::Read_v5_ParBoxClass, 33, 34, Fences},              // white square brackets
    {&M::Read_v5_templ_interval, 0, 0, mathtype::Three},    // interval
    {&M::Read_v5_templ_root, 0, 0, mathtype::Two},          // root
    {&M::Read_v5_templ_fract, 0, 0, mathtype::Two},         // fraction
    {&M::Read_v5_templ_bar, 45, 0, mathtype::One},          // under bar
    {&M::Read_v5_templ_bar, 46, 0, mathtype::One},          // over bar
    {&M::Read_v5_templ_arrow, 0, 0, Arrows},                // arrow with text
    {&M::Read_v5_templ_integ, 0, 0, Integrals},             // integrals
    {&M::Read_v5_BigOpBoxClass, 450, 0, mathtype::Four},    // sum
    {&M::Read_v5_BigOpBoxClass, 389, 0, mathtype::Four},    // product
    {&M::Read_v5_BigOpBoxClass, 145, 0, mathtype::Four},    // coproduct
    {&M::Read_v5_BigOpBoxClass, 86, 0, mathtype::Four},     // union
    {&M::Read_v5_BigOpBoxClass, 84, 0, mathtype::Four},     // intersection
    {&M::Read_v5_templ_script_op, 24, 0, mathtype::Four},   // integral-style operator
    {&M::Read_v5_templ_script_op, 27, 0, mathtype::Four},   // summation-style operator
    {&M::Read_v5_templ_lim, 0, 0, mathtype::Three},         // limits
    {&M::Read_v5_HFenceBoxClass, 15, 16, mathtype::Three},  // horizontal brace
    {&M::Read_v5_HFenceBoxClass, 17, 18, mathtype::Three},  // horizontal bracket
    {&M::Read_v5_templ_ldiv, 0, 0, mathtype::Two},          // long division
    {&M::Read_v5_templ_script, 16, 19, mathtype::Two},      // subscript
    {&M::Read_v5_templ_script, 17, 20, mathtype::Two},      // superscript
    {&M::Read_v5_templ_script, 15, 18, mathtype::Two},      // both scripts
    {&M::Read_v5_templ_dirac, 0, 0, Dirac},                 // bra-ket
    {&M::Read_v5_templ_vec, 0, 0, mathtype::Two},           // vector arrow
    {&M::Read_v5_HatBoxClass, 41, 0, mathtype::Two},        // tilde
    {&M::Read_v5_HatBoxClass, 42, 0, mathtype::Two},        // hat
    {&M::Read_v5_HatBoxClass, 19, 0, mathtype::Two},        // arc
    {&M::Read_v5_HatBoxClass, 17, 0, mathtype::Two},        // joint status
    {&M::Read_v5_templ_strike, 0, 0, mathtype::One},        // strike-through
    {&M::Read_v5_templ_box, 0, 0, mathtype::One},           // box
};

// The slot helpers below go through this switch, so they work on records of either version.
// Read_v3 sets m_bVersion3 for the length of its read and clears it afterwards.
int CMlMathType::ReadElement(CMlAttribute& attr, CMlTemplate* parent, bool create) {
  return m_bVersion3 ? Read_v3_element(attr, parent, create) : Read_v5_element(attr, parent, create);
}

// True means that Malformed answered kRead and reading goes on. Slot and Character return this as
// their own success, so a tolerated error does not break off the chain of calls in a reader.
bool CMlMathType::TemplateMalformed() const {
  return Malformed(m_bVersion3 ? "Read_v3_templ" : "Read_v5_templ") == kRead;
}

// Both versions pass over a template's subobjects the same way.
int CMlMathType::Skip_v5_element(int count) {
  for (int i = 0; i < count; ++i) {
    // Nothing is built here, so style records need only be consumed. A fresh attribute for each
    // subobject keeps their changes away from the caller's attribute.
    CMlAttribute fresh;
    const int r = ReadElement(fresh, nullptr, false);
    if (r == kFailed) return kFailed;
    // An END or the end of the data before the count is reached means that subobjects are missing.
    // The answer of Malformed is returned at once and the rest of the count is not tried.
    if (r != kRead) return Malformed(m_bVersion3 ? "Skip_v3_element" : "Skip_v5_element");
  }
  return kRead;
}

// Newer writers give some templates more lines than the reader knows (a long
// division of four): the template stands with the slots it has a place for.
// A version 3 record keeps its options in the tag's high half.
int CMlMathType::SkipSurplusSlots() {
  // Looks at the next tag without moving the offset; a negative byte means no data is left. In
  // version 3 a tag of 0x81 is a LINE with a nudge and must be masked to 1 before the comparison,
  // while in version 5 the whole byte is compared.
  auto lineAhead = [this] {
    const int tag = Try_byte(0);
    return tag >= 0 && (m_bVersion3 ? tag & 0x0F : tag) == mathtype::kLine;
  };
  int skipped = 0;
  // Only lines are taken. The template's END has another type, so it stops the loop unread and
  // stays for the caller, which in version 3 checks for it right after this call.
  while (lineAhead()) {
    CMlAttribute fresh;
    const int r = ReadElement(fresh, nullptr, false);
    if (r == kFailed) return kFailed;
    // Any other result ends the skipping without an error of its own; the caller's test for END
    // then decides whether the template is well formed.
    if (r != kRead) break;
    ++skipped;
  }
  // One warning covers the template, however many lines were skipped.
  if (skipped > 0) Warn(kMlCommandIgnored, "slots past the template's own");
  return kRead;
}

// The template's attribute goes in by reference. In version 3 a style record standing before one
// slot therefore still holds for the slots after it.
bool CMlMathType::Slot(TemplateCall& c, CMlTemplate* box) { return SlotWith(c.attr, box); }

// Reads the next subobject into the box. A null box reads it without building, which readers use
// for slots that are in the data but have no place in the node; leaving out the call would make
// the next one read the wrong subobject. False tells the reader to give up.
bool CMlMathType::SlotWith(CMlAttribute& attr, CMlTemplate* box) {
  const int r = ReadElement(attr, box, box != nullptr);
  if (r == kRead) return true;
  // A template whose slots end early is malformed.
  return r != kFailed && TemplateMalformed();
}

// Passes over one of the template's own characters, such as a fence or an operator sign. In
// version 3 no character node is made: the style records before it are applied to the given node,
// and with a null node they are dropped.
bool CMlMathType::Character(TemplateCall& c, CMlBase* node) {
  const int r = m_bVersion3 ? Read_v3_attributeOfElement(c.attr, node, node != nullptr)
                            : Read_v5_attributeOfElement(c.attr, node, node != nullptr, false);
  if (r == kRead) return true;
  return r != kFailed && TemplateMalformed();
}

// Works on a copy of the template's attribute, so the style of one fence character affects neither
// the next character nor c.attr. It calls the version 5 reader directly, unlike Character, and so
// fits version 5 data only.
bool CMlMathType::CharacterAttribute(TemplateCall& c, CMlAttribute& out) {
  out = c.attr;
  const int r = Read_v5_attributeOfElement(out, nullptr, false, true);
  if (r == kRead) return true;
  return r != kFailed && TemplateMalformed();
}

int CMlMathType::Read_v5_ParBoxClass(TemplateCall& c) {
  const bool left = Has(c.variation, kFenceLeft);
  const bool right = Has(c.variation, kFenceRight);
  // Tested before the create check, so a fence without sides is reported when passing over as
  // well.
  if (!left && !right) return Malformed("Read_v5_ParBoxClass");
  if (!c.create) return Pass(c);
  const TemplateRow& row = kTemplates[c.selector];
  // The number is 0 for both sides, 1 for the left alone and 2 for the right alone, and an absent
  // side gets -1. Parentheses (selector 1) with variation 1 give 1, 3 and -1.
  auto* fence = Make<CMlFence>("CMlMathType::Read_v5_ParBoxClass", *c.parent, &c.attr, left && right ? 0 : left ? 1 : 2,
                               left ? row.first : -1, right ? row.second : -1);
  if (fence == nullptr || !Slot(c, fence->GetContentBox())) return kFailed;
  CMlAttribute look;
  if (left) {
    // The data holds a character only for a side that is present, left before right, which is why
    // Fences counts 3 or 2. An unconditional read would take the record after the template's last
    // character.
    if (!CharacterAttribute(c, look)) return kFailed;
    fence->SetLeftAttribute(look);
  }
  if (right) {
    if (!CharacterAttribute(c, look)) return kFailed;
    fence->SetRightAttribute(look);
  }
  return kRead;
}

int CMlMathType::Read_v5_templ_interval(TemplateCall& c) {
  if (!c.create) return Pass(c);
  // Each nibble picks one end on its own, from 0 to 3, and adding 3 gives the numbers the table
  // uses for parentheses and square brackets. Variation 0x32 has left kind 2 and right kind 3, so
  // the fence gets 5 and 6.
  const int leftKind = c.variation & 0x0F;
  const int rightKind = (c.variation & 0xF0) >> 4;
  if (leftKind > 3 || rightKind > 3) return Malformed("Read_v5_templ_interval");
  auto* fence = Make<CMlFence>("CMlMathType::Read_v5_templ_interval", *c.parent, &c.attr, 0, 3 + leftKind, 3 + rightKind);
  if (fence == nullptr || !Slot(c, fence->GetContentBox())) return kFailed;
  // One of the two characters styles the fence: the left one unless it is
  // the plain parenthesis.
  return Done(Character(c, leftKind != 0 ? fence : nullptr) && Character(c, leftKind != 0 ? nullptr : fence));
}

int CMlMathType::Read_v5_templ_root(TemplateCall& c) {
  if (c.variation != 0 && c.variation != 1) return Malformed("Read_v5_templ_root");
  if (!c.create) return Pass(c);
  const bool indexed = c.variation == 1;
  auto* root = Make<CMlRoot>("CMlMathType::Read_v5_templ_root", *c.parent, &c.attr, indexed ? 12 : 11);
  // The index slot is in the data even for a plain root, where it is read into no box. As in the
  // other readers, the && chain fixes the reading order, radicand before index, and stops at the
  // first failure.
  return Done(root != nullptr && Slot(c, root->GetRadicandBox()) && Slot(c, indexed ? root->GetIndexBox() : nullptr));
}

int CMlMathType::Read_v5_templ_fract(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const bool small = Has(c.variation, 0x1), slash = Has(c.variation, 0x2), baseline = Has(c.variation, 0x4);
  // The baseline bit counts only together with the slash and without the small bit. Variation 6
  // gives 10, variation 2 gives 8, variation 3 and 7 both give 9, and variation 4 falls back to
  // the plain 6.
  const int number = small ? (slash ? 9 : 7) : baseline && slash ? 10 : slash ? 8 : 6;
  auto* fraction = Make<CMlFraction>("CMlMathType::Read_v5_templ_fract", *c.parent, &c.attr, number, -1);
  return Done(fraction != nullptr && Slot(c, fraction->GetNumeBox()) && Slot(c, fraction->GetDenoBox()));
}

int CMlMathType::Read_v5_templ_ldiv(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const bool quotient = Has(c.variation, 0x1);
  // The first slot goes into the numerator box. The second is the quotient, present in the data
  // even when the variation does not show it, so form 13 still reads it into no box.
  auto* division = Make<CMlFraction>("CMlMathType::Read_v5_templ_ldiv", *c.parent, &c.attr, quotient ? 14 : 13, -1);
  return Done(division != nullptr && Slot(c, division->GetNumeBox()) &&
              Slot(c, quotient ? division->GetDenoBox() : nullptr));
}

int CMlMathType::Read_v5_templ_bar(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const int variable = c.variation == 1 ? 25 : 23;  // double or single bar
  auto* bar = Make<CMlUnderOver>("CMlMathType::Read_v5_templ_bar", *c.parent, &c.attr, kTemplates[c.selector].first,
                                 variable);
  return Done(bar != nullptr && Slot(c, bar->GetBox()));
}

int CMlMathType::Read_v5_templ_arrow(TemplateCall& c) {
  const int v = c.variation;
  const bool harpoon = Has(v, 0x2), twin = Has(v, 0x1);
  const bool first = Has(v, 0x10), second = Has(v, 0x20);
  int variable = -1;
  // The harpoon bit is tested first and wins over the twin bit. Within each kind the first
  // direction wins over the second, and harpoons and twins without a direction take the last
  // number. Variation 0x16 is a harpoon in the first direction: 49.
  if (harpoon) {
    variable = first ? 49 : second ? 48 : 50;
  } else if (twin) {
    variable = first ? 46 : second ? 45 : 47;
  } else if (first || second) {
    variable = first ? (second ? 31 : 29) : 30;
  }
  // A plain arrow without a direction has no number. It is dropped with a notice rather than
  // treated as malformed, and its subobjects are still passed over so that reading can go on
  // behind them.
  if (variable < 0) {
    NotConverted("long arrow");
    return Pass(c);
  }
  if (!c.create) return Pass(c);
  const bool top = Has(v, 0x4), bottom = Has(v, 0x8);
  if (!top && !bottom) return Malformed("Read_v5_templ_arrow");
  // 40 has text on both sides, 42 above only and 41 below only. The one-sided forms share a single
  // import test, including the one with text below.
  const int number = top && bottom ? 40 : top ? 42 : 41;
  const bool can = number == 40 ? CMlEntities::CanImportVariableUnderOverLongArrow(variable, Platform(), Version())
                                 : CMlEntities::CanImportVariableOverLongArrow(variable, Platform(), Version());
  if (!can) {
    NotConverted("long arrow");
    return Pass(c);
  }
  auto* arrow = Make<CMlLongArrow>("CMlMathType::Read_v5_templ_arrow", *c.parent, &c.attr, number, variable);
  // Both text slots are read whatever the bits say. The second character exists only for harpoons
  // and twins, the same condition under which Arrows counts 4 instead of 3; only the first one
  // styles the arrow.
  return Done(arrow != nullptr && Slot(c, top ? arrow->GetOverBox() : nullptr) &&
              Slot(c, bottom ? arrow->GetUnderBox() : nullptr) && Character(c, arrow) &&
              (!(harpoon || twin) || Character(c, nullptr)));
}

int CMlMathType::Read_v5_templ_integ(TemplateCall& c) {
  const int v = c.variation;
  const int signs = v & 3;
  if (signs == 0) return Malformed("Read_v5_templ_integ");
  const int loop = v & 0xC;
  // The two loop bits give four kinds: 0 becomes 0, 0x4 becomes 1, 0x8 becomes 43 and both
  // together 44. CanImportIntegralData judges the kind together with the number of signs, before
  // the create test.
  const int kind = loop == 0 ? 0 : loop == 0x4 ? 1 : loop == 0x8 ? 43 : 44;
  if (!CMlEntities::CanImportIntegralData(kind, signs, Platform(), Version())) {
    NotConverted("Integral");
    return Pass(c);
  }
  if (!c.create) return Pass(c);
  // With an upper limit the lower bit does not change the number: variations 0x21 and 0x31 both
  // give 32. Adding 0x40 selects the summation-style form, 34. Without any limit that bit has no
  // effect and the number is 30.
  const bool lower = Has(v, kLowerLimit), upper = Has(v, kUpperLimit), under = Has(v, kSummationStyle);
  // An upper limit alone stands over an empty lower one.
  const int number = upper ? (under ? 34 : 32) : lower ? (under ? 33 : 31) : 30;
  auto* integral = Make<CMlIntegral>("CMlMathType::Read_v5_templ_integ", *c.parent, &c.attr, number, loop < 0x8, kind,
                                     signs);
  if (integral == nullptr || !Slot(c, integral->GetIntegrandBox())) return kFailed;
  // The limits in the subscript size of the integrand's size.
  CMlAttribute limits = c.attr;
  // A template without a positive size of its own takes the document's full size as reference. The
  // result goes into the copy only, so c.attr keeps its size.
  const double reference = c.attr.m_dSize > 0 ? c.attr.m_dSize : m_dFullSize;
  limits.m_dSize = GetFontSize(1, 2, reference);
  limits.m_strSizeUnit = "pt";
  if (!SlotWith(limits, lower ? integral->GetLowerBox() : nullptr) ||
      !SlotWith(limits, upper ? integral->GetUpperBox() : nullptr))
    return kFailed;
  // One character for each sign and one more for a loop, matching Integrals: a double sign with a
  // loop, variation 0x6, has three. None of them styles the node.
  for (int i = 0; i < signs + (loop != 0 ? 1 : 0); ++i)
    if (!Character(c, nullptr)) return kFailed;
  return kRead;
}

int CMlMathType::Read_v5_BigOpBoxClass(TemplateCall& c) {
  if (!c.create) return Pass(c);
  // The numbers follow the integral's pattern, five higher: 35 without limits, 36 for a lower one,
  // 37 with an upper one, and 38 or 39 with the summation-style bit. Variation 0x70 gives 39.
  const bool lower = Has(c.variation, kLowerLimit), upper = Has(c.variation, kUpperLimit);
  const bool under = Has(c.variation, kSummationStyle);
  // An upper limit alone stands over an empty lower one.
  const int number = upper ? (under ? 39 : 37) : lower ? (under ? 38 : 36) : 35;
  // The row's first number is the operator's symbol, for example 450 for the sum. The operator
  // character at the end of the template therefore only styles the node.
  auto* sum = Make<CMlSum>("CMlMathType::Read_v5_BigOpBoxClass", *c.parent, &c.attr, number, kTemplates[c.selector].first);
  return Done(sum != nullptr && Slot(c, sum->GetOperandBox()) && Slot(c, lower ? sum->GetLowerBox() : nullptr) &&
              Slot(c, upper ? sum->GetUpperBox() : nullptr) && Character(c, sum));
}

// Unlike Read_v5_BigOpBoxClass, this makes a script node without a symbol number. The operator is
// read with Slot rather than Character, because it has to be built as the content of the base box.
int CMlMathType::Read_v5_templ_script_op(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const bool lower = Has(c.variation, kLowerLimit), upper = Has(c.variation, kUpperLimit);
  if (!lower && !upper) return Malformed(c.selector == kIntOp ? "Read_v5_templ_intop" : "Read_v5_templ_sumop");
  const int base = kTemplates[c.selector].first;
  // The row gives the first of three consecutive numbers: both limits, lower only, upper only.
  // Selector 21 yields 24, 25 or 26; selector 22 yields 27, 28 or 29, the numbers
  // Read_v5_templ_lim uses for its summation-style forms.
  const int number = lower && upper ? base : lower ? base + 1 : base + 2;
  auto* script = Make<CMlScript>("CMlMathType::Read_v5_templ_script_op", *c.parent, &c.attr, number);
  // The main slot is empty; the operator character becomes the base.
  return Done(script != nullptr && Slot(c, nullptr) && Slot(c, lower ? script->GetLowerBox() : nullptr) &&
              Slot(c, upper ? script->GetUpperBox() : nullptr) && Slot(c, script->GetBaseBox()));
}

int CMlMathType::Read_v5_templ_lim(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const bool lower = Has(c.variation, kLowerLimit), upper = Has(c.variation, kUpperLimit);
  const bool under = Has(c.variation, kSummationStyle);
  if (!lower && !upper) return Malformed("Read_v5_templ_lim");
  // Each style has three numbers in the order both, lower only, upper only: 21, 22, 23 without the
  // summation-style bit and 27, 28, 29 with it. Variation 0x50 is a lower limit in that style: 28.
  const int number = lower && upper ? (under ? 27 : 21) : upper ? (under ? 29 : 23) : (under ? 28 : 22);
  auto* script = Make<CMlScript>("CMlMathType::Read_v5_templ_lim", *c.parent, &c.attr, number);
  return Done(script != nullptr && Slot(c, script->GetBaseBox()) && Slot(c, lower ? script->GetLowerBox() : nullptr) &&
              Slot(c, upper ? script->GetUpperBox() : nullptr));
}

int CMlMathType::Read_v5_HFenceBoxClass(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const TemplateRow& row = kTemplates[c.selector];
  const bool over = Has(c.variation, 0x1);
  // The row holds the over form first and the under form second. A horizontal brace (selector 24)
  // with variation 1 takes 15 and template 3, with variation 0 it takes 16 and template 4.
  const int variable = over ? row.first : row.second;
  const bool can = over ? CMlEntities::CanImportVariableUpperLowerHorizontalOverData(variable, Platform(), Version())
                        : CMlEntities::CanImportVariableUpperLowerHorizontalUnderData(variable, Platform(), Version());
  // Nothing is built, not even the expression under the brace, but the subobjects are consumed.
  if (!can) {
    NotConverted("HFence");
    return Pass(c);
  }
  auto* brace = Make<CMlUpperLowerHorizontal>("Read_v5_HFenceBoxClass", *c.parent, &c.attr, over ? 3 : 4, variable);
  return Done(brace != nullptr && Slot(c, brace->GetExpressionBox()) && Slot(c, brace->GetLabelBox()) &&
              Character(c, brace));
}

int CMlMathType::Read_v5_templ_script(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const TemplateRow& row = kTemplates[c.selector];
  const bool before = Has(c.variation, 0x1);
  // Written as negations so that the selector for both scripts, 29, gets both flags, while 27 gets
  // only the subscript and 28 only the superscript.
  const bool sub = c.selector != kSup, sup = c.selector != kSub;
  // A superscript's empty subscript slot comes first, read into the
  // template's attribute.
  if (!sub && !Slot(c, nullptr)) return kFailed;
  auto* script = Make<CMlMultiScript>("CMlMathType::Read_v5_templ_script", *c.parent, &c.attr, before ? 1 : 0,
                                      before ? 0 : 1);
  if (script == nullptr) return kFailed;
  // Scripts before the base take the row's second number, scripts after it the first. For both
  // scripts (selector 29) variation 0 sets 15 on the right and variation 1 sets 18 on the left.
  // Only the side that was created with a script pair may be addressed.
  if (before) {
    script->SetLeftTemplateNumber(0, row.second);
  } else {
    script->SetRightTemplateNumber(0, row.first);
  }
  CMlBox* down = before ? script->GetLeftDownScriptBox(0) : script->GetRightDownScriptBox(0);
  CMlBox* up = before ? script->GetLeftUpScriptBox(0) : script->GetRightUpScriptBox(0);
  // For a superscript alone the empty subscript slot was already read above; reading it again here
  // would consume the superscript itself.
  if (sub && !Slot(c, down)) return kFailed;
  // A subscript alone still has an empty superscript slot behind it, read into no box.
  return Done(Slot(c, sup ? up : nullptr));
}

int CMlMathType::Read_v5_templ_dirac(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const bool bra = Has(c.variation, 0x1), ket = Has(c.variation, 0x2);
  if (!bra && !ket) return Malformed("Read_v5_templ_dirac");
  const char* detail = "CMlMathType::Read_v5_templ_dirac";
  // 9 and 10 are the angle brackets of the table's first row and 22 its single bar. A bra alone
  // becomes 9 and 22, a ket alone 22 and 10, both together 9 and 10 with the bar supplied by the
  // node inside.
  auto* fence = Make<CMlFence>(detail, *c.parent, &c.attr, 0, bra ? 9 : 22, ket ? 10 : 22);
  if (fence == nullptr) return kFailed;
  if (bra && ket) {
    // The middle node sits in the fence's content box and holds the two slots on either side of
    // the bar. Of the three characters the first styles the fence and the second the bar; the
    // third is read into no node, so it does not replace the fence's style.
    auto* mid = Make<CMlMid>(detail, *fence->GetContentBox(), &c.attr, 22);
    return Done(mid != nullptr && Slot(c, mid->GetLeftBox()) && Slot(c, mid->GetRightBox()) && Character(c, fence) &&
                Character(c, mid) && Character(c, nullptr));
  }
  // A bra or ket alone still has both slots and two characters in the data. Only the slot and the
  // character of the side in use reach the fence.
  return Done(Slot(c, bra ? fence->GetContentBox() : nullptr) && Slot(c, ket ? fence->GetContentBox() : nullptr) &&
              Character(c, bra ? fence : nullptr) && Character(c, ket ? fence : nullptr));
}

int CMlMathType::Read_v5_templ_vec(TemplateCall& c) {
  const int v = c.variation;
  const bool left = Has(v, 0x1), right = Has(v, 0x2), under = Has(v, 0x4), harpoon = Has(v, 0x8);
  int variable = -1;
  // A harpoon pointing both ways has no number, and neither has a vector without a direction; both
  // end in the notice below. The under bit changes the number only for harpoons: variation 0xE
  // gives 54, variation 0xA gives 53.
  if (left && right) {
    variable = harpoon ? -1 : 31;
  } else if (left) {
    variable = harpoon ? (under ? 52 : 51) : 29;
  } else if (right) {
    variable = harpoon ? (under ? 54 : 53) : 30;
  }
  if (variable < 0) {
    NotConverted("vector");
    return Pass(c);
  }
  // Above and below have separate import tests, so the same arrow may be accepted in one place and
  // dropped in the other.
  const bool can = under ? CMlEntities::CanImportVariableUnderArrow(variable, Platform(), Version())
                         : CMlEntities::CanImportVariableOverArrow(variable, Platform(), Version());
  if (!can) {
    NotConverted(under ? "Underarrow" : "Overarrow");
    return Pass(c);
  }
  if (!c.create) return Pass(c);
  auto* arrow = Make<CMlUnderOver>("CMlMathType::Read_v5_templ_vec", *c.parent, &c.attr, under ? 43 : 44, variable);
  return Done(arrow != nullptr && Slot(c, arrow->GetBox()) && Character(c, arrow));
}

int CMlMathType::Read_v5_HatBoxClass(TemplateCall& c) {
  const int variable = kTemplates[c.selector].first;
  // The test comes before the create check, so the notice is also raised for an accent that is
  // only passed over.
  if (!CMlEntities::CanImportVariableOverData(variable, Platform(), Version())) {
    NotConverted("Over equation");
    return Pass(c);
  }
  if (!c.create) return Pass(c);
  auto* hat = Make<CMlUnderOver>("CMlMathType::Read_v5_HatBoxClass", *c.parent, &c.attr, 46, variable);
  return Done(hat != nullptr && Slot(c, hat->GetBox()) && Character(c, hat));
}

int CMlMathType::Read_v5_templ_strike(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const int v = c.variation;
  const bool rising = Has(v, 0x2), falling = Has(v, 0x4);
  // Bit 0x1 wins over the diagonals: variation 7 gives 23, variation 6 gives 37, and a single
  // diagonal gives 21 or 36. With none of the three bits the template is malformed.
  const int variable = Has(v, 0x1) ? 23 : rising && falling ? 37 : rising ? 21 : falling ? 36 : -1;
  if (variable < 0) return Malformed("Read_v5_templ_strike");
  auto* strike = Make<CMlThrough>("CMlMathType::Read_v5_templ_strike", *c.parent, &c.attr, variable, -1);
  return Done(strike != nullptr && Slot(c, strike->m_pBox));
}

int CMlMathType::Read_v5_templ_box(TemplateCall& c) {
  if (!c.create) return Pass(c);
  const int v = c.variation;
  // The sides are independent bits, but the node knows only the full frame and the four corners.
  // Variation 0x1E is the full frame, 0. Variation 0xE, left, right and top, gives 1, because the
  // left top corner is tested before the right one.
  const bool left = Has(v, 0x2), right = Has(v, 0x4), top = Has(v, 0x8), bottom = Has(v, 0x10);
  // The first set of sides that matches, in this order.
  const int kind = left && right && top && bottom ? 0
                   : left && top                  ? 1
                   : right && top                 ? 2
                   : left && bottom               ? 3
                   : right && bottom              ? 4
                                                  : -1;
  // A single side or two opposite sides form no corner: variation 0x6, left and right, ends here.
  if (kind < 0) return Malformed("Read_v5_templ_box");
  auto* frame = Make<CMlTempBox>("CMlMathType::Read_v5_templ_box", *c.parent, &c.attr, kind);
  return Done(frame != nullptr && Slot(c, frame->m_pBox));
}
