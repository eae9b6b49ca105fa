// Every committed font can be passed on under one licence: its `name` table
// names exactly one copyleft licence, and every source font its glyphs come from
// (resources/fonts/SOURCES.txt) is under that licence or a permissive one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include "tests/fonts/GlyphRaster.h"

namespace {

struct Licence {
  const char* name;
  const char* url;
  bool copyleft;
};

// The licences of the fonts the builder takes glyphs from, as it names them.
const Licence kLicences[] = {
    {"GUST Font License", "http://www.gust.org.pl/projects/e-foundry/licenses", true},
    {"SIL Open Font License", "https://openfontlicense.org", true},
    {"Bitstream Vera Fonts licence", "https://dejavu-fonts.github.io/License.html", false},
    {"Apache License 2.0", "https://www.apache.org/licenses/LICENSE-2.0", false},
};

// What each source font is under, by the start of its file name (the first match
// counts), known here whatever the builder writes.
const std::pair<const char*, const char*> kSourceLicences[] = {
    {"texgyre", "GUST Font License"},     {"latinmodern", "GUST Font License"},
    {"DejaVuMathTeXGyre", "GUST Font License"}, {"DejaVu", "Bitstream Vera Fonts licence"},
    {"STIX", "SIL Open Font License"},    {"DroidSans", "Apache License 2.0"},
};

const Licence* licence_named(const std::string& name) {
  for (const Licence& l : kLicences)
    if (name == l.name) return &l;
  return nullptr;
}

std::string licence_of_source(const std::string& file) {
  for (const auto& [prefix, licence] : kSourceLicences)
    if (file.rfind(prefix, 0) == 0) return licence;
  return "";
}

// One line of SOURCES.txt: "font: licence; file (licence), file (licence)".
struct SourcesLine {
  std::string font, licence;
  std::vector<std::pair<std::string, std::string>> sources;  // file, its licence
};

std::optional<SourcesLine> parse_sources_line(const std::string& text) {
  const size_t colon = text.find(": "), semicolon = text.find("; ");
  if (colon == std::string::npos || semicolon == std::string::npos || semicolon < colon) return std::nullopt;
  SourcesLine line{text.substr(0, colon), text.substr(colon + 2, semicolon - colon - 2), {}};
  std::string rest = text.substr(semicolon + 2);
  while (!rest.empty()) {
    const size_t open = rest.find(" ("), close = rest.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    line.sources.emplace_back(rest.substr(0, open), rest.substr(open + 2, close - open - 2));
    rest = rest.substr(std::min(rest.size(), close + (rest.compare(close, 3, "), ") == 0 ? 3 : 1)));
  }
  return line;
}

std::map<std::string, SourcesLine> read_sources_file() {
  std::map<std::string, SourcesLine> lines;
  std::ifstream in(fonts_folder() + "/SOURCES.txt");
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    const auto line = parse_sources_line(text);
    EXPECT_TRUE(line.has_value()) << "SOURCES.txt: " << text;
    if (line) lines[line->font] = *line;
  }
  return lines;
}

// A font's licence entries of the `name` table, each record as ASCII text.
struct LicenceEntries {
  std::vector<std::string> descriptions, urls;
};

std::string name_text(const FT_SfntName& n) {
  std::string s;
  if (n.platform_id == TT_PLATFORM_MACINTOSH) {
    for (FT_UInt i = 0; i < n.string_len; ++i) s += n.string[i] < 128 ? char(n.string[i]) : '?';
  } else {  // Unicode and Windows records are UTF-16, big-endian
    for (FT_UInt i = 0; i + 1 < n.string_len; i += 2)
      s += n.string[i] == 0 && n.string[i + 1] < 128 ? char(n.string[i + 1]) : '?';
  }
  return s;
}

LicenceEntries licence_entries(FT_Face face) {
  LicenceEntries e;
  for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face); ++i) {
    FT_SfntName n;
    if (FT_Get_Sfnt_Name(face, i, &n) != 0) continue;
    if (n.name_id == TT_NAME_ID_LICENSE) e.descriptions.push_back(name_text(n));
    if (n.name_id == TT_NAME_ID_LICENSE_URL) e.urls.push_back(name_text(n));
  }
  return e;
}

