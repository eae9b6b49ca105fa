// The SVG document: its root, the equation's comment as the first child,
// what the options change, every fixture's text carried whole, and no text
// of any kind that breaks the markup. Outside checks by xmllint and
// rsvg-convert and Chromium where they are installed.
#include <fstream>
#include <regex>
#include <set>

#include "ExportTestSupport.h"
#include "export/eps/EpsWriter.h"
#include "export/svg/SvgWriter.h"
#include "export/svg/SvgXml.h"
#include "model/kvf/KvfState.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"
#include "tests/support/TestTrees.h"

using namespace extest;

namespace {

// The EPS tests' set-up (the fixtures' KVF environment, the export services
// reset) serves the SVG writer as it is.
class SvgExportTest : public EpsTest {
 protected:
  std::string Svg(const SvgOptions& options) {
    Handle block = epsf_save_svg(&Doc(), options);
    if (block == nullptr) return {};
    std::string svg(*block, size_t(GetHandleSize(block)));
    DisposeHandle(block);
    return svg;
  }
};

// Named SVG documents.
using Documents = std::vector<std::pair<std::string, std::string>>;

// A page of `cells` cells of 800 x 600 pixels, one under the other.
std::string ChromiumComplaint(const std::string& chromium, size_t cells, const std::string& shot,
                              const std::string& url) {
  std::string said;
  const int status = dztest::RunProgram({chromium, "--headless", "--no-sandbox", "--disable-gpu",
                                         "--window-size=800," + std::to_string(600 * cells), "--screenshot=" + shot, url},
                                        &said);
  return status == 0 ? std::string() : "chromium: " + said;
}

// What xmllint, rsvg-convert and Chromium say of named documents; empty
// when all accept them. A Chromium start costs seconds, so one page frames
// every document, each opened as the browser opens an SVG file.
std::string OutsideComplaints(const Documents& documents) {
  std::vector<std::string> paths;
  std::vector<std::string> lint = {"xmllint", "--noout"};
  std::string said, all;
  for (const auto& [name, svg] : documents) {
    paths.push_back(WriteOutput("svg/" + name + ".svg", Bytes(svg.begin(), svg.end())));
    lint.push_back(paths.back());
    if (!dztest::InstalledProgram("rsvg-convert").empty() &&
        dztest::RunProgram({"rsvg-convert", "-z", "2", "-o", paths.back() + ".png", paths.back()}, &said) != 0)
      all += name + ": rsvg-convert: " + said;
  }
  if (dztest::RunProgram(lint, &said) != 0) all += "xmllint: " + said;
  const std::string chromium = dztest::InstalledProgram("chromium");
  if (chromium.empty()) return all;
  const auto open = [&](size_t first, size_t end) {
    if (end - first == 1) return ChromiumComplaint(chromium, 1, paths[first] + ".chromium.png", "file://" + paths[first]);
    std::string page = "<!DOCTYPE html><html><body style=\"margin:0\">";
    for (size_t i = first; i < end; ++i)
      page += "<iframe src=\"file://" + paths[i] + "\" style=\"position:absolute;border:0;left:0;top:" +
              std::to_string(600 * (i - first)) + "px;width:800px;height:600px\"></iframe>";
    page += "</body></html>";
    const std::string html =
        WriteOutput("svg/" + documents[first].first + ".page.html", Bytes(page.begin(), page.end()));
    return ChromiumComplaint(chromium, end - first, html + ".png", "file://" + html);
  };
  return all + OneRunThenEach(paths.size(), open, [&](size_t i) { return documents[i].first; });
}

// An attribute value holding an infinity or a NaN.
constexpr const char* kNotANumber = "=\"[^\"]*\\b(inf|nan)\\b";

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  for (double d; in >> d;) v.push_back(d);
  return v;
}

std::string Attribute(const std::string& svg, const std::string& name) {
  const std::smatch m = [&] {
    std::smatch found;
    std::regex_search(svg, found, std::regex("<svg [^>]*\\b" + name + "=\"([^\"]*)\""));
    return found;
  }();
  return m.empty() ? std::string() : m[1].str();
}

