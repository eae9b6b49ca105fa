// Finding the families: fontconfig lists the fonts (the program's own folder
// added in-process), FreeType opens them when they are first used.
#include "platform/fonts/FontRegistry.h"

#include "platform/base/ProgramFiles.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/text/KeyScript.h"
#include "platform/text/TextEncoding.h"
#include "platform/text/TwoByteText.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#ifndef DZ_FONT_FOLDER
#define DZ_FONT_FOLDER "resources/fonts"
#endif

namespace fontsvc {

const int kDesignUnitsLoad = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM;

namespace {

struct SymbolCode {
  int code;
  const char* glyph;
  UInt32 unicode;
};
constexpr SymbolCode kSymbolEncoding[] = {
#include "platform/fonts/SymbolEncoding.inc"
};

// The names documents use for the classic system fonts and the installed
// family each one is drawn with. Numbers are the ones documents of the
// platform knew them by; 0 means a number from the name.
struct Alias {
  const char* name;
  const char* target;
  FMFontFamily id;
  bool symbol_encoding;
};
constexpr Alias kAliases[] = {
    {"Geneva", "DejaVu Sans", 3, false},
    {"Monaco", "DejaVu Sans Mono", 4, false},
    {"Times", "Nimbus Roman", 20, false},
    {"Courier", "Nimbus Mono PS", 22, false},
    {"Symbol", "Standard Symbols PS", 23, true},
    {"Times New Roman", "Liberation Serif", 0, false},
    {"Courier New", "Liberation Mono", 0, false},
};

// The program's letter fonts (Greek, double-struck, script, Fraktur) hold
// letters only; the digits and signs a document may set in their styles are
// drawn from the text font's member of the same style.
constexpr const char* kLetterFamilies[] = {"KVCenturyOldGreek", "KVa Fermat", "KVa Fraktur", "KVa Pascal"};
constexpr const char* kTextFamily = "KVCenturyNew";

// The family each two-byte script's missing families draw with: the
// installed family of this name, or else, under this name, the font
// fontconfig finds for a character only that script writes.
struct ScriptSubstitute {
  SInt16 script;
  const char* name;
  UInt32 sample;
};
constexpr ScriptSubstitute kScriptSubstitutes[] = {
    {smJapanese, "Osaka", 0x3042},          // hiragana a
    {smTradChinese, "Apple LiSung", 0x7E41},  // traditional "complex"
    {smKorean, "AppleMyungjo", 0xD55C},     // hangul han
    {smSimpChinese, "STSong", 0x6C49},      // simplified "Han"
};

// The fonts folder of the resources the program runs with.
std::string default_folder() { return (ProgramResourceFolder() / "fonts").string(); }

std::string g_folder = default_folder();
// Copies of the program's fonts activated for this process in other places.
std::vector<std::string> g_activated;
std::unique_ptr<Registry> g_registry;
unsigned g_generation = 0;
FT_Library g_library = nullptr;

// ---- Discovery ----

struct Found {
  std::string path;
  long index = 0;
  FourCharCode format = 0;
  FMFontStyle style = 0;
  std::string family;  // Mac OS Roman legacy family name
  std::string full, postscript;  // Mac OS Roman; empty when the font has none
  bool own = false;
};

bool gKeepFontconfigAtExit = false;

FourCharCode format_code(const char* fontformat) {
  if (std::strcmp(fontformat, "CFF") == 0) return kFMFormatOpenTypeCFF;
  if (std::strcmp(fontformat, "TrueType") == 0) return kFMFormatTrueType;
  if (std::strcmp(fontformat, "Type 1") == 0) return kFMFormatType1;
  return 0;
}

int format_rank(FourCharCode f) { return f == kFMFormatType1 ? 1 : 0; }

// The files fontconfig found in the folders added as the application's (the
// program's own fonts), spelled as the listing spells them: telling them
// from the system's needs no look at a file.
std::set<std::string> application_font_files(FcConfig* config) {
  std::set<std::string> files;
  const FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
  for (int i = 0; set != nullptr && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
      files.emplace(reinterpret_cast<const char*>(file));
  }
  return files;
}

// The last English name of a font's localised names (or its only one).
std::string english_name(FcPattern* p, const char* object, const char* lang_object) {
  std::string name;
  for (int k = 0;; ++k) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, object, k, &value) != FcResultMatch) break;
    FcChar8* lang = nullptr;
    const bool english = FcPatternGetString(p, lang_object, k, &lang) != FcResultMatch ||
                         std::strncmp(reinterpret_cast<const char*>(lang), "en", 2) == 0;
    if (english || name.empty()) name = reinterpret_cast<const char*>(value);
  }
  return name;
}

