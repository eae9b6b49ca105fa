#include "export/eps/EpsFonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "export/marks/Marks.h"

namespace {

const char* const kMacGlyphNames[256] = {
#include "export/eps/MacGlyphNames.inc"
};

// The URW base-35 fonts the classic families are bound to, by the standard
// names every PostScript reader knows them by.
struct Standard {
  const char* file_name;
  const char* name;
};
constexpr Standard kStandardNames[] = {
    {"NimbusRoman-Regular", "Times-Roman"},        {"NimbusRoman-Italic", "Times-Italic"},
    {"NimbusRoman-Bold", "Times-Bold"},            {"NimbusRoman-BoldItalic", "Times-BoldItalic"},
    {"NimbusMonoPS-Regular", "Courier"},           {"NimbusMonoPS-Italic", "Courier-Oblique"},
    {"NimbusMonoPS-Bold", "Courier-Bold"},         {"NimbusMonoPS-BoldItalic", "Courier-BoldOblique"},
    {"StandardSymbolsPS", "Symbol"},
};

std::string WithCharacterNames(FMFont font, const std::string& name, const std::string& program);

// The Type 1 program beside an own font's file, without its own DSC lines
// (the export frames it as a resource) and with the file's line ends.
std::string Program(FMFont font, const std::string& name) {
  const char* path = nullptr;
  long index = 0;
  if (!FMGetFontFile(font, &path, &index) || path == nullptr) return {};
  const std::filesystem::path pfa = std::filesystem::path(path).parent_path() / "ps" / (name + ".pfa");
  std::ifstream in(pfa, std::ios::binary);
  if (!in) return {};
  std::string program;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("%%", 0) == 0 || line.rfind("%!", 0) == 0) continue;
    program += line + "\r";
  }
  // A program that does not define a font of that name is not the font's.
  if (program.find("/FontName /" + name + " def") == std::string::npos) return {};
  return WithCharacterNames(font, name, program);
}

// PostScript that defines the font anew under its name, each glyph under a
// name that says the character it stands for ("uni2212", "uni2212.1" for a
// second glyph of it), with those characters by name in its FontInfo
// (GlyphNames2Unicode). A PDF made of the file maps its codes to those
// characters (its ToUnicode map); the names the program's fonts come with
// would be read by their standard meaning, which is often not the glyph's:
// the hyphen that draws a minus, the bracket pieces' names that stand for
// private-use codes. Glyphs keep their outlines and codes. Characters beyond
// the Basic Multilingual Plane keep their glyph's name: Ghostscript drops
// the whole map of a font that shows one of them.
std::string WithCharacterNames(FMFont font, const std::string& name, const std::string& program) {
  FMFontFamily family = kInvalidFontFamily;
  FMFontStyle style = 0;
  Str255 familyName = {};
  if (FMGetFontFamilyInstanceFromFont(font, &family, &style) != noErr) return program;
  FMGetFontFamilyName(family, familyName);
  const std::string_view familyView(reinterpret_cast<const char*>(familyName + 1), familyName[0]);

  // The program's own encoding, in the clear text before its encrypted part.
  static const std::regex kCode("dup (\\d+) ?/([^ \\r/]+) put");
  const size_t encoding = program.find("/Encoding ");
  const size_t end = program.find("eexec", encoding);
  if (encoding == std::string::npos || end == std::string::npos) return program;
  std::map<int, std::string> encoded;
  std::set<std::string> names;
  for (std::sregex_iterator it(program.begin() + long(encoding), program.begin() + long(end), kCode), e; it != e; ++it)
    if (const int code = std::stoi((*it)[1]); code >= 0 && code <= 255) names.insert(encoded[code] = (*it)[2]);

  std::map<UInt32, int> uses;
  std::string renames, characters;
  int renamed = 0;
  char glyph[24], hex[8];
  for (const auto& [code, old] : encoded) {
    const UInt32 unicode = mark_glyph_character(font, familyView, UInt8(code));
    if (unicode <= 0x20 || unicode >= 0x10000) continue;
    // A name another code's glyph has is taken: the next one is tried.
    do {
      const int use = uses[unicode]++;
      std::snprintf(glyph, sizeof glyph, use == 0 ? "uni%04X" : "uni%04X.%d", unsigned(unicode), use);
    } while (glyph != old && names.count(glyph) != 0);
    std::snprintf(hex, sizeof hex, "<%04X>", unsigned(unicode));  // UTF-16BE
    const char* line = ++renamed % 8 == 0 ? "\r" : "";
    characters += "/" + std::string(glyph) + hex + line;
    if (glyph != old) renames += std::to_string(code) + "/" + glyph + " " + line;
  }
  if (characters.empty()) return program;
  // Each code's glyph is copied under its new name, which the code then shows.
  return program + "/" + name + " findfont dup length dict begin\r" +
         "{1 index /FID ne {def} {pop pop} ifelse} forall\r" +
         "currentdict /UniqueID undef currentdict /XUID undef\r" +
         "/CharStrings CharStrings dup length " + std::to_string(renamed) + " add dict copy def\r" +
         "/Encoding Encoding 256 array copy def\r" +
         "currentdict /FontInfo known {FontInfo dup length 1 add dict copy} {1 dict} ifelse\r" +
         "dup /GlyphNames2Unicode <<" + characters + ">> put /FontInfo exch def\r" +
         "[" + renames + "] aload length 2 idiv {Encoding 2 index get CharStrings exch get\r" +
         "CharStrings 2 index 3 -1 roll put Encoding 3 1 roll put} repeat\r" +
         "currentdict end /" + name + " exch definefont pop\r";
}

}  // namespace