TEST_F(SvgExportTest, TheRootAndItsFirstChildFollowTheOptions) {
  ShowSum();
  const struct {
    const char* name;
    SvgOptions options;
    double scale;  // of width and height against the view box
  } cases[] = {
      {"plain", {false, false, false, 1}, 1},
      {"header, pretty, glyphs", {true, true, true, 1}, 1},
      {"rate 200 %", {false, false, false, 2}, 2},
      {"rate 0 (damaged preferences)", {false, false, false, 0}, 0.5},
      {"rate 1000 %", {false, false, false, 10}, 3},
  };
  Documents documents;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string svg = Svg(c.options);
    ASSERT_FALSE(svg.empty());
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    EXPECT_EQ(svg.rfind(declaration + "<svg ", 0) == 0, c.options.xml_header);
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"", 0) == 0,
              !c.options.xml_header);
    // The comment right after the root's start tag, the definitions after it
    // (the sum's glyphs, of the program's fonts, go as outlines in both forms).
    const size_t start = svg.find('>', svg.find("<svg ")) + 1;
    const size_t comment = svg.find_first_not_of(" \n", start);
    EXPECT_EQ(svg.compare(comment, 15, "<!--KVFDATAKVF."), 0);
    const size_t end = svg.find("-->", comment);
    EXPECT_EQ(svg.compare(end - 4, 4, ".kvf"), 0);
    EXPECT_EQ(svg.find("--", comment + 4), end);
    EXPECT_EQ(svg.find_first_not_of(" \n", end + 3), svg.find("<defs>"));
    EXPECT_EQ(svg.find("\n  <") != std::string::npos, c.options.pretty);

    const std::vector<double> box = Numbers(Attribute(svg, "viewBox"));
    ASSERT_EQ(box.size(), 4u);
    EXPECT_NEAR(std::stod(Attribute(svg, "width")), box[2] * c.scale, 0.002);
    EXPECT_NEAR(std::stod(Attribute(svg, "height")), box[3] * c.scale, 0.002);
    EXPECT_NE(Attribute(svg, "width").find("pt"), std::string::npos);
    EXPECT_FALSE(std::regex_search(svg, std::regex(kNotANumber)));
    documents.emplace_back("options-" + std::to_string(documents.size()), svg);
  }
  if (!dztest::InstalledProgram("xmllint").empty()) { EXPECT_EQ(OutsideComplaints(documents), ""); }
}

// The export lays the equation out at its own rate and puts the document's
// rate and layout back, also when the writing fails with an exception.
TEST_F(SvgExportTest, TheDocumentsRateAndLayoutComeBackOnEveryPath) {
  ShowSum();
  Doc().eq_set_view_rate(150);
  const HRect before = Doc().m_root->m_bounds;
  ASSERT_FALSE(Svg({}).empty());
  EXPECT_EQ(Doc().m_view_rate, 150);
  EXPECT_EQ(Doc().m_root->m_bounds.right, before.right);
  int seenRate = 0;
  EXPECT_THROW(eps_picture(Doc(),
                           [&](const EpsPicture& picture) {
                             seenRate = picture.doc.m_view_rate;
                             throw std::runtime_error("the writer fails");
                           }),
               std::runtime_error);
  EXPECT_EQ(seenRate, 3200);
  EXPECT_EQ(Doc().m_view_rate, 150);
  EXPECT_EQ(Doc().m_root->m_bounds.right, before.right);
  EXPECT_EQ(Doc().m_root->m_bounds.bottom, before.bottom);
}

// The text form: the glyphs of the program's fonts, which no viewer has,
// as outlines under their invisible characters; text in an installed font
// a viewer finds by its name as visible text.
TEST_F(SvgExportTest, TheTextFormOutlinesTheProgramsFontsAndKeepsInstalledFontsAsText) {
  ASSERT_TRUE(Open("equation-limit-with-text.kvf"));
  const std::string svg = Svg({});
  static const std::regex text("<text [^>]*font-family=\"([^\"]*)\"[^>]*>([^<]*)</text>");
  std::set<std::string> visible, invisible;
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), e; it != e; ++it)
    ((*it)[0].str().find("fill-opacity=\"0\"") == std::string::npos ? visible : invisible).insert((*it)[1]);
  // Times New Roman is drawn with Liberation Serif: the viewer is told so.
  EXPECT_EQ(visible, std::set<std::string>{"&apos;Liberation Serif&apos;, &apos;Times New Roman&apos;"});
  EXPECT_EQ(invisible, (std::set<std::string>{"&apos;KVArrow&apos;, serif", "&apos;KVCenturyNew&apos;, serif",
                                              "&apos;KVEtc&apos;, serif"}));
  EXPECT_NE(svg.find("<use "), std::string::npos);
}

