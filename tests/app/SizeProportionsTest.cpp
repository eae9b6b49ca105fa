// A size chosen from a size menu, or typed, over a whole equation: a matrix
// of a fraction and a root in parentheses lays out as it does at the full
// size, magnified. Magnifying by the view rate is the reference, since it
// scales every length of the layout: the equation at size s must measure as
// the equation at 12 pt does at the view rate magnified by s / 12, within
// rounding. Its rows and columns keep their gaps, the rules and strokes
// their thickness, the parentheses their glyphs' size, and nothing collides.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/CEqFrameWnd.h"
#include "editor/core/CEqEdit.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/EquationFixtures.h"
#include "view/CEqView.h"

namespace {

using apptest::AppTest;

// ( a/b  sqrt(x) ; c  d ): the matrix's columns are its row boxes, each
// listing its cells from the top.
constexpr const char* kMatrix =
    "\\B{\\T(0,3){\\B{\\T(47,2,2,0,1){"
    "\\R(0,1){\\B{\\T(6){\\B{\\C(b)}\\B{\\C(a)}\\V(23)}}\\B{\\C(c)}}"
    "\\R(0,1){\\B{\\T(11,0){\\B{\\C(x)}\\V(0)}}\\B{\\C(d)}}"
    "}}\\V(3)\\V(4)}}";

constexpr SInt16 kRate = 300;
constexpr float kFull = 12;

CEq* Slot(const CEq* parent, SInt32 index) {
  CEq* n = parent->m_child;
  for (SInt32 i = 0; n != nullptr && i < index; ++i) n = n->m_next;
  if (n == nullptr) throw std::runtime_error("the equation lacks a part");
  return n;
}

// A node's bounds and its ink in the document.
HRect Bounds(const CEqn& doc, CEq* n) {
  HRect bounds, frame;
  doc.eq_get_rect(n, bounds, frame);
  return bounds;
}
HRect Ink(const CEqn& doc, CEq* n) {
  HRect bounds, frame;
  doc.eq_get_rect(n, bounds, frame);
  return {bounds.left + frame.left, bounds.top + frame.top, bounds.left + frame.right, bounds.top + frame.bottom};
}

// What the eye judges of the equation, in view pixels.
struct Measures {
  float em;  // the matrix's size
  SInt32 column_gap;          // between the columns
  SInt32 row_gap[2];          // between the inks of the rows, in each column
  SInt32 bar;                 // the fraction's rule
  SInt32 over_bar, under_bar;  // between the rule and its parts' ink
  SInt32 radical_bar, radical_width, radical_height;
  float fence_glyph;  // the size the parentheses are drawn at
  SInt32 fence_gap, fence_height;
  SInt32 width, height;  // of the whole equation

