// What outside MathML may do to the import: hostile texts end with their
// error code in bounded time and read nothing but the bundled DTD;
// encodings and prologs of real files import; the program's own MathML
// exports come back with every entity name known.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "MathMLConvert/core/MlXML.h"
#include "MathMLConvert/mathml/MathMLReader.h"
#include "tests/MathMLConvert/ExportTestSupport.h"
#include "tests/MathMLConvert/MathMLImportSupport.h"
#include "tests/support/EquationFixtures.h"

namespace {

using mathmltest::Import;
using mathmltest::ImportParams;
using mathmltest::Math;

std::string Repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

std::string Utf16(const std::string& ascii, bool bigEndian, bool bom) {
  std::string out = bom ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char c : ascii) {
    out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return out;
}

class MathMLImportInput : public ::testing::Test {};

struct Hostile {
  const char* what;
  std::string text;
  int code;  // 0: it imports
  const char* detail = "";
  int16_t ignoreDTD = 0;
};

const std::string kLaughs = "<!DOCTYPE math [<!ENTITY a \"" + Repeat("ha", 50) + "\">" +
                            "<!ENTITY b \"" + Repeat("&a;", 50) + "\"><!ENTITY c \"" + Repeat("&b;", 50) + "\">]>";

TEST_F(MathMLImportInput, HostileTextsEndWithTheirCode) {
  const std::string megabyte = std::string(CMlXMLDocument::kMaxTextNode, 'x');
  const Hostile rows[] = {
      {"billion laughs", kLaughs + Math("<mi>&c;</mi>"), 2, "at line 1, column 474: a reference to an undeclared entity"},
      {"an entity naming a file", "<!DOCTYPE math [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + Math("<mi>&x;</mi>"), 2,
       "at line 1, column 71: a reference to an undeclared entity"},
      {"a file DOCTYPE", "<!DOCTYPE math SYSTEM \"file:///etc/passwd\">" + Math("<mi>x</mi>"), 0},
      {"an http DOCTYPE", "<!DOCTYPE math PUBLIC \"-//X//Y\" \"http://127.0.0.1:9/x.dtd\">" + Math("<mi>x</mi>"), 0},
      {"600 nested rows", Math(Repeat("<mrow>", 600) + "<mi>x</mi>" + Repeat("</mrow>", 600)), 2,
       "at line 1, column 3079: nesting deeper than 512"},
      {"300 nested rows", Math(Repeat("<mrow>", 300) + "<mi>x</mi>" + Repeat("</mrow>", 300)), 5,
       "CMlMathML: nesting deeper than 200 levels"},
      {"300 attributes", [] {
         std::string a;
         for (int i = 0; i < 300; ++i) a += " a" + std::to_string(i) + "='1'";
         return Math("<mi" + a + ">x</mi>");
       }(),
       2, "at line 1, column 2601: more than 256 attributes"},
      {"a text over 16 MiB", Math("<mtext>" + std::string(CMlXMLDocument::kMaxTextBytes, 'x') + "</mtext>"), 2,
       "CMlMathML::ReadMathML: a text over 16 MiB"},
      {"an attribute value over 64 KiB",
       Math("<mi mathcolor='" + std::string(CMlXMLDocument::kMaxAttributeValue + 1, 'r') + "'>x</mi>"), 2,
       "at line 1, column 65561: an attribute value over 64 KiB"},
      {"an attribute value of 64 KiB", Math("<mi class='" + std::string(CMlXMLDocument::kMaxAttributeValue, 'r') + "'>x</mi>"), 0},
      {"a text node over 1 MiB", Math("<mtext>" + megabyte + "x</mtext>"), 2,
       "at line 1, column 1048591: a text node over 1 MiB"},
      {"an XML declaration in a comment", "<!-- <?xml version='1.0'?> -->" + Math("<mi>x</mi>"), 0},
      {"an XML declaration without its end", "<?xml version='1.0' " + Math("<mi>x</mi>"), 2,
       "at line 1, column 7: XML or TEXT declaration must start at line 1, column 1"},
      {"10^5 processing instructions", Repeat("<?p q?>", 100000) + Math(Repeat("<?p q?>", 100000) + "<mi>x</mi>"), 0},
      {"a DOCTYPE without its end", "<!DOCTYPE math [ " + Math("<mi>x</mi>"), 5, "CMlMathML::ReadMathML"},
      {"a DOCTYPE without its end, ignore-DTD", "<!DOCTYPE math [ " + Math("<mi>x</mi>"), 5, "CMlMathML::ReadMathML",
       1},
      {"100,001 identifiers", Math(Repeat("<mi>x</mi>", 100001)), 5, "CMlMathML: more than 100000 nodes"},
      {"4,097 colours", [] {
         std::string rows;
         char colour[8];
         for (int i = 1; i <= 4097; ++i) {
           std::snprintf(colour, sizeof colour, "#%06x", i);
           rows += "<mi mathcolor='" + std::string(colour) + "'>x</mi>";
         }
         return Math(rows);
       }(),
       5, "CMlMathML: more than 4096 colours"},
      {"an encoding without a converter", "<?xml version='1.0' encoding='x-none'?>" + Math("<mi>x</mi>"), 2,
       "CMlMathML::ReadMathML: an encoding without a converter"},
  };
  for (const Hostile& h : rows) {
    const mathmltest::Imported r = Import(h.text, ImportParams(1, 977, 1, h.ignoreDTD));
    EXPECT_EQ(r.ok, h.code == 0) << h.what;
    EXPECT_EQ(r.code, h.code) << h.what;
    EXPECT_EQ(r.detail, h.detail) << h.what;
    // Nothing was asked of the resolver but the bundled DTD.
    EXPECT_EQ(r.refused, 0) << h.what;
  }
}

TEST_F(MathMLImportInput, EncodingsAndPrologsOfRealFiles) {
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Math("<mi>\xE9</mi>");
  const std::string body = Math("<mi>x</mi>");
  const struct {
    const char* what;
    std::string text;
    std::string content;
    int16_t ignoreDTD = 0;
  } rows[] = {
      {"Latin-1", latin1, "\\B{\\u[,,,,,,12,0,,1](233)}"},
      {"UTF-16 little-endian with its mark", Utf16("<?xml version='1.0' encoding='UTF-16'?>" + body, false, true),
       "\\B{\\C(x)}"},
      {"UTF-16 big-endian without", Utf16("<?xml version='1.0' encoding='UTF-16'?>" + body, true, false),
       "\\B{\\C(x)}"},
      {"UTF-8 with its mark and blanks", "\xEF\xBB\xBF \n<?xml version='1.0'?>" + body, "\\B{\\C(x)}"},
      {"a stylesheet, ignore-DTD", "<?xml version='1.0'?><?xml-stylesheet href='http://x/y.xsl'?>" + body,
       "\\B{\\C(x)}", 1},
      {"the MathML DTD of the text", "<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" "
                                     "\"http://www.w3.org/Math/DTD/mathml2/mathml2.dtd\">" +
                                         Math("<mi>&alpha;</mi>"),
       "\\B{\\S(57)}"},
      {"a page's DOCTYPE with its own subset",
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\" \"http://www.w3.org/x.dtd\" "
       "[<!ATTLIST script integrity CDATA #IMPLIED>]><html>" +
           Math("<mi>&alpha;</mi>") + "</html>",
       "\\B{\\S(57)}"},
  };
  for (const auto& row : rows) {
    const mathmltest::Imported r = Import(row.text, ImportParams(1, 977, 1, row.ignoreDTD));
    ASSERT_TRUE(r.ok) << row.what << ": " << r.detail;
    EXPECT_EQ(r.content, row.content) << row.what;
  }
}

// Characters of the fixtures' exports that no table of the import knows:
// stretchy delimiters that stand alone in a row (the row makes fences of
// parentheses, brackets and braces only), and the replacement character
// the export writes for bytes its text table leaves out.
struct Unknown {
  const char* file;
  const char* code;
};
constexpr Unknown kUnknown[] = {
    {"stretchy-10-right-angle-bracket.kvf", "U+232A"}, {"stretchy-33-left-double-bracket.kvf", "U+27E6"},
    {"stretchy-34-right-double-bracket.kvf", "U+27E7"}, {"stretchy-36-back-slash.kvf", "U+2216"},
    {"stretchy-39-left-open-bracket.kvf", "U+3014"},   {"stretchy-40-right-open-bracket.kvf", "U+3015"},
    {"stretchy-63-upper-left-corner.kvf", "U+231C"},   {"stretchy-64-upper-right-corner.kvf", "U+231D"},
    {"stretchy-65-lower-left-corner.kvf", "U+231E"},   {"stretchy-66-lower-right-corner.kvf", "U+231F"},
    {"character-runs.kvf", "U+FFFD"},
    // East Asian text, which the reader keeps as two-byte text only in the
    // user's language.
    {"character-runs.kvf", "U+3042"},                  {"character-runs.kvf", "U+3044"},
};

// A broken text is told at the line and column of the file as given, though
// the reader hands the XML layer a text with its own document type and
// without the file's leading blanks: the place is the one the XML layer
// finds in the file itself.
TEST_F(MathMLImportInput, ABrokenTextIsToldAtItsOwnPlace) {
  const std::string broken = "<math>\n  <mi>x</mo>\n</math>";
  const std::string oneLine = "<math><mrow><mi>x</mo></mrow></math>";
  const struct {
    const char* what;
    std::string text;
  } rows[] = {
      {"one line", oneLine},
      {"three lines", broken},
      {"after blank lines", "\n\r\n  " + broken},
      {"after an XML declaration on its line", "<?xml version='1.0' encoding='ISO-8859-1'?>" + oneLine},
      {"after an XML declaration and a comment", "<?xml version='1.0'?>\n<!-- x -->\n" + broken},
      {"after the MathML DTD", "<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" \"mathml2.dtd\">" + oneLine},
      {"after another DTD", "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"xhtml11.dtd\">\n" + broken},
      {"a stray end tag", "<math><mi>x</mi></math>\n</mrow>"},
  };
  for (const auto& row : rows) {
    CMlXMLDocument plain;
    ASSERT_FALSE(plain.CreateByXML(row.text)) << row.what;
    const std::string where = plain.Report().error.m_strDetail;
    ASSERT_EQ(where.rfind("at line ", 0), 0u) << row.what << ": " << where;
    const mathmltest::Imported r = Import(row.text);
    EXPECT_EQ(r.code, 2) << row.what;
    EXPECT_EQ(r.detail, where) << row.what;
  }
}

// The warnings' lines of characters written as "?", all of them known.
std::string UnexpectedUnknowns(const std::string& file, const std::string& warnings) {
  std::string unexpected;
  std::istringstream lines(warnings);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Converted to '?'") == std::string::npos) continue;
    bool known = false;
    for (const Unknown& u : kUnknown) known = known || (file == u.file && line.find(u.code) != std::string::npos);
    if (!known) unexpected += line + "\n";
  }
  return unexpected;
}

