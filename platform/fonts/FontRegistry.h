// Inside the font service: the families and fonts found at start-up, shared by
// the Font Manager calls and the measuring calls.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fonts/Fonts.h"

struct FT_FaceRec_;

namespace fontsvc {

// FreeType's load flags for a glyph in design units, whatever size or
// transform the drawing layer last set on the shared face.
extern const int kDesignUnitsLoad;

// One glyph in design units: advance and the exact ink box of its outline
// (curve extremes included; all 0 for a blank glyph).
struct GlyphUnits {
  long advance = 0;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};

struct FontRecord {
  std::string path;
  long face_index = 0;
  FourCharCode format = 0;
  FMFontStyle style = 0;  // the member's own style bits (bold, italic)
  bool own = false;       // one of the program's fonts
  bool symbol_encoding = false;
  std::string family;     // the family name it was found under (Mac OS Roman)
  // The script its family's name tells (ScriptOfFontName): the text of a
  // two-byte script is read a character of one or two bytes at a time.
  SInt16 script = 0;
  // Opened on first use.
  bool opened = false;
  FT_FaceRec_* face = nullptr;
  bool glyphs_mapped = false;
  std::array<UInt32, 256> glyph_of_byte{};
  std::unordered_map<UInt32, GlyphUnits> units;  // by glyph
  // The font that draws the codes this one has no glyph for (a letter font's
  // digits and signs), when there is one.
  std::optional<size_t> stand_in;
};

struct FamilyRecord {
  FMFontFamily id = kInvalidFontFamily;
  std::string name;  // Mac OS Roman
  // (style, index into fonts) sorted by style.
  std::vector<std::pair<FMFontStyle, size_t>> members;
  // One styled member under its own full name (its PostScript name finds it
  // too), as a document names a style that is a font of its own: the member
  // is this family's plain one. Found by name, never listed with the families.
  bool styled_member = false;
  // The family that draws a two-byte script's families that are not
  // installed (an installed font that has the script's characters). Found
  // under those names and its own, never listed.
  bool substitute = false;
  bool listed() const { return !styled_member && !substitute; }
};

// The registry, found on first use.
struct Registry {
  std::vector<FontRecord> fonts;
  std::vector<FamilyRecord> families;  // sorted by name
  // Indexes into families: by number, and by every name a document may use
  // (family, full and PostScript names) as spelled and case-folded.
  std::unordered_map<FMFontFamily, size_t> by_id;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  using NameIndex = std::unordered_map<std::string, size_t, NameHash, std::equal_to<>>;
  NameIndex by_name, by_folded_name;
  // The substitute family of each two-byte script that has one: (script,
  // index into families).
  std::vector<std::pair<SInt16, size_t>> script_substitutes;
  // The font fontconfig finds for a character none of a text's own fonts
  // has (index into fonts), or none; by code point, filled as text asks.
  std::unordered_map<UInt32, std::optional<size_t>> character_fonts;
};

Registry& registry();
const FamilyRecord* find_family(FMFontFamily id);
// A family by name; a name of a two-byte script (ScriptOfFontName) that no
// family has finds its script's substitute family.
const FamilyRecord* find_family(std::string_view name);
// The font of an FMFont reference, or null.
FontRecord* find_font(FMFont font);
// The FMFont reference of a record index.
inline FMFont font_ref(size_t index) { return FMFont(index + 1); }
// Opens the face (once); null when the file cannot be read.
FT_FaceRec_* open_face(FontRecord& font);
// The glyph of a one-byte code.
UInt32 glyph_for_byte(FontRecord& font, UInt8 code);
// The font and glyph that draw a one-byte code: the font's own glyph, or for
// a code it lacks, its stand-in's.
struct DrawnGlyph {
  FontRecord* font;
  UInt32 glyph;
};
DrawnGlyph drawn_glyph(FontRecord& font, UInt8 code);
// The glyph of a Unicode character in the font; 0 when it has none.
UInt32 glyph_for_character(FontRecord& font, UInt32 unicode);
// The font that draws a character a text's own font lacks: fontconfig's
// best match for it, when that font has it; null when no font has it.
FontRecord* font_for_character(UInt32 unicode);
// The Unicode character of a one-byte code in the font, and of a Mac OS
// Roman byte.
UInt32 unicode_for_byte(const FontRecord& font, UInt8 code);
UInt32 mac_roman_to_unicode(UInt8 code);

// The font folder (forgetting the activated ones), a copy of the program's
// fonts activated elsewhere, and forgetting everything found.
void set_folder(const char* path);
void activate_folder(const char* path);
void reset();
// Counts the resets: what is kept of the fonts found is kept for one count.
unsigned generation();

}  // namespace fontsvc
