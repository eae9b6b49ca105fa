#include "foundation/HFontInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"

namespace {

HFontInfo::FullNameExpander g_expander = nullptr;

// The port's text settings, put back exactly as they were when the scope ends.
class SavedPortFont {
 public:
  SavedPortFont() : saved_(*GetPortTextState()) {}
  ~SavedPortFont() { *GetPortTextState() = saved_; }
  SavedPortFont(const SavedPortFont&) = delete;
  SavedPortFont& operator=(const SavedPortFont&) = delete;

 private:
  TextState saved_;
};

// The outline-preferred and preserve-glyph switches, set for one measurement.
class SavedSwitches {
 public:
  SavedSwitches(Boolean outline, Boolean preserve)
      : outline_(GetOutlinePreferred()), preserve_(GetPreserveGlyph()) {
    SetOutlinePreferred(outline);
    SetPreserveGlyph(preserve);
  }
  ~SavedSwitches() {
    SetOutlinePreferred(outline_);
    SetPreserveGlyph(preserve_);
  }
  SavedSwitches(const SavedSwitches&) = delete;
  SavedSwitches& operator=(const SavedSwitches&) = delete;

 private:
  Boolean outline_, preserve_;
};

bool contains(const HString& s, const char* what) { return s.view().find(what) != std::string_view::npos; }

constexpr Point kOne{1, 1};

}  // namespace

// ---- HFontInfo ----

HFontInfo::HFontInfo(const HFontInfo& other) { from_copy(other); }

void HFontInfo::from_copy(const HFontInfo& other) {
  if (other.m_name.is_empty()) {
    m_name.empty();
  } else {
    Str255 pname;
    HString copy(other.m_name);
    copy.to_pascal(pname);
    Str255 spelled;
    if (FMGetFontFamilyName(FMGetFontFamilyFromName(pname), spelled) == noErr) {
      m_name = spelled;
    } else {
      // Not installed: the name is all that says which font it was.
      m_name.copy(other.m_name);
    }
  }
  m_face = other.m_face;
  if (other.m_size > 0) m_size = other.m_size;
  m_ascent = other.m_ascent;
  m_descent = other.m_descent;
  m_widMax = other.m_widMax;
  m_leading = other.m_leading;
}

HFontInfo HFontInfo::operator=(const HFontInfo& other) {
  if (this != &other) from_copy(other);
  return *this;
}

bool operator==(const HFontInfo& a, const HFontInfo& b) {
  return a.m_name == b.m_name && a.m_face == b.m_face && a.m_size == b.m_size;
}

SInt16 port_text_size(float size) {
  if (std::isnan(size)) return 0;
  return SInt16(std::clamp(size, -32768.0f, 32767.0f));
}

void HFontInfo::set_full_name_expander(FullNameExpander expander) { g_expander = expander; }

void HFontInfo::set_font() {
  SInt16 family = get_font_num();
  SInt16 face = m_face;
  if (m_face != 0 && g_expander != nullptr && is_OpenType_font()) {
    Str255 pname = {0};
    Str255 full = {0};
    m_name.to_pascal(pname);
    short expanded_face = m_face;
    // The expansion may accept a full name that no installed family has; the
    // family itself, with its face, is then the better font to draw with.
    if (g_expander(pname, expanded_face, full) && FMGetFontFamilyFromName(full) != kInvalidFontFamily) {
      family = FMGetFontFamilyFromName(full);
      face = expanded_face;
    }
  }
  TextFont(family);
  TextFace(face);
  TextSize(port_text_size(m_size));
  TextMode(kTextModeSrcOr);
}

void HFontInfo::set_font(const unsigned char* name, SInt16 face, float size) {
  if (name != nullptr && name[0] != 0) m_name = name;
  m_face = face;
  if (size > 0) m_size = size;
  set_font();
}

void HFontInfo::set_font(SInt16 family, SInt16 face, float size) {
  set_font_name(family);
  m_face = face;
  if (size > 0) m_size = size;
  set_font();
}

void HFontInfo::set_font_name(SInt16 family) {
  Str255 name;
  FMGetFontFamilyName(family, name);
  if (name[0] == 0) {
    m_name.empty();
  } else {
    m_name = name;
  }
}