// What stops a font from being passed on under one licence: none when its
// licence entries name exactly one copyleft licence, its licence in SOURCES.txt,
// and every source is under that licence or a permissive one.
std::vector<std::string> licence_problems(const LicenceEntries& entries, const SourcesLine& line) {
  std::vector<std::string> problems;
  const Licence* own = licence_named(line.licence);
  if (!own || !own->copyleft) problems.push_back("its licence " + line.licence + " is no known copyleft licence");
  if (entries.descriptions.empty() || entries.urls.empty()) problems.push_back("no licence entries");
  for (const std::string& text : entries.descriptions) {
    std::vector<std::string> named;
    for (const Licence& l : kLicences)
      if (l.copyleft && text.find(l.name) != std::string::npos) named.push_back(l.name);
    if (named != std::vector<std::string>{line.licence})
      problems.push_back("licence entry names " + std::to_string(named.size()) + " copyleft licences: " + text);
  }
  for (const std::string& url : entries.urls)
    if (!own || url != own->url) problems.push_back("licence address " + url);
  for (const auto& [file, written] : line.sources) {
    const std::string actual = licence_of_source(file);
    if (actual.empty()) {
      problems.push_back("source " + file + " is under no known licence");
    } else if (actual != written) {
      problems.push_back("source " + file + " is under " + actual + ", not " + written);
    } else if (actual != line.licence && licence_named(actual)->copyleft) {
      problems.push_back("source " + file + " is under another copyleft licence, " + actual);
    }
  }
  return problems;
}

TEST(FontLicences, EveryCommittedFontHasOneCopyleftLicenceCoveringItsSources) {
  const std::map<std::string, SourcesLine> sources = read_sources_file();
  size_t fonts = 0;
  for (const auto& file : std::filesystem::directory_iterator(fonts_folder())) {
    if (file.path().extension() != ".otf") continue;
    ++fonts;
    SCOPED_TRACE(file.path().filename().string());
    FontFile f(file.path().string());
    ASSERT_TRUE(f.ok());
    const auto line = sources.find(FT_Get_Postscript_Name(f.face()));
    ASSERT_NE(line, sources.end()) << "no line in SOURCES.txt";
    EXPECT_FALSE(line->second.sources.empty());
    const std::vector<std::string> problems = licence_problems(licence_entries(f.face()), line->second);
    for (const std::string& p : problems) ADD_FAILURE() << p;
  }
  EXPECT_EQ(sources.size(), fonts) << "SOURCES.txt names fonts that are not committed";
}

TEST(FontLicences, MixedOrMislabelledLicencesAreFound) {
  const std::string gust_text = "This font is licensed under the GUST Font License. It holds glyphs of TeX Gyre "
                                "fonts (GUST Font License) and DejaVu fonts (Bitstream Vera Fonts licence, "
                                "permissive).";
  const LicenceEntries gust{{gust_text}, {"http://www.gust.org.pl/projects/e-foundry/licenses"}};
  struct Case {
    const char* what;
    LicenceEntries entries;
    const char* sources_line;
    bool sound;
  };
  const Case cases[] = {
      {"copyleft and permissive sources", gust,
       "F: GUST Font License; texgyreschola-math.otf (GUST Font License), DejaVuSans.ttf (Bitstream Vera Fonts "
       "licence)",
       true},
      {"a source under another copyleft licence", gust,
       "F: GUST Font License; texgyreschola-math.otf (GUST Font License), STIXGeneral-Regular.otf (SIL Open "
       "Font License)",
       false},
      {"a source written under the wrong licence", gust,
       "F: GUST Font License; STIXGeneral-Regular.otf (GUST Font License)", false},
      {"a source of no known licence", gust, "F: GUST Font License; Mystery.otf (GUST Font License)", false},
      {"an entry naming two copyleft licences",
       {{gust_text + " SIL Open Font License."}, gust.urls},
       "F: GUST Font License; texgyreschola-math.otf (GUST Font License)",
       false},
      {"the address of another licence",
       {gust.descriptions, {"https://openfontlicense.org"}},
       "F: GUST Font License; texgyreschola-math.otf (GUST Font License)",
       false},
      {"a permissive licence for the font",
       {{"This font is licensed under the Bitstream Vera Fonts licence."},
        {"https://dejavu-fonts.github.io/License.html"}},
       "F: Bitstream Vera Fonts licence; DejaVuSans.ttf (Bitstream Vera Fonts licence)",
       false},
      {"no licence entries", {}, "F: GUST Font License; texgyreschola-math.otf (GUST Font License)", false},
  };
  for (const Case& c : cases) {
    const auto line = parse_sources_line(c.sources_line);
    ASSERT_TRUE(line.has_value()) << c.what;
    EXPECT_EQ(licence_problems(c.entries, *line).empty(), c.sound) << c.what;
  }
}

}  // namespace
