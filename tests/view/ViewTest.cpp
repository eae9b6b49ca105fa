// The drawing interface's dispatch and bookkeeping, the view's buffers and
// scrolling, and the drawing pass, drawn headlessly into a window.
#include <algorithm>
#include <random>

#include "ViewTestSupport.h"
#include "foundation/HOffScreen.h"
#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "platform/draw/ColorSync.h"
#include "platform/fonts/QuickDrawText.h"
#include "preferences/CEqPref.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/FontTestSupport.h"
#include "view/ViewGeometry.h"

namespace viewtest {
namespace viewpane {

using eqtest::Append;
using eqtest::Box;
using eqtest::Char;
using eqtest::Node;
using eqtest::Template;

constexpr UInt32 kWhite = 0xFFFFFF;

// ---- The interface: dispatch and bookkeeping ----

TEST_F(ViewTest, NodesDispatchToTheOperationOfTheirTypeAndKind) {
  struct Case {
    EQTYPE type;
    SInt32 subtype;
    const char* operation;  // "" draws nothing
  };
  const Case cases[] = {
      {EQTYPE_BOX, 0, "box"},
      {EQTYPE_CHAR, EQCHAR_ONEBYTE, "english"},
      {EQTYPE_CHAR, EQCHAR_TWOBYTE, "twobyte"},
      {EQTYPE_CHAR, EQCHAR_SYMBOL, "symbol"},
      {EQTYPE_CHAR, 3, ""},
      {EQTYPE_MULTIBOX, 0, ""},
      {EQTYPE_TEMPLATE, EQTEMP_SUBSCRIPT, ""},
      {EQTYPE_ACCENT, 2, "accent"},
      {EQTYPE_LARGEOP, 0, "large_symbol"},
      {EQTYPE_WIDE_SYMBOL, 0, "wide_symbol"},
      {EQTYPE_INTEGRAL, 0, "int"},
      {EQTYPE_MATHSTRUCT_DESCENT, 0, "mathstruct"},
      {EQTYPE_MATHSTRUCT_H, 0, "mathstruct_h"},
      {EQTYPE_HFILL, 0, "space"},
      {EQTYPE_VARIABLE, EQVARIABLE_BOX, "variable_frame"},
      {EQTYPE_VARIABLE, EQVARIABLE_LINE2, "variable_line"},
      {EQTYPE_VARIABLE, 59, "variable_line"},
      {EQTYPE_VARIABLE, 60, "variable_horizontal_double_line"},
      {EQTYPE_VARIABLE, 61, "variable_horizontal_double_line"},
      {EQTYPE_VARIABLE, EQVARIABLE_ANGLE_DIVISION_VARIABLE_HEIGHT, "variable_angle_division"},
      {EQTYPE_VARIABLE, EQVARIABLE_WAVELINE, "variable_waveline"},
      {EQTYPE_VARIABLE, 70, "variable_overbbracket"},
      {EQTYPE_VARIABLE, 94, "variable_diamondline"},
      {EQTYPE_VARIABLE, EQVARIABLE_RUP_ARROW, "variable_rup_arrow"},
      {EQTYPE_VARIABLE, EQVARIABLE_LRDOWN_ARROW, "variable_lrdown_arrow"},
      {EQTYPE_VARIABLE, EQVARIABLE_CENTER_BRACKETLINE_CENTER, "variable_center_bracketline_center"},
      {EQTYPE_VARIABLE, 97, "variable_unknown"},
      {EQTYPE_VARIABLE, 98, ""},
      {EQTYPE_VARIABLE, -1, ""},
      {EQTYPE(21), 0, ""},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CEq> node(Node(c.type, c.subtype));
    draw->calls.clear();
    draw->eq_draw_object(node.get());
    const std::vector<std::string> expected = *c.operation ? std::vector<std::string>{c.operation}
                                                           : std::vector<std::string>{};
    EXPECT_EQ(draw->calls, expected) << "type " << c.type << " kind " << c.subtype;
  }
}

// The stretchy kinds the screen still shows as the placeholder, each with
// why: every other kind has a drawing of its own.
struct PlaceholderKind {
  SInt32 kind;
  const char* why;
};
constexpr PlaceholderKind kPlaceholderKinds[] = {
    {95, "no name and no drawing operation: a kind past the last one the program makes"},
    {96, "no name and no drawing operation: a kind past the last one the program makes"},
    {97, "no name and no drawing operation: a kind past the last one the program makes"},
};

TEST_F(ViewTest, OnlyKindsWithoutADrawingShowThePlaceholder) {
  std::vector<SInt32> shown, expected;
  for (const PlaceholderKind& p : kPlaceholderKinds) expected.push_back(p.kind);
  for (SInt32 kind = 0; kind < kVariableKindCount; ++kind) {
    std::unique_ptr<CEq> node(Node(EQTYPE_VARIABLE, kind));
    draw->calls.clear();
    draw->eq_draw_object(node.get());
    if (draw->calls == std::vector<std::string>{"variable_unknown"}) shown.push_back(kind);
  }
  EXPECT_EQ(shown, expected);
}

TEST_F(ViewTest, OnlyNodesThatKeepTheirPixelsAreMarkedDrawn) {
  CEq* plainIntegral = Node(EQTYPE_INTEGRAL);
  CEq* scriptedIntegral = Node(EQTYPE_INTEGRAL);
  CEq* scripted = Template(EQTEMP_INT_SUB_BOX, {scriptedIntegral, Box({Char('a')})});
  CEq* stretchy = Node(EQTYPE_VARIABLE, EQVARIABLE_LPAREN);
  CEq* strut = Node(EQTYPE_MATHSTRUCT);
  CEq* character = Char('x');
  CEq* row = Box({plainIntegral, scripted, stretchy, strut, character});
  for (CEq* n : {plainIntegral, scriptedIntegral, stretchy, strut, character, row}) {
    n->m_flags |= EQFLAG_DRAWN;
    draw->eq_draw_set_flag(n);
  }
  EXPECT_TRUE(plainIntegral->m_flags & EQFLAG_DRAWN);
  EXPECT_FALSE(scriptedIntegral->m_flags & EQFLAG_DRAWN);
  EXPECT_FALSE(stretchy->m_flags & EQFLAG_DRAWN);
  EXPECT_FALSE(strut->m_flags & EQFLAG_DRAWN);
  EXPECT_TRUE(character->m_flags & EQFLAG_DRAWN);
  EXPECT_TRUE(row->m_flags & EQFLAG_DRAWN);
  Append(Doc().m_root, row);
}

TEST_F(ViewTest, RecordingTheDrawnPlaceCoversARunsAccents) {
  CEq* run = Char('a');
  Append(Doc().m_root, run);
  CEq* bar = eq_make_upper_accent(run, ACCENT_BAR);
  CEq* dot = eq_make_upper_accent(run, ACCENT_DOT);
  ASSERT_NE(dot, nullptr);
  run->m_bounds = {1, 2, 3, 4};
  bar->m_bounds = {5, 6, 7, 8};
  dot->m_bounds = {9, 10, 11, 12};
  dot->m_nudge = {32, -64};
  draw->eq_draw_set_frame2(run);
  for (CEq* n : {run, bar, dot}) {
    EXPECT_EQ(n->m_frame2, n->m_bounds);
    EXPECT_EQ(n->m_drawn_nudge, n->m_nudge);
  }
}


TEST_F(ViewTest, TheBackgroundColourTurnsGreyUnderTheGreySwitch) {
  Doc().m_back_color = AddColour(Doc(), RGBColor{0xFFFF, 0, 0});
  Doc().m_gray_display = 1;
  view->FocusDraw();
  draw->eq_apply_background_color();
  RGBColor back;
  GetBackColor(&back);
  const UInt16 grey = CMConvertRGBToGray(RGBColor{0xFFFF, 0, 0});
  EXPECT_EQ(back, (RGBColor{grey, grey, grey}));
  EXPECT_LT(grey, 0xFFFF);

  Doc().m_back_color = 999;  // no such colour: unchanged
  draw->eq_apply_background_color();
  RGBColor same;
  GetBackColor(&same);
  EXPECT_EQ(same, back);
  LView::OutOfFocus(nullptr);
}

TEST_F(ViewTest, ADrawingEnvironmentAppliesOnlyAColourThatWeighs) {
  view->FocusDraw();
  const RGBColor blue{0, 0, 0xFFFF};
  RGBForeColor(&blue);
  const UInt32 red = AddColour(Doc(), RGBColor{0xFFFF, 0, 0});
  const UInt32 weightless = AddColour(Doc(), RGBColor{0, 0xFFFF, 0}, 0.0f);
  {
    CDrawingEnv env(draw);
    EXPECT_TRUE(env.prepare(red));
    RGBColor now;
    GetForeColor(&now);
    EXPECT_EQ(now, (RGBColor{0xFFFF, 0, 0}));
    env.finish();
  }
  CDrawingEnv env(draw);
  EXPECT_FALSE(env.prepare(weightless));
  EXPECT_FALSE(env.prepare(4242));
  RGBColor now;
  GetForeColor(&now);
  EXPECT_EQ(now, blue);
  env.finish();
  LView::OutOfFocus(nullptr);
}

// ---- The pane: rate, buffers, scrolling ----

TEST_F(ViewTest, ANewViewTakesItsRateFromThePreference) {
  const UInt8 saved = CEqPref::sViewRateStatus;
  const std::pair<UInt8, SInt16> cases[] = {{0, 300}, {1, 100}, {4, 300}, {8, 800}, {10, 3200}, {11, 300}};
  for (auto [status, rate] : cases) {
    CEqPref::sViewRateStatus = status;
    SPaneInfo pane;
    pane.superView = window;
    pane.width = 50;
    pane.height = 40;
    auto* other = new CEqView(pane, SViewInfo());
    EXPECT_EQ(other->GetEditor()->m_view_rate, rate) << int(status);
    EXPECT_EQ(other->GetEditor()->m_draw, &other->Drawer());
    delete other;
  }
  CEqPref::sViewRateStatus = saved;
}

TEST_F(ViewTest, MakingTheBuffersTurnsDirectDrawingOn) {
  ASSERT_NE(draw->DrawingBuffer(), nullptr);
  EXPECT_FALSE(draw->DrawingBuffer()->IsEmpty());
  EXPECT_EQ(Doc().m_offscreen_valid, 1);
  EXPECT_EQ(Doc().m_rect1.right, kWidth);
  EXPECT_EQ(Doc().m_rect1.bottom, kHeight);
  EXPECT_EQ(draw->eq_need_memory_offscreen_bitmap(Rect{0, 0, 10, 33}), 24);
}

TEST_F(ViewTest, AWiderViewIsRedrawnAtOnceATallerOneIsNot) {
  Show({Char('a'), Char('b')});
  Draw();
  draw->calls.clear();
  view->ResizeFrameBy(0, 50, false);
  EXPECT_TRUE(draw->calls.empty());
  EXPECT_EQ(Doc().m_rect1.bottom, kHeight + 50);
  view->ResizeFrameBy(50, 0, false);
  EXPECT_FALSE(draw->calls.empty());
  EXPECT_EQ(Doc().m_rect1.right, kWidth + 50);
  EXPECT_FALSE(draw->DrawingBuffer()->IsEmpty());
  EXPECT_FALSE(draw->PreviousImage()->IsEmpty());
}

TEST_F(ViewTest, ResizedBuffersKeepTheImageWhereOldAndNewMeet) {
  Show({Char('a'), Char('b')});
  Draw();
  Draw();  // off screen now: the previous image holds the equation
  ASSERT_EQ(Doc().m_offscreen_valid, 0);
  CEq* a = Doc().m_root->m_child;
  const HRect ink = eqview::offset_by(a->m_frame, a->m_bounds.left, a->m_bounds.top);
  const SInt16 h = SInt16(ink.left + 1), v = SInt16(ink.top + 1);
  view->ResizeFrameBy(-(kWidth - h - 2), 0, false);  // narrower: no redraw, and nothing copied past the new edge
  EXPECT_EQ(QDGetPixel(draw->PreviousImage()->GetGWorld(), h, v) & 0xFFFFFF, Pixels()[size_t(v) * kWidth + h]);
  EXPECT_NE(QDGetPixel(draw->PreviousImage()->GetGWorld(), h, v) & 0xFFFFFF, kWhite);
}

TEST_F(ViewTest, OffsetScrollStaysWithinTheEquation) {
  CEq* wide = Node(EQTYPE_BOX);
  Show({wide});
  Doc().m_root->m_bounds = {0, 0, kWidth + 200, kHeight};
  draw->m_scroll_x = 30;
  draw->eq_offset_scroll(-100, 0);
  EXPECT_EQ(draw->m_scroll_x, 0);
  draw->eq_offset_scroll(1000, 0);
  EXPECT_EQ(draw->m_scroll_x, 200);
  SPoint32 frame, image;
  view->GetFrameLocation(frame);
  view->GetImageLocation(image);
  EXPECT_EQ(frame.h - image.h, 200);
  Doc().m_root->m_bounds = {0, 0, kWidth - 10, kHeight};  // narrower than the work area
  draw->eq_offset_scroll(-300, 0);
  draw->eq_offset_scroll(50, 0);
  EXPECT_EQ(draw->m_scroll_x, 0);
}

// ---- The drawing pass ----

// Everything of each slot laid out and drawn into the window's pixels.
TEST_F(ViewTest, AFixtureIsDrawnOffScreenIntoTheWindow) {
  ASSERT_TRUE(Open("template-15-subscript-superscript.kvf"));
  Doc().eq_set_view_rate(300);
  Doc().eq_set_all_flag(Doc().m_root, kEqStateRecalc, 1);
  Doc().eq_calc_all(Doc().m_root);
  ForgetDrawing();
  const auto pixels = Draw();
  EXPECT_EQ(Doc().m_offscreen_valid, 0);
  EXPECT_FALSE(draw->calls.empty());
  EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](UInt32 p) { return p != kWhite; }), 100);
  // The window shows what the previous image holds.
  for (SInt16 v = 0; v < kHeight; v += 7)
    for (SInt16 h = 0; h < kWidth; h += 7)
      ASSERT_EQ(QDGetPixel(draw->PreviousImage()->GetGWorld(), h, v) & 0xFFFFFF, pixels[size_t(v) * kWidth + h]);
  SavePicture("view_fixture_subscript_superscript");
}

