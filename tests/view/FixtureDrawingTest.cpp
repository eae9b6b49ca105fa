// Every equation fixture drawn by the view's own drawers: no ink outside the
// rectangle a picture of the equation keeps, the automatic spacing of a row
// as the spacing tables give it, and a contact sheet of each fixture beside
// pdflatex's typesetting of its LaTeX export for a person to compare.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DrawerTestSupport.h"
#include "MathMLConvert/core/MlConvert.h"
#include "platform/fonts/QuickDrawText.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/FontTestSupport.h"
#include "tests/support/PortPicture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"
#include "view/EqPictureSetting.h"


namespace viewtest {
namespace {

HRect Grown(const HRect& r, SInt32 d) { return {r.left - d, r.top - d, r.right + d, r.bottom + d}; }
SInt32 WidthOf(const HRect& r) { return r.right - r.left; }
SInt32 HeightOf(const HRect& r) { return r.bottom - r.top; }

// How much of a pixel on white paper is covered by ink, 0 to 255: the
// darkest channel's distance from white, so that coloured ink counts as
// black ink of the same strength does.
int Coverage(UInt32 pixel) {
  const int darkest = std::min({int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)});
  return 255 - darkest;
}

// The least coverage of a pixel that counts as ink: any at all. Outlines and
// strokes end on whole-pixel edges inside the bounds, and the smooth drawing
// of an edge that lies on a pixel's edge leaves nothing in the next pixel,
// so no fringe of antialiasing is tolerated.
constexpr int kInkCoverage = 1;

class FixtureDrawingTest : public DrawerTest {
 protected:
  // Lays the view's equation out anew at a view rate.
  void LayOutAt(SInt16 rate) {
    Doc().eq_set_view_rate(rate);
    Doc().eq_set_all_flag(Doc().m_root, kEqStateRecalc, 1);
    Doc().eq_calc_all(Doc().m_root);
    Doc().eq_register_all_nudge(Doc().m_root);
  }

  // What a picture of the equation keeps, in image coordinates: from the
  // leftmost to the rightmost ink or bounds of the root and the nudged
  // nodes, from the top to the bottom of their bounds.
  HRect PictureRect() const {
    HRect bounds, frame;
    doc->eq_get_all_frame(bounds, frame);
    return {std::min(bounds.left, frame.left), bounds.top, std::max(bounds.right, frame.right), bounds.bottom};
  }

  // Draws the part r of the image (image coordinates) into a new sheet.
  void DrawPart(const HRect& r) {
    NewSheet(SInt16(WidthOf(r)), SInt16(HeightOf(r)));
    const HRect& root = Doc().m_root->m_bounds;
    DrawEquationAt(root.left - r.left, root.top - r.top);
  }

  // The pixels drawn in the band `margin` wide around the picture's
  // rectangle e, drawn a strip at a time so that the sheets stay small at
  // any view rate; where they lie is united into `where`.
  long InkAround(const HRect& e, SInt32 margin, HRect& where) {
    const HRect g = Grown(e, margin);
    const HRect strips[] = {{g.left, g.top, g.right, e.top},
                            {g.left, e.bottom, g.right, g.bottom},
                            {g.left, e.top, e.left, e.bottom},
                            {e.right, e.top, g.right, e.bottom}};
    constexpr SInt32 kPiece = 4096;
    long count = 0;
    for (const HRect& strip : strips) {
      for (SInt32 top = strip.top; top < strip.bottom; top += kPiece) {
        for (SInt32 left = strip.left; left < strip.right; left += kPiece) {
          const HRect piece{left, top, std::min(left + kPiece, strip.right), std::min(top + kPiece, strip.bottom)};
          if (WidthOf(piece) <= 0 || HeightOf(piece) <= 0) continue;
          DrawPart(piece);
          for (SInt32 v = 0; v < HeightOf(piece); ++v)
            for (SInt32 h = 0; h < WidthOf(piece); ++h) {
              if (Coverage(Pixel(h, v)) < kInkCoverage) continue;
              ++count;
              const HRect at{piece.left + h, piece.top + v, piece.left + h + 1, piece.top + v + 1};
              where = count == 1 ? at
                                 : HRect{std::min(where.left, at.left), std::min(where.top, at.top),
                                         std::max(where.right, at.right), std::max(where.bottom, at.bottom)};
            }
        }
      }
    }
    return count;
  }
};

// ---------------------------------------------------------------- bounds

// All of a fixture's ink lies inside what a picture of it keeps, at the view
// rates where rounding differs most: a picture or a redraw of the bounds
// alone never cuts a stroke. Drawn as a picture draws, with the display
// switches off: control marks and the other editing overlays are the
// screen's, and stand on and past the edges of what they mark by design.
TEST_F(FixtureDrawingTest, EveryFixtureDrawsItsInkInsideItsBounds) {
  std::string outside;
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    if (!Open(fixture.file)) continue;
    eqview::StDisplaySwitches switches(Doc());
    switches.all_off();
    for (const SInt16 rate : {100, 400, 3200}) {
      LayOutAt(rate);
      HRect where{};
      const HRect e = PictureRect();
      const long ink = InkAround(e, 8 * rate / 100, where);
      if (ink == 0) continue;
      outside += fixture.file + " at " + std::to_string(rate) + " %: " + std::to_string(ink) + " px from (" +
                 std::to_string(where.left - e.left) + ", " + std::to_string(where.top - e.top) + ") to (" +
                 std::to_string(where.right - e.right) + ", " + std::to_string(where.bottom - e.bottom) +
                 ") off the bounds' corners\n";
    }
  }
  EXPECT_EQ(outside, "");
}

