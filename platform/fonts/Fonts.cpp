/*
 * Answers the font calls from the registry of families and fonts, which is built on first use and
 * shared by the functions here. A caller usually goes from a name to a family number, from family
 * and style to an FMFont, and from that to tables, glyphs, outlines or characters. An FMFont is a
 * record index plus one, so it and any pointer into a record hold only until the registry is
 * reset. Faces are opened when a call first needs them, and failures come back as a status, false,
 * null or zero.
 */
#include "platform/fonts/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts/FontActivation.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/NameTable.h"
#include "platform/text/TwoByteText.h"

namespace {

// The view points into the caller's bytes without copying them, so it must not outlive the name. A
// null name becomes an empty view.
std::string_view from_pascal(ConstStr255Param name) {
  if (name == nullptr) return {};
  return std::string_view(reinterpret_cast<const char*>(name + 1), name[0]);
}

// The length byte holds at most 255, so a name of 300 bytes is cut to its first 255.
void to_pascal(const std::string& s, Str255 out) {
  size_t n = std::min<size_t>(s.size(), 255);
  out[0] = UInt8(n);
  std::memcpy(out + 1, s.data(), n);
}

}  // namespace

FMFontFamily FMGetFontFamilyFromName(ConstStr255Param name) {
  const fontsvc::FamilyRecord* f = fontsvc::find_family(from_pascal(name));
  return f != nullptr ? f->id : kInvalidFontFamily;
}

OSStatus FMGetFontFamilyName(FMFontFamily family, Str255 name) {
  const fontsvc::FamilyRecord* f = fontsvc::find_family(family);
  // The name is written even when the family is unknown, as an empty string, so the caller does
  // not read old bytes.
  if (name != nullptr) to_pascal(f != nullptr ? f->name : std::string(), name);
  return f != nullptr ? OSStatus(noErr) : OSStatus(kFMInvalidFontFamilyErr);
}

// An unknown name gives 0 here, where FMGetFontFamilyFromName gives kInvalidFontFamily.
void GetFNum(ConstStr255Param name, SInt16* family) {
  if (family == nullptr) return;
  const fontsvc::FamilyRecord* f = fontsvc::find_family(from_pascal(name));
  *family = f != nullptr ? f->id : 0;
}

void GetFontName(SInt16 family, Str255 name) { FMGetFontFamilyName(family, name); }

ATSFontFamilyRef ATSFontFamilyFindFromQuickDrawName(ConstStr255Param name) {
  const fontsvc::FamilyRecord* f = fontsvc::find_family(from_pascal(name));
  // Going through UInt16 keeps a negative family number from being sign-extended: -2 becomes
  // 65534.
  return f != nullptr ? ATSFontFamilyRef(UInt16(f->id)) : 0;
}

OSStatus FMCreateFontFamilyIterator(FMFontFamilyIterator* it) {
  if (it == nullptr) return paramErr;
  it->next = 0;
  return noErr;
}

// The iterator is a bare position in the sorted families, and unlisted ones are stepped over. With
// a listed, an unlisted and a listed family, the calls return entries 0 and 2, then report
// completion.
OSStatus FMGetNextFontFamily(FMFontFamilyIterator* it, FMFontFamily* family) {
  if (it == nullptr) return paramErr;
  const auto& families = fontsvc::registry().families;
  while (it->next < families.size() && !families[it->next].listed()) ++it->next;
  if (it->next >= families.size()) return kFMIterationCompleted;
  if (family != nullptr) *family = families[it->next].id;
  ++it->next;
  return noErr;
}

OSStatus FMDisposeFontFamilyIterator(FMFontFamilyIterator* it) { return it != nullptr ? noErr : paramErr; }

OSStatus FMCreateFontFamilyInstanceIterator(FMFontFamily family, FMFontFamilyInstanceIterator* it) {
  if (it == nullptr) return paramErr;
  if (fontsvc::find_family(family) == nullptr) return kFMInvalidFontFamilyErr;
  // The number is kept instead of a pointer to the record, and each step looks it up again, so a
  // reset between steps leaves nothing dangling.
  it->family = family;
  it->next = 0;
  return noErr;
}

