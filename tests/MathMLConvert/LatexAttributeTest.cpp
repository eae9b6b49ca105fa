// LaTeX attribute output: colour, face and alphabet, size and nudges around
// a node's text, and the package and warning comments.
#include <gtest/gtest.h>

#include "LatexCheck.h"
#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlPreference.h"

namespace {

// Checks the exact LaTeX text and warnings that a node's colour, face, alphabet, size and nudges
// produce. Most cases build a fresh Styled, whose node starts from outer's attribute (set, face 1,
// size 12), change a field or two through a(), and pass a short text to GenarateLatexAttribute
// with parameters from Ltx. The returned string and the warnings gathered in the context are
// separate results, so a case may check either or both. Warnings build up in the context, which is
// why the table-driven cases make a new Styled for each row.
struct Styled {
  CMlBox outer;
  // Needs outer declared above it, because members are initialised in declaration order; outer
  // owns the box and this pointer only refers to it.
  CMlBox* node = outer.AddChild(std::make_unique<CMlBox>());
  CMlContext context;
  Styled() {
    outer.EditAttribute().m_bSet = true;
    outer.EditAttribute().m_iFace = 1;
    outer.EditAttribute().m_dSize = 12;
    // Comes after the edits to outer, so that the node starts with the set flag, face and size
    // given there.
    node->SetAttribute(outer.Attribute());
    context.Settings().m_iLatexBaseSize = 10;
  }
  CMlAttribute& a() { return node->EditAttribute(); }
};

// The line end is "\r\n" so that a warning comment inside the LaTeX can be told from the "\n" that
// ends each line of the context's warnings.
st_export_param_ltx Ltx(int mode, uint32_t packages, int comments = 0) {
  return LatexParams(mode, packages, comments, "\r\n");
}

}  // namespace

// The colour has its package bit and the nudge is not zero, so either would show in the output if
// the cleared m_bSet did not switch both off.
TEST(LatexAttribute, UnsetAttributeWritesTheTextAlone) {
  Styled s;
  s.a().m_bSet = false;
  s.a().m_uiColor = 0xFF0000;
  s.a().m_iNudgeX = 110;
  EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, "x", Ltx(0, 0x2)), "x");
}

// Pure red is written by name, while 0x008000 goes out as rgb components: 0x80 is 128, and 128/255
// gives 0.501961. Without bit 0x2 the colour is dropped silently, as the empty warnings at the end
// confirm for all three calls.
TEST(LatexAttribute, Colour) {
  Styled s;
  s.a().m_uiColor = 0xFF0000;
  EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, "x", Ltx(0, 0x2)), "{\\color{red}{x}}");
  EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, "x", Ltx(0, 0)), "x");
  s.a().m_uiColor = 0x008000;
  EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, "x", Ltx(2, 0x2)), "{\\color[rgb]{0,0.501961,0}{x}}");
  EXPECT_EQ(s.context.Warnings().OutputToString(), "");
}

TEST(LatexAttribute, FacesAndAlphabets) {
  // Face 4 leaves a plain x bare but wraps \alpha, and style 2 with face 0 wraps a letter but not
  // a digit. The \mathbb and \mathfrak rows in mode 0 carry a package bit, whereas mode 2 writes
  // \mathbb with none.
  struct Case {
    int face, style, mode;
    uint32_t packages;
    const char* text;
    const char* expected;
  } cases[] = {
      {6, -1, 0, 0, "x", "\\mbox{\\boldmath $x$}"}, {6, -1, 2, 0, "x", "\\mathit{x}"},
      {2, -1, 0, 0, "x", "\\mathbf{x}"},            {4, -1, 0, 0, "x", "x"},
      {4, -1, 0, 0, "\\alpha", "\\mathit{\\alpha}"}, {0, -1, 0, 0, "x", "\\mathrm{x}"},
      {0, 2, 0, 0, "x", "\\mathrm{x}"},             {0, 0, 0, 0, "A", "\\mathrm{A}"},
      {0, 2, 0, 0, "1", "1"},                       {33, 33, 0, 0x10, "R", "\\mathbb{R}"},
      {1, 33, 2, 0, "R", "\\mathbb{R}"},            {1, 35, 0, 0x20, "g", "\\mathfrak{g}"},
      {1, 34, 0, 0, "L", "\\mathcal{L}"},           {1, 36, 2, 0, "L", "\\mathsf{L}"},
      {1, 37, 0, 0, "L", "\\mathtt{L}"},            {1, 38, 0, 0, "L", "L"},
  };
  for (const Case& c : cases) {
    Styled s;
    s.a().m_iFace = c.face;
    s.a().m_iStyle = c.style;
    EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, c.text, Ltx(c.mode, c.packages)), c.expected) << c.expected;
    EXPECT_EQ(s.context.Warnings().OutputToString(), "") << c.expected;
  }
}

TEST(LatexAttribute, AlphabetWithoutItsPackagesFallsBack) {
  const std::string detail = "The style is not supported  Please use AMS-Latex,txfonts,pxfonts.";
  // The context records the warning in both rounds; nWarningComment only decides whether the LaTeX
  // carries it too. The line end after the comment matters, since TeX skips everything from % to
  // the end of the line.
  for (int comments : {1, 0}) {
    Styled s;
    s.a().m_iStyle = 33;
    std::string expected = "\\mathrm{R}" + (comments ? "%For better output:" + detail + "\r\n" : std::string());
    EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, "R", Ltx(0, 0, comments)), expected);
    EXPECT_EQ(s.context.Warnings().OutputToString(), "For better output : " + detail + "\n");
  }
}