TEST_F(ViewTest, AnUnchangedEquationIsCopiedNotRedrawn) {
  Show({Char('a'), Char('+'), Char('b')});
  const auto first = Draw();
  draw->calls.clear();
  EXPECT_EQ(Draw(), first);
  EXPECT_TRUE(draw->calls.empty());
  Doc().eq_set_view_rate(200);  // a new rate redraws every node
  Doc().m_drawn_view_rate = 100;
  Draw();
  EXPECT_EQ(draw->calls.size(), 3u);
}

TEST_F(ViewTest, DirectDrawingInvertsTheSelectionOnce) {
  Show({Char('a')});
  SetRectRgn(Doc().m_OnScreen.blockRgn, 200, 20, 240, 60);
  ASSERT_EQ(Doc().m_offscreen_valid, 0);
  Doc().m_offscreen_valid = 1;  // buffers just made: straight into the window
  Draw();
  EXPECT_EQ(PixelAt(210, 30), 0x000000u);
  Draw();
  EXPECT_EQ(PixelAt(210, 30), 0x000000u);
  Doc().m_offscreen_valid = 0;
  Draw();
  EXPECT_EQ(PixelAt(210, 30), 0x000000u);
  EXPECT_EQ(PixelAt(250, 30), kWhite);
}

TEST_F(ViewTest, TheCompletePassDrawsNudgedAccents) {
  CEq* run = Char('a');
  Show({run});
  CEq* accent = eq_make_upper_accent(run, ACCENT_BAR);
  accent->m_bounds = {0, -4, 8, 0};  // placed by hand, without a layout pass
  accent->m_frame = {0, 0, 8, 4};
  accent->m_nudge = {64, 0};
  Doc().eq_register_all_nudge(Doc().m_root);
  const HRect before = accent->m_bounds;
  ForgetDrawing();
  Doc().m_offscreen_valid = 1;
  draw->calls.clear();
  Draw();
  EXPECT_EQ(std::count(draw->calls.begin(), draw->calls.end(), "accent"), 1);
  EXPECT_EQ(accent->m_bounds, before);
}

