// The defaults of new documents in the preference file: each table a resource
// of its own that begins with a version word; only version 71 is taken, any
// other (or a resource too short to hold the table) gives the factory table.
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/alerts.h"
#include "model/EqTables.h"
#include "model/OpenTypeFontNames.h"
#include "platform/fonts/Fonts.h"
#include "platform/resources/Resources.h"
#include "preferences/CEqPref.h"
#include "preferences/SettingResource.h"

namespace {

constexpr SInt32 kTableVersion = 71;
constexpr size_t kVersionSize = 4;
constexpr size_t kStyleBytes = sizeof(STYLE_TABLE) * kStyleTableCount;      // 2,880
constexpr size_t kSizeBytes = 6 * kSizeTableCount;                          // 66
constexpr size_t kSpaceBytes = 6 * kSpacingTableCount;                      // 876
constexpr size_t kFontBytes = sizeof(Str63) * kFontTableCount;              // 1,024


// The table of a version-71 resource at least as long as the version and
// the table; null otherwise. The flipper has put the version in host order.
const UInt8* Table(Handle h, size_t tableSize) {
  if (h == nullptr || size_t(GetHandleSize(h)) < kVersionSize + tableSize) return nullptr;
  SInt32 version;
  std::memcpy(&version, *h, 4);
  return version == kTableVersion ? reinterpret_cast<const UInt8*>(*h) + kVersionSize : nullptr;
}

// A Pascal string in a 64-byte field never claims more than the field holds.
void BoundName(unsigned char* name) {
  if (name[0] > 63) name[0] = 63;
}

HUnit UnitFrom(const UInt8* p) {
  Measurement m;
  std::memcpy(&m, p, sizeof m);
  return HUnit(char(m.unit), m.value);
}

void UnitTo(const HUnit& u, UInt8* p) {
  Measurement m;
  m.unit = UInt8(u.unit());
  m.value = u.value();
  std::memcpy(p, &m, sizeof m);
}

// The other name of a pair of alternate font names, or null.
const char* AlternateFont(const unsigned char* name) {
  static const char* const kAlternateKVFontTbl[8] = {
      "KVVariable",      "KVVariable2",      "KVVariable Bold",      "KVVariable2 Bold",
      "KVa Variable",    "KVa Variable2",    "KVa Variable Bold",    "KVa Variable2 Bold"};
  const std::string_view s(reinterpret_cast<const char*>(name + 1), name[0]);
  for (int i = 0; i < 8; ++i)
    if (s == kAlternateKVFontTbl[i]) return kAlternateKVFontTbl[i ^ 1];
  return nullptr;
}

bool FontKnown(ConstStr255Param name) { return FMGetFontFamilyFromName(name) != kInvalidFontFamily; }

void ReplaceMissingStyleFonts() {
  for (STYLE_TABLE& style : CEqnTables::m_DefaultEqDefineStyleTbl) {
    if (FontKnown(style.name)) continue;
    const char* other = AlternateFont(style.name);
    if (other == nullptr) continue;
    Str255 candidate;
    candidate[0] = UInt8(std::strlen(other));
    std::memcpy(candidate + 1, other, candidate[0]);
    if (FontKnown(candidate)) std::memcpy(style.name, candidate, size_t(candidate[0]) + 1);
  }
}

void ReadArrow(Handle h, GLYPH& glyph, GLYPH_PIECE* pieces, const GLYPH& factory, const GLYPH_PIECE* factoryPieces) {
  if (const UInt8* t = Table(h, kStoredGlyphSize)) {
    glyph_from_stored(t, glyph, pieces);
    // The count indexes the piece table.
    if (glyph.count < 0 || glyph.count > kGlyphPieceCount) glyph.count = 0;
  } else {
    glyph = factory;
    std::memcpy(pieces, factoryPieces, sizeof(GLYPH_PIECE) * kGlyphPieceCount);
  }
  glyph.pieces = pieces;
}

SInt16 ReadIndex(Handle h, SInt16 fallback) {
  if (h == nullptr || GetHandleSize(h) != 6) return fallback;
  const UInt8* t = Table(h, 2);
  if (t == nullptr) return fallback;
  SInt16 v;
  std::memcpy(&v, t, 2);
  return v;
}

// A zero-filled resource of version 71 with the table after the version.
void PutTable(const char (&type)[5], ResID id, const char* name, const void* table, size_t size) {
  std::string bytes(kVersionSize + size, '\0');
  std::memcpy(bytes.data(), &kTableVersion, 4);
  if (size > 0) std::memcpy(bytes.data() + kVersionSize, table, size);
  ReplaceSettingResource(FourCC(type), id, name, bytes.data(), bytes.size());
}

}  // namespace