// Every fixture's document text is carried whole, with the glyphs embedded
// or not, and every glyph placed is defined once.
TEST_F(SvgExportTest, EveryFixtureCarriesItsOwnTextAndDefinesEachGlyphOnce) {
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    SCOPED_TRACE(fixture.file);
    if (!Open(fixture.file)) continue;
    const std::string kvf = Kvf();
    SvgOptions options;
    options.embed_glyphs = true;
    const std::string svg = Svg(options);
    std::string web;
    ASSERT_TRUE(svg_generator::getKvfDataFromSVG(svg, web));
    EXPECT_EQ(eqtest::FirstDifference(Unpacked(web), kvf), "");
    std::set<std::string> defined, used;
    static const std::regex definition("<path id=\"([^\"]+)\""), reference("xlink:href=\"#([^\"]+)\"");
    for (std::sregex_iterator it(svg.begin(), svg.end(), definition), e; it != e; ++it)
      EXPECT_TRUE(defined.insert((*it)[1]).second) << (*it)[1] << " twice";
    for (std::sregex_iterator it(svg.begin(), svg.end(), reference), e; it != e; ++it)
      used.insert((*it)[1]);
    for (const std::string& id : used) EXPECT_TRUE(defined.count(id)) << id << " is not defined";
  }
}

// Texts that would break the markup go in escaped; a comment that cannot
// hold its text is refused, never written.
TEST(SvgXml, EveryValueIsEscapedAndABadCommentRefused) {
  const std::string hostile[] = {
      "& < > \" ' ]]> -- \r\n end", "&##0;", "&#0;", std::string("\x01\x02\x1f\x7f", 4), "\xC3\xA9 caf\xE9 \xFF\xFE",
      "a, b; 'c' \"d\" \\e", std::string("nul\0inside", 10), "\xED\xA0\x80 surrogate",
  };
  SvgXml xml(true);
  xml.Open("svg", {{"xmlns", "http://www.w3.org/2000/svg"}, {"width", "10"}, {"height", "10"}});
  for (const std::string& text : hostile) {
    xml.WithText("text", {{"x", "1"}, {"y", "5"}, {"font-family", svg_css_family(text)}, {"fill", text}}, text);
    EXPECT_EQ(svg_escaped(text).find_first_of("<>\"'"), std::string::npos) << text;
  }
  EXPECT_FALSE(xml.Comment("KVFDATA--"));
  EXPECT_FALSE(xml.Comment("KVFDATA-"));
  EXPECT_FALSE(xml.Comment(std::string("KVF\x01", 4)));
  EXPECT_TRUE(xml.Comment("KVFDATAKVF.x.kvf"));
  xml.Close();
  EXPECT_EQ(xml.text().find("--", xml.text().find("<!--") + 4), xml.text().find("-->"));
  EXPECT_EQ(svg_escaped("&##0;"), "&amp;##0;");
  EXPECT_EQ(svg_css_family("Times, 'New'"), "'Times, \\27 New\\27 '");
  if (dztest::InstalledProgram("xmllint").empty()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(OutsideComplaints({{"hostile-values", xml.text()}}), "");
}

// Every one-byte code of the text, symbol and letter fonts, glyphs embedded
// or named: the document is well-formed and drawn, with no character XML
// cannot hold.
TEST_F(SvgExportTest, EveryCodeOfEveryStyleMakesAWellFormedDocument) {
  CEq* box = eqtest::Box();
  for (EQSTYLE style : {EQSTYLE_TEXT, EQSTYLE_LGREEK, EQSTYLE_OPERATOR, EQSTYLE_BLACKBOARD, EQSTYLE_FRAKTUR})
    for (int code = 1; code < 256; ++code) eqtest::Append(box, eqtest::Char(UInt8(code), style));
  Doc().SetContent(box, 1);
  Documents documents;
  for (bool embed : {false, true}) {
    SCOPED_TRACE(embed ? "glyphs" : "text");
    SvgOptions options;
    options.embed_glyphs = embed;
    const std::string svg = Svg(options);
    ASSERT_FALSE(svg.empty());
    EXPECT_FALSE(std::regex_search(svg, std::regex("[\\x01-\\x08\\x0b\\x0c\\x0e-\\x1f]|&#0;")));
    EXPECT_FALSE(std::regex_search(svg, std::regex(kNotANumber)));
    documents.emplace_back(embed ? "codes-glyphs" : "codes-text", svg);
  }
  if (!dztest::InstalledProgram("xmllint").empty()) { EXPECT_EQ(OutsideComplaints(documents), ""); }
}

}  // namespace