// A name as the platform spells it: Mac OS Roman, at most 255 bytes, no
// control characters.
bool mac_name(const std::string& utf8, std::string* out) {
  return !utf8.empty() && Utf8ToMacRoman(utf8, out) && out->size() <= 255 &&
         std::none_of(out->begin(), out->end(), [](char c) { return UInt8(c) < 32; });
}

std::vector<Found> list_fonts(const std::vector<std::string>& own_folders) {
  std::vector<Found> found;
  if (!FcInit()) return found;
  static const bool fini_at_exit = [] {
    return std::atexit([] {
      if (!gKeepFontconfigAtExit) FcFini();
    }) == 0;
  }();
  (void)fini_at_exit;
  FcConfig* config = FcConfigGetCurrent();
  FcConfigAppFontClear(config);
  for (const std::string& folder : own_folders) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) continue;
    FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()));
  }
  const std::set<std::string> own_files = application_font_files(config);
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FULLNAME, FC_FULLNAMELANG,
                                          FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT, FC_FILE, FC_INDEX, FC_FONTFORMAT,
                                          FC_SCALABLE, nullptr);
  FcFontSet* set = FcFontList(config, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (set == nullptr) return found;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcChar8* file = nullptr;
    FcChar8* fontformat = nullptr;
    FcBool scalable = FcFalse;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
    if (FcPatternGetString(p, FC_FONTFORMAT, 0, &fontformat) != FcResultMatch) continue;
    if (FcPatternGetBool(p, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
    FcPatternGetInteger(p, FC_INDEX, 0, &index);
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(p, FC_SLANT, 0, &slant);
    if (index > 0xFFFF) continue;  // a named instance of a variable font
    Found f;
    f.format = format_code(reinterpret_cast<const char*>(fontformat));
    if (f.format == 0) continue;
    f.path = reinterpret_cast<const char*>(file);
    f.index = index;
    f.style = FMFontStyle((weight >= FC_WEIGHT_DEMIBOLD ? kFMStyleBold : 0) |
                          (slant != FC_SLANT_ROMAN ? kFMStyleItalic : 0));
    f.own = own_files.count(f.path) != 0;
    // The legacy family name is the last English one fontconfig gives (it
    // puts the typographic family first).
    if (!mac_name(english_name(p, FC_FAMILY, FC_FAMILYLANG), &f.family)) continue;
    if (!mac_name(english_name(p, FC_FULLNAME, FC_FULLNAMELANG), &f.full)) f.full.clear();
    FcChar8* postscript = nullptr;
    if (FcPatternGetString(p, FC_POSTSCRIPT_NAME, 0, &postscript) != FcResultMatch ||
        !mac_name(reinterpret_cast<const char*>(postscript), &f.postscript)) {
      f.postscript.clear();
    }
    found.push_back(std::move(f));
  }
  FcFontSetDestroy(set);
  return found;
}

UInt32 fnv1a(const std::string& s) {
  UInt32 h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  return out;
}

class Builder {
 public:
  explicit Builder(Registry& r) : r_(r) {}

  // A family of the given members; the best file per style wins.
  void add_family(const std::string& name, FMFontFamily fixed_id, const std::vector<const Found*>& files,
                  bool symbol_encoding) {
    std::map<FMFontStyle, const Found*> best;
    for (const Found* f : files) {
      auto& slot = best[f->style];
      if (slot == nullptr || better(*f, *slot)) slot = f;
    }
    if (best.empty()) return;
    FamilyRecord fam;
    fam.name = name;
    fam.id = fixed_id != 0 ? claim(fixed_id) : claim_hashed(name);
    for (auto& [style, f] : best) {
      FontRecord font = record_of(*f, name, ScriptOfFontName(name));
      font.style = style;
      font.symbol_encoding = symbol_encoding;
      r_.fonts.push_back(std::move(font));
      fam.members.emplace_back(style, r_.fonts.size() - 1);
      unnamed_.push_back({f, r_.fonts.size() - 1, fam.id, style});
    }
    take(name);
    r_.families.push_back(std::move(fam));
  }

  // A hidden family of one font standing in for a script's families.
  void add_substitute(const ScriptSubstitute& script, const Found& file) {
    r_.fonts.push_back(record_of(file, script.name, script.script));
    FamilyRecord fam;
    fam.name = script.name;
    fam.id = claim_hashed(fam.name);
    fam.members.emplace_back(FMFontStyle(0), r_.fonts.size() - 1);
    fam.substitute = true;
    take(fam.name);
    r_.families.push_back(std::move(fam));
  }

  // Full and PostScript names of the members added since the last call: the
  // plain member's names find its family, every other member becomes a
  // family of its own under its full name. A name already taken is skipped.
  void name_members() {
    for (const Unnamed& m : unnamed_) {
      FMFontFamily family = m.style == 0 ? m.family : kInvalidFontFamily;
      for (const std::string* name : {&m.found->full, &m.found->postscript}) {
        if (name->empty() || taken(*name)) continue;
        if (family == kInvalidFontFamily) {
          family = claim_hashed(*name);
          FamilyRecord fam;
          fam.id = family;
          fam.name = *name;
          fam.members.emplace_back(FMFontStyle(0), m.font);
          fam.styled_member = true;
          r_.families.push_back(std::move(fam));
        } else {
          other_names_.emplace_back(*name, family);
        }
        take(*name);
      }
    }
    unnamed_.clear();
  }
  void leave_members_unnamed() { unnamed_.clear(); }

  void reserve(FMFontFamily id) { used_.insert(id); }
  // Whether a name (case aside) finds a family already.
  bool taken(const std::string& name) const { return names_.count(folded(name)) != 0; }
  void take(const std::string& name) { names_.insert(folded(name)); }

  // The indexes, once every family is in and sorted.
  void index() {
    for (size_t i = 0; i < r_.families.size(); ++i) {
      const FamilyRecord& f = r_.families[i];
      r_.by_id.emplace(f.id, i);
      add_name(f.name, i);
    }
    for (const auto& [name, id] : other_names_) add_name(name, r_.by_id.at(id));
  }

 private:
  struct Unnamed {
    const Found* found;
    size_t font;
    FMFontFamily family;
    FMFontStyle style;
  };

  void add_name(const std::string& name, size_t family) {
    r_.by_name.emplace(name, family);
    // Case-folded, the first of the sorted names wins.
    r_.by_folded_name.emplace(folded(name), family);
  }
  static FontRecord record_of(const Found& file, const std::string& family, SInt16 script) {
    FontRecord font;
    font.path = file.path;
    font.face_index = file.index;
    font.format = file.format;
    font.own = file.own;
    font.family = family;
    font.script = script;
    return font;
  }
  static bool better(const Found& a, const Found& b) {
    if (format_rank(a.format) != format_rank(b.format)) return format_rank(a.format) < format_rank(b.format);
    if (a.path != b.path) return a.path < b.path;
    return a.index < b.index;
  }
  FMFontFamily claim(FMFontFamily id) {
    used_.insert(id);
    return id;
  }
  FMFontFamily claim_hashed(const std::string& name) {
    constexpr UInt32 kFirst = 256, kCount = 32000;
    UInt32 slot = fnv1a(name) % kCount;
    while (used_.count(FMFontFamily(kFirst + slot))) slot = (slot + 1) % kCount;
    return claim(FMFontFamily(kFirst + slot));
  }

  Registry& r_;
  std::set<FMFontFamily> used_;
  std::set<std::string> names_;  // case-folded
  std::vector<Unnamed> unnamed_;
  std::vector<std::pair<std::string, FMFontFamily>> other_names_;
};

const FamilyRecord* own_family(const Registry& r, const char* name) {
  const auto it = r.by_name.find(name);
  if (it == r.by_name.end()) return nullptr;
  const FamilyRecord& f = r.families[it->second];
  return !f.members.empty() && r.fonts[f.members.front().second].own ? &f : nullptr;
}

void give_stand_ins(Registry& r) {
  const FamilyRecord* text = own_family(r, kTextFamily);
  if (text == nullptr) return;
  for (const char* name : kLetterFamilies) {
    const FamilyRecord* letters = own_family(r, name);
    if (letters == nullptr) continue;
    for (const auto& [style, index] : letters->members) {
      const auto same = std::find_if(text->members.begin(), text->members.end(),
                                     [style = style](const auto& m) { return m.first == style; });
      r.fonts[index].stand_in = (same != text->members.end() ? *same : text->members.front()).second;
    }
  }
}

// A font file and the face in it.
struct FontFile {
  std::string path;
  long index = 0;
};

// The file and face of fontconfig's best font for a character, when that
// font has it.
std::optional<FontFile> fontconfig_font_for(UInt32 unicode) {
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* chars = FcCharSetCreate();
  FcCharSetAddChar(chars, unicode);
  FcPatternAddCharSet(pattern, FC_CHARSET, chars);
  FcCharSetDestroy(chars);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<FontFile> found;
  FcCharSet* covered = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch && FcCharSetHasChar(covered, unicode) &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    found = FontFile{reinterpret_cast<const char*>(file), index};
  }
  FcPatternDestroy(match);
  return found;
}

