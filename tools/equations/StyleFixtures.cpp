// One fixture per style and per size class, and the attributes, spaces,
// struts, marks and kinds of character run that every node may carry.
#include <cstring>

#include "model/EqNames.h"
#include "model/EqTree.h"
#include "tools/equations/Fixtures.h"

namespace fixtures {

using namespace sketch;

namespace {

// The styles with a name and role of their own; 11-32 are further entries of
// the style table, all in one fixture.
constexpr EQSTYLE kNamedStyles[] = {
    EQSTYLE_MATH,         EQSTYLE_FUNCTION, EQSTYLE_VARIABLE,  EQSTYLE_LGREEK,    EQSTYLE_UGREEK,   EQSTYLE_VECTOR,
    EQSTYLE_NUMBER,       EQSTYLE_TEXT,     EQSTYLE_USER1,     EQSTYLE_USER2,     EQSTYLE_OPERATOR, EQSTYLE_BLACKBOARD,
    EQSTYLE_CALLIGRAPHIC, EQSTYLE_FRAKTUR,  EQSTYLE_SANSSERIF, EQSTYLE_MONOSPACE,
};
constexpr SInt32 kFirstOtherStyle = 11;
constexpr SInt32 kLastOtherStyle = 32;

std::string StyleName(SInt32 style) {
  char name[64];
  return eq_style_name(style, false, name, sizeof name);
}

void AddStyles(FixtureList& out) {
  for (const EQSTYLE style : kNamedStyles) {
    const std::string name = StyleName(style);
    out.push_back({"style-" + Number2(style) + "-" + Slug(name) + ".kvf",
                   "style " + std::to_string(style) + " (" + name + ") set by hand on letters and digits",
                   [style](CEqn&) {
                     return Box({Styled("ABab12", style), "+", Styled("x", style)});
                   }});
  }
  out.push_back(
      {"style-11-32-other-styles.kvf", "styles 11 to 32 (Other Style) set by hand, one letter each", [](CEqn&) {
         Seq row;
         for (SInt32 style = kFirstOtherStyle; style <= kLastOtherStyle; ++style)
           row = Seq{row, Styled(Char('a'), EQSTYLE(style))};
         return Box(row);
       }});
}

void AddSizes(FixtureList& out) {
  for (SInt32 size = 0; size < kSizeClassCount; ++size) {
    const std::string name = eq_size_name(size);
    out.push_back({"size-" + Number2(size) + "-" + Slug(name) + ".kvf",
                   "size class " + std::to_string(size) + " (" + name + ") set by hand beside full-size text",
                   [size](CEqn&) {
                     return Box({"a", Sized("x+1", EQSIZE(size)), "b"});
                   }});
  }
}

// The colours of the colour fixture: factory colours and one of the user's.
void AddColors(CEqn& doc) {
  for (const SInt32 i : {2, 4, 5, 8}) doc.m_colors->appendWithFixedUID(gFactoryDefineColorTbl[i]);
  COLOR_UNIT teal = gFactoryDefineColorTbl[5];
  teal.id = kFirstUserColorID;
  teal.name[0] = 4;
  std::memcpy(teal.name + 1, "Teal", 4);
  teal.rgb = {0, 32768, 32768};
  teal.model = kColorModelCMYK;
  teal.kind = kColorKindCustom;
  teal.components[0] = 65535;
  teal.components[2] = 32768;
  teal.overprint = kOverprintNever;
  doc.m_colors->appendWithFixedUID(teal);
}

void AddAttributes(FixtureList& out) {
  out.push_back({"attribute-colors.kvf",
                 "colour ids on a character, a symbol and a template, background colours on a box and a frame, and "
                 "a user colour in the colour table",
                 [](CEqn& doc) {
                   AddColors(doc);
                   CEq* framed = Fill(eq_make_box(BOX_STYLE_ALL), {"c"});
                   const auto background = [](UInt32 color) {
                     return [color](CEq* node) {
                       node->m_back_color = color;
                       node->m_flags |= EQFLAG_BACK_COLOR;
                     };
                   };
                   Format(framed->m_child->m_next, background(8));
                   CEq* back = Box("d");
                   Format(back, background(5));
                   return Box({Colored("a", 2), Colored("+", 4), Colored(Sqrt("b"), kFirstUserColorID), framed,
                               Fill(eq_make_left_right(EQVARIABLE_LPAREN, EQVARIABLE_RPAREN), {back})});
                 }});
  out.push_back({"attribute-nudges.kvf", "nudged characters, a nudged template and a nudged slot box", [](CEqn&) {
                   CEq* nudged_slot = Fill(eq_make_superscript(), {"y"});
                   Nudged(nudged_slot->m_child, 4, 4);
                   return Box({Nudged("a", 32, -16), "+", Nudged(Frac("1", "2"), -8, 0), "x",
                               Nudged(Fill(eq_make_superscript(), {"n"}), 0, 24), "z", nudged_slot});
                 }});
  out.push_back(
      {"attribute-fonts.kvf", "own font names, font sizes and faces, and a spacing class set by hand", [](CEqn&) {
         return Box({Font("ab", "Times", 14, 1), Font("cd", "Courier", 0, 2), Font("e", "", 9.5f, 0),
                     Font("f", "Times", 0, 3), Classed("x", EQPART_RELATION), Classed("+", EQPART_ORDINARY),
                     Font(Sym("\\alpha"), "Symbol", 13, 0)});
       }});
  out.push_back({"attribute-boxes.kvf",
                 "boxes with minimum ascent and descent, both underline kinds and both line spacings", [](CEqn&) {
                   const auto flagged = [](UInt32 bits) {
                     return Format(Box("ab"), [bits](CEq* box) { box->m_flags |= bits; });
                   };
                   CEq* spaced = Box("c");
                   Format(spaced, [](CEq* box) {
                     box->SetLineSpacing(1, HUnit(HUnit::kPercent, 150));
                     box->SetLineSpacing(2, HUnit(HUnit::kPoint, 2.5f));
                   });
                   return Box({Fill(eq_make_slot_full(), {flagged(EQFLAG_MIN_ASCENT)}),
                               Fill(eq_make_slot_full(), {flagged(EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT)}),
                               Fill(eq_make_slot_full(), {flagged(EQFLAG_UNDERLINE4)}),
                               Fill(eq_make_slot_full(), {flagged(EQFLAG_UNDERLINE8 | EQFLAG_MIN_DESCENT)}),
                               Fill(eq_make_slot_full(), {spaced})});
                 }});
}

void AddSpacesAndMarks(FixtureList& out) {
  out.push_back(
      {"spaces.kvf", "every space code between letters (27, the user-defined width, is not kept by KVF)", [](CEqn&) {
         Seq row = "a";
         for (int code = 0; code < 40; ++code)
           if (code != 27) row = Seq{row, Space(char(code)), "a"};
         return Box(row);
       }});
  out.push_back({"struts-and-marks.kvf",
                 "math, ascent, descent and horizontal struts, alignment marks, tabs and a fill in aligned lines",
                 [](CEqn&) {
                   return Box(Lines({{"x", eq_make_align(), "=1", Bare(EQTYPE_TAB), "(a)", eq_make_mathstruct()},
                                     {"y", eq_make_align(), "=22", Bare(EQTYPE_TAB), Bare(EQTYPE_HFILL), "(b)",
                                      eq_make_mathstruct_ascent(), eq_make_mathstruct_descent()},
                                     {"z", eq_make_mathstruct_horizontal(MATH_STRUCT_H_EM), "w",
                                      eq_make_mathstruct_horizontal(MATH_STRUCT_H_EM_LEFT), "v",
                                      eq_make_mathstruct_horizontal(MATH_STRUCT_H_EM_RIGHT)}},
                                    EQALIGN_H_EQUAL));
                 }});
}

// Two-byte characters of the East Asian script of the text, as its bytes.
constexpr unsigned short kTwoByteA = 0x82A0;
constexpr unsigned short kTwoByteI = 0x82A2;

void AddRuns(FixtureList& out) {
  out.push_back({"character-runs.kvf",
                 "one-byte runs with every reserved character, upper-half characters, two-byte characters, symbol "
                 "runs and function names",
                 [](CEqn&) {
                   Seq reserved;
                   for (const char c : std::string("()[]{},\\")) reserved = Seq{reserved, Char(c)};
                   // Upper-half characters first in a run are written as code points,
                   // after a one-byte character as bytes of its run.
                   return Box({"sin x+log y+", reserved, "+", Char(0x8E), Char(0xA5), Char(0x8F), "+Caf", Char(0x8E),
                               TwoByte(kTwoByteA), TwoByte(kTwoByteI), "\\alpha\\beta\\gamma\\infty"});
                 }});
}

}  // namespace

void AddStyleFixtures(FixtureList& out) {
  AddStyles(out);
  AddSizes(out);
  AddAttributes(out);
  AddSpacesAndMarks(out);
  AddRuns(out);
}

}  // namespace fixtures
