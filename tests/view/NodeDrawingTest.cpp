// The view's node drawers, pen ratio, glyph pieces, layout overlays, boxes,
// rules and control marks, drawn into off-screen sheets.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <functional>

#include "DrawerTestSupport.h"
#include "ViewTestSupport.h"
#include "model/EqBuilders.h"
#include "model/EqSymbolTable.h"
#include "model/EqTree.h"
#include "platform/picture/Pictures.h"
#include "platform/text/TextEncoding.h"
#include "preferences/CEqPref.h"
#include "view/ViewGeometry.h"
#include "view/draw/DrawKit.h"

namespace viewtest {
namespace nodedrawing {

using eqtest::Box;
using eqtest::Char;
using eqtest::Node;
using eqtest::Symbol;

// Draws small equations into off-screen sheets and checks them by the recorded drawing operations,
// by the pixels left on the sheet, or against golden pictures. Tests build nodes with small
// helpers, pass them to Show to become the laid-out equation, open a NewSheet, and then draw
// either everything with DrawEquationAt or one node through the drawer. Bounds, frames and sizes
// that a test sets by hand are set after Show, because they stand in for layout results or replace
// them on purpose. Node bounds are in equation coordinates, so a test that looks at pixels first
// shifts them to the place on the sheet where it drew.
constexpr UInt32 kWhite = 0xFFFFFF;

// The count goes into parameter 0, whereas Integral keeps its number of signs in parameter 1.
// Neither builder limits the number, so a test can hand the drawer 0 or 0x7FFFFFFF.
CEq* LargeOp(SInt32 count, UInt16 row = kSymbolSum) {
  CEq* op = Node(EQTYPE_LARGEOP, row);
  op->SetParamLong(0, count);
  return op;
}

CEq* Integral(EQINTEGRAL contour, SInt32 signs) {
  CEq* n = Node(EQTYPE_INTEGRAL, contour);
  n->SetParamLong(1, signs);
  return n;
}

// ---- Pen ratio ----

TEST_F(DrawerTest, APenRatioIsAnnouncedInHundredthsUnlessItRoundsToNothing) {
  NewSheet(10, 10);
  struct Case {
    double ratio;
    std::vector<UInt8> words;  // the point (v, h) whose v / h is the ratio; empty: no comment
  };
  // The expected data is two 16-bit words, high byte first: 0.25 gives v = 25 and h = 100, so the
  // bytes 0, 25, 0, 100. The ratio 0.004 is 0.4 hundredths, which rounds to 0, so no comment is
  // expected.
  const Case cases[] = {{0.004, {}}, {0.25, {0, 25, 0, 100}}, {1.0, {0, 100, 0, 100}}, {0.42, {0, 42, 0, 100}}};
  for (const Case& c : cases) {
    // A recorder for each case keeps the comments of earlier ratios out of the count.
    OpRecorder rec(sheet);
    SetPenRatio(c.ratio);
    const auto comments = rec.Of(QDDrawOp::kComment);
    if (c.words.empty()) {
      EXPECT_TRUE(comments.empty()) << c.ratio;
      continue;
    }
    ASSERT_EQ(comments.size(), 1u) << c.ratio;
    EXPECT_EQ(comments[0].commentKind, 182);
    EXPECT_EQ(comments[0].commentData, c.words) << c.ratio;
  }
}

// ---- Character runs ----

// Two-byte words of each East Asian script in fonts of their scripts that
// the machine lacks, and a pair that is no character: each character drawn
// from the substitute font inside the box layout measured for it, the pair
// as the missing-character box.
TEST_F(DrawerTest, TwoByteTextDrawsItsCharactersInsideTheirBoxes) {
  ASSERT_TRUE(Open("two-byte-runs.kvf", eqtest::DrawingFixtureFolder()));
  constexpr SInt32 kMargin = 10;
  NewSheet(SInt16(EquationWidth() + 2 * kMargin), SInt16(EquationHeight() + 2 * kMargin));
  DrawEquationAt(kMargin, kMargin);
  SaveSheet("two-byte-runs");
  const HRect& root = Doc().m_root->m_bounds;
  int characters = 0;
  for (CEq* n = Doc().m_root->m_child; n != nullptr; n = n->m_next) {
    if (n->m_type != EQTYPE_CHAR || n->m_subtype != EQCHAR_TWOBYTE) continue;
    ++characters;
    const HRect& b = n->m_bounds;
    // Moves the box from equation to sheet coordinates: with root.left = -2 and b.left = 5 the
    // character starts at 5 + 2 + 10 = 17. The root's own left edge lands on the margin.
    const SInt32 left = b.left - root.left + kMargin, right = b.right - root.left + kMargin;
    // The strip covers the full height of the equation, so only the horizontal placement is tested
    // here; the vertical one is left to the golden picture.
    EXPECT_TRUE(InkIn(HRect{left, kMargin, right, kMargin + EquationHeight()})) << std::hex << n->m_value;
    // Nothing of it in the gap layout leaves between it and the neighbour drawn before it.
    if (n->m_prev != nullptr && n->m_prev->m_bounds.right < b.left)
      EXPECT_FALSE(InkIn(HRect{n->m_prev->m_bounds.right - root.left + kMargin, kMargin, left, kMargin + EquationHeight()}))
          << std::hex << n->m_value;
  }
  // The fixed count keeps the test from passing when the loop has met no two-byte character at
  // all.
  EXPECT_EQ(characters, 10);
  ExpectGolden("two-byte-runs");
}

TEST_F(DrawerTest, DashesAreStretchedHyphensOnlyInTheProgramsOwnFonts) {
  struct Case {
    SInt32 value;
    const char* font;  // own font name of the run, or null for its style's
    bool stretched;
  };
  const Case cases[] = {
      {208, "KVCenturyNew", true},  // en dash in the program's own font
      {209, "KVCenturyNew", true},  // em dash
      {208, "Times", false},        // the font's own en dash
      {464, "Times", true},         // the minus-like codes everywhere
      {'a', "KVCenturyNew", false},
  };
  for (const Case& c : cases) {
    // Char is given only the low byte, so the full code is stored afterwards: 464 & 0xFF is 208,
    // and m_value then becomes 464 again. Value and font are both in place before Show lays the
    // run out.
    CEq* dash = Char(UInt8(c.value & 0xFF), EQSTYLE_TEXT);
    dash->m_value = c.value;
    if (c.font != nullptr) {
      dash->m_char_info.m_name = c.font;
      dash->m_flags |= EQFLAG_FONT;
    }
    Show({Char('x'), dash});
    NewSheet(200, 60);
    std::vector<std::string> log;
    QDSetCallLog(sheet, &log);
    draw->eq_draw_object(dash);
    // The log is local to this iteration, so it is detached before the vector goes away.
    QDSetCallLog(sheet, nullptr);
    bool scaled = false;
    // rfind with position 0 is a test for a prefix. The closing quote in the prefix means the
    // drawn text must be exactly one hyphen, while the arguments after it may be anything; one
    // such call is enough.
    for (const std::string& line : log) scaled |= line.rfind("StdText(\"-\"", 0) == 0;
    EXPECT_EQ(scaled, c.stretched) << c.value << " in " << (c.font ? c.font : "the text style");
  }
}

// The ink of a sheet's rectangle as coverage (0-255), cut to its ink box.
struct InkImage {
  int width = 0, rows = 0;
  // Row by row, width * rows entries, with pixel (x, y) at y * width + x; 0 means no ink.
  std::vector<int> cover;
};

// The box starts inverted (x0 = width, x1 = -1), so the first inked pixel sets all four edges. Ink
// in columns 1 to 3 gives x0 = 1, x1 = 3 and a width of 3. Cutting to the ink lets two glyphs be
// compared wherever each was drawn.
InkImage Trimmed(InkImage img) {
  int x0 = img.width, y0 = img.rows, x1 = -1, y1 = -1;
  for (int y = 0; y < img.rows; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.cover[size_t(y) * img.width + x] != 0) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  InkImage out;
  // x1 is still -1 when no pixel had ink; the result is then an empty image, which InkDifference
  // scores as 1.
  if (x1 < 0) return out;
  out.width = x1 - x0 + 1;
  out.rows = y1 - y0 + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.cover.push_back(img.cover[size_t(y) * img.width + x]);
  return out;
}

// Coverage is read from the lowest byte of the pixel alone: white 0xFFFFFF gives 0, black gives
// 255, and a grey 0xC0C0C0 gives 63. This holds for black ink on white; a pure blue pixel would
// count as blank.
InkImage SheetInk(const DrawerTest& t, SInt32 width, SInt32 height) {
  InkImage img{int(width), int(height), {}};
  for (SInt32 v = 0; v < height; ++v)
    for (SInt32 h = 0; h < width; ++h) img.cover.push_back(255 - int(t.Pixel(h, v) & 0xFF));
  return Trimmed(img);
}

// A one-byte code's glyph as FreeType renders it from a font file of the
// program, through the file's Unicode map, unhinted, at `pixels` per em.
InkImage FontFileGlyph(const std::string& file, UInt8 code, int pixels) {
  InkImage img;
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return img;
  const std::string path = std::string(DZ_SOURCE_DIR) + "/resources/fonts/" + file;
  // FreeType calls return 0 on success, and glyph index 0 is the font's missing glyph. A file that
  // does not open, a font without a Unicode map and a code without a glyph therefore all end in
  // glyph 0 and an empty image. Sizes are in 64ths of a point, and at 72 dpi a point is a pixel,
  // so the em is `pixels` high.
  const FT_UInt glyph = FT_New_Face(lib, path.c_str(), 0, &face) == 0 &&
                                FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0 &&
                                FT_Set_Char_Size(face, pixels * 64, pixels * 64, 72, 72) == 0
                            ? FT_Get_Char_Index(face, MacRomanToUnicode(code))
                            : 0;
  // Hinting would bend the outline to the pixel grid, and an embedded bitmap would replace it;
  // either would change the coverage that is compared.
  if (glyph != 0 && FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    const FT_Bitmap& b = face->glyph->bitmap;
    img.width = int(b.width);
    img.rows = int(b.rows);
    // Rows in the bitmap are b.pitch bytes apart, which can be more than the width, so the copy
    // indexes by pitch and packs the rows tightly.
    for (int y = 0; y < img.rows; ++y)
      for (int x = 0; x < img.width; ++x) img.cover.push_back(b.buffer[y * b.pitch + x]);
  }
  // The face belongs to the library and has to be released before it; it is still null when the
  // file could not be opened.
  if (face != nullptr) FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return Trimmed(img);
}

// How far two ink images differ: the summed coverage difference over the
// summed coverage; 1 when their sizes differ.
double InkDifference(const InkImage& a, const InkImage& b) {
  // Two blank images are equal in size but still count as different, so a glyph that is missing on
  // both sides cannot pass as a match.
  if (a.width != b.width || a.rows != b.rows || a.cover.empty()) return 1;
  double diff = 0, ink = 0;
  for (size_t i = 0; i < a.cover.size(); ++i) {
    // The sum is measured against the ink of b, so b should be the reference. Reference pixels 100
    // and 200 against 90 and 200 give 10 / 300, about 0.033, which is over the 0.02 the Greek test
    // allows.
    diff += std::abs(a.cover[i] - b.cover[i]);
    ink += b.cover[i];
  }
  return ink > 0 ? diff / ink : 1;
}

// Every Greek letter of the symbol table is drawn with its own glyph of the
// Greek font's file, and what a letter font has no glyph for (digits, signs)
// with the text font's glyph in the same style: never a missing-glyph box.
TEST_F(DrawerTest, GreekLettersAndDigitsInEveryLetterStyleAreDrawnWithTheirFontFilesGlyphs) {
  struct Case {
    CEq* node;
    std::string file;  // the font file whose glyph it must be
    UInt8 code;
  };
  std::vector<Case> cases;
  for (UInt32 id = 0; id < kEqSymbolCount; ++id) {
    const bool lower = CEqn::m_LGreek_Tbl.Contains(id);
    // An id in the lowercase table is kept as lowercase even if the uppercase table has it too.
    // The exclusion of 256 and 512 applies to the uppercase table only.
    if (!lower && !(id != 256 && id != 512 && CEqn::m_UGreek_Tbl.Contains(id))) continue;
    cases.push_back({Symbol(id, lower ? EQSTYLE_LGREEK : EQSTYLE_UGREEK),
                     lower ? "KVCenturyOldGreek-Italic.otf" : "KVCenturyOldGreek.otf",
                     UInt8(CEqnSymbolTables::m_EqSymbolTbl[id].glyph)});
  }
  // Stops the test if the tables yield too few letters, as the comparison loop would otherwise
  // pass with hardly anything checked.
  ASSERT_GT(cases.size(), 40u);
  struct Style {
    EQSTYLE style;
    const char* text_file;
  };
  // Adds 4 styles times 12 characters, 48 cases. The expected file depends on the style: italic
  // for the lowercase Greek style, upright for the other three.
  for (const Style s : {Style{EQSTYLE_LGREEK, "KVCenturyNew-Italic.otf"}, Style{EQSTYLE_UGREEK, "KVCenturyNew.otf"},
                        Style{EQSTYLE_CALLIGRAPHIC, "KVCenturyNew.otf"}, Style{EQSTYLE_FRAKTUR, "KVCenturyNew.otf"}})
    for (const char* c = "0123456789+("; *c != 0; ++c) cases.push_back({Char(UInt8(*c), s.style), s.text_file, UInt8(*c)});
  // In a larger glyph the antialiased edge is a smaller share of the ink, which leaves room for a
  // limit as tight as 0.02.
  Doc().eq_set_view_rate(400);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " code " + std::to_string(c.code) + " style " + std::to_string(c.node->m_style));
    Show({c.node});
    // The sheet has to hold the whole glyph: one cut off at the edge would have another ink size
    // and score 1.
    NewSheet(120, 120);
    DrawEquationAt(20, 20);
    // Read after layout, so the reference glyph is rendered at the size that the view rate and the
    // node's own size really give.
    const int pixels = int(Doc().eq_get_font_view_size(c.node));
    EXPECT_LT(InkDifference(SheetInk(*this, 120, 120), FontFileGlyph(c.file, c.code, pixels)), 0.02);
  }
}