TEST_F(ViewTest, ANudgedNodeOutsideTheWorkAreaKeepsItsBounds) {
  CEq* far = Char('z');
  Show({Char('a'), far});
  far->m_nudge = {32 * 1000, 0};  // 1000 pixels to the right at 100 %
  Doc().eq_register_all_nudge(Doc().m_root);
  const HRect before = far->m_bounds;
  Doc().m_offscreen_valid = 1;
  Draw();
  Draw();
  EXPECT_EQ(far->m_bounds, before);
}

TEST_F(ViewTest, CoordinatesAreClampedNotWrapped) {
  const Rect r = eqview::qd_rect(HRect{-40000, 10, 70000, 32768});
  EXPECT_EQ(r.left, -32768);
  EXPECT_EQ(r.right, 32767);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.bottom, 32767);

  // A leaf reaching past 32767 still covers the visible area.
  CEq* bar = Node(EQTYPE_MATHSTRUCT_H);
  Show({bar});
  bar->m_bounds = {5, 5, 70000, 40};
  bar->m_frame = {0, 0, 69995, 35};
  Doc().m_offscreen_valid = 1;
  Draw();
  EXPECT_NE(PixelAt(100, 20), kWhite);
}

// ---- Whatever leaves the pass, the port and the tree are as they were ----

