// Equations made to be drawn rather than read: the picture exports are
// compared with the screen on them. Every frame style plain, filled, and
// filled with all its extra lines over it; a derivation taller than a
// 16-bit coordinate reaches at the export rate, with lines under and over
// its rows and fences around it; the placeholder a stretchy kind without a
// drawing shows, before a frame that must not take its colour; and
// two-byte text of each East Asian script in a font of that script.
#include <iterator>

#include "model/ColorTable.h"
#include "model/EqTree.h"
#include "tools/equations/Fixtures.h"

namespace fixtures {

using namespace sketch;

namespace {

// Gray = 50: ink for the comparison with the screen, lighter than the lines.
constexpr UInt32 kFillColour = 8;
constexpr SInt32 kAllLines = 0xFF;

struct FrameStyle {
  SInt32 style;
  const char* outline;
};

constexpr FrameStyle kFrameStyles[] = {
    {0, "all four sides"},
    {1, "top and left"},
    {2, "top and right"},
    {3, "left and bottom"},
    {4, "right and bottom"},
    {5, "top and bottom"},
    {6, "left and right"},
    {7, "circle"},
    {8, "ellipse"},
    {9, "round ends"},
    {10, "rounded corners"},
    {11, "concave corners"},
    {12, "bevelled corners"},
    {13, "square notches"},
    {14, "two-step corners"},
    {15, "looped corners"},
    {16, "triangle pointing up"},
    {17, "triangle pointing right"},
    {18, "triangle pointing up, padded"},
    {19, "right angle lower left"},
    {20, "triangle pointing down"},
    {21, "triangle pointing left"},
    {22, "triangle pointing down, padded"},
    {23, "right angle lower right"},
    {24, "diamond"},
    {25, "parallelogram leaning right"},
    {26, "trapezoid with a short top"},
    {27, "parallelogram leaning left"},
    {28, "trapezoid with a short bottom"},
    {29, "pentagon"},
    {30, "hexagon"},
    {31, "hexagon with flat top and bottom"},
    {32, "arrow pointing right"},
    {33, "ribbon"},
    {34, "arrow pointing left"},
    {35, "octagon"},
    {36, "star"},
    {37, "open at the bottom"},
    {38, "open at the top"},
};
static_assert(std::size(kFrameStyles) == 39);

CEq* Framed(SInt32 style, SInt32 lines, UInt32 fill, const Seq& content) {
  CEq* tmpl = Fill(eq_make_box(BOX_STYLE(style)), {content});
  CEq* frame = tmpl->m_child->m_next;
  frame->SetParamLong(1, lines);
  if (fill != 0) {
    frame->m_back_color = fill;
    frame->m_flags |= EQFLAG_BACK_COLOR;
  }
  return tmpl;
}

void AddFillColour(CEqn& doc) { doc.m_colors->appendWithFixedUID(gFactoryDefineColorTbl[kFillColour]); }

void AddFrames(FixtureList& out) {
  for (const FrameStyle& f : kFrameStyles) {
    out.push_back({"frame-" + Number2(f.style) + "-" + Slug(f.outline) + ".kvf",
                   "box frame style " + std::to_string(f.style) + " (" + f.outline +
                       ") plain, filled, and filled under all its extra lines",
                   [style = f.style](CEqn& doc) {
                     AddFillColour(doc);
                     const auto content = [] { return Seq{"a+", Frac("b", "c")}; };
                     return Box({Framed(style, 0, 0, content()), "+", Framed(style, 0, kFillColour, content()), "+",
                                 Framed(style, kAllLines, kFillColour, content())});
                   }});
  }
}

// Forty rows of a derivation, each with a round-dotted line over it, a
// square-dotted one under it and a wave under a part, all inside one pair of
// stretched fences: taller than 1023 points.
void AddTallDerivation(FixtureList& out) {
  out.push_back({"derivation-40-lines.kvf",
                 "a derivation of 40 rows taller than 1023 points with dotted, square-dotted and wave lines inside "
                 "stretched fences",
                 [](CEqn&) {
                   const auto row = [] {
                     return Seq{Fill(eq_make_over(EQVARIABLE_DOTTED_LINE, 0), {"x+y"}), "=",
                                Fill(eq_make_under(EQVARIABLE_SQUAREDOTTED_LINE, 0), {Frac("a", "b")}), "+",
                                Fill(eq_make_under(EQVARIABLE_WAVELINE, 0), {Frac("c", "d")})};
                   };
                   CEq* pile = Lines({row()});
                   for (int line = 1; line < 40; ++line) Put(pile, Box(row()));
                   return Box(Fill(eq_make_left_right(EQVARIABLE_LBRACKET, EQVARIABLE_RBRACE), {pile}));
                 }});
}

// The one kind past the drawings that a document's text can carry, in the
// place of a frame, then a frame drawn as usual.
void AddPlaceholder(FixtureList& out) {
  out.push_back({"placeholder-95.kvf", "stretchy kind 95 (a placeholder) in the place of a frame, then a plain frame",
                 [](CEqn&) {
                   CEq* placeholder = Framed(0, 0, 0, {"a+b"});
                   placeholder->m_child->m_next->m_subtype = 95;
                   return Box({placeholder, "+", Framed(0, 0, 0, {"a+b"})});
                 }});
}

// Two words of each two-byte script as the bytes of its encoding, each in a
// font of its script that no machine of ours has (the platform substitutes
// one), and a pair Shift_JIS has no character for.
struct TwoByteWord {
  const char* font;
  unsigned short first, second;
};
constexpr TwoByteWord kTwoByteWords[] = {
    {"Hiragino Kaku Gothic Pro W3", 0x93FA, 0x967B},  // Shift_JIS "Japan"
    {"Apple LiSung", 0xA4A4, 0xA4E5},                 // Big5 "Chinese"
    {"AppleMyungjo", 0xC7D1, 0xB1B9},                 // EUC-KR "Korea"
    {"STSong", 0xBABA, 0xD7D6},                       // GB2312 "Chinese characters"
    {"Hiragino Kaku Gothic Pro W3", 0x8540, 0x82A0},  // no character, then hiragana a
};

void AddTwoByteText(FixtureList& out) {
  out.push_back({"two-byte-runs.kvf",
                 "two-byte words of Japanese, traditional Chinese, Korean and simplified Chinese in fonts of their "
                 "scripts, and a pair that is no character",
                 [](CEqn&) {
                   Seq row{"x="};
                   for (const TwoByteWord& w : kTwoByteWords)
                     row = Seq{row, Font(Seq{TwoByte(w.first), TwoByte(w.second)}, w.font), "+"};
                   return Box(Seq{row, "y"});
                 }});
}

}  // namespace

void AddDrawingFixtures(FixtureList& out) {
  AddFrames(out);
  AddTallDerivation(out);
  AddPlaceholder(out);
  AddTwoByteText(out);
}

}  // namespace fixtures