// ---- Large operators and integrals ----

TEST_F(DrawerTest, LargeOperatorGlyphsStepByTheAdvanceAndCountsAreBounded) {
  CEq* op = LargeOp(3);
  Show({op});
  NewSheet(400, 100);
  {
    OpRecorder rec(sheet);
    draw->eq_draw_object(op);
    const auto texts = rec.Of(QDDrawOp::kText);
    // An assertion that ends the test, because the next lines index three recorded texts.
    ASSERT_EQ(texts.size(), 3u);
    // The advance is taken from the first two glyph positions; the second step must equal it, and
    // both must equal the width stored by layout.
    const SInt32 advance = texts[1].from.h - texts[0].from.h;
    EXPECT_EQ(texts[2].from.h - texts[1].from.h, advance);
    EXPECT_EQ(advance, op->m_char_info.m_width);
  }
  // A damaged file's count: drawn a bounded number of times, at once.
  for (CEq* huge : {LargeOp(0x7FFFFFFF), Integral(EQINTEGRAL_PLAIN, 0x7FFFFFFF)}) {
    Show({Char('x')});
    // Appended after Show, so layout has not worked on the huge count and only the drawer has to
    // cope with it. The bounds are then filled in by hand.
    eqtest::Append(Doc().m_root, huge);
    huge->m_bounds = HRect{0, 0, 40, 40};
    OpRecorder rec(sheet);
    draw->eq_draw_object(huge);
    EXPECT_LE(rec.Of(QDDrawOp::kText).size(), size_t(kMaxSignCount));
  }
  // No count, no glyph.
  CEq* none = LargeOp(0);
  Show({Char('x')});
  eqtest::Append(Doc().m_root, none);
  OpRecorder rec(sheet);
  draw->eq_draw_object(none);
  EXPECT_TRUE(rec.Of(QDDrawOp::kText).empty());
}

