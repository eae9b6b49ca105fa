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

// An own font's program with each glyph named by the character it stands
// for ("uni2212", "uni2212.1" for a second glyph of it), and those
// characters by name in its FontInfo (GlyphNames2Unicode): a PDF made of
// the file maps its codes to those characters (its ToUnicode map). The
// names the program's fonts come with would be read by their standard
// meaning, which is often not the glyph's: the hyphen that draws a minus,
// the bracket pieces' names that stand for private-use codes. Characters
// beyond the Basic Multilingual Plane are said by the name alone
// ("u1D538"): Ghostscript drops the whole map of a font that holds one of
// them. Glyphs keep their outlines and codes; an alias is a copy of a
// code's glyph under the name of another character.
class EpsGlyphNames {
 public:
  EpsGlyphNames(FMFont font, std::string program) : m_program(std::move(program)) {
    FMFontFamily family = kInvalidFontFamily;
    FMFontStyle style = 0;
    Str255 familyName = {};
    if (FMGetFontFamilyInstanceFromFont(font, &family, &style) != noErr) return;
    FMGetFontFamilyName(family, familyName);
    const std::string_view familyView(reinterpret_cast<const char*>(familyName + 1), familyName[0]);
    // The program's own encoding, in the clear text before its encrypted part.
    static const std::regex kCode("dup (\\d+) ?/([^ \\r/]+) put");
    const size_t encoding = m_program.find("/Encoding ");
    const size_t end = m_program.find("eexec", encoding);
    if (encoding == std::string::npos || end == std::string::npos) return;
    for (std::sregex_iterator it(m_program.begin() + long(encoding), m_program.begin() + long(end), kCode), e;
         it != e; ++it)
      if (const int code = std::stoi((*it)[1]); code >= 0 && code <= 255) m_taken.insert(m_encoded[code] = (*it)[2]);
    for (const auto& [code, old] : m_encoded) {
      const UInt32 character = mark_glyph_character(font, familyView, UInt8(code));
      if (character > 0x20) m_named.push_back({code, Free(character, old), character, false});
    }
    m_defines = true;
  }

  std::optional<std::string> Alias(UInt8 code, UInt32 character) {
    if (!m_defines || m_encoded.count(code) == 0) return std::nullopt;
    for (const Named& n : m_named)
      if (n.code == code && n.character == character) return n.alias ? n.name : std::string();
    m_named.push_back({code, Free(character, {}), character, true});
    return m_named.back().name;
  }

  // A glyph that stands for the character: a code's own, else an alias of
  // the first code's glyph (for text that inks nothing, whose outline does
  // not matter).
  std::optional<std::string> Glyph(UInt32 character) {
    for (const Named& n : m_named)
      if (n.character == character) return n.name;
    if (m_named.empty()) return std::nullopt;
    return Alias(UInt8(m_named.front().code), character);
  }