TEST_F(ViewTest, AnExceptionLeavesPortSwitchesAndTreeAsTheyWere) {
  Show({Char('a'), Template(EQTEMP_SUBSCRIPT, {Box({Char('x')}), Box({Char('2')})}), Char('b')});
  auto bounds_of = [&] {
    std::vector<HRect> out;
    std::function<void(CEq*)> walk = [&](CEq* n) {
      for (; n != nullptr; n = n->m_next) {
        out.push_back(n->m_bounds);
        walk(n->m_child);
      }
    };
    walk(Doc().m_root);
    return out;
  };
  const auto laidOut = bounds_of();
  const auto clean = Draw();
  ForgetDrawing();

  CGrafPtr port = window->GetMacPort();
  SetPort(port);
  const RGBColor green{0, 0xFFFF, 0};
  RGBForeColor(&green);
  PenSize(3, 3);
  TextMode(srcXor);
  SetOutlinePreferred(false);
  SetPreserveGlyph(false);
  int painted = 0;
  draw->before_paint = [&](CEq*) {
    PenSize(7, 7);
    TextMode(srcBic);
    if (++painted == 3) throw LException(-1);
  };
  for (bool offScreen : {false, true}) {
    painted = 0;
    Doc().m_offscreen_valid = offScreen ? 0 : 1;
    EXPECT_THROW(draw->eq_draw_equation(1), LException);
    RGBColor fore;
    GetPortForeColor(port, &fore);
    Point pen;
    GetPortPenSize(port, &pen);
    EXPECT_EQ(fore, green);
    EXPECT_EQ(pen.h, 3);
    EXPECT_EQ(GetPortTextMode(port), srcXor);
    EXPECT_FALSE(GetOutlinePreferred());
    EXPECT_FALSE(GetPreserveGlyph());
    EXPECT_EQ(bounds_of(), laidOut);
  }
  // The next pass draws everything again.
  draw->before_paint = nullptr;
  Doc().m_offscreen_valid = 0;
  EXPECT_EQ(Draw(), clean);
}