TEST_F(DrawerTest, TheBoldHighlightShowsUnderItsSwitchAndLeavesThePenModeAsItWas) {
  for (UInt8 shown : {0, 1}) {
    CEq* op = LargeOp(1);
    // The face is set before Show, the switch after it. Both nodes are bold in both rounds, so the
    // switch alone decides whether a backdrop is expected.
    op->m_char_info.m_face = bold;
    CEq* integral = Integral(EQINTEGRAL_CONTOUR, 1);
    integral->m_char_info.m_face = bold;
    Show({op, Char('+'), integral});
    Doc().m_show_bold_large_symbol = shown;
    NewSheet(300, 120);
    // Gives the pen a known mode, so that the check after each node can tell whether the highlight
    // left its own mode behind.
    PenMode(patCopy);
    for (CEq* n : {op, integral}) {
      eqview::StMovedRect placed(n->m_bounds, 20, 20);
      // Copied after the shift by (20, 20), so b is already in sheet coordinates for the pixel
      // test.
      const HRect b = n->m_bounds;
      draw->eq_draw_object(n);
      EXPECT_EQ(GetPortPenMode(sheet), patCopy);
      // The backdrop reaches one pixel outside the bounds.
      EXPECT_EQ(Pixel(b.left + 3, b.top - 1) != kWhite, shown != 0) << "shown " << int(shown);
    }
  }
}