Boolean CEqPref::ReadSettings() {
  using Tbl = CEqnTables;
  if (const UInt8* t = Table(PrefResource(FourCC("styl"), kPrefResID), kStyleBytes)) {
    std::memcpy(Tbl::m_DefaultEqDefineStyleTbl, t, kStyleBytes);
    for (STYLE_TABLE& s : Tbl::m_DefaultEqDefineStyleTbl) BoundName(s.name);
  } else {
    std::memcpy(Tbl::m_DefaultEqDefineStyleTbl, Tbl::m_FactoryEqDefineStyleTbl, kStyleBytes);
  }
  ReplaceMissingStyleFonts();

  if (const UInt8* t = Table(PrefResource(FourCC("size"), kPrefResID), kSizeBytes))
    for (SInt32 i = 0; i < kSizeTableCount; ++i) Tbl::m_DefaultEqDefineSizeTbl[i] = UnitFrom(t + 6 * i);
  else
    std::copy(std::begin(Tbl::m_FactoryEqDefineSizeTbl), std::end(Tbl::m_FactoryEqDefineSizeTbl),
              Tbl::m_DefaultEqDefineSizeTbl);

  Handle spac = PrefResource(FourCC("spac"), kPrefResID);
  const UInt8* space = spac != nullptr && GetHandleSize(spac) == Size(kVersionSize + kSpaceBytes)
                           ? Table(spac, kSpaceBytes) : nullptr;
  if (space != nullptr)
    for (SInt32 i = 0; i < kSpacingTableCount; ++i) Tbl::m_DefaultEqDefineSpaceTbl[i] = UnitFrom(space + 6 * i);
  else
    std::copy(std::begin(Tbl::m_FactoryEqDefineSpaceTbl), std::end(Tbl::m_FactoryEqDefineSpaceTbl),
              Tbl::m_DefaultEqDefineSpaceTbl);
  if (Tbl::m_DefaultEqDefineSpaceTbl[121].value() == 0)
    Tbl::m_DefaultEqDefineSpaceTbl[121] = HUnit(Tbl::m_DefaultEqDefineSpaceTbl[121].unit(), 2);

  if (const UInt8* t = Table(PrefResource(FourCC("gapr"), kPrefResID), kGapTableSize))
    std::memcpy(Tbl::m_DefaultEqRelationTbl, t, kGapTableSize);
  else
    std::memcpy(Tbl::m_DefaultEqRelationTbl, Tbl::m_FactoryEqRelationTbl, kGapTableSize);

  ReadArrow(PrefResource(FourCC("arrL"), kPrefResID), Tbl::m_DefaultLeftArrowGlyph, Tbl::m_DefaultLeftArrowGlyphTbl,
            Tbl::m_FactoryLeftArrowGlyph, Tbl::m_FactoryLeftArrowGlyphTbl);
  ReadArrow(PrefResource(FourCC("arrR"), kPrefResID), Tbl::m_DefaultRightArrowGlyph, Tbl::m_DefaultRightArrowGlyphTbl,
            Tbl::m_FactoryRightArrowGlyph, Tbl::m_FactoryRightArrowGlyphTbl);

  Tbl::m_DefaultSumSymbolIdx = ReadIndex(PrefResource(FourCC("symx"), kPrefResID), 3);
  Tbl::m_DefaultIntSymbolIdx = ReadIndex(PrefResource(FourCC("intx"), kPrefResID), 1);
  Tbl::m_DefaultUseGlyphVectorAccent = PrefResource(FourCC("veca"), kPrefResID) == nullptr ? 1 : 0;

  if (const UInt8* t = Table(PrefResource(FourCC("fnt "), kPrefResID2), kFontBytes)) {
    std::memcpy(Tbl::m_DefaultEqFontTbl, t, kFontBytes);
    for (Str63& name : Tbl::m_DefaultEqFontTbl) BoundName(name);
  } else {
    std::memcpy(Tbl::m_DefaultEqFontTbl, Tbl::m_FactoryEqFontTbl, kFontBytes);
    for (Str63& name : Tbl::m_DefaultEqFontTbl) FIX_VARF_FONT_NAME(name, 0);
  }
  readUserDefaultColor();
  return true;
}

Boolean CEqPref::WriteSettings() {
  using Tbl = CEqnTables;
  PutTable("styl", kPrefResID, "Style", Tbl::m_DefaultEqDefineStyleTbl, kStyleBytes);
  UInt8 units[6 * kSpacingTableCount];
  for (SInt32 i = 0; i < kSizeTableCount; ++i) UnitTo(Tbl::m_DefaultEqDefineSizeTbl[i], units + 6 * i);
  PutTable("size", kPrefResID, "Size", units, kSizeBytes);
  for (SInt32 i = 0; i < kSpacingTableCount; ++i) UnitTo(Tbl::m_DefaultEqDefineSpaceTbl[i], units + 6 * i);
  PutTable("spac", kPrefResID, "Space", units, kSpaceBytes);
  PutTable("gapr", kPrefResID, "Gap Rule table", Tbl::m_DefaultEqRelationTbl, kGapTableSize);
  UInt8 arrow[kStoredGlyphSize];
  glyph_to_stored(Tbl::m_DefaultRightArrowGlyph, Tbl::m_DefaultRightArrowGlyphTbl, arrow);
  PutTable("arrR", kPrefResID, "Right Arrow table", arrow, sizeof arrow);
  glyph_to_stored(Tbl::m_DefaultLeftArrowGlyph, Tbl::m_DefaultLeftArrowGlyphTbl, arrow);
  PutTable("arrL", kPrefResID, "Left Arrow table", arrow, sizeof arrow);
  PutTable("symx", kPrefResID, "Sum symbol index", &Tbl::m_DefaultSumSymbolIdx, 2);
  PutTable("intx", kPrefResID, "Integral symbol index", &Tbl::m_DefaultIntSymbolIdx, 2);
  if (Tbl::m_DefaultUseGlyphVectorAccent) {
    RemoveSettingResource(FourCC("veca"), kPrefResID);
  } else {
    // No byte-order flipper converts this one: its version is put big-endian here.
    const UInt8 marker[5] = {0, 0, 0, UInt8(kTableVersion), 0};
    ReplaceSettingResource(FourCC("veca"), kPrefResID, "Use Glyph for Vector Accents", marker, sizeof marker);
  }
  PutTable("fnt ", kPrefResID2, "Font table", Tbl::m_DefaultEqFontTbl, kFontBytes);
  // The caller updates the file once, with every other setting: each update
  // writes the whole file anew.
  if (!writeUserDefaultColor()) NoteAlertToUser(kMessageStrings, kPrefMsgCannotSaveColors);
  return true;
}