OSStatus FMGetNextFontFamilyInstance(FMFontFamilyInstanceIterator* it, FMFont* font, FMFontStyle* style,
                                     FMFontSize* size) {
  if (it == nullptr) return paramErr;
  const fontsvc::FamilyRecord* f = fontsvc::find_family(it->family);
  if (f == nullptr) return kFMInvalidFontFamilyErr;
  if (it->next >= f->members.size()) return kFMIterationCompleted;
  // The position moves on even when the caller passes null for all the results. Members come in
  // style order.
  const auto& [member_style, index] = f->members[it->next++];
  if (font != nullptr) *font = fontsvc::font_ref(index);
  if (style != nullptr) *style = member_style;
  if (size != nullptr) *size = 0;
  return noErr;
}

OSStatus FMDisposeFontFamilyInstanceIterator(FMFontFamilyInstanceIterator* it) {
  return it != nullptr ? noErr : paramErr;
}

// Chooses the member that covers most of the requested bold and italic without adding a style that
// was not asked for. Asked for bold italic with plain, bold and italic members, it takes plain
// with 0 bits, replaces it with bold at 1 bit, and keeps bold when italic ties.
OSStatus FMGetFontFromFontFamilyInstance(FMFontFamily family, FMFontStyle style, FMFont* font,
                                         FMFontStyle* intrinsic) {
  const fontsvc::FamilyRecord* f = fontsvc::find_family(family);
  if (f == nullptr) return kFMInvalidFontFamilyErr;
  const FMFontStyle wanted = style & (kFMStyleBold | kFMStyleItalic);
  const std::pair<FMFontStyle, size_t>* best = nullptr;
  // Starts below zero so that a plain member, with no bits set, still counts as a match.
  int best_bits = -1;
  for (const auto& m : f->members) {
    if ((m.first & ~wanted) != 0) continue;
    int bits = __builtin_popcount(unsigned(m.first));
    // Equal bit counts (bold-only against italic-only when both are asked
    // for): bold wins, as it changes the widths.
    if (bits > best_bits || (bits == best_bits && (m.first & kFMStyleBold))) {
      best = &m;
      best_bits = bits;
    }
  }
  // A family without a member of fewer bits (only an italic one, say) draws
  // with the member nearest to what was asked.
  for (const auto& m : f->members) {
    // Runs only when the first pass found nothing. Asked for bold with just a bold italic member,
    // that pass rejects it for the extra italic, and this one takes it for the shared bold.
    if (best != nullptr) break;
    if ((m.first & wanted) != 0 || &m == &f->members.back()) best = &m;
  }
  if (best == nullptr) return kFMInvalidFontErr;
  if (font != nullptr) *font = fontsvc::font_ref(best->second);
  // Tells the caller which styles the font itself has: bold returned for a bold italic request
  // means the italic is not in the font.
  if (intrinsic != nullptr) *intrinsic = best->first;
  return noErr;
}

OSStatus FMGetFontFamilyInstanceFromFont(FMFont font, FMFontFamily* family, FMFontStyle* style) {
  for (const fontsvc::FamilyRecord& f : fontsvc::registry().families) {
    if (f.styled_member) continue;  // the font's own family answers
    for (const auto& [member_style, index] : f.members) {
      if (fontsvc::font_ref(index) == font) {
        if (family != nullptr) *family = f.id;
        if (style != nullptr) *style = member_style;
        return noErr;
      }
    }
  }
  return kFMInvalidFontErr;
}

OSStatus FMGetFontFormat(FMFont font, FourCharCode* format) {
  const fontsvc::FontRecord* f = fontsvc::find_font(font);
  if (f == nullptr) return kFMInvalidFontErr;
  if (format != nullptr) *format = f->format;
  return noErr;
}

OSStatus FMGetFontTable(FMFont font, FourCharCode tag, ByteOffset offset, ByteCount bufferSize, void* buffer,
                        ByteCount* actualSize) {
  fontsvc::FontRecord* f = fontsvc::find_font(font);
  if (f == nullptr) return kFMInvalidFontErr;
  FT_Face face = open_face(*f);
  FT_ULong length = 0;
  // With a null buffer and a zero length, FreeType copies nothing and only reports the table's
  // size.
  if (face == nullptr || !FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0) {
    return kFMInvalidFontTableErr;
  }
  // This is the whole table's length, which stands when no buffer is given; after a copy it is
  // replaced by the number of bytes copied.
  if (actualSize != nullptr) *actualSize = ByteCount(length);
  if (buffer != nullptr && bufferSize > 0) {
    if (offset >= length) return paramErr;
    // The offset is below the length here, so the subtraction cannot wrap. For a 100-byte table,
    // offset 90 and a 64-byte buffer, 10 bytes are copied.
    FT_ULong n = std::min<FT_ULong>(bufferSize, length - offset);
    if (FT_Load_Sfnt_Table(face, tag, FT_Long(offset), static_cast<FT_Byte*>(buffer), &n) != 0) {
      return kFMInvalidFontTableErr;
    }
    if (actualSize != nullptr) *actualSize = ByteCount(n);
  }
  return noErr;
}