// ---- Glyph pieces ----

TEST_F(DrawerTest, PieceRunsEndWhenAStepCannotBringThemCloser) {
  // At 800 % a point is 8 pixels: extenders of a 1 pt symbol are no taller
  // than the overlap, so a step would not advance.
  Doc().eq_set_view_rate(800);
  CEq* paren = Node(EQTYPE_VARIABLE, EQVARIABLE_LPAREN);
  Show({paren});
  // Changes the document's size table after Show, so the paren keeps its place in the equation but
  // its pieces are drawn at 1 pt. The bounds below ask for a run 2990 pixels tall.
  Doc().m_size[paren->m_size] = HUnit(HUnit::kPoint, 1);
  paren->m_bounds = HRect{10, 10, 30, 3000};
  NewSheet(60, 60);
  OpRecorder rec(sheet);
  draw->eq_draw_vertical_overlap2(paren, 1, 2, 3);
  draw->eq_draw_vertical_overlap3(paren, 1, 2, 3, 4);
  draw->eq_draw_horizental_overlap2(paren, 1, 2, 3);
  draw->eq_draw_horizental_overlap3(paren, 1, 2, 3, 4);
  EXPECT_FALSE(rec.Of(QDDrawOp::kText).empty());
  // A run whose step stayed at zero would not return, so getting here is already part of the test.
  // The limit covers the glyphs of all four calls together.
  EXPECT_LT(rec.Of(QDDrawOp::kText).size(), 4000u);
}

// ---- Accents ----

// Hangs an accent of a kind over a laid-out run: the accent sized by the
// layout's accent sizer, the run made taller so that it sits above the
// character (accents have no layout of their own yet).
CEq* AccentOver(CEqn& doc, CEq* run, ACCENT kind) {
  // Call it after Show and once per run: it reads the run's laid-out frame and then moves it, so a
  // second call would push the character down again.
  CEq* accent = eq_make_upper_accent(run, kind);
  unsigned row = 0;
  eq_get_accent_idx(kind, row);
  // A bar's value is its thickness; other accents draw their symbol row.
  const bool bars = kind == ACCENT_MIDBAR2 || kind == ACCENT_PARALLEL;
  accent->m_value = bars ? SInt32(doc.eq_get_view_size(1)) : SInt32(row);
  accent->SetParamLong(0, kind);
  accent->m_size = run->m_size;
  // The value, the kind and the size have to be set before this call; the width and height used
  // below come from the bounds it leaves.
  CEqnLayout(doc).eq_size_accent(accent);
  const SInt32 h = std::max<SInt32>(accent->m_bounds.bottom - accent->m_bounds.top, 2);
  const SInt32 w = accent->m_bounds.right - accent->m_bounds.left;
  // Centres the accent on the character: a run frame from 0 to 20 and an accent 8 wide give left =
  // 6. A wider accent sticks out on both sides, so 26 wide gives -3.
  const SInt32 left = run->m_frame.left + (run->m_frame.right - run->m_frame.left - w) / 2;
  accent->m_bounds = HRect{left, 0, left + w, h};
  accent->m_frame = HRect{0, 0, w, h};
  // The character moves down by the accent's height plus one pixel of air. Only the bottom of the
  // bounds moves, so the run's box still starts at 0 and takes in both the accent and the
  // character.
  run->m_frame.top += h + 1;
  run->m_frame.bottom += h + 1;
  run->m_bounds.bottom += h + 1;
  return accent;
}