SInt16 HFontInfo::get_font_num() {
  if (m_name.is_empty()) return kInvalidFontFamily;
  Str255 pname;
  m_name.to_pascal(pname);
  return FMGetFontFamilyFromName(pname);
}

void HFontInfo::get_current_style() {
  const TextState& port = *GetPortTextState();
  set_font_name(port.txFont);
  m_face = SInt16(port.txFace & 0xFF);
  if (port.txSize >= 1) m_size = port.txSize;
}

void HFontInfo::get_font_info() {
  SavedPortFont saved;
  set_font();
  FontInfo info;
  GetFontInfo(&info);
  store_line_metrics(info);
}

void HFontInfo::get_font_info(SInt16 family, SInt16 face, float size) {
  SavedPortFont saved;
  set_font(family, face, size);
  get_font_info();
}

bool HFontInfo::plain_format(FourCharCode* format, SInt16* intrinsic) {
  if (m_name.is_empty()) return false;
  const SInt16 family = get_font_num();
  if (family == 0 || family == kInvalidFontFamily) return false;
  FMFont font = kInvalidFont;
  FMFontStyle style = 0;
  if (FMGetFontFromFontFamilyInstance(family, 0, &font, &style) != noErr) return false;
  if (FMGetFontFormat(font, format) != noErr) return false;
  if (intrinsic != nullptr) *intrinsic = style;
  return true;
}

bool HFontInfo::is_OpenType_font() {
  FourCharCode format = 0;
  return plain_format(&format, nullptr) &&
         (format == kFMFormatOpenTypeCFF || format == kFMFormatSfnt || format == kFMFormatTrueType);
}

bool HFontInfo::is_Type1PS_font() {
  FourCharCode format = 0;
  return plain_format(&format, nullptr) && format == kFMFormatType1;
}

SInt16 HFontInfo::get_font_face_from_OpenType_name() {
  FourCharCode format = 0;
  SInt16 intrinsic = 0;
  if (!plain_format(&format, &intrinsic)) return 0;
  if (format != kFMFormatOpenTypeCFF && format != kFMFormatSfnt && format != kFMFormatTrueType) return 0;
  SInt16 face = intrinsic;
  if (contains(m_name, "Bold") || contains(m_name, "Bd")) face |= 1;
  if (contains(m_name, "Ita")) face |= 2;
  return face;
}

// ---- HCharInfo ----

void HFontInfo::store_line_metrics(const FontInfo& info) {
  m_ascent = info.ascent;
  m_descent = info.descent;
  m_widMax = info.widMax;
  m_leading = info.leading;
}

void HCharInfo::store_bitmap_bounds(const FontInfo& info) {
  m_lsb = 0;
  m_left = 0;
  m_top = -info.descent;
  m_right = m_width;
  m_bottom = info.ascent;
}

void HCharInfo::store_outline_bounds(const Rect& bounds, Fixed lsb) {
  m_left = bounds.left;
  m_top = bounds.top;
  m_right = bounds.right;
  m_bottom = bounds.bottom;
  m_lsb = SInt32(Fix2Long(lsb));
}

void HCharInfo::measure_byte(UInt8 byte) {
  if (IsOutline(kOne, kOne)) {
    SavedSwitches switches(true, true);
    Fixed lsb = 0;
    Rect bounds;
    OutlineMetrics(1, &byte, kOne, kOne, nullptr, nullptr, nullptr, &lsb, &bounds);
    FontInfo info;
    GetFontInfo(&info);
    store_line_metrics(info);
    m_width = CharWidth(byte);
    store_outline_bounds(bounds, lsb);
    if (is_Type1PS_font()) {
      m_left = 0;
      m_right = m_width;
      m_lsb = 0;
    }
  } else {
    SavedSwitches switches(false, true);
    FontInfo info;
    GetFontInfo(&info);
    store_line_metrics(info);
    m_width = CharWidth(byte);
    store_bitmap_bounds(info);
  }
}

void HCharInfo::take_metrics(const HCharInfo& measured) {
  m_ascent = measured.m_ascent;
  m_descent = measured.m_descent;
  m_widMax = measured.m_widMax;
  m_leading = measured.m_leading;
  m_width = measured.m_width;
  m_lsb = measured.m_lsb;
  m_left = measured.m_left;
  m_top = measured.m_top;
  m_right = measured.m_right;
  m_bottom = measured.m_bottom;
}