const char* eps_mac_glyph_name(UInt8 code) { return kMacGlyphNames[code]; }

std::optional<EpsFonts::Font> EpsFonts::Describe(FMFont font) const {
  char ps[64] = {};
  if (!FMGetFontPostScriptName(font, ps, sizeof ps)) return std::nullopt;
  Font f{ps, {}, false};
  if (FMIsOwnFont(font)) {
    f.program = Program(font, f.name);
    f.by_code = true;
    return f;
  }
  for (const Standard& s : kStandardNames)
    if (f.name == s.file_name) f.name = s.name;
  f.by_code = f.name == "Symbol";
  return f;
}

std::optional<std::string> EpsFonts::Use(FMFont font) {
  auto known = m_known.find(font);
  if (known == m_known.end()) known = m_known.emplace(font, Describe(font)).first;
  if (!known->second) return std::nullopt;
  const Font& f = *known->second;
  if (std::none_of(m_used.begin(), m_used.end(), [&](const Font& u) { return u.name == f.name; }))
    m_used.push_back(f);
  return f.name;
}

bool EpsFonts::ByCode(FMFont font) const {
  const auto known = m_known.find(font);
  return known != m_known.end() && known->second && known->second->by_code;
}

std::vector<std::string> EpsFonts::Names() const {
  std::vector<std::string> names;
  for (const Font& f : m_used) names.push_back(f.name);
  return names;
}

std::string EpsFonts::Comments() const {
  std::string out;
  auto list = [&](const char* head, const char* item, bool embedded, bool all) {
    bool first = true;
    for (const Font& f : m_used) {
      if (!all && f.program.empty() == embedded) continue;
      out += (first ? std::string(head) : std::string("%%+")) + item + f.name + "\r";
      first = false;
    }
  };
  list("%%DocumentFonts:", " ", false, true);
  list("%%DocumentSuppliedResources:", " font ", true, false);
  list("%%DocumentNeededResources:", " font ", false, false);
  return out;
}

std::string EpsFonts::Resources() const {
  std::string out;
  for (const Font& f : m_used)
    if (!f.program.empty()) out += "%%BeginResource: font " + f.name + "\r" + f.program + "%%EndResource\r";
  return out;
}