TEST_F(DrawerTest, ArrowAccentsAreDrawnAsArrowsOverTheirCharacter) {
  for (ACCENT kind : {ACCENT_VEC, ACCENT_LRVEC, ACCENT_RVEC}) {
    CEq* run = Char('x');
    Show({run});
    // With 0 the arrow is drawn; the contact sheet shows the vector glyph under 1.
    Doc().m_vector_accent = 0;
    CEq* accent = AccentOver(Doc(), run, kind);
    NewSheet(100, 100);
    eqview::StMovedRect placed(run->m_bounds, 20, 20);
    draw->eq_draw_object(run);
    // The accent's bounds are relative to its run. The run already stands at its shifted place
    // here, so an accent left of 6 in a run at 20 is looked for at 26.
    const HRect r = eqview::offset_by(accent->m_bounds, run->m_bounds.left, run->m_bounds.top);
    EXPECT_TRUE(InkIn(r)) << "kind " << kind << ": nothing drawn where the arrow goes";
  }
}

TEST_F(DrawerTest, ANudgedAccentIsLeftToTheNudgePass) {
  CEq* run = Char('x');
  Show({run});
  CEq* accent = AccentOver(Doc(), run, ACCENT_BAR);
  accent->m_nudge = HPoint{64, 0};
  NewSheet(100, 100);
  eqview::StMovedRect placed(run->m_bounds, 20, 20);
  // Only the run is drawn, without a nudge pass, so the accent's unnudged place must stay blank.
  draw->eq_draw_object(run);
  EXPECT_FALSE(InkIn(eqview::offset_by(accent->m_bounds, run->m_bounds.left, run->m_bounds.top)));
}

// ---- Overlays ----

void AllOverlaysOn(CEqn& doc) {
  // These are the same nine switches that EveryOverlaySwitchOnOneEquation draws one at a time; a
  // new overlay needs adding in both places.
  doc.m_show_baseline = doc.m_show_bounds = doc.m_show_frames = doc.m_show_center_line = 1;
  doc.m_show_master_baseline = doc.m_show_master_center_line = doc.m_show_base = 1;
  doc.m_show_nest_level = doc.m_show_max_width_line = 1;
}

TEST_F(DrawerTest, OverlaysNeverReachAPicture) {
  Show({Char('x'), Char('y')});
  AllOverlaysOn(Doc());
  NewSheet(120, 80);
  {
    OpRecorder onScreen(sheet);
    DrawEquationAt(10, 10);
    // Shows that the switches do produce lines on screen; without this the empty result for the
    // picture would prove nothing.
    EXPECT_FALSE(onScreen.Of(QDDrawOp::kLine).empty());
  }
  OpenCPicParams params;
  // Rect is ordered top, left, bottom, right, so this is 120 wide and 80 high like the sheet.
  // HRect, used elsewhere here, is ordered left, top, right, bottom.
  params.srcRect = Rect{0, 0, 80, 120};
  PicHandle picture = OpenCPicture(&params);
  ASSERT_NE(picture, nullptr);
  OpRecorder recorded(sheet);
  DrawEquationAt(10, 10);
  ClosePicture();
  EXPECT_TRUE(recorded.Of(QDDrawOp::kLine).empty());
  EXPECT_TRUE(recorded.Of(QDDrawOp::kRect).empty());
  // The equation itself must have been drawn, so that the missing lines and rectangles are not
  // just the result of an empty drawing.
  EXPECT_FALSE(recorded.Of(QDDrawOp::kText).empty());
  KillPicture(picture);
}

TEST_F(DrawerTest, AnOverlayIsDrawnWhereItsCallerPutsTheNode) {
  // An accent's bounds arrive moved already (by its run, and by its nudge
  // when it is drawn by itself): the overlay is not moved again.
  CEq* run = Char('x');
  Show({run});
  CEq* accent = AccentOver(Doc(), run, ACCENT_BAR);
  // Puts the run far from the rectangle passed below. If the overlay were moved by the run again,
  // it would start at 10 + 40 = 50, inside the area that must stay blank.
  run->m_bounds = HRect{40, 40, 60, 70};
  Doc().m_show_frames = 1;
  NewSheet(120, 120);
  const Rect at{10, 10, 20, 20};
  draw->__draw_bound__(&Doc(), at, Rect{0, 0, 10, 10}, 5, accent);
  bool red = false;
  // Rows 10 and 19 are the first and last rows of the target, as its bottom edge 20 is exclusive.
  // One red pixel on either is enough.
  for (SInt32 h = 10; h < 20; ++h) red |= Pixel(h, 10) == 0xFF0000u || Pixel(h, 19) == 0xFF0000u;
  EXPECT_TRUE(red);
  EXPECT_FALSE(InkIn(HRect{40, 40, 80, 80}));
}