// Every equation fixture exported as MathML with entity names, plain,
// "m:"-prefixed and as an XHTML page, imports again, and every entity name
// is known (elements whose readers are still to come are skipped with a
// warning).
TEST_F(MathMLImportInput, TheFixturesExportsComeBack) {
  const st_export_param forms[] = {MathMLParams(0), MathMLParams(1), MathMLParams(0, 1)};
  int imported = 0;
  for (const auto& entry : eqtest::ReadEquationIndex()) {
    const std::string kvf = eqtest::ReadEquationFixture(entry);
    for (st_export_param form : forms) {
      form.nEntityMode = 2;
      std::string mathml;
      ASSERT_TRUE(ExportToMathML(kvf, mathml, form, "", "", "")) << entry.file;
      const mathmltest::Imported r = Import(mathml);
      ASSERT_TRUE(r.ok) << entry.file << " " << form.nNamespace << form.nHTMLPage << ": " << r.code << " " << r.detail;
      EXPECT_EQ(r.content.find("\\S(-1)"), std::string::npos) << entry.file;
      EXPECT_EQ(UnexpectedUnknowns(entry.file, r.warnings), "") << entry.file;
      ++imported;
    }
  }
  EXPECT_GE(imported, 3 * 280);
}

// The reader's sources read text and numbers without the process locale.
TEST_F(MathMLImportInput, TheReaderNeverAsksTheLocale) {
  const std::filesystem::path folder = std::filesystem::path(DZ_SOURCE_DIR) / "MathMLConvert" / "mathml";
  int files = 0;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const char* banned : {"setlocale", "mblen", "mbtowc", "atof", "sscanf", "transcode", "strtod", "isalpha",
                               "isupper", "isdigit"})
      EXPECT_EQ(text.str().find(banned), std::string::npos) << file.path() << " calls " << banned;
    ++files;
  }
  EXPECT_GT(files, 4);
}

}  // namespace