// ---- The incremental pass is the full redraw ----

// Types a letter after a node of a row, as the editor does; the new node.
CEq* TypeAfter(CEqn& doc, CEq* before, unsigned char code) {
  CEq* typed = Char(code, EQSTYLE_VARIABLE);
  typed->SetFunctionIndex(-1);
  eq_set_insert_next(before, typed);
  doc.eq_set_all_flag(typed, kEqStateNew, 1);
  doc.eq_reset_array(before->m_parent);
  return typed;
}

// Deletes a node of a row as the editor does: the nudge list forgets it.
void DeleteFromRow(CEqn& doc, CEq* node) {
  CEq* row = node->m_parent;
  eq_delete_all(node);
  doc.eq_reset_array(row);
  doc.eq_register_all_nudge(doc.m_root);
}

// A random edit of the tree: a character typed into a box, a leaf deleted,
// or a script template changed to another script kind.
class Editor {
 public:
  explicit Editor(unsigned seed) : random_(seed) {}

  // The node changed or inserted (to be marked), or null when nothing fit.
  CEq* Edit(CEqn& doc) {
    std::vector<CEq*> boxes, leaves, scripts;
    Collect(doc.m_root, boxes, leaves, scripts);
    switch (Pick(3)) {
      case 0: return TypeInto(doc, boxes[Pick(boxes.size())]);
      case 1: return leaves.empty() ? nullptr : Delete(doc, leaves[Pick(leaves.size())]);
      default: return scripts.empty() ? nullptr : Swap(scripts[Pick(scripts.size())]);
    }
  }