  static Measures Of(CEqn& doc) {
    CEq* fence = Slot(doc.m_root, 0);
    CEq* content = Slot(fence, 0);
    CEq* matrix = Slot(content, 0);
    CEq* columns[] = {Slot(matrix, 0), Slot(matrix, 1)};
    CEq* fraction = Slot(Slot(columns[0], 0), 0);
    CEq* radical = Slot(Slot(columns[1], 0), 0);
    CEq* sign = Slot(radical, 1);
    CEq* paren = Slot(fence, 1);
    Measures m{};
    m.em = doc.eq_get_font_view_size(matrix);
    m.column_gap = Bounds(doc, columns[1]).left - Bounds(doc, columns[0]).right;
    for (int c = 0; c < 2; ++c) m.row_gap[c] = Ink(doc, Slot(columns[c], 1)).top - Ink(doc, Slot(columns[c], 0)).bottom;
    CEq* rule = Slot(fraction, 2);
    m.bar = rule->m_value;
    m.over_bar = Bounds(doc, rule).top - Ink(doc, Slot(fraction, 1)).bottom;
    m.under_bar = Ink(doc, Slot(fraction, 0)).top - Bounds(doc, rule).bottom;
    m.radical_bar = sign->m_value;
    m.radical_width = Bounds(doc, sign).right - Bounds(doc, sign).left;
    m.radical_height = Bounds(doc, sign).bottom - Bounds(doc, sign).top;
    m.fence_glyph = doc.eq_get_font_view_size(paren);
    m.fence_gap = Bounds(doc, content).left - Bounds(doc, paren).right;
    m.fence_height = Bounds(doc, paren).bottom - Bounds(doc, paren).top;
    m.width = doc.m_root->m_bounds.right - doc.m_root->m_bounds.left;
    m.height = doc.m_root->m_bounds.bottom - doc.m_root->m_bounds.top;
    return m;
  }
};

std::ostream& operator<<(std::ostream& out, const Measures& m) {
  return out << "em " << m.em << ", column gap " << m.column_gap << ", row gaps " << m.row_gap[0] << " "
             << m.row_gap[1] << ", rule " << m.bar << " (" << m.over_bar << " above, " << m.under_bar
             << " below), radical " << m.radical_bar << " " << m.radical_width << "x" << m.radical_height
             << ", parentheses at " << m.fence_glyph << " " << m.fence_gap << " away, " << m.fence_height
             << " high, equation " << m.width << "x" << m.height;
}

class SizeProportions : public AppTest {
 protected:
  CEqDocument* OpenMatrix(const std::string& name, SInt16 rate) {
    std::ifstream in(eqtest::EquationFixtureFolder() / "template-47-matrix.kvf", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string header = text.str().substr(0, text.str().find("\\CONTENT"));
    CEqDocument* document = Open(WriteFile(name, header + "\\CONTENT{" + kMatrix + "}"));
    document->GetEditor()->eq_set_view_rate(rate);
    return document;
  }

  // The whole equation given a size through the window's command.
  static void Size(CEqDocument& document, UInt8 unit, CommandT command, float* typed) {
    CEqEdit& edit = *document.GetEditor();
    CEqFrameWnd* frame = document.GetFrameWnd();
    edit.m_SizeUnit = unit;
    frame->SetCurrentSizeMenu(&edit);
    LCommander::SwitchTarget(document.GetEqView());
    frame->ProcessCommand(cmd_SelectAll);
    frame->ProcessCommand(command, typed);
  }
};

struct SizeCase {
  UInt8 unit;
  CommandT command;  // an item of the unit's size menu, or 10522 with a typed size
  float typed = 0;   // points
};

std::vector<SizeCase> EverySize() {
  std::vector<SizeCase> cases;
  for (UInt8 unit : {HUnit::kPoint, HUnit::kQ, HUnit::kMillimetre, HUnit::kInch, HUnit::kPica})
    for (CommandT item = 10510; item <= 10519; ++item) cases.push_back({unit, item});
  // The toolbar's typed size, up to the largest a size can be.
  for (float points : {5.0f, 48.0f, 72.0f, 100.0f, 127.99f}) cases.push_back({HUnit::kPoint, 10522, points});
  return cases;
}

TEST_F(SizeProportions, EverySizeLaysTheMatrixOutAsTheFullSizeMagnified) {
  for (SizeCase c : EverySize()) {
    CEqDocument* document = OpenMatrix("sized.kvf", kRate);
    CEqEdit& edit = *document->GetEditor();
    Size(*document, c.unit, c.command, c.command == 10522 ? &c.typed : nullptr);
    const float points = c.command == 10522 ? c.typed : CEqFrameWnd::SizeItemPoints(edit, c.command).value_or(0);
    const Measures sized = Measures::Of(edit);
    // The reference's rate is a whole per cent: what it lacks of the
    // magnification is made up by scaling its measures.
    const SInt16 rate = SInt16(std::lround(kRate * points / kFull));
    CEqDocument* magnified = OpenMatrix("magnified.kvf", rate);
    const Measures reference = Measures::Of(*magnified->GetEditor());
    const float scale = kRate * points / kFull / float(rate);
    SCOPED_TRACE((c.command == 10522 ? "typed" : CEqFrameWnd::CommandItemText(c.command)) + ", " +
                 std::to_string(points) + " pt\n  sized:     " + (std::ostringstream() << sized).str() +
                 "\n  reference: " + (std::ostringstream() << reference).str());

    const auto same = [&](float got, float want, float pixels, const char* what) {
      EXPECT_NEAR(got, want * scale, pixels) << what;
    };
    same(sized.em, reference.em, 0.01f * sized.em, "size");
    // A single length, rounded once; a distance between inks, measured
    // from glyphs of a size that differs by the rounding of the rate.
    same(sized.column_gap, reference.column_gap, 1, "column gap");
    for (int col = 0; col < 2; ++col) same(sized.row_gap[col], reference.row_gap[col], 2, "row gap");
    same(sized.bar, reference.bar, 1, "fraction rule");
    same(sized.over_bar, reference.over_bar, 2, "gap above the rule");
    same(sized.under_bar, reference.under_bar, 2, "gap below the rule");
    same(sized.radical_bar, reference.radical_bar, 1, "radical's bar");
    same(sized.radical_width, reference.radical_width, 2, "radical's width");
    same(sized.radical_height, reference.radical_height, 2, "radical's height");
    same(sized.fence_glyph, reference.fence_glyph, 0.01f * sized.fence_glyph, "parentheses' glyphs");
    same(sized.fence_gap, reference.fence_gap, 1, "gap inside the parentheses");
    // The parentheses grow by whole height steps (a fifth of the size)
    // toward the box's ink: one step either way where the ink lies near the
    // middle of a step.
    same(sized.fence_height, reference.fence_height, 0.2f * sized.em + 1, "parentheses' height");
    same(sized.width, reference.width, 6, "equation's width");
    same(sized.height, reference.height, 6, "equation's height");
    // Nothing collides.
    for (int col = 0; col < 2; ++col) EXPECT_GT(sized.row_gap[col], 0) << "rows meet";
    EXPECT_GT(sized.column_gap, 0) << "columns meet";
    EXPECT_GT(sized.over_bar, 0);
    EXPECT_GT(sized.under_bar, 0);
    magnified->Close();
    document->Close();
  }
}

// The sizes of boxes and templates travel in the document: saved and opened
// again, the equation lays out as it did.
TEST_F(SizeProportions, TheSizeOfEveryPartIsSavedAndReadBack) {
  CEqDocument* document = OpenMatrix("sized.kvf", kRate);
  Size(*document, HUnit::kMillimetre, 10519, nullptr);  // 12mm
  const std::string saved = SavedText(*document);
  CEqDocument* again = Open(WriteFile("again.kvf", saved));
  again->GetEditor()->eq_set_view_rate(kRate);
  const std::string before = (std::ostringstream() << Measures::Of(*document->GetEditor())).str();
  EXPECT_EQ((std::ostringstream() << Measures::Of(*again->GetEditor())).str(), before);
  EXPECT_EQ(ContentOf(SavedText(*again)), ContentOf(saved));
}

}  // namespace