bool FMGetFontPostScriptName(FMFont font, char* out, size_t outSize) {
  if (out == nullptr || outSize == 0) return false;
  ByteCount length = 0;
  if (FMGetFontTable(font, FourCC("name"), 0, 0, nullptr, &length) != noErr || length <= 11) return false;
  std::vector<UInt8> table(length);
  if (FMGetFontTable(font, FourCC("name"), 0, length, table.data(), &length) != noErr) return false;
  std::string name;
  // A name as long as the buffer is refused because the terminating zero needs a place: 31
  // characters fit in 32 bytes, 32 do not. On failure the buffer is left untouched.
  if (!NameTableFindPostScriptName(table.data(), length, &name) || name.size() >= outSize) return false;
  std::memcpy(out, name.c_str(), name.size() + 1);
  return true;
}

bool FMGetFamilyPostScriptName(FMFontFamily family, FMFontStyle style, char* out, size_t outSize) {
  FMFontFamilyInstanceIterator it;
  if (FMCreateFontFamilyInstanceIterator(family, &it) != noErr) return false;
  const FMFontStyle wanted = FMFontStyle(style & ~0x80);
  FMFont font;
  FMFontStyle member_style;
  bool found = false;
  while (!found && FMGetNextFontFamilyInstance(&it, &font, &member_style, nullptr) == noErr) {
    // The style must match exactly, with no nearest choice as in FMGetFontFromFontFamilyInstance.
    // A matching member whose name cannot be read or does not fit lets the search go on.
    found = member_style == wanted && FMGetFontPostScriptName(font, out, outSize);
  }
  FMDisposeFontFamilyInstanceIterator(&it);
  return found;
}

namespace {

// Carries the output path and the scale through FreeType's user pointer while an outline is
// walked. The path belongs to the caller.
struct PathSink {
  std::vector<GlyphPathOp>* path;
  double sx, sy;
  bool open = false;
  // Points are stored in the order given, control points before the end point, and the unused
  // places stay 0.
  void add(GlyphPathOp::Kind kind, std::initializer_list<const FT_Vector*> points) {
    GlyphPathOp op{kind, {}, {}};
    int i = 0;
    for (const FT_Vector* p : points) {
      op.x[i] = double(p->x) * sx;
      op.y[i] = double(p->y) * sy;
      ++i;
    }
    path->push_back(op);
  }
};

int path_move(const FT_Vector* to, void* user) {
  auto* sink = static_cast<PathSink*>(user);
  // FreeType announces the start of a contour but not its end, so a new move closes the contour
  // before it.
  if (sink->open) sink->path->push_back(GlyphPathOp{GlyphPathOp::kClose, {}, {}});
  sink->add(GlyphPathOp::kMove, {to});
  sink->open = true;
  // A nonzero result would make FreeType stop the walk.
  return 0;
}
int path_line(const FT_Vector* to, void* user) {
  static_cast<PathSink*>(user)->add(GlyphPathOp::kLine, {to});
  return 0;
}
int path_conic(const FT_Vector* control, const FT_Vector* to, void* user) {
  static_cast<PathSink*>(user)->add(GlyphPathOp::kQuad, {control, to});
  return 0;
}
int path_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  static_cast<PathSink*>(user)->add(GlyphPathOp::kCubic, {c1, c2, to});
  return 0;
}

}  // namespace

bool FMGetGlyphPath(FMFont font, UInt32 glyph, double sizeH, double sizeV, std::vector<GlyphPathOp>* path) {
  fontsvc::FontRecord* f = fontsvc::find_font(font);
  FT_Face face = f != nullptr ? open_face(*f) : nullptr;
  if (face == nullptr || path == nullptr || glyph >= UInt32(face->num_glyphs)) return false;
  // Loading in design units makes the outline independent of the size last set on the shared face.
  // Glyphs that are not outlines are refused.
  if (FT_Load_Glyph(face, glyph, fontsvc::kDesignUnitsLoad) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return false;
  }
  // Cleared only once the glyph has loaded, so the earlier failures leave the caller's path as it
  // was.
  path->clear();
  const double upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  // With 2048 units per em and a size of 12, an x of 1024 becomes 6.
  PathSink sink{path, sizeH / upem, sizeV / upem};
  const FT_Outline_Funcs funcs{path_move, path_line, path_conic, path_cubic, 0, 0};
  if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) != 0) return false;
  // No further move follows the last contour, so it is closed here. A blank glyph opened none and
  // gives an empty path with true.
  if (sink.open) path->push_back(GlyphPathOp{GlyphPathOp::kClose, {}, {}});
  return true;
}