TEST_F(DrawerTest, EveryOverlaySwitchOnOneEquation) {
  const std::vector<std::pair<const char*, UInt8 CEqn::*>> switches = {
      {"nest level", &CEqn::m_show_nest_level},   {"bounds", &CEqn::m_show_bounds},
      {"frames", &CEqn::m_show_frames},           {"baseline", &CEqn::m_show_baseline},
      {"master baseline", &CEqn::m_show_master_baseline}, {"show base", &CEqn::m_show_base},
      {"centre line", &CEqn::m_show_center_line}, {"master centre", &CEqn::m_show_master_center_line},
      {"max width", &CEqn::m_show_max_width_line}};
  Doc().eq_set_view_rate(200);
  // Gives the maximum-width line a place: 40 pt at 200 % is 80 pixels.
  Doc().m_spacing[size_t(Sp::kMaxLineWidth)] = HUnit(HUnit::kPoint, 40);
  CEq* sub = eqtest::Template(EQTEMP_SUBSCRIPT, {Box({Char('i')})});
  Show({Char('x'), sub, Char('+'), Symbol(kSymbolSum), Char('y')});
  const SInt32 w = EquationWidth() + 40, h = EquationHeight() + 30;
  NewSheet(SInt16(w * 3), SInt16(h * 3));
  int cell = 0;
  for (const auto& [name, member] : switches) {
    // Nine switches fill three rows of three: cell 5 goes to column 2, row 1, so x = 2w and y = h.
    const SInt32 x = cell % 3 * w, y = cell / 3 * h;
    Doc().*member = 1;
    DrawEquationAt(x + 20, y + 20);
    // Cleared again before the next cell, so that each cell shows one overlay alone.
    Doc().*member = 0;
    Label(x + 2, y + 11, name);
    ++cell;
  }
  SaveSheet("overlays");
  ExpectGolden("overlays");
}

// ---- Boxes, rules and control marks ----

TEST_F(DrawerTest, ABackgroundIsFilledOnlyInAColourOfTheTable) {
  const UInt32 green = AddColour(Doc(), RGBColor{0, 0xFFFF, 0});
  const UInt32 weightless = AddColour(Doc(), RGBColor{0xFFFF, 0, 0}, 0.0f);
  struct Case {
    UInt32 id;
    UInt32 inside;
  };
  // Only the first id should fill. A table colour with weight 0, an id that was not added and the
  // id 0 must all leave the sheet white.
  const Case cases[] = {{green, 0x00FF00}, {weightless, kWhite}, {4242, kWhite}, {0, kWhite}};
  for (const Case& c : cases) {
    CEq* empty = Box();
    empty->m_back_color = c.id;
    Show({Char('x'), empty});
    empty->m_bounds = HRect{10, 10, 30, 30};
    NewSheet(40, 40);
    // With black as the current colour, a fill that did not take its colour from the table would
    // come out black, which no case expects.
    ForeColor(blackColor);
    draw->eq_draw_object(empty);
    EXPECT_EQ(Pixel(20, 20), c.inside) << "colour " << c.id;
  }
}

TEST_F(DrawerTest, ControlMarksLeaveNoTraceWhileTheSwitchIsOff) {
  CEq* marks[] = {eq_make_align(), eq_make_mathstruct(), eq_make_mathstruct_horizontal(MATH_STRUCT_H_EM),
                  eqtest::Node(EQTYPE_SPACE, 0), eqtest::Node(EQTYPE_SPACE, 33), eqtest::Node(EQTYPE_HFILL)};
  for (CEq* mark : marks) {
    Show({Char('a'), mark, Char('b')});
    // A fixed 20 by 20 box gives each mark room to show, whatever layout made of it.
    mark->m_bounds = HRect{10, 10, 30, 30};
    mark->m_frame = HRect{0, 0, 20, 20};
    for (UInt8 shown : {0, 1}) {
      Doc().m_show_control = shown;
      NewSheet(60, 60);
      draw->eq_draw_object(mark);
      // Only the mark is drawn, not its neighbours a and b, so ink anywhere on the sheet comes
      // from the mark.
      EXPECT_EQ(InkIn(HRect{0, 0, 60, 60}), shown != 0) << "type " << mark->m_type << " shown " << int(shown);
    }
  }
}

// ---- Contact sheets ----

// One cell of a contact sheet: a label and an equation.
struct Cell {
  std::string label;
  // Runs right before its cell is drawn, so any switch it sets on the document is in force for
  // that drawing and stays set until something resets it.
  std::function<void(DrawerTest&)> show;
};

