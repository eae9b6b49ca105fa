// Everyday formulas as physicists and students write them, each opened from
// a .tex file in the four forms a user meets: bare, between "$$", between
// "\[" and "\]", and as the display of a small LaTeX document. Every form
// gives the same tree, and every letter the look LaTeX gives it (italic,
// upright, bold, text) in the document and in its MathML, letter by letter,
// whatever the automatic style would make of a word that begins with a
// capital.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "app/document/CEqDocument.h"
#include "app/document/CImportTeX.h"
#include "editor/core/CEqEdit.h"
#include "exchange/TextExports.h"
#include "model/OpenTypeFontNames.h"
#include "editor/clipboard/EqClipboard.h"
#include "platform/alerts/Alerts.h"
#include "platform/nav/FileChooser.h"
#include "platform/scrap/DragItems.h"
#include "platform/scrap/Scrap.h"
#include "view/CEqView.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/app/LatexFormulas.h"

namespace {

using apptest::AppTest;
using latexforms::Formula;
using latexforms::kFormulas;

// ---- The forms ----

struct Form {
  const char* name;
  std::string (*text)(const std::string& formula);
};

const Form kForms[] = {
    {"bare", [](const std::string& f) { return f; }},
    {"$$", [](const std::string& f) { return "$$" + f + "$$"; }},
    {"\\[", [](const std::string& f) { return "\\[" + f + "\\]"; }},
    {"document", latexforms::InADocument},
};

// ---- Looks ----

// The look of a face: 'i' italic, 'u' upright, 'b' bold, 'B' bold italic,
// 't' the text style.
char LookOfFace(int face, bool text) {
  if (text) return 't';
  if ((face & 1) && (face & 2)) return 'B';
  if (face & 1) return 'b';
  return (face & 2) ? 'i' : 'u';
}

// A character's face: its own, or its style's, whose font may carry the
// face in its full name ("KVCenturyNew Italic").
int FaceOf(const CEqEdit& editor, const CEq& n) {
  if (n.m_flags & EQFLAG_FACE) return n.m_char_info.m_face;
  if (n.m_style < 0 || n.m_style >= kStyleTableCount) return 0;
  const STYLE_TABLE& style = editor.m_style[n.m_style];
  unsigned char family[256] = {};
  short face = 0;
  Simplify_OTF_FullName_Into_FamilyAndFace(style.name, style.face, family, face);
  return face;
}

bool IsLetter(UInt32 c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// What the document holds: its tree without the styles (kinds, values and
// size classes, nesting), and each letter with its look, sorted.
struct Reading {
  std::string tree;
  std::string looks;
};

void Walk(CEqEdit& editor, const CEq* n, Reading& reading) {
  for (; n != nullptr; n = n->m_next) {
    reading.tree += std::to_string(n->m_type) + ":" + std::to_string(n->m_subtype) + ":" +
                    std::to_string(n->m_type == EQTYPE_CHAR ? n->m_value : 0) + "/" + std::to_string(n->m_size);
    if (n->m_type == EQTYPE_CHAR && n->m_subtype == EQCHAR_ONEBYTE && IsLetter(UInt32(n->m_value))) {
      const char look = LookOfFace(FaceOf(editor, *n), n->m_style == EQSTYLE_TEXT);
      reading.looks += std::string(1, char(n->m_value)) + look + " ";
    }
    if (n->m_child != nullptr) {
      reading.tree += "{";
      Walk(editor, n->m_child, reading);
      reading.tree += "}";
    }
    reading.tree += " ";
  }
}

// The looks of a reading's letters as a sorted list: MathML gives them in
// reading order, the tree in its own (a fraction holds its denominator
// first).
std::string Sorted(const std::string& looks) {
  std::vector<std::string> pairs;
  for (size_t at = 0; at + 2 < looks.size() + 1; at += 3) pairs.push_back(looks.substr(at, 2));
  std::sort(pairs.begin(), pairs.end());
  std::string out;
  for (const std::string& p : pairs) out += p + " ";
  return out;
}

// The letters of MathML tokens with their looks, in reading order: a single
// letter of <mi> is italic unless its mathvariant says otherwise, a word of
// <mi> or <mo> upright, <mtext> text; a letter of the mathematical bold
// alphabet (U+1D400...) is bold.
std::string MathMLLooks(const std::string& mathml) {
  static const std::regex token(R"(<(mi|mo|mn|mtext)((?: [a-z]+="[^"]*")*)>([^<]*)</\1>)");
  static const std::regex variant(R"(mathvariant="([a-z-]+)\")");
  static const std::regex reference(R"(&#x([0-9a-fA-F]+);)");
  std::string out;
  for (std::sregex_iterator t(mathml.begin(), mathml.end(), token), end; t != end; ++t) {
    const std::string kind = (*t)[1], attributes = (*t)[2];
    std::string text = (*t)[3];
    std::vector<std::pair<char, char>> letters;
    for (size_t at = 0; at < text.size(); ++at) {
      std::smatch m;
      const std::string rest = text.substr(at);
      if (std::regex_search(rest, m, reference, std::regex_constants::match_continuous)) {
        const unsigned long code = std::stoul(m[1], nullptr, 16);
        if (code >= 0x1D400 && code < 0x1D434) {
          const unsigned long k = code - 0x1D400;
          letters.push_back({char(k < 26 ? 'A' + k : 'a' + (k - 26)), 'b'});
        }
        at += size_t(m.length()) - 1;
      } else if (IsLetter(UInt32(UInt8(text[at])))) {
        letters.push_back({text[at], 0});
      }
    }
    std::smatch v;
    const std::string given = std::regex_search(attributes, v, variant) ? v[1].str() : "";
    char look = kind == "mtext" ? 't' : (kind == "mi" && text.size() == 1) ? 'i' : 'u';
    if (given == "normal") look = 'u';
    if (given == "italic") look = 'i';
    if (given == "bold") look = 'b';
    if (given == "bold-italic") look = 'B';
    for (const auto& [letter, own] : letters) out += std::string(1, letter) + (own ? own : look) + " ";
  }
  return out;
}

// The looks a row of the table expects, as the readings give them.
std::string Expected(const Formula& f) { return std::string(f.looks) + " "; }

class LatexForms : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The factory setting: function names, letters, digits and scripts
    // styled as typed, and words that begin with a capital upright.
    CEqPref::sAutoApplyStyle = 0x9F;
  }

  struct Opened {
    Reading reading;
    std::string mathml;
    std::string content;
    std::vector<std::string> alerts;  // what opening it said
  };

  Opened OpenForm(const std::string& name, const std::string& text) {
    Opened opened;
    ResetAlerts();
    CEqDocument* document = Open(WriteFile(name, text));
    for (const auto& alert : AlertsShown()) opened.alerts.push_back(alert.params[0]);
    CEqEdit& editor = *document->GetEditor();
    Walk(editor, editor.m_root, opened.reading);
    EXPECT_TRUE(MakeEngineExport(FourCC("MML "), editor, opened.mathml));
    opened.content = ContentOf(SavedText(*document));
    document->Close();
    return opened;
  }
};