 private:
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

  static void Collect(CEq* n, std::vector<CEq*>& boxes, std::vector<CEq*>& leaves, std::vector<CEq*>& scripts) {
    if (n->m_type == EQTYPE_BOX) boxes.push_back(n);
    if (n->m_type == EQTYPE_CHAR && n->m_parent != nullptr && n->m_parent->m_type == EQTYPE_BOX &&
        (n->m_prev != nullptr || n->m_next != nullptr))
      leaves.push_back(n);
    if (n->m_type == EQTYPE_TEMPLATE && (n->m_subtype == EQTEMP_SUBSCRIPT || n->m_subtype == EQTEMP_SUPERSCRIPT))
      scripts.push_back(n);
    for (CEq* c = n->m_child; c != nullptr; c = c->m_next) Collect(c, boxes, leaves, scripts);
  }

  CEq* TypeInto(CEqn& doc, CEq* box) {
    const unsigned char code = "xyz+2"[Pick(5)];
    if (box->m_child == nullptr) {
      CEq* c = Char(code, EQSTYLE_VARIABLE);
      c->SetFunctionIndex(-1);
      Append(box, c);
      doc.eq_set_all_flag(c, kEqStateNew, 1);
      doc.eq_reset_array(box);
      return c;
    }
    CEq* after = box->m_child;
    for (size_t i = Pick(8); i > 0 && after->m_next != nullptr; --i) after = after->m_next;
    return TypeAfter(doc, after, code);
  }

  static CEq* Delete(CEqn& doc, CEq* leaf) {
    CEq* neighbour = leaf->m_prev != nullptr ? leaf->m_prev : leaf->m_next;
    DeleteFromRow(doc, leaf);
    return neighbour;
  }

  static CEq* Swap(CEq* script) {
    script->m_subtype = script->m_subtype == EQTEMP_SUBSCRIPT ? EQTEMP_SUPERSCRIPT : EQTEMP_SUBSCRIPT;
    return script;
  }

  std::mt19937 random_;
};

// Each fixture is also drawn in its own fonts: none falls back to another.
TEST_F(ViewTest, IncrementalDrawingMatchesAFullRedrawAfterRandomEdits) {
  int drawn = 0;
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    ResetFontFallbacks();
    if (!Open(fixture.file)) continue;
    ++drawn;
    Draw();
    EXPECT_EQ(dztest::FontFallbacks(), "") << fixture.file;
    Editor editor(unsigned(std::hash<std::string>()(fixture.file)));
    for (int step = 0; step < 6; ++step) {
      CEq* changed = editor.Edit(Doc());
      if (changed == nullptr) continue;
      MarkChanged(Doc(), changed);
      const auto incremental = Draw();
      ForgetDrawing();
      const auto full = Draw();
      ASSERT_TRUE(incremental == full) << fixture.file << " step " << step << ": " << Difference(incremental, full);
    }
  }
  EXPECT_GT(drawn, 20);
}

// The row moves left under an unchanged nudged box: the box is copied from
// where it was drawn, not from the old picture of its new place (which holds
// the letter that stood there).
TEST_F(ViewTest, ANudgedNodeWhoseParentMovedIsCopiedFromWhereItWasDrawn) {
  CEq* first = Char('x');
  CEq* second = Char('x');
  CEq* nudged = Box({Char('y')});
  Show({first, second, Template(EQTEMP_SUPERSCRIPT, {nudged})});
  nudged->m_nudge = {32, 32};  // a pixel right and down at 100 %
  Doc().eq_register_all_nudge(Doc().m_root);
  Draw();
  eq_delete_all(first);
  Doc().eq_reset_array(Doc().m_root);
  Doc().eq_register_all_nudge(Doc().m_root);
  ExpectIncrementalAsFullRedraw(second, "view_nudged_box_after_its_row_moved");
}