TEST_F(DrawerTest, ContactSheetOfTheGlyphNodes) {
  Doc().eq_set_view_rate(200);
  std::vector<Cell> cells = {
      {"letters", [](DrawerTest& t) { t.Show({Char('a', EQSTYLE_VARIABLE), Char('b'), Char('2'), Char('Q')}); }},
      {"text run", [](DrawerTest& t) { t.Show({Char('T', EQSTYLE_TEXT), Char('e', EQSTYLE_TEXT), Char('x', EQSTYLE_TEXT)}); }},
      {"symbols", [](DrawerTest& t) { t.Show({Symbol(kSymbolPlus), Symbol(kSymbolEqual), Symbol(kSymbolMinus)}); }},
      {"greek", [](DrawerTest& t) { t.Show({Symbol(63, EQSTYLE_LGREEK), Symbol(17, EQSTYLE_UGREEK)}); }},
      {"sum x1 x2", [](DrawerTest& t) { t.Show({LargeOp(1), LargeOp(2)}); }},
      {"prod, coprod", [](DrawerTest& t) { t.Show({LargeOp(1, 515), LargeOp(1, 171)}); }},
      {"int 1,2,3", [](DrawerTest& t) { t.Show({Integral(EQINTEGRAL_PLAIN, 1), Integral(EQINTEGRAL_PLAIN, 2), Integral(EQINTEGRAL_PLAIN, 3)}); }},
      {"oint 1,2,3", [](DrawerTest& t) { t.Show({Integral(EQINTEGRAL_CONTOUR, 1), Integral(EQINTEGRAL_CONTOUR, 2), Integral(EQINTEGRAL_CONTOUR, 3)}); }},
      {"cw, ccw", [](DrawerTest& t) { t.Show({Integral(EQINTEGRAL_CONTOUR_CLOCKWISE, 1), Integral(EQINTEGRAL_CONTOUR_COUNTERCLOCKWISE, 1)}); }},
      {"wide symbol", [](DrawerTest& t) {
         CEq* wide = Node(EQTYPE_WIDE_SYMBOL);
         wide->m_value = kSymbolSum;
         t.Show({wide});
       }},
      {"bold sum, int", [](DrawerTest& t) {
         CEq* op = LargeOp(1);
         op->m_char_info.m_face = bold;
         CEq* in = Integral(EQINTEGRAL_PLAIN, 1);
         in->m_char_info.m_face = bold;
         t.Show({op, in});
         t.Doc().m_show_bold_large_symbol = 1;
       }},
      {"dashes", [](DrawerTest& t) {
         CEq* en = Char(208, EQSTYLE_TEXT);
         en->m_char_info.m_name = "KVCenturyNew";
         en->m_flags |= EQFLAG_FONT;
         CEq* em = Char(209, EQSTYLE_TEXT);
         em->m_char_info.m_name = "KVCenturyNew";
         em->m_flags |= EQFLAG_FONT;
         t.Show({Char('a'), en, Char('b'), em, Char('c')});
       }},
  };
  for (SInt32 kind = 0; kind < 30; ++kind)
    cells.push_back({"accent " + std::to_string(kind), [kind](DrawerTest& t) {
                       CEq* run = Char('x');
                       t.Show({run});
                       // Set by each accent cell for itself, since the drawing loop does not reset
                       // this switch between cells.
                       t.Doc().m_vector_accent = 0;
                       AccentOver(t.Doc(), run, ACCENT(kind));
                     }});
  for (ACCENT kind : {ACCENT_VEC, ACCENT_LRVEC, ACCENT_RVEC})
    cells.push_back({"vector glyph " + std::to_string(kind), [kind](DrawerTest& t) {
                       CEq* run = Char('x');
                       t.Show({run});
                       t.Doc().m_vector_accent = 1;
                       AccentOver(t.Doc(), run, kind);
                     }});
  constexpr SInt32 kCellW = 150, kCellH = 110, kColumns = 6;
  // Rounds the number of rows up: 12 + 30 + 3 = 45 cells in 6 columns give (45 + 5) / 6 = 8 rows,
  // a sheet of 900 by 880.
  NewSheet(SInt16(kCellW * kColumns), SInt16(kCellH * ((cells.size() + kColumns - 1) / kColumns)));
  for (size_t i = 0; i < cells.size(); ++i) {
    const SInt32 x = SInt32(i % kColumns) * kCellW, y = SInt32(i / kColumns) * kCellH;
    // The bold cell turns this on, so it is cleared before each cell to keep the later ones plain.
    Doc().m_show_bold_large_symbol = 0;
    cells[i].show(*this);
    DrawEquationAt(x + 10, y + 20);
    Label(x + 2, y + 11, cells[i].label);
    EXPECT_TRUE(InkIn(HRect{x + 10, y + 20, x + kCellW, y + kCellH})) << cells[i].label;
  }
  SaveSheet("glyph-nodes");
  ExpectGolden("glyph-nodes");
}

CEq* RuledRow(std::initializer_list<CEq*> children, UInt32 rule = 0) {
  CEq* row = Box(children);
  row->m_flags |= rule;
  return row;
}