TEST_F(LatexForms, EveryFormGivesTheSameTreeAndEveryLetterLatexsLook) {
  int row = 0;
  for (const Formula& f : kFormulas) {
    ++row;
    SCOPED_TRACE(std::string(f.area) + ": " + f.latex);
    const std::string expected = Expected(f);
    Opened first;
    for (const Form& form : kForms) {
      SCOPED_TRACE(form.name);
      const Opened opened = OpenForm("f" + std::to_string(row) + ".tex", form.text(f.latex));
      EXPECT_EQ(opened.alerts, std::vector<std::string>{});
      EXPECT_EQ(MathMLLooks(opened.mathml), expected) << opened.mathml;
      EXPECT_EQ(Sorted(opened.reading.looks), Sorted(expected)) << opened.content;
      if (&form == &kForms[0]) {
        first = opened;
        continue;
      }
      EXPECT_EQ(opened.reading.tree, first.reading.tree) << opened.content << "\nbare: " << first.content;
    }
  }
}

// ---- The program's own TeX ----

// A function name that is no command of its own, pasted from LaTeX or typed
// and styled as a function, is saved in TeX as the operator TeX makes of
// such a name ("\mathop{\rm rank}\nolimits", as plain TeX defines \log),
// which LaTeX compiles, and the .tex file opens again as the same name.
TEST_F(LatexForms, AFunctionNameOfItsOwnOpensAgainFromTheTeXSaved) {
  const std::string fixture = ReadFile(CopyFixture("style-01-function-style.kvf", "style.kvf"));
  const std::string header = fixture.substr(0, fixture.find("\\CONTENT"));
  const struct {
    const char* name;
    std::string text;
    const char* saved;
  } cases[] = {
      {"rank.tex", "\\operatorname{rank} A", "\\mathop{\\rm rank}\\nolimits"},
      {"trace.tex", "\\operatorname{tr}(AB) = \\operatorname{tr}(BA)", "\\mathop{\\rm tr}\\nolimits"},
      {"sign.tex", "\\operatorname{sgn}^2 x", "\\mathop{\\rm sgn}\\nolimits"},
      {"typed.kvf", header + "\\CONTENT{\\B{\\C[,,,1,,,,,,](erf)\\C(x)}}", "\\mathop{\\rm erf}\\nolimits x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CEqDocument* document = Open(WriteFile(c.name, c.text));
    Reading first;
    Walk(*document->GetEditor(), document->GetEditor()->m_root, first);
    const std::filesystem::path tex = WriteFile(std::string(c.name) + ".saved.tex", "");
    ASSERT_TRUE(document->Plug_In_DoAESave(FSRef{tex}, FourCC("TEXT")));
    document->Close();
    const std::string saved = ReadFile(tex);
    EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
    ResetAlerts();
    CEqDocument* again = Open(tex);
    EXPECT_TRUE(AlertsShown().empty());
    Reading reading;
    Walk(*again->GetEditor(), again->GetEditor()->m_root, reading);
    EXPECT_EQ(reading.tree, first.tree) << saved;
    EXPECT_EQ(reading.looks, first.looks) << saved;
    // The name keeps the function style, which spaces it as a name.
    static const std::regex name(R"(\\C\[,,,1,[^\]]*\]\((rank|tr|sgn|erf)\))");
    EXPECT_TRUE(std::regex_search(ContentOf(SavedText(*again)), name)) << ContentOf(SavedText(*again));
    again->Close();
  }
}

// ---- LaTeX documents ----

std::string Document(const std::string& body) {
  return "\\documentclass[11pt]{article}\n\\usepackage{amsmath,amssymb}\n\\title{On $x$}\n\\begin{document}\n" +
         body + "\n\\end{document}\n";
}

// File > Import TeX of a LaTeX document, and opening it: its first display
// (inline math only when it has no display), never its markup or prose;
// with "Open all TeX blocks in each window" each display in turn; a document
// without math says so.
TEST_F(LatexForms, ALatexDocumentGivesItsDisplaysNeverItsMarkup) {
  const std::string everything = Document(
      "For a body of mass $m$ we write\n$$E = mc^2$$\nand Newton's law\n\\[F = ma\\]\n"
      "% \\[ a display left out \\]\n"
      "\\begin{equation}\\label{eq:p} p = mv \\end{equation}\n"
      "\\begin{align}\na &= b \\\\\nc &= d\n\\end{align}\nwhich ends the text.");
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> looks;  // of each equation in turn; none: the file holds no math
  } cases[] = {
      {"everything", everything, {"Ei mi ci ", "Fi mi ai ", "pi mi vi ", "ai bi ci di "}},
      {"a display in a sentence", Document("The energy is \\[E = mc^2\\] as Einstein said."), {"Ei mi ci "}},
      {"inline math alone", Document("Let $x^2 > 0$ hold."), {"xi "}},
      {"a starred display", Document("\\begin{equation*} y = mx + c \\end{equation*}"), {"yi mi xi ci "}},
      {"prose alone", Document("Nothing but words, and \\% of them."), {}},
  };
  CPref::GetDefault().texOpenAllInWindows = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = WriteFile(std::string(c.name) + ".tex", c.text);
    // Import: the first equation, selected whole.
    CEqDocument* host = New();
    const size_t before = shell->Documents().size();
    ScriptOpenFiles({file});
    ResetAlerts();
    const bool imported = CImportTeX(host).import();
    EXPECT_EQ(imported, !c.looks.empty());
    if (c.looks.empty()) {
      ASSERT_EQ(AlertsShown().size(), 1u);
      EXPECT_EQ(AlertsShown()[0].params[0], "The TeX file \"" + std::string(c.name) +
                                                ".tex\" could not be imported: The LaTeX document holds no math");
      EXPECT_EQ(shell->Documents().size(), before);
    } else {
      EXPECT_TRUE(AlertsShown().empty());
      ASSERT_GT(shell->Documents().size(), before);
      CEqEdit& editor = *shell->Documents()[before]->GetEditor();
      EXPECT_EQ(editor.m_Selection.active, 1);
      Reading reading;
      Walk(editor, editor.m_root, reading);
      EXPECT_EQ(Sorted(reading.looks), Sorted(c.looks[0]));
    }
    for (size_t i = shell->Documents().size(); i > before; --i) shell->Documents()[i - 1]->Close();
    // Open: each equation in a window of its own.
    ResetAlerts();
    Open(file);
    std::vector<std::string> looks;
    for (size_t i = before; i < shell->Documents().size(); ++i) {
      CEqEdit& editor = *shell->Documents()[i]->GetEditor();
      if (editor.m_root->m_child == nullptr) continue;
      Reading reading;
      Walk(editor, editor.m_root, reading);
      looks.push_back(Sorted(reading.looks));
    }
    std::vector<std::string> expected;
    for (const std::string& l : c.looks) expected.push_back(Sorted(l));
    std::sort(looks.begin(), looks.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(looks, expected);
    EXPECT_EQ(AlertsShown().empty(), !c.looks.empty());
    for (size_t i = shell->Documents().size(); i > before; --i) shell->Documents()[i - 1]->Close();
    host->Close();
  }
  CPref::GetDefault().texOpenAllInWindows = 0;
}