// The first of the fonts (found or registered) read from the file's face.
template <typename Font>
const Font* font_of_file(const std::vector<Font>& fonts, long Font::*index, const FontFile& file) {
  const auto it = std::find_if(fonts.begin(), fonts.end(),
                               [&](const Font& f) { return f.path == file.path && f.*index == file.index; });
  return it != fonts.end() ? &*it : nullptr;
}

// Each two-byte script's substitute family, made where the machine has no
// family of its name.
void add_script_substitutes(Builder& builder, const std::vector<Found>& found) {
  for (const ScriptSubstitute& script : kScriptSubstitutes) {
    if (builder.taken(script.name)) continue;
    const std::optional<FontFile> file = fontconfig_font_for(script.sample);
    if (!file) continue;
    if (const Found* font = font_of_file(found, &Found::index, *file); font != nullptr && !font->own)
      builder.add_substitute(script, *font);
  }
}

void index_script_substitutes(Registry& r) {
  for (const ScriptSubstitute& script : kScriptSubstitutes)
    if (const auto it = r.by_name.find(script.name); it != r.by_name.end())
      r.script_substitutes.emplace_back(script.script, it->second);
}

std::unique_ptr<Registry> build_registry() {
  auto r = std::make_unique<Registry>();
  std::vector<std::string> own_folders = {g_folder};
  own_folders.insert(own_folders.end(), g_activated.begin(), g_activated.end());
  const std::vector<Found> found = list_fonts(own_folders);
  Builder builder(*r);
  for (const Alias& a : kAliases) {
    if (a.id != 0) builder.reserve(a.id);
  }
  // The program's own families and their members' names first, then the
  // aliases, then the rest, so the numbers of the first two never depend on
  // the machine's other fonts, nor their names on theirs.
  std::map<std::string, std::vector<const Found*>> own, other;
  for (const Found& f : found) (f.own ? own : other)[f.family].push_back(&f);
  for (auto& [name, files] : own) builder.add_family(name, 0, files, false);
  builder.name_members();
  std::vector<std::pair<const Alias*, std::vector<const Found*>>> aliases;
  for (const Alias& a : kAliases) {
    if (builder.taken(a.name)) continue;
    std::vector<const Found*> files;
    for (const Found& f : found) {
      if (!f.own && f.family == a.target) files.push_back(&f);
    }
    builder.add_family(a.name, a.id, files, a.symbol_encoding);
    builder.take(a.name);  // even when not installed: nothing else stands in
  }
  builder.leave_members_unnamed();  // named with their own family below
  for (auto& [name, files] : other) {
    if (!builder.taken(name)) builder.add_family(name, 0, files, false);
  }
  builder.name_members();
  add_script_substitutes(builder, found);
  std::sort(r->families.begin(), r->families.end(),
            [](const FamilyRecord& a, const FamilyRecord& b) { return a.name < b.name; });
  builder.index();
  index_script_substitutes(*r);
  give_stand_ins(*r);
  return r;
}

}  // namespace