// A multi-line box of rows stacked 10 pixels apart, each row laid out on its
// own (multi-line boxes have no layout of their own yet), as the equation.
void ShowMultibox(DrawerTest& t, std::initializer_list<CEq*> rows, SInt32 alignH = 0) {
  // Each row is made the document's content just long enough to be laid out, then detached and
  // handed to the box. At least one row is needed, since the last gap is taken off the height at
  // the end.
  CEq* box = Node(EQTYPE_MULTIBOX);
  SInt32 y = 0, width = 0;
  for (CEq* row : rows) {
    t.Doc().SetContent(row, 1);
    t.Doc().m_root = nullptr;  // the box owns the row from here
    eqview::offset(row->m_bounds, 0, y);
    // Read after the row has been moved, so it is a position in the box: rows 20 and 30 tall take
    // 0 to 20 and 30 to 60, y ends at 70 and the box is 60 high.
    y = row->m_bounds.bottom + 10;
    width = std::max(width, row->m_bounds.right);
    eqtest::Append(box, row);
  }
  box->SetAlign(alignH, 0);
  box->m_bounds = box->m_frame = HRect{0, 0, width, y - 10};
  CEq* root = Box({box});
  root->m_bounds = root->m_frame = box->m_bounds;
  // The rows were passed with 1 to be laid out; the root is passed with 0 so that the bounds set
  // above stand.
  t.Doc().SetContent(root, 0);
}

CEq* Space(SInt8 code) { return Node(EQTYPE_SPACE, code); }

TEST_F(DrawerTest, ContactSheetOfBoxesRulesAndControlMarks) {
  Doc().eq_set_view_rate(300);
  const UInt32 yellow = AddColour(Doc(), RGBColor{0xFFFF, 0xF000, 0x4000});
  std::vector<Cell> cells = {
      {"background", [yellow](DrawerTest& t) {
         CEq* inner = Box({Char('b')});
         inner->m_back_color = yellow;
         CEq* sub = eqtest::Template(EQTEMP_SUPERSCRIPT, {inner});
         t.Show({Char('a'), sub});
       }},
      {"empty boxes", [yellow](DrawerTest& t) {
         CEq* filled = Box();
         filled->m_back_color = yellow;
         t.Show({Char('a'), eqtest::Template(EQTEMP_SUBSCRIPT, {Box()}), filled});
         // Turned on after Show and cleared by the loop before the next cell.
         t.Doc().m_show_empty_box = 1;
       }},
      {"rules: row, box", [](DrawerTest& t) {
         ShowMultibox(t, {RuledRow({Char('a')}, 0x100000), RuledRow({Char('b'), Char('b'), Char('b')}, 0x200000),
                          RuledRow({Char('c'), Char('c')}, 0x200000)});
       }},
      {"rule after marks", [](DrawerTest& t) {
         ShowMultibox(t, {RuledRow({eq_make_align(), Char('a'), Char('a')}, 0x200000),
                          RuledRow({Char('b'), Char('b'), Char('b')})});
       }},
      {"align 0, 1", [](DrawerTest& t) {
         CEq* one = eq_make_align();
         one->m_subtype = 1;
         t.Show({Char('a'), eq_make_align(), Char('b'), one, Char('c')});
       }},
      {"struts", [](DrawerTest& t) {
         t.Show({Char('a'), eq_make_mathstruct(), Char('b'), eq_make_mathstruct_ascent(), Char('c'),
                 eq_make_mathstruct_descent(), Char('d')});
       }},
      {"width struts 3,4,5", [](DrawerTest& t) {
         t.Show({eq_make_mathstruct_horizontal(MATH_STRUCT_H_EM), Char('a'),
                 eq_make_mathstruct_horizontal(MATH_STRUCT_H_EM_LEFT), Char('b'),
                 eq_make_mathstruct_horizontal(MATH_STRUCT_H_EM_RIGHT), Char('c')});
       }},
      {"spaces 0, 1, 33, fill", [](DrawerTest& t) {
         t.Show({Char('a'), Space(0), Char('b'), Space(1), Char('c'), Space(33), Char('d'), Node(EQTYPE_HFILL), Char('e')});
       }},
      {"phantoms", [](DrawerTest& t) {
         CEq* v = Node(EQTYPE_VPHANTOM);
         CEq* h = Node(EQTYPE_HPHANTOM);
         t.Show({Char('a'), v, Char('b'), h, Char('c')});
         // The frames are set after Show to give the phantoms visible extents: v is 12 wide and 30
         // high, h the reverse.
         v->m_frame = HRect{0, 0, 12, 30};
         h->m_frame = HRect{0, 0, 30, 12};
       }},
  };
  constexpr SInt32 kCellW = 220, kCellH = 150, kColumns = 3;
  // Nine cells in three columns give (9 + 2) / 3 = 3 rows, a sheet of 660 by 450.
  NewSheet(SInt16(kCellW * kColumns), SInt16(kCellH * ((cells.size() + kColumns - 1) / kColumns)));
  for (size_t i = 0; i < cells.size(); ++i) {
    const SInt32 x = SInt32(i % kColumns) * kCellW, y = SInt32(i / kColumns) * kCellH;
    // Control marks are on for the whole sheet, while empty boxes show only in the cell that asks
    // for them. There is no ink check per cell here, so the golden picture alone judges the
    // result.
    Doc().m_show_control = 1;
    Doc().m_show_empty_box = 0;
    cells[i].show(*this);
    DrawEquationAt(x + 15, y + 25);
    Label(x + 2, y + 11, cells[i].label);
  }
  SaveSheet("boxes-and-marks");
  ExpectGolden("boxes-and-marks");
}

}  // namespace
}  // namespace viewtest