// ---------------------------------------------------------------- spacing

class FixtureSpacingTest : public FixtureDrawingTest {
 protected:
  // Opens a fixture at 400 % and draws it whole.
  void DrawAt400(const std::string& file) {
    ASSERT_TRUE(Open(file));
    LayOutAt(400);
    DrawPart(Doc().m_root->m_bounds);
  }
  // The first and last drawn columns within node's bounds, in the sheet.
  std::pair<SInt32, SInt32> InkColumns(const CEq* node) const {
    HRect b = node->m_bounds;
    for (const CEq* p = node->m_parent; p != nullptr && p->m_parent != nullptr; p = p->m_parent)
      b = {b.left + p->m_bounds.left, b.top, b.right + p->m_bounds.left, b.bottom};
    SInt32 first = -1, last = -1;
    for (SInt32 h = b.left; h < b.right; ++h)
      for (SInt32 v = 0; v < HeightOf(doc->m_root->m_bounds); ++v)
        if (Pixel(h, v) != 0xFFFFFF) {
          if (first < 0) first = h;
          last = h;
          break;
        }
    return {first, last};
  }
  // The white columns between the ink of a and that of b.
  SInt32 GapBetween(const CEq* a, const CEq* b) const { return InkColumns(b).first - InkColumns(a).second - 1; }
  // The automatic space between two spacing classes, in pixels.
  SInt32 TableSpace(SInt32 left, SInt32 right) {
    const char code = char(Doc().m_gap[left * 11 + right]);
    return SInt32(std::lround(Doc().eq_get_space_width(code, Doc().eq_get_view_size(12))));
  }
  CEq* Child(const CEq* box, int i) const {
    CEq* n = box->m_child;
    while (i-- > 0 && n != nullptr) n = n->m_next;
    return n;
  }
};

constexpr SInt32 kBinary = 3, kRelation = 4, kOrdinary = 0, kInner = 8;

// The isotopes stand in the row as typed, pre-scripts and element: the
// relation arrow and the plus get the gap table's spaces against the letters
// and the scripted templates beside them.
TEST_F(FixtureSpacingTest, NuclearDecayTakesTheTableSpacesAroundItsOperators) {
  DrawAt400("equation-nuclear-decay.kvf");
  CEq* row = Doc().m_root;
  // 238/92 U -> 234/90 T h + 4/2 H e
  CEq* u = Child(row, 1);
  CEq* arrow = Child(row, 2);
  CEq* thorium = Child(row, 3);
  CEq* h = Child(row, 5);
  CEq* plus = Child(row, 6);
  CEq* helium = Child(row, 7);
  ASSERT_NE(helium, nullptr);
  const struct {
    const char* what;
    SInt32 gap, table;
  } gaps[] = {
      {"U to the arrow", GapBetween(u, arrow), TableSpace(kOrdinary, kRelation)},
      {"the arrow to the isotope", GapBetween(arrow, thorium), TableSpace(kRelation, kInner)},
      {"h to the plus", GapBetween(h, plus), TableSpace(kOrdinary, kBinary)},
      {"the plus to the isotope", GapBetween(plus, helium), TableSpace(kBinary, kInner)},
  };
  for (const auto& g : gaps) {
    EXPECT_GE(g.gap, g.table) << g.what;
    std::printf("nuclear decay at 400 %%: %s %d px (table space %d px)\n", g.what, int(g.gap), int(g.table));
  }
}

