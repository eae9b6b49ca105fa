// The PDF of the realistic equations, as Ghostscript makes it of their EPS:
// the text a reader copies out of it is the equation's symbols, not the
// letters of the codes the program's fonts keep them at, nor the names of
// their glyphs (each font's map from codes to characters, its ToUnicode,
// where its glyph names alone do not say them).
#include <algorithm>
#include <filesystem>
#include <cstring>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "export/eps/EPSToPDF.h"
#include "export/svg/SvgWriter.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"

using namespace extest;

namespace pdftext {

class PdfTextTest : public EpsTest {
 protected:
  // The fixture's PDF in the build folder; empty when none was made.
  std::string Pdf(const std::string& file) {
    if (!Open(file)) return {};
    Handle pdf = nullptr;
    {
      StPdfSetting setting;
      pdf = EPSToPDF(&Doc(), ExportEpsf(&Doc(), "Untitled"));
    }
    if (pdf == nullptr) return {};
    const std::string path = WriteOutput("pdf/" + file + ".pdf", Bytes(*pdf, *pdf + GetHandleSize(pdf)));
    DisposeHandle(pdf);
    return path;
  }
};

// The fonts pdffonts lists without a Unicode map, one line each.
std::string FontsWithoutMap(const std::string& pdf) {
  std::string listing;
  if (dztest::RunProgramWithOutput({"pdffonts", pdf}, &listing) != 0) return "(pdffonts failed)";
  std::istringstream in(listing);
  std::string without;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.rfind("name", 0) == 0 || line.rfind("----", 0) == 0) continue;
    // Columns: name, type (one or two words), encoding, emb, sub, uni, object.
    std::istringstream words(line);
    const std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (w.size() < 7 || w[w.size() - 3] != "yes") without += line + "\n";
  }
  return without;
}

// The characters of a UTF-8 text, each with its count, white space left
// out: a PDF's text runs in reading order, not in the order the glyphs
// were drawn in.
std::map<std::string, int> Characters(const std::string& utf8) {
  // pdftotext sets an accent over its letter as the combining form.
  static const std::map<std::string, std::string> kSpacingAccent = {
      {"\u0300", "`"},      {"\u0301", "\u00B4"}, {"\u0302", "\u02C6"}, {"\u0303", "\u02DC"}, {"\u0304", "\u00AF"},
      {"\u0306", "\u02D8"}, {"\u0307", "\u02D9"}, {"\u0308", "\u00A8"}, {"\u030C", "\u02C7"}};
  std::map<std::string, int> characters;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    if (static_cast<unsigned char>(utf8[i]) > 0x20) {
      const std::string c = utf8.substr(i, n);
      const auto spacing = kSpacingAccent.find(c);
      ++characters[spacing == kSpacingAccent.end() ? c : spacing->second];
    }
    i += n;
  }
  return characters;
}

// What text copied out of the PDF reads.
std::map<std::string, int> PdfCharacters(const std::string& pdf) {
  std::string text;
  if (dztest::RunProgramWithOutput({"pdftotext", "-enc", "UTF-8", pdf, "-"}, &text) != 0) return {{"(pdftotext failed)", 1}};
  return Characters(text);
}

// The characters the SVG's text elements hold, each glyph's: what the
// equation shows, as the text under its glyphs says it.
std::map<std::string, int> SvgCharacters(CEqEdit& doc) {
  Handle block = epsf_save_svg(&doc);
  if (block == nullptr) return {{"(no SVG)", 1}};
  const std::string svg(*block, size_t(GetHandleSize(block)));
  DisposeHandle(block);
  static const std::regex element("<text [^>]*>([^<]*)</text>");
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  std::string text;
  for (std::sregex_iterator it(svg.begin(), svg.end(), element), e; it != e; ++it) {
    std::string run = (*it)[1];
    for (const auto& [entity, character] : kEntities)
      for (size_t at; (at = run.find(entity)) != std::string::npos;) run.replace(at, std::strlen(entity), character);
    text += run;
  }
  return Characters(text);
}

// Each font of the PDF maps its codes to characters, and every character
// the copied text reads is one the equation shows, as often at most (a
// reader may drop a glyph another covers, the foot of a bracket built of
// pieces, say; no symbol may turn into another: a private-use code for a
// bracket piece, the integral's code "#", a hyphen for a minus).
TEST_F(PdfTextTest, TheRealisticEquationsCopyOutOfThePdfAsTheirOwnCharacters) {
  for (const char* tool : {"gs", "pdffonts", "pdftotext"})
    if (dztest::InstalledProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(eqtest::EquationFixtureFolder())) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("equation-", 0) != 0) continue;
    const std::string pdf = Pdf(file);
    ASSERT_FALSE(pdf.empty()) << file;
    EXPECT_EQ(FontsWithoutMap(pdf), "") << file;
    const std::map<std::string, int> shown = SvgCharacters(Doc());
    std::string foreign;
    for (const auto& [character, count] : PdfCharacters(pdf))
      if (const auto it = shown.find(character); it == shown.end() || it->second < count)
        foreign += character + " x" + std::to_string(count) + " ";
    EXPECT_EQ(foreign, "") << file << ": the copied text reads characters the equation does not show";
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

}  // namespace pdftext