// The last node of a shown row changes, then its first is deleted: what lies
// between is kept, then copied, each time as a full redraw draws it.
class KeptAndMovedTest : public ViewTest {
 protected:
  void ExpectKeptThenMovedAsFullRedraw(CEq* first, CEq* last, const std::string& picture) {
    Draw();
    ExpectIncrementalAsFullRedraw(last, picture + "kept");
    eq_delete_all(first);
    Doc().eq_reset_array(Doc().m_root);
    ExpectIncrementalAsFullRedraw(last, picture + "moved");
  }
};

// A letter typed before a nudged box moves the row right by just the box's
// nudge: where the box is laid out now is where it was drawn, but it is
// drawn at its nudged place, so its old pixels are erased and it is drawn
// anew there.
TEST_F(ViewTest, ANudgedNodeWhoseRowMovesByItsNudgeIsDrawnAnew) {
  // Where the box stands once the letter is typed.
  CEq* probe = Box({Char('y')});
  Show({Char('1'), Char('1'), probe});
  const SInt32 typedAt = probe->m_bounds.left;
  Doc().m_root->m_child = eq_delete_list(Doc().m_root->m_child);
  CEq* first = Char('1');
  CEq* nudged = Box({Char('y')});
  Show({first, nudged});
  nudged->m_nudge = {32 * (typedAt - nudged->m_bounds.left), 0};  // 32 to the pixel at 100 %
  Doc().eq_register_all_nudge(Doc().m_root);
  Draw();
  CEq* typed = Char('1');
  eq_set_insert_next(first, typed);
  Doc().eq_reset_array(Doc().m_root);
  ExpectIncrementalAsFullRedraw(typed, "view_nudged_box_moved_by_its_nudge");
}

// Typing into an oval frame moves the content left and the oval right: the
// old image under the content holds the oval's outline, so nothing inside a
// node whose paint meets a neighbour's is copied from it.
TEST_F(ViewTest, NothingUnderAFramesOutlineIsCopiedFromTheOldImage) {
  ASSERT_TRUE(Open("frame-07-oval.kvf"));
  CEq* frame = Doc().m_root->m_child;
  while (frame != nullptr && !(frame->m_type == EQTYPE_TEMPLATE && frame->m_subtype == EQTEMP_TEMP_BOX))
    frame = frame->m_next;
  ASSERT_NE(frame, nullptr);
  CEq* content = frame->m_child;
  ASSERT_NE(content->m_child, nullptr);
  Draw();
  ExpectIncrementalAsFullRedraw(TypeAfter(Doc(), content->m_child, 'x'), "view_typed_inside_an_oval");
}

// Edits of a fixture, each drawn incrementally and compared with a full
// redraw.
class EditedFixtureTest : public ViewTest {
 protected:
  // The first character run of the tree holding code, depth first.
  static CEq* RunOf(CEq* node, unsigned char code) {
    if (node->m_type == EQTYPE_CHAR && node->m_value == code) return node;
    for (CEq* child = node->m_child; child != nullptr; child = child->m_next)
      if (CEq* run = RunOf(child, code)) return run;
    return nullptr;
  }

  // Deletes a run; the node before it is the one marked changed.
  CEq* Delete(CEq* run) {
    CEq* before = run->m_prev;
    DeleteFromRow(Doc(), run);
    return before;
  }
};

// The "f" of a bigger size reaches under the "+" after it. Deleted, it leaves
// the "+" to move left: the old image under the "+" holds part of the "f",
// so a node drawn where its paint met a neighbour's is drawn again on the
// next pass, even when that neighbour is gone.
TEST_F(EditedFixtureTest, ADeletedNeighboursPaintIsNotCarriedAlong) {
  ASSERT_TRUE(Open("attribute-fonts.kvf"));
  Draw();
  ExpectIncrementalAsFullRedraw(Delete(RunOf(Doc().m_root, 'x')), "view_neighbour_deleted_0");
  ExpectIncrementalAsFullRedraw(Delete(RunOf(Doc().m_root, 'f')), "view_neighbour_deleted_1");
}