// Parentheses keep the fence gap of the spacing table from their content:
// the content box starts that far from the left fence, the right fence that
// far from the content; the ink stands apart by the gap and the glyphs' own
// side bearings.
TEST_F(FixtureSpacingTest, ParenthesesKeepTheFenceGapFromTheirContent) {
  DrawAt400("template-00-left-right-fence.kvf");
  CEq* fence = Child(Doc().m_root, 1);
  ASSERT_TRUE(fence != nullptr && fence->m_type == EQTYPE_TEMPLATE);
  CEq* body = Child(fence, 0);
  CEq* left = Child(fence, 1);
  CEq* right = Child(fence, 2);
  const SInt32 gap = SInt32(std::lround(Doc().eq_get_view_value(Doc().m_spacing[1], 12)));
  EXPECT_EQ(body->m_bounds.left - left->m_bounds.right, gap);
  EXPECT_EQ(right->m_bounds.left - body->m_bounds.right, gap);
  const SInt32 inside_left = GapBetween(left, Child(body, 0));
  const SInt32 inside_right = GapBetween(Child(body, 2), right);
  EXPECT_GE(inside_left, gap);
  EXPECT_GE(inside_right, gap);
  std::printf("(a+b) at 400 %%: %d px after \"(\", %d px before \")\" (fence gap %d px)\n", int(inside_left),
              int(inside_right), int(gap));
}

// ---------------------------------------------------------------- contact sheet

// The formula of a fixture's LaTeX export, bare, with the packages the
// article form loads; a note in its place when the export fails.
std::string LatexOf(const std::string& kvf) {
  st_export_param_ltx p{};
  p.nMode = 4;
  p.ulPackages = 0x1 | 0x2 | 0x4 | 0x400;
  p.nMathMode = 1;
  std::strncpy(p.szLineEnd, "\n", sizeof p.szLineEnd - 1);
  std::string out;
  return ExportToLatex(kvf, out, p, "", "", "") ? out : "\\mbox{(no LaTeX export)}";
}

// One page per fixture, each formula displayed in a 12-point article, typeset
// in a single run and rendered at `rate` per cent; the page pictures in
// page order.
std::vector<std::filesystem::path> TypesetPages(const std::vector<std::string>& formulas, int rate,
                                                const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string tex =
      "\\documentclass[12pt]{article}\n"
      "\\usepackage[paperwidth=24cm,paperheight=9cm,margin=4mm]{geometry}\n"
      "\\usepackage{amsmath}\\usepackage{amssymb}\\usepackage{color}\\usepackage{latexsym}\\usepackage{textcomp}\n"
      "\\pagestyle{empty}\\begin{document}\n";
  // A box a page tall: a formula taller than the page runs off its foot
  // rather than onto a page of its own.
  for (const std::string& f : formulas)
    tex += "\\vbox to\\textheight{\\noindent\\mbox{}\\[" + f + "\\]\\vss}\\clearpage\n";
  tex += "\\end{document}\n";
  std::ofstream(dir / "fixtures.tex", std::ios::binary) << tex;
  // A formula that fails leaves its page as far as it got; the others stand.
  dztest::RunQuietly({"pdflatex", "-interaction=nonstopmode", "-no-shell-escape", "-output-directory=" + dir.string(),
       (dir / "fixtures.tex").string()});
  dztest::RunQuietly({"pdftoppm", "-r", std::to_string(72 * rate / 100), "-png", (dir / "fixtures.pdf").string(),
       (dir / "page").string()});
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".png") pages.push_back(entry.path());
  std::sort(pages.begin(), pages.end());
  return pages;
}