  // The program, and the font defined anew under its name with the glyphs
  // so named.
  std::string Text(const std::string& name) const {
    std::string characters, renames, aliases;
    int added = 0, listed = 0;
    for (const Named& n : m_named) {
      if (n.character < 0x10000) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "<%04X>", unsigned(n.character));  // UTF-16BE
        characters += "/" + n.name + hex + (++listed % 8 == 0 ? "\r" : "");
      }
      const std::string pair = std::to_string(n.code) + "/" + n.name + " ";
      if (n.alias) aliases += pair;
      else if (n.name != m_encoded.at(n.code)) renames += pair;
      else continue;
      ++added;
    }
    if (added == 0 && characters.empty()) return m_program;
    // Each renamed code's glyph is copied under its new name, which the code
    // then shows; an alias's is copied and left to be shown by name.
    return m_program + "/" + name + " findfont dup length dict begin\r" +
           "{1 index /FID ne {def} {pop pop} ifelse} forall\r" +
           "currentdict /UniqueID undef currentdict /XUID undef\r" +
           "/CharStrings CharStrings dup length " + std::to_string(added) + " add dict copy def\r" +
           "/Encoding Encoding 256 array copy def\r" +
           "currentdict /FontInfo known {FontInfo dup length 1 add dict copy} {1 dict} ifelse\r" +
           "dup /GlyphNames2Unicode <<" + characters + ">> put /FontInfo exch def\r" +
           "[" + renames + "] aload length 2 idiv {Encoding 2 index get CharStrings exch get\r" +
           "CharStrings 2 index 3 -1 roll put Encoding 3 1 roll put} repeat\r" +
           "[" + aliases + "] aload length 2 idiv {exch Encoding exch get CharStrings exch get\r" +
           "CharStrings 3 1 roll put} repeat\r" +
           "currentdict end /" + name + " exch definefont pop\r";
  }

 private:
  struct Named {
    int code;
    std::string name;
    UInt32 character;
    bool alias;
  };

  // A name for a glyph of the character that no other glyph has: the first
  // of "uniXXXX", "uniXXXX.1" ... (or "uXXXXX" ...) free or already the
  // glyph's own.
  std::string Free(UInt32 character, const std::string& own) {
    std::string glyph;
    do {
      char hex[16];
      std::snprintf(hex, sizeof hex, character >= 0x10000 ? "u%05X" : "uni%04X", unsigned(character));
      const int use = m_uses[character]++;
      glyph = use == 0 ? hex : hex + ("." + std::to_string(use));
    } while (glyph != own && m_taken.count(glyph) != 0);
    m_taken.insert(glyph);
    return glyph;
  }

  std::string m_program;
  bool m_defines = false;  // the encoding was read: the font can be defined anew
  std::map<int, std::string> m_encoded;  // code -> the program's name of its glyph
  std::set<std::string> m_taken;
  std::map<UInt32, int> m_uses;
  std::vector<Named> m_named;
};

const char* eps_mac_glyph_name(UInt8 code) { return kMacGlyphNames[code]; }

EpsFonts::EpsFonts() = default;
EpsFonts::~EpsFonts() = default;

std::optional<EpsFonts::Font> EpsFonts::Describe(FMFont font) const {
  char ps[64] = {};
  if (!FMGetFontPostScriptName(font, ps, sizeof ps)) return std::nullopt;
  Font f{ps, {}, false};
  if (FMIsOwnFont(font)) {
    if (std::string program = Program(font, f.name); !program.empty())
      f.program = std::make_unique<EpsGlyphNames>(font, std::move(program));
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
  if (std::none_of(m_used.begin(), m_used.end(), [&](const Font* u) { return u->name == f.name; }))
    m_used.push_back(&f);
  return f.name;
}

EpsGlyphNames* EpsFonts::UsedProgram(FMFont font) const {
  const auto known = m_known.find(font);
  if (known == m_known.end() || !known->second || !known->second->program) return nullptr;
  // The program that travels: the first font used under that name.
  for (const Font* used : m_used)
    if (used->name == known->second->name) return used->program.get();
  return nullptr;
}

std::optional<std::string> EpsFonts::Alias(FMFont font, UInt8 code, UInt32 character) {
  if (EpsGlyphNames* names = UsedProgram(font)) return names->Alias(code, character);
  return std::nullopt;
}

bool EpsFonts::ByCode(FMFont font) const {
  const auto known = m_known.find(font);
  return known != m_known.end() && known->second && known->second->by_code;
}

std::optional<std::string> EpsFonts::Glyph(FMFont font, UInt32 character) {
  if (EpsGlyphNames* names = UsedProgram(font)) return names->Glyph(character);
  return std::nullopt;
}

std::vector<std::string> EpsFonts::Names() const {
  std::vector<std::string> names;
  for (const Font* f : m_used) names.push_back(f->name);
  return names;
}

std::string EpsFonts::Comments() const {
  std::string out;
  auto list = [&](const char* head, const char* item, bool embedded, bool all) {
    bool first = true;
    for (const Font* f : m_used) {
      if (!all && (f->program == nullptr) == embedded) continue;
      out += (first ? std::string(head) : std::string("%%+")) + item + f->name + "\r";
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
  for (const Font* f : m_used)
    if (f->program) out += "%%BeginResource: font " + f->name + "\r" + f->program->Text(f->name) + "%%EndResource\r";
  return out;
}