// The line of a diagonal fraction crosses the numerator, which is not its
// neighbour in the tree: a letter typed into the denominator and deleted
// again grows the line and moves the numerator, then shrinks it back.
TEST_F(EditedFixtureTest, APartUnderADiagonalFractionsLineIsNotCopiedWithTheLine) {
  ASSERT_TRUE(Open("template-09-script-sized-diagonal-fraction.kvf"));
  Draw();
  CEq* typed = TypeAfter(Doc(), RunOf(Doc().m_root, '4'), 'z');
  ExpectIncrementalAsFullRedraw(typed, "view_diagonal_fraction_typed");
  ExpectIncrementalAsFullRedraw(Delete(typed), "view_diagonal_fraction_deleted");
}

// At 100 % an arrow's small heads are drawn out past its rectangle, into the
// room its labels leave: the labels are drawn again with the arrow, never
// copied with the old heads' pixels, as the arrow grows and shrinks back.
TEST_F(EditedFixtureTest, AnArrowsDrawnOutHeadsAreNotCopiedWithItsLabels) {
  for (const char* fixture : {"template-40-long-arrow-with-under-over-boxes.kvf", "stretchy-51-left-up-harpoon.kvf"}) {
    ASSERT_TRUE(Open(fixture));
    Draw();
    CEq* typed = TypeAfter(Doc(), RunOf(Doc().m_root, 'f'), 'w');
    ExpectIncrementalAsFullRedraw(typed, "view_arrow_label_typed");
    ExpectIncrementalAsFullRedraw(Delete(typed), "view_arrow_label_deleted");
  }
}

// A box's background fill covers its bounds, which reach past its content's
// ink (below it to the box's depth, and into its margins): a box that keeps
// its place keeps the whole fill, and one that moves takes it along.
TEST_F(KeptAndMovedTest, ABoxBackgroundIsKeptAndCopiedWithItsWholeBounds) {
  CEq* first = Char('x');
  CEq* filled = Box({Char('a')});
  CEq* last = Char('x');
  filled->m_back_color = AddColour(Doc(), RGBColor{0, 0xFFFF, 0xFFFF});
  Show({first, filled, last});
  ExpectKeptThenMovedAsFullRedraw(first, last, "view_box_background_");
}

// A subscript tucks under the prime beside its letter; turned into a
// superscript it moves off. The letter is copied as its ink and its accent,
// never with the corner between them that held the subscript: in its place
// (a small subscript, under the accent) or, when the subscript met the
// accent (a full-size one, which also moves the letter down), not at all.
TEST_F(ViewTest, ALetterWithAnAccentBesideItIsCopiedWithoutWhatLayUnderTheAccent) {
  for (const EQSIZE size : {EQSIZE_SUBSCRIPT, EQSIZE_FULL}) {
    Doc().m_root->m_child = eq_delete_list(Doc().m_root->m_child);
    CEq* run = Char('x');
    eq_make_right_accent(run, ACCENT_PRIME);
    CEq* letter = Char('k');
    CEq* slot = Box({letter});
    slot->m_size = letter->m_size = size;
    CEq* script = Template(EQTEMP_SUBSCRIPT, {slot});
    Show({run, script});
    Draw();
    script->m_subtype = EQTEMP_SUPERSCRIPT;
    ExpectIncrementalAsFullRedraw(script, "view_accent_beside_its_letter_" + std::to_string(size));
  }
}

// A strut's control mark stands on the right edge of its frame and its
// serifs reach left of it: a box ending in a strut keeps, or takes along,
// the whole mark.
TEST_F(KeptAndMovedTest, AControlMarkIsKeptAndCopiedWithItsBox) {
  Doc().m_show_control = 1;
  CEq* first = Char('x');
  CEq* last = Char('x');
  Show({first, Char('+'), Box({Char('a'), eq_make_mathstruct_ascent()}), Char('+'), last});
  ExpectKeptThenMovedAsFullRedraw(first, last, "view_control_mark_");
}

// An empty box's outline hangs a pixel past its bounds on the right and at
// the bottom: the box keeps and takes that much along.
TEST_F(KeptAndMovedTest, AnEmptyBoxKeepsAndTakesItsWholeOutline) {
  draw->own_drawers = {"box"};
  Doc().m_show_empty_box = 1;
  CEq* first = Char('x');
  CEq* last = Char('x');
  Show({first, Char('+'), Template(EQTEMP_SUBSCRIPT, {Box()}), Char('+'), last});
  ExpectKeptThenMovedAsFullRedraw(first, last, "view_empty_box_");
}

}  // namespace
}  // namespace viewtest