// ---- The routes ----

// The text pasted from the clipboard, dropped on a window, opened, and
// imported with File > Import TeX gives one equation: the same tree, the
// same letters, the same KVF content.
TEST_F(LatexForms, EveryRouteGivesOneEquation) {
  const std::string texts[] = {
      "$$\\mathbf{r} + \\mathrm{d}x + \\text{m/s} + V$$",
      "$$\\text{a b}$$",
      "$${\\bf r}+{\\rm d}x+V$$",
      "\\frac{1}{2} m v^2 + \\sqrt{\\vec{A}x}",
      Document("so that \\[PV = nRT\\] for a gas."),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::filesystem::path file = WriteFile("route.tex", text);
    std::vector<std::pair<std::string, CEqDocument*>> routes;
    routes.emplace_back("open", Open(file));
    {
      CEqDocument* host = New();
      const size_t before = shell->Documents().size();
      ScriptOpenFiles({file});
      EXPECT_TRUE(CImportTeX(host).import());
      ASSERT_EQ(shell->Documents().size(), before + 1);
      routes.emplace_back("import", shell->Documents()[before]);
      host->Close();
    }
    {
      CEqDocument* document = New();
      ClearCurrentScrap();
      ScrapRef scrap = nullptr;
      GetCurrentScrap(&scrap);
      PutScrapFlavor(scrap, edclip::kFlavorText, 0, Size(text.size()), text.data());
      EXPECT_NE(document->GetEditor()->EPaste(), 0);
      routes.emplace_back("paste", document);
    }
    {
      CEqDocument* document = New();
      DragItem item;
      item.Add(edclip::kFlavorText, text);
      EXPECT_TRUE(document->GetEqView()->ReceiveDragItem(item, {false, 0, 0}));
      routes.emplace_back("drop", document);
    }
    Reading first;
    std::string firstContent;
    for (const auto& [route, document] : routes) {
      SCOPED_TRACE(route);
      CEqEdit& editor = *document->GetEditor();
      Reading reading;
      Walk(editor, editor.m_root, reading);
      const std::string content = ContentOf(SavedText(*document));
      if (route == "open") {
        first = reading;
        firstContent = content;
        continue;
      }
      EXPECT_EQ(reading.tree, first.tree);
      EXPECT_EQ(reading.looks, first.looks);
      EXPECT_EQ(content, firstContent);
    }
    for (const auto& [route, document] : routes) document->Close();
  }
}

}  // namespace
