// Script templates beside their base, under and over scripts, and the
// one-slot wrappers, at 100% with the program's own fonts.
#include <cmath>

#include "tests/support/LayoutTestSupport.h"

namespace {

using namespace laytest;

class ScriptLayout : public LayoutTest {
 protected:
  // A script slot holding one letter, at the script size.
  static CEq* Slot(EQBOX kind, unsigned char letter) {
    CEq* box = Box({Var(letter)});
    box->m_subtype = kind;
    box->m_size = EQSIZE_SUBSCRIPT;
    box->m_child->m_size = EQSIZE_SUBSCRIPT;
    return box;
  }
  static CEq* Sub(unsigned char c = 'i') { return Slot(EQBOX_SCRIPT1, c); }
  static CEq* Sup(unsigned char c = 'n') { return Slot(EQBOX_SCRIPT2, c); }
  static CEq* Aligned(CEq* t, SInt32 align, SInt16 shift = 0) {
    t->SetTemplateAlign(align);
    t->SetTemplateOption(shift);
    return t;
  }
  // A length of the spacing table at the full size, in view units.
  float Len(Sp slot) { return doc_->eq_get_view_value(doc_->spacing(slot), doc_->eq_get_size_full()); }
  // A slot's baseline in its template's coordinates.
  static SInt32 BaselineIn(const CEq* slot) { return slot->m_bounds.top + slot->m_baseline; }
};

TEST_F(ScriptLayout, SubscriptDropsBelowACharacterButNotAboveItsCentre) {
  CEq* x = Var('x');
  CEq* t = Template(EQTEMP_SUBSCRIPT, {Sub()});
  Row({x, t});
  const CEq* sub = Child(t, 0);
  const SInt32 drop = SInt32(Len(Sp::kSubscriptDrop));
  const SInt32 by_rule = x->m_baseline + drop;
  const SInt32 centre = x->eq_get_center();
  // No lift at alignment 0: the template's baseline is the base's.
  EXPECT_EQ(t->m_baseline, x->m_baseline);
  if (by_rule - sub->m_baseline + (sub->m_bounds.bottom - sub->m_bounds.top) >= centre)
    EXPECT_EQ(BaselineIn(sub), by_rule);
  else
    EXPECT_EQ(sub->m_bounds.bottom, centre);
  // In the row, the subscript's baseline lies drop below x's.
  EXPECT_EQ(t->m_bounds.top + BaselineIn(sub), x->m_bounds.top + x->m_baseline + drop);
}

// "log₂ x", "sin² x": the operand of a function name with scripts keeps the
// name's space after them, where after other scripts it abuts.
TEST_F(ScriptLayout, AFunctionNamesScriptsKeepItsSpaceBeforeTheOperand) {
  struct Case {
    EQSTYLE style;
    EQTEMP kind;
    CEq* script = nullptr;
    CEq* operand = nullptr;
  };
  Case cases[] = {{EQSTYLE_FUNCTION, EQTEMP_SUBSCRIPT},
                  {EQSTYLE_FUNCTION, EQTEMP_SUPERSCRIPT},
                  {EQSTYLE_VARIABLE, EQTEMP_SUBSCRIPT},
                  {EQSTYLE_VARIABLE, EQTEMP_SUPERSCRIPT}};
  for (Case& c : cases) {
    c.script = Template(c.kind, {c.kind == EQTEMP_SUPERSCRIPT ? Sup('2') : Sub('2')});
    c.operand = Var('x');
    for (CEq* n : {Char('l', c.style), Char('o', c.style), Char('g', c.style), c.script, c.operand, Char('+')})
      Append(Root(), n);
  }
  Row({});
  const auto gap = [](const Case& c) {
    return c.operand->m_bounds.left - c.script->m_bounds.right - c.operand->m_char_info.m_lsb;
  };
  const SInt32 nameSpace =
      SInt32(std::lround(doc_->eq_get_space_width(char(doc_->gap(Gap::kFunctionNameCode)), 12)));
  EXPECT_EQ(gap(cases[0]), nameSpace);
  EXPECT_EQ(gap(cases[1]), nameSpace);
  EXPECT_LT(gap(cases[2]), nameSpace);
  EXPECT_LT(gap(cases[3]), nameSpace);
}

TEST_F(ScriptLayout, SuperscriptRisesAndIsLifted) {
  CEq* x = Var('x');
  CEq* t = Template(EQTEMP_SUPERSCRIPT, {Sup()});
  Row({x, t});
  const CEq* sup = Child(t, 0);
  EXPECT_EQ(sup->m_bounds.top, 0);  // lifted: the template starts at its script's top
  // The superscript's baseline rides rise above x's (or higher, when its top
  // would sink below x's centre).
  const SInt32 rise = SInt32(Len(Sp::kSuperscriptRise));
  EXPECT_LE(t->m_bounds.top + sup->m_baseline, x->m_bounds.top + x->m_baseline - rise);
  EXPECT_LE(t->m_bounds.top, x->m_bounds.top + x->eq_get_center());
}

TEST_F(ScriptLayout, ScriptsAfterATemplateBaseUseItsInk) {
  // Factory tolerance 0: the frame rule wins over a template base.
  CEq* base = Template(EQTEMP_EQUATION, {Box({Var('M')})});
  CEq* t = Template(EQTEMP_SUPERSCRIPT, {Sup()});
  Row({base, t});
  const CEq* sup = Child(t, 0);
  const SInt32 gap = SInt32(std::lround(Len(Sp::kSuperscriptFrameOffset)));  // -35%: below the frame top
  const SInt32 target = base->m_frame.top - gap;
  const SInt32 centre = base->eq_get_center() - base->m_bounds.top;
  const SInt32 expected = std::min(target, centre + sup->m_baseline);  // the edge clamp
  EXPECT_EQ(t->m_bounds.top + sup->m_baseline, base->m_bounds.top + expected);
}

TEST_F(ScriptLayout, TwoScriptTemplatesAttachToTheSameBase) {
  CEq* x = Var('x');
  CEq* sub = Template(EQTEMP_SUBSCRIPT, {Sub()});
  CEq* sup = Template(EQTEMP_SUPERSCRIPT, {Sup()});
  Row({x, Space(0), sub, sup});
  const SInt32 baseline = sup->m_baseline, height = sup->m_bounds.bottom - sup->m_bounds.top;
  CEq* alone = Template(EQTEMP_SUPERSCRIPT, {Sup()});
  doc_->SetContent(Box({Var('x'), alone}), 1);
  EXPECT_EQ(baseline, alone->m_baseline);
  EXPECT_EQ(height, alone->m_bounds.bottom - alone->m_bounds.top);
}

TEST_F(ScriptLayout, SubAndSuperscriptKeepOneDevicePixelApart) {
  for (SInt16 rate : {100, 300}) {
    SetRate(rate);
    CEq* t = Template(EQTEMP_SUBSCRIPT_SUPERSCRIPT, {Sub('y'), Sup('j')});
    doc_->SetContent(Box({Var('x'), t}), 1);
    const CEq* sub = Child(t, 0);
    const CEq* sup = Child(t, 1);
    const SInt32 gap = (sub->m_bounds.top + sub->m_frame.top) - (sup->m_bounds.top + sup->m_frame.bottom);
    EXPECT_GE(gap, rate / 100 - 1) << rate;
    EXPECT_EQ(sup->m_bounds.top, 0) << rate;
  }
}

TEST_F(ScriptLayout, AlignmentFiveWithoutShiftSitsOnTheBaseInk) {
  CEq* x = Var('x');
  CEq* both = Aligned(Template(EQTEMP_SUBSCRIPT_SUPERSCRIPT, {Sub(), Sup()}), 5, 0);
  Row({x, both});
  const CEq* sub = Child(both, 0);
  const CEq* sup = Child(both, 1);
  // In the template's coordinates the base's baseline is the template's.
  const SInt32 base_top = both->m_baseline - x->m_baseline;
  EXPECT_EQ(BaselineIn(sup), base_top + x->m_frame.top);
  EXPECT_EQ(BaselineIn(sub), base_top + x->m_frame.bottom);
}

TEST_F(ScriptLayout, ItalicCapitalKernsTheSubscriptTowardsIt) {
  // Italic "F": the subscript's weight is 1.25 pt at 12 pt, the superscript's 0.
  // (The face must be the node's own: a face folded into a font's name
  // reads as plain and kerns nothing.)
  CEq* f = Char('F');
  f->m_flags |= EQFLAG_FACE;
  f->m_char_info.m_face = 2;
  CEq* t = Template(EQTEMP_SUBSCRIPT_SUPERSCRIPT, {Sub(), Sup()});
  Row({f, t});
  ASSERT_EQ(doc_->eq_get_font_face(f) & 3, 2);
  EXPECT_EQ(Child(t, 0)->m_bounds.left, 0);
  EXPECT_EQ(Child(t, 1)->m_bounds.left, 1);
}

TEST_F(ScriptLayout, AScriptFirstInItsRowHangsFromItsOwnLine) {
  // Whatever baseline the row had before, the same result.
  for (SInt32 stale : {0, 40}) {
    CEq* t = Template(EQTEMP_SUBSCRIPT, {Sub()});
    CEq* row = Box({t});
    row->m_baseline = stale;
    doc_->SetContent(row, 1);
    const CEq* sub = Child(t, 0);
    const SInt32 line = SInt32(std::lround((100.0f - doc_->spacing(Sp::kEmDescentShare).value()) / 100.0f *
                                           doc_->eq_get_view_size(doc_->eq_get_size_full())));
    // Size class 0 template: the line and drop are those of the full size.
    EXPECT_EQ(BaselineIn(sub), line + SInt32(Len(Sp::kSubscriptDrop))) << stale;
    const SInt32 a = t->m_char_info.m_ascent, d = t->m_char_info.m_descent;
    EXPECT_EQ(t->m_baseline, (t->m_bounds.bottom - t->m_bounds.top) / 2 + a - (a + d) / 2) << stale;
  }
}

TEST_F(ScriptLayout, AScriptOnABaseOfAnyKindIsPlaced) {
  // A large operator standing in the row: alignment 0 places the script by
  // the baseline rule as on a character, never leaving it unsized.
  CEq* op = Leaf(EQTYPE_LARGEOP);
  op->m_subtype = kSymbolSum;
  op->SetParamLong(0, 1);
  CEq* t = Template(EQTEMP_SUPERSCRIPT, {Sup()});
  Row({op, t});
  EXPECT_GT(t->m_bounds.right, 0);
  EXPECT_GT(t->m_bounds.bottom, 0);
}

TEST_F(ScriptLayout, LeftScriptsStandFlushRightAgainstTheirBase) {
  CEq* t = Template(EQTEMP_LSUBSCRIPT_LSUPERSCRIPT, {Sub('m'), Sup('j')});
  Row({t, Var('U')});
  const CEq* sub = Child(t, 0);
  const CEq* sup = Child(t, 1);
  // Right-aligned to the wider one, then kerned by the left-side weights
  // (italic "U": 0 and 0.5 pt), then moved to start at 0.
  EXPECT_EQ(std::min(sub->m_bounds.left, sup->m_bounds.left), 0);
  EXPECT_EQ(sub->m_bounds.right, t->m_bounds.right);
}

TEST_F(ScriptLayout, UnderOverScriptsCentreOnTheWidestPart) {
  CEq* base = Box({Var('x')});
  CEq* under = Slot(EQBOX_SCRIPT1, 'i');
  CEq* over = Box({Var('a'), Var('b'), Var('c'), Var('d')});
  over->m_subtype = EQBOX_SCRIPT2;
  CEq* t = Template(EQTEMP_UNDER_OVER_SCRIPT, {base, under, over});
  Row({t});
  // The over script is the widest: base and under script are centred on it.
  EXPECT_EQ(over->m_bounds.left, 0);
  const SInt32 wo = over->m_bounds.right - over->m_bounds.left;
  EXPECT_EQ(base->m_bounds.left, (wo - (base->m_bounds.right - base->m_bounds.left)) / 2);
  EXPECT_EQ(under->m_bounds.left, (wo - (under->m_bounds.right - under->m_bounds.left)) / 2);
  // Stacked: over, base, under; the template's baseline is the base's.
  EXPECT_LT(over->m_bounds.top, base->m_bounds.top);
  EXPECT_LT(base->m_bounds.top, under->m_bounds.top);
  EXPECT_EQ(t->m_baseline, base->m_bounds.top + base->m_baseline);
  const SInt32 gap = SInt32(std::lround(Len(Sp::kLimitInkGap)));
  EXPECT_GE(base->m_bounds.top + base->m_frame.top - (over->m_bounds.top + over->m_frame.bottom), gap);
}

TEST_F(ScriptLayout, OneSlotWrapperTakesItsSlotsBaseline) {
  CEq* slot = Box({Var('q')});
  CEq* t = Template(EQTEMP_TEMP_SLOT_FULL, {slot});
  Row({Var('x'), t});
  EXPECT_EQ(t->m_baseline, slot->m_baseline);
  EXPECT_EQ(t->m_bounds.right - t->m_bounds.left, slot->m_bounds.right);
}

TEST_F(ScriptLayout, BadAlignmentOrMissingSlotChangesNothing) {
  CEq* t = Aligned(Template(EQTEMP_SUBSCRIPT, {Sub()}), 9);
  CEq* empty = Template(EQTEMP_SUBSCRIPT_SUPERSCRIPT, {Sub()});
  Row({Var('x'), t, empty});
  EXPECT_EQ(t->m_bounds.right - t->m_bounds.left, 0);
  EXPECT_EQ(empty->m_bounds.right - empty->m_bounds.left, 0);
}

}  // namespace