// A picture's drawn part: the smallest rectangle holding every pixel that
// is not white.
HRect InkBox(cairo_surface_t* picture) {
  const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  HRect box{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const UInt32*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < width; ++x) {
      if ((row[x] & 0xFFFFFF) == 0xFFFFFF) continue;
      box = {std::min<SInt32>(box.left, x), std::min<SInt32>(box.top, y), std::max<SInt32>(box.right, x + 1),
             std::max<SInt32>(box.bottom, y + 1)};
    }
  }
  return box.right > box.left ? box : HRect{};
}

class ContactSheetTest : public FixtureDrawingTest {
 protected:
  // Copies part of a picture into the sheet at (h, v).
  void Paste(cairo_surface_t* picture, const HRect& part, SInt32 h, SInt32 v) {
    PixMapHandle pm = GetGWorldPixMap(sheet);
    ASSERT_TRUE(LockPixels(pm));
    auto* base = reinterpret_cast<unsigned char*>(GetPixBaseAddr(pm));
    const SInt32 rowBytes = GetPixRowBytes(pm);
    const Rect& r = (*pm)->bounds;
    const int stride = cairo_image_surface_get_stride(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    for (SInt32 y = part.top; y < part.bottom && v + y - part.top < r.bottom - r.top; ++y) {
      const auto* from = reinterpret_cast<const UInt32*>(data + size_t(y) * size_t(stride));
      auto* to = reinterpret_cast<UInt32*>(base + size_t(v + y - part.top) * size_t(rowBytes));
      for (SInt32 x = part.left; x < part.right && h + x - part.left < r.right - r.left; ++x)
        to[h + x - part.left] = from[x] & 0xFFFFFF;
    }
    UnlockPixels(pm);
  }
};

// Each fixture as the view draws it (left) beside pdflatex's typesetting of
// its LaTeX export (right), both at 200 %, in sheets/contact/ of the build
// folder, for a person to compare: what an equation reads as, its spacing,
// its fonts.
TEST_F(ContactSheetTest, EveryFixtureBesidePdflatexTypesettingOfItsExport) {
  if (dztest::InstalledProgram("pdflatex").empty() || dztest::InstalledProgram("pdftoppm").empty())
    GTEST_SKIP() << "pdflatex or pdftoppm is not installed (scripts/install-deps installs them)";
  constexpr int kRate = 200;
  constexpr SInt32 kMargin = 8, kLabel = 16, kMaxWidth = 3200, kMaxHeight = 1600;
  const std::vector<eqtest::EquationFixture> fixtures = eqtest::ReadEquationIndex();
  std::vector<std::string> formulas;
  for (const eqtest::EquationFixture& fixture : fixtures)
    formulas.push_back(LatexOf(eqtest::ReadEquationFixture(fixture)));
  const std::filesystem::path dir =
      std::filesystem::path(dztest::TestOutputPath("contact-latex/fixtures.tex")).parent_path();
  const std::vector<std::filesystem::path> pages = TypesetPages(formulas, kRate, dir);
  ASSERT_EQ(pages.size(), fixtures.size()) << "see " << (dir / "fixtures.log");

  for (size_t i = 0; i < fixtures.size(); ++i) {
    const std::string& file = fixtures[i].file;
    if (!Open(file)) continue;
    LayOutAt(kRate);
    cairo_surface_t* page = cairo_image_surface_create_from_png(pages[i].c_str());
    ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS) << pages[i];
    cairo_surface_flush(page);
    const HRect latex = InkBox(page);
    const HRect ours = Grown(PictureRect(), kMargin);
    const SInt32 width = std::min(WidthOf(ours) + 3 * kMargin + WidthOf(latex), kMaxWidth);
    const SInt32 height = std::min(kLabel + std::max(HeightOf(ours), HeightOf(latex) + 2 * kMargin), kMaxHeight);
    NewSheet(SInt16(width), SInt16(height));
    const HRect& root = Doc().m_root->m_bounds;
    ResetFontFallbacks();
    DrawEquationAt(root.left - ours.left, kLabel + root.top - ours.top);
    EXPECT_EQ(dztest::FontFallbacks(), "") << file << " is drawn in fonts it does not name";
    Paste(page, latex, WidthOf(ours) + 2 * kMargin, kLabel + kMargin);
    cairo_surface_destroy(page);
    Label(4, 12, file.substr(0, file.size() - 4));
    SaveSheet("contact/" + file.substr(0, file.size() - 4));
  }
}

}  // namespace
}  // namespace viewtest
