#include "export/eps/EpsFonts.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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
  return program;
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