Registry& registry() {
  if (!g_registry) g_registry = build_registry();
  return *g_registry;
}

const FamilyRecord* find_family(FMFontFamily id) {
  if (id == kSystemFontFamily || id == kApplicationFontFamily) id = 3;  // both draw in Geneva
  const Registry& r = registry();
  const auto it = r.by_id.find(id);
  return it != r.by_id.end() ? &r.families[it->second] : nullptr;
}

const FamilyRecord* find_family(std::string_view name) {
  if (name.empty()) return nullptr;
  const Registry& r = registry();
  if (const auto it = r.by_name.find(name); it != r.by_name.end()) return &r.families[it->second];
  if (const auto it = r.by_folded_name.find(folded(name)); it != r.by_folded_name.end()) return &r.families[it->second];
  const SInt16 script = ScriptOfFontName(name);
  for (const auto& [substituted, family] : r.script_substitutes)
    if (substituted == script) return &r.families[family];
  return nullptr;
}

FontRecord* find_font(FMFont font) {
  Registry& r = registry();
  if (font == kInvalidFont || font > r.fonts.size()) return nullptr;
  return &r.fonts[font - 1];
}

FT_FaceRec_* open_face(FontRecord& font) {
  if (font.opened) return font.face;
  font.opened = true;
  if (g_library == nullptr && FT_Init_FreeType(&g_library) != 0) {
    g_library = nullptr;
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(g_library, font.path.c_str(), font.face_index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  font.face = face;
  return face;
}

UInt32 glyph_for_character(FontRecord& font, UInt32 unicode) {
  FT_Face face = open_face(font);
  if (face == nullptr || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return 0;
  return FT_Get_Char_Index(face, unicode);
}

FontRecord* font_for_character(UInt32 unicode) {
  Registry& r = registry();
  auto [it, added] = r.character_fonts.try_emplace(unicode);
  if (added)
    if (const std::optional<FontFile> file = fontconfig_font_for(unicode))
      if (const FontRecord* font = font_of_file(r.fonts, &FontRecord::face_index, *file))
        it->second = size_t(font - r.fonts.data());
  return it->second ? &r.fonts[*it->second] : nullptr;
}

UInt32 mac_roman_to_unicode(UInt8 code) { return MacRomanToUnicode(code); }

// The classic system font drew the modifier keys at these control codes,
// and the shortcut fields still write them so: a font without a glyph of
// its own there shows the key's symbol.
struct KeySymbol {
  UInt8 code;
  UInt32 unicode;
};
constexpr KeySymbol kKeySymbols[] = {{0x05, 0x21E7}, {0x06, 0x2303}, {0x07, 0x2325}, {0x11, 0x2318}};

UInt32 glyph_unicode(UInt8 code) {
  for (const KeySymbol& k : kKeySymbols)
    if (k.code == code) return k.unicode;
  return mac_roman_to_unicode(code);
}

UInt32 glyph_for_byte(FontRecord& font, UInt8 code) {
  if (font.glyphs_mapped) return font.glyph_of_byte[code];
  font.glyphs_mapped = true;
  FT_Face face = open_face(font);
  if (face == nullptr) return 0;
  auto& map = font.glyph_of_byte;
  if (font.symbol_encoding) {
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    for (const SymbolCode& s : kSymbolEncoding) {
      UInt32 g = FT_HAS_GLYPH_NAMES(face) ? FT_Get_Name_Index(face, s.glyph) : 0;
      if (g == 0) g = FT_Get_Char_Index(face, s.unicode);
      map[s.code] = g;
    }
    return map[code];
  }
  FT_CharMap mac = nullptr;
  for (int i = 0; i < face->num_charmaps; ++i) {
    FT_CharMap cm = face->charmaps[i];
    if (cm->platform_id == TT_PLATFORM_MACINTOSH && cm->encoding_id == TT_MAC_ID_ROMAN) mac = cm;
  }
  if (mac != nullptr && FT_Set_Charmap(face, mac) == 0) {
    for (int b = 0; b < 256; ++b) map[b] = FT_Get_Char_Index(face, FT_ULong(b));
  }
  // Codes the Macintosh map lacks (or all, without one) through Unicode.
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
    for (int b = 0; b < 256; ++b) {
      if (map[b] == 0) map[b] = FT_Get_Char_Index(face, glyph_unicode(UInt8(b)));
    }
  }
  return map[code];
}

DrawnGlyph drawn_glyph(FontRecord& font, UInt8 code) {
  const UInt32 own = glyph_for_byte(font, code);
  if (own != 0 || !font.stand_in) return {&font, own};
  FontRecord& stand_in = registry().fonts[*font.stand_in];
  return {&stand_in, glyph_for_byte(stand_in, code)};
}

UInt32 unicode_for_byte(const FontRecord& font, UInt8 code) {
  if (font.symbol_encoding) {
    for (const SymbolCode& s : kSymbolEncoding) {
      if (s.code == code) return s.unicode;
    }
    return 0;
  }
  return mac_roman_to_unicode(code);
}

void set_folder(const char* path) {
  g_folder = path != nullptr ? path : default_folder();
  g_activated.clear();
}

void activate_folder(const char* path) { g_activated.emplace_back(path); }

unsigned generation() { return g_generation; }

void reset() {
  ++g_generation;
  if (g_registry) {
    for (FontRecord& f : g_registry->fonts) {
      if (f.face != nullptr) FT_Done_Face(f.face);
    }
  }
  g_registry.reset();
}

}  // namespace fontsvc

void FMKeepFontconfigAtExit() { fontsvc::gKeepFontconfigAtExit = true; }