// Returns the face held by the font's record, not a new one, so the caller must not free it.
FT_FaceRec_* FMGetFontFTFace(FMFont font) {
  fontsvc::FontRecord* f = fontsvc::find_font(font);
  return f != nullptr ? open_face(*f) : nullptr;
}

// Looks only in the font itself; FMGetFontForByte tells which font draws a code that this one
// lacks.
UInt32 FMGetGlyphForByte(FMFont font, UInt8 code) {
  fontsvc::FontRecord* f = fontsvc::find_font(font);
  return f != nullptr ? glyph_for_byte(*f, code) : 0;
}

FMFont FMGetFontForByte(FMFont font, UInt8 code) {
  fontsvc::FontRecord* f = fontsvc::find_font(font);
  if (f == nullptr) return kInvalidFont;
  // The record's index is its distance from the start of the registry's font array.
  return fontsvc::font_ref(size_t(drawn_glyph(*f, code).font - fontsvc::registry().fonts.data()));
}

UInt32 FMGetUnicodeForByte(FMFont font, UInt8 code) {
  const fontsvc::FontRecord* f = fontsvc::find_font(font);
  return f != nullptr ? unicode_for_byte(*f, code) : fontsvc::mac_roman_to_unicode(code);
}

bool FMIsTwoByteFont(FMFont font) {
  const fontsvc::FontRecord* f = fontsvc::find_font(font);
  return f != nullptr && CharsetOfScript(f->script) != nullptr;
}

FMCharacter FMGetCharacter(FMFont font, const UInt8* text, size_t length) {
  if (text == nullptr || length == 0) return {};
  if (!FMIsTwoByteFont(font)) {
    const FMFont drawn = FMGetFontForByte(font, text[0]);
    return {1, drawn, FMGetGlyphForByte(drawn, text[0]), FMGetUnicodeForByte(drawn, text[0])};
  }
  fontsvc::FontRecord& own = *fontsvc::find_font(font);
  const TwoByteCharacter c =
      DecodeTwoByteCharacter(own.script, std::string_view(reinterpret_cast<const char*>(text), length));
  // Starts as glyph 0 in the text's own font, so a character that cannot be decoded or drawn still
  // reports how many bytes to step over.
  FMCharacter drawn{UInt8(c.length), font, 0, c.codePoint};
  if (c.codePoint == 0) return drawn;
  drawn.glyph = fontsvc::glyph_for_character(own, c.codePoint);
  if (drawn.glyph != 0) return drawn;
  if (fontsvc::FontRecord* other = fontsvc::font_for_character(c.codePoint)) {
    // The font is switched only together with a glyph found in it, as a glyph number means nothing
    // in another font.
    if (const UInt32 glyph = fontsvc::glyph_for_character(*other, c.codePoint); glyph != 0) {
      drawn.font = fontsvc::font_ref(size_t(other - fontsvc::registry().fonts.data()));
      drawn.glyph = glyph;
    }
  }
  return drawn;
}

bool FMGetFontFile(FMFont font, const char** path, long* faceIndex) {
  const fontsvc::FontRecord* f = fontsvc::find_font(font);
  if (f == nullptr) return false;
  // The path points into the record's own string; copy it if it must outlast a reset.
  if (path != nullptr) *path = f->path.c_str();
  if (faceIndex != nullptr) *faceIndex = f->face_index;
  return true;
}

bool FMIsOwnFont(FMFont font) {
  const fontsvc::FontRecord* f = fontsvc::find_font(font);
  return f != nullptr && f->own;
}

// The reset drops what was found in the former folder, so the next lookup builds the registry from
// the new one.
void FMSetFontFolder(const char* path) {
  fontsvc::set_folder(path);
  fontsvc::reset();
}

void FMActivateFontFolder(const char* path) {
  fontsvc::activate_folder(path);
  fontsvc::reset();
}

void FMResetFontService() { fontsvc::reset(); }
// Compare this with a count kept beside cached fonts or faces: a different value means they must
// be looked up again.
unsigned FMGetFontServiceGeneration() { return fontsvc::generation(); }