TEST(LatexAttribute, SizesAndNudges) {
  Styled s;
  s.a().m_iNudgeY = 110;
  EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, "x", Ltx(0, 0)), "\\lower0.5ex\\hbox{$x$}");
  s.a().m_iNudgeY = -110;
  EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, "x", Ltx(0, 0)), "\\raise0.5ex\\hbox{$x$}");
  // The vertical nudge is still -110 here: mode 2 leaves it out.
  EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, "x", Ltx(2, 0)), "x");
  // The same node serves the whole sequence, so each nudge is cleared before the next property is
  // tried.
  s.a().m_iNudgeY = 0;
  s.a().m_iNudgeX = 110;
  EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, "x", Ltx(0, 0)), "\\kern0.5emx");
  s.a().m_iNudgeX = -110;
  EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, "x", Ltx(0, 0)), "\\kern-0.5emx");
  s.a().m_iNudgeX = 0;
  s.a().m_dSize = 6;
  EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, "x", Ltx(0, 0)), "\\hbox{\\scriptsize $x$}");
  EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, "x", Ltx(2, 0)), "{\\scriptscriptstyle x}");
  // Mode 2 has a style command for the smaller size 6 but writes nothing for 20, which is above
  // the starting 12.
  s.a().m_dSize = 20;
  EXPECT_EQ(s.node->GenarateLatexAttribute(s.context, "x", Ltx(2, 0)), "x");

  // Fixes the nesting with everything set at once: colour innermost, then face, size, vertical
  // nudge and horizontal nudge outermost. Each \hbox leaves math mode, so its content needs
  // dollars of its own.
  Styled all;
  all.a().m_uiColor = 0xFF0000;
  all.a().m_iFace = 2;
  all.a().m_dSize = 8;  // \small at base 10
  all.a().m_iNudgeX = 110;
  all.a().m_iNudgeY = 110;
  EXPECT_EQ(all.node->GenarateLatexAttribute(all.context, "x", Ltx(0, 0x2)),
            "\\kern0.5em\\lower0.5ex\\hbox{$\\hbox{\\small $\\mathbf{{\\color{red}{x}}}$}$}");
}

// A nudge is written in tenths of an em or ex: one between the tenths
// reads back as another, and the writer says so.
TEST(LatexAttribute, NudgesBetweenTheTenthsAreReported) {
  // A whole unit is 220, so a tenth is 22 and -22 is exact. 32/220 is about 0.145 and is written
  // as 0.1; -8/220 rounds to zero but keeps its sign as -0.0. For a vertical nudge the command
  // carries the sign, so -16 (about -0.07) becomes \raise0.1ex. The warning quotes the nudge as it
  // was set.
  struct Case {
    int x, y;
    const char* warnings;
  } cases[] = {
      {110, -110, ""},
      {-22, 0, ""},
      {32, 0, "For better output : LaTeX has no nudge of 32: written as \\kern0.1em\n"},
      {-8, 0, "For better output : LaTeX has no nudge of -8: written as \\kern-0.0em\n"},
      {0, -16, "For better output : LaTeX has no nudge of -16: written as \\raise0.1ex\n"},
      {0, 24, "For better output : LaTeX has no nudge of 24: written as \\lower0.1ex\n"},
  };
  for (const Case& c : cases) {
    Styled s;
    s.a().m_iNudgeX = c.x;
    s.a().m_iNudgeY = c.y;
    s.node->GenarateLatexAttribute(s.context, "x", Ltx(0, 0));
    EXPECT_EQ(s.context.Warnings().OutputToString(), c.warnings) << c.x << "," << c.y;
  }
}

// Bit 0x2, the one the colour output depends on, has no name in the list: alone it leaves the
// sentence empty, and 0xFFF gives eleven names for twelve bits.
TEST(LatexAttribute, PackageComment) {
  EXPECT_EQ(CMlBase::GetAvailablePackageComment(0), "");
  EXPECT_EQ(CMlBase::GetAvailablePackageComment(0x31), "  Please use AMS-Latex,txfonts,pxfonts.");
  EXPECT_EQ(CMlBase::GetAvailablePackageComment(0x2), "  Please use .");
  EXPECT_EQ(CMlBase::GetAvailablePackageComment(0xFFF),
            "  Please use AMS-Latex,latexsym,mathabxm,txfonts,pxfonts,wasysym,MnSymbol,mathdesign,eurosym,textcomp,"
            "fontenc.");
}

TEST(LatexAttribute, BoxesSlotsAndPhantomsWrapTheirText) {
  CMlContext context;
  context.Settings().m_iLatexBaseSize = 12;
  CMlBox outer;
  outer.EditAttribute().m_bSet = true;
  outer.EditAttribute().m_dSize = 12;
  CMlSlot* slot = outer.AddChild(std::make_unique<CMlSlot>(59));
  slot->m_pBox->AddChild(std::make_unique<CMlBox>());
  EXPECT_EQ(slot->GenerateLatex(context, Ltx(0, 0)), "\\hbox{\\LARGE $$}");  // 16.8 pt at base 12

  CMlPhantom* phantom = outer.AddChild(std::make_unique<CMlPhantom>());
  // Brings in outer's set flag, without which the nudge would not be written, and so comes before
  // the nudge is edited. 220 is one whole em, and the \kern lands outside \phantom.
  phantom->SetAttribute(outer.Attribute());
  phantom->EditAttribute().m_iNudgeX = 220;
  EXPECT_EQ(phantom->GenerateLatex(context, Ltx(0, 0)), "\\kern1.0em\\phantom{}");
}
