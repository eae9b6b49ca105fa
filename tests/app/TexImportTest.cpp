// TeX dialect text into documents: Paste through the editor's seam, opening
// a TeX file, and File > Import TeX of several files.
#include <gtest/gtest.h>

#include "MathMLConvert/core/MlImportReader.h"
#include "app/document/CImportTeX.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "platform/alerts/Alerts.h"
#include "platform/folders/Files.h"
#include "platform/nav/FileChooser.h"
#include "tests/app/DocumentTestSupport.h"
#include "texdialect/TexReader.h"
#include "view/CEqView.h"

namespace {

using apptest::AppTest;

class TexImport : public AppTest {};

// What opening a file of LaTeX with a "\left" never closed says: the reader's
// message and, in the text's terms, what is wrong with it.
constexpr char kUnclosedLeft[] =
    "Illegal Latex format: a \\left, \\begin or \\buildrel has no \\right, \\end or \\over to close it";

// LaTeX pasted through the editor's seam: the dialect's reading of a "$$"
// piece in the program's own TeX, the LaTeX reader's of LaTeX the dialect
// refuses, or the reason, which says when it was a "$$" piece no reader read.
TEST_F(TexImport, PastedLatexGivesKvfTextOrTheReason) {
  const auto read = eq_editor_services().read_latex;
  ASSERT_NE(read, nullptr);
  const struct {
    const char* text;
    const char* found;  // in the KVF text, or the reason
    bool pieceRefused;
  } cases[] = {
      {"$$\\frac{a}{b}$$", "\\T(6)", false},
      {"$$\\frac12$$", "\\T(6)", false},
      {"$$\\left( x$$", "Illegal Latex format", true},
      {"$x", "Illegal Latex format", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string kvf;
    bool pieceRefused = false;
    EqTextReply failure;
    const bool made = read(c.text, kvf, pieceRefused, failure);
    EXPECT_EQ(pieceRefused, c.pieceRefused);
    if (made)
      EXPECT_NE(ContentOf(kvf).find(c.found), std::string::npos) << kvf;
    else
      EXPECT_EQ(failure.message, c.found);
  }
}

TEST_F(TexImport, ATeXFileOpensAsItsEquationUnselected) {
  ResetAlerts();
  CEqDocument* document = Open(WriteFile("notes.tex", "$$\\sqrt[3]{x}+\\sum_{i}^{n}i$$"));
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_EQ(Title(*document), "notes.tex");
  EXPECT_FALSE(document->IsSpecified()) << "Save asks for a file of its own";
  CEqEdit& editor = *document->GetEditor();
  EXPECT_EQ(editor.m_Selection.active, 0);
  const std::string saved = SavedText(*document);
  EXPECT_NE(saved.find("\\T(12"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\\T(37"), std::string::npos) << saved;
  document->Close();
}

// LaTeX handed to the dialect with a command it does not know: the LaTeX
// reader reads it when it knows the command; a command neither knows opens
// as written, and a notice names it.
TEST_F(TexImport, ATeXFileNamesTheCommandsNoReaderKnows) {
  const struct {
    const char* text;
    const char* saved;
    const char* notice;
  } cases[] = {
      {"$$\\mathscr{C}+x$$", "\\C[,,,34,,,,1,,](C)", nullptr},
      {"$$\\foo{C}+x$$", "\\C[,,,1,,,,,,](\\\\foo)\\C[,,,2,,,,,,](C)", "The Command was ignored : \\foo\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ResetAlerts();
    CEqDocument* document = Open(WriteFile("script.tex", c.text));
    ASSERT_EQ(AlertsShown().size(), c.notice != nullptr ? 1u : 0u);
    if (c.notice != nullptr) EXPECT_EQ(AlertsShown().front().params[0], c.notice);
    const std::string saved = SavedText(*document);
    EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
    document->Close();
  }
}

// LaTeX no reader reads, a piece or a "$$" piece the dialect refuses as
// well: nothing opens, and the LaTeX reader's reason says why, not the
// dialect's syntax error.
TEST_F(TexImport, ATeXFileNoReaderReadsOpensNothingAndSaysWhy) {
  for (const char* text : {"\\[ \\left( x \\]", "$$x \\left( y$$"}) {
    SCOPED_TRACE(text);
    ResetAlerts();
    CEqDocument* document = Open(WriteFile("open.tex", text));
    ASSERT_GE(AlertsShown().size(), 1u);
    EXPECT_EQ(AlertsShown().front().params[0], kUnclosedLeft);
    EXPECT_FALSE(document->IsSpecified());
    EXPECT_EQ(document->GetEditor()->m_root->m_child, nullptr);
    document->Close();
  }
}

// Math inside text inside an environment: the LaTeX reader reads the whole
// text (a blank after \\end is TeX's); where it cannot, the dialect is not
// asked, which would begin at the "$" inside the group and open a fragment.
TEST_F(TexImport, ATeXFileWithMathInTextOpensWholeOrNotAtAll) {
  ResetAlerts();
  CEqDocument* document = Open(WriteFile("cases.tex", "\\begin{matrix} x & \\text{if $b$} \\end {matrix}"));
  EXPECT_TRUE(AlertsShown().empty());
  const std::string saved = SavedText(*document);
  EXPECT_NE(saved.find("(47,1,2"), std::string::npos) << saved;
  document->Close();

  ResetAlerts();
  document = Open(WriteFile("open.tex", "\\left( x \\text{if $b$}"));
  ASSERT_GE(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown().front().params[0], kUnclosedLeft);
  EXPECT_EQ(document->GetEditor()->m_root->m_child, nullptr);
  document->Close();
}

// A text past the reader's limits is refused with the limit it passed.
TEST_F(TexImport, ATeXFileOverTheReadersNodesSaysTheLimit) {
  ResetAlerts();
  CEqDocument* document = Open(WriteFile("long.tex", "\\[" + std::string(kMlExchangeNodes + 1, 'x') + "\\]"));
  ASSERT_GE(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown().front().params[0],
            "Illegal Latex format: more than " + std::to_string(kMlExchangeNodes) + " nodes");
  EXPECT_EQ(document->GetEditor()->m_root->m_child, nullptr);
  document->Close();
}

// Three files, the second unreadable: the first is imported and selected,
// the second's document is closed after one alert naming it, and the import
// stops there.
TEST_F(TexImport, ImportStopsAtTheFirstFileThatCannotBeRead) {
  const FSSpec first{WriteFile("one.tex", "$$a\\over b$$")};
  const FSSpec second{folder / "missing.tex"};
  const FSSpec third{WriteFile("three.tex", "$$c$$")};
  CEqDocument* host = New();
  const size_t before = shell->Documents().size();
  ScriptOpenFiles({first.path, second.path, third.path});
  ResetAlerts();
  EXPECT_FALSE(CImportTeX(host).import());
  const std::vector<CEqDocument*> documents = shell->Documents();
  ASSERT_EQ(documents.size(), before + 1);
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_NE(AlertsShown().front().params[0].find("missing.tex"), std::string::npos);
  CEqDocument* imported = nullptr;
  for (CEqDocument* d : documents)
    if (d != host) imported = d;
  ASSERT_NE(imported, nullptr);
  CEqEdit& editor = *imported->GetEditor();
  EXPECT_EQ(editor.m_Selection.active, 1);
  // Shown as selected: highlighted as Select All highlights the equation.
  const auto highlight = [&] {
    Rect bounds{};
    if (editor.m_OnScreen.blockDrawn != 0 && editor.m_OnScreen.blockRgn != nullptr)
      GetRegionBounds(editor.m_OnScreen.blockRgn, &bounds);
    return bounds;
  };
  const Rect afterImport = highlight();
  EXPECT_FALSE(EmptyRect(&afterImport));
  imported->GetEqView()->RunCommand([](CEqEdit& edit) { return edit.ESelect_All(); });
  const Rect all = highlight();
  EXPECT_TRUE(EqualRect(&afterImport, &all));
  ASSERT_NE(editor.m_root->m_child, nullptr);
  EXPECT_EQ(editor.m_root->m_child->m_subtype, EQTEMP_VERTICAL_FRACTION);
  // Cancelling imports nothing.
  ScriptOpenFiles({});
  EXPECT_TRUE(CImportTeX(host).import());
  EXPECT_EQ(shell->Documents().size(), before + 1);
}

TEST_F(TexImport, AFileTooLargeIsRefusedBeforeItIsRead) {
  const std::filesystem::path big = folder / "big.tex";
  std::filesystem::resize_file(WriteFile("big.tex", ""), kMaxTeXFileBytes + 1);
  std::string text = "kept?", reason;
  EXPECT_FALSE(CImportTeX::loadTeXFile(FSSpec{big}, text, reason));
  EXPECT_EQ(reason, "file too large");
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(CImportTeX::loadTeXFile(FSSpec{WriteFile("ok.tex", "$$x$$")}, text, reason));
  EXPECT_EQ(text, "$$x$$");
}

}  // namespace