void HCharInfo::get_char_info() {
  SavedPortFont saved;
  set_font();
  const UInt16 entry_code = m_code;
  const bool own_font = m_name.view().substr(0, 2) == "KV";
  UInt8 substitute = 0;
  switch (m_code) {
    case 464: substitute = 'n'; break;
    case 465: substitute = 'M'; break;
    case 301: substitute = '0'; break;
    case 208: substitute = own_font ? 'n' : 0; break;
    case 209: substitute = own_font ? 'M' : 0; break;
    default: break;
  }
  measure_byte(substitute != 0 ? UInt8('-') : UInt8(m_code & 0xFF));
  if (substitute != 0) {
    // A minus as wide as the substitute: the height of "-", the width of the other.
    const SInt32 top = m_top, bottom = m_bottom;
    m_code = substitute;
    get_char_info();
    m_top = top;
    m_bottom = bottom;
    m_width = std::abs(m_right - m_left);
  }
  m_code = entry_code;
}

void HCharInfo::get_char_info(SInt16 family, SInt16 face, SInt16 size, char c) {
  SavedPortFont saved;
  set_font(family, face, size);
  m_code = UInt16(SInt16(c));
  get_char_info();
}

void HCharInfo::get_char_info(const unsigned char* name, SInt16 face, SInt16 size, char c) {
  SavedPortFont saved;
  set_font(name, face, size);
  m_code = UInt16(SInt16(c));
  get_char_info();
}

void HCharInfo::get_twobyte_info(SInt16 family, SInt16 face, SInt16 size, UInt16 code) {
  SavedPortFont saved;
  set_font(family, face, size);
  m_code = code;
  const UInt8 bytes[2] = {UInt8(code >> 8), UInt8(code & 0xFF)};
  const bool outline = IsOutline(kOne, kOne);
  SavedSwitches switches(outline, true);
  FontInfo info;
  GetFontInfo(&info);
  store_line_metrics(info);
  m_width = TextWidth(bytes, 0, 2);
  if (outline) {
    // In a font of a two-byte script the pair is one character, measured at
    // its first byte; in any other font the two bytes are two glyphs, the
    // box their union.
    Fixed lsb[2] = {};
    Rect bounds[2];
    OutlineMetrics(2, bytes, kOne, kOne, nullptr, nullptr, nullptr, lsb, bounds);
    Rect all = bounds[0];
    if (EmptyRect(&all)) {
      all = bounds[1];
    } else if (!EmptyRect(&bounds[1])) {
      all.top = std::min(bounds[0].top, bounds[1].top);
      all.bottom = std::max(bounds[0].bottom, bounds[1].bottom);
      all.right = std::max<SInt16>(bounds[0].right, SInt16(bounds[1].right + CharWidth(bytes[0])));
    }
    store_outline_bounds(all, lsb[0]);
    if (is_Type1PS_font()) {
      m_left = 0;
      m_right = m_width;
      m_lsb = 0;
    }
  } else {
    store_bitmap_bounds(info);
  }
}

bool HCharInfo::get_std_info(Point numer, Point denom, SInt16 family, SInt16 face, SInt16 size, char c) {
  SavedPortFont saved;
  set_font(family, face, size);
  m_code = UInt16(SInt16(c));
  const UInt8 byte = UInt8(c);
  const bool outline = IsOutline(numer, denom);
  SavedSwitches switches(outline, true);
  FontInfo info;
  Point n = numer, d = denom;
  StdTxMeas(1, &byte, &n, &d, &info);
  store_line_metrics(info);
  if (outline) {
    Fixed advance = 0, lsb = 0;
    Rect bounds;
    OutlineMetrics(1, &byte, numer, denom, nullptr, nullptr, &advance, &lsb, &bounds);
    m_width = SInt32(Fix2Long(advance));
    store_outline_bounds(bounds, lsb);
    if (is_Type1PS_font()) {
      m_left = 0;
      m_right = CharWidth(byte);
      m_lsb = 0;
    }
  } else {
    m_width = CharWidth(byte);
    store_bitmap_bounds(info);
  }
  return true;
}

HCharInfo HCharInfo::operator=(const HFontInfo& font) {
  if (static_cast<const HFontInfo*>(this) != &font) from_copy(font);
  return *this;
}
