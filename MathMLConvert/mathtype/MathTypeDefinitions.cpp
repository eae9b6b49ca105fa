// MTEF version 5 records that set the style of what follows (sizes,
// colours, font styles, tab stops) or define fonts, colours, encodings and
// equation preferences for later records.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "MathMLConvert/mathtype/MathTypeRecords.h"
#include "MathMLConvert/mathtype/MlMathType.h"

namespace {

// The record types of version 5 alone.
enum DefinitionType : int {
  kFontStyleDef = 8,
  kColor = 15,
  kColorDef = 16,
  kFontDef = 17,
  kEqnPrefs = 18,
  kEncodingDef = 19,
};

enum ColorDefOption : int { kCmyk = 0x1, kNamed = 0x4 };
enum SizeForm : int { kSizeWithDelta = 100, kExplicitSize = 101 };
// Sizes the model loads, in points.
constexpr double kSmallestSize = 1;
constexpr double kLargestSize = 2048;

// A colour channel given 0 to 1000 as 0 to 255.
unsigned Channel(double thousandths) { return unsigned(std::clamp(thousandths, 0.0, 1000.0) * 0.255); }

// Nibbles of a dimension: digits, a decimal point, a minus sign, the end.
constexpr int kLastValueNibble = 11;
constexpr int kEndNibble = 15;
constexpr int kLongestDimension = 63;

// A font name the settings can carry: printable, without the KVF text's
// own delimiters, of a length a font name has.
bool IsUsableFontName(const std::string& name) {
  constexpr std::size_t kLongestFontName = 63;
  if (name.empty() || name.size() > kLongestFontName) return false;
  for (char c : name)
    if (c < 0x20 || c > 0x7E || std::string_view("(){}[]\\,").find(c) != std::string_view::npos) return false;
  return true;
}

}  // namespace

int CMlMathType::Read_v5_attribute(CMlAttribute& attr) {
  if (m_iOffset >= Get_length()) return 0;
  const int type = Try_byte(0);
  if (type < mathtype::kRuler || type > kEncodingDef) return 1;
  ++m_iOffset;
  int ok = 1;
  switch (type) {
    case mathtype::kRuler: SkipTabStops(); break;
    case kFontStyleDef: ok = Read_v5_font_style_def(attr); break;
    case mathtype::kSize: Read_v5_size(attr); break;
    case kColor: ok = Read_v5_color(attr); break;
    case kColorDef: ok = Read_v5_color_def(); break;
    case kFontDef: ok = Read_v5_font_def(); break;
    case kEqnPrefs: ok = Read_v5_eqn_prefs(); break;
    case kEncodingDef: ok = Read_v5_encoding_def(); break;
    default: SetSize(attr, GetFontSize(type - mathtype::kFull, 2, m_dFullSize)); break;  // FULL to SUBSYM
  }
  if (ok != 1) return -1;
  if (m_bCut) return Malformed("Read_v5_attribute");
  return 2;
}

int CMlMathType::Read_v5_font_def() {
  Read_byte();  // the font's encoding: fonts are named by place
  std::string name;
  if (!Read_name(name)) return Malformed("Read_v5_font_def");
  m_vFontDef.push_back(std::move(name));
  return 1;
}

int CMlMathType::Read_v5_encoding_def() {
  std::string name;
  return Read_name(name) ? 1 : Malformed("Read_v5_encoding_def");
}

int CMlMathType::Read_v5_color_def() {
  const int options = Read_byte();
  double v[4] = {0, 0, 0, 0};
  for (int i = 0; i < (options & kCmyk ? 4 : 3); ++i) v[i] = Read_word();
  if (options & kNamed) {
    std::string name;
    if (!Read_name(name)) return Malformed("Read_v5_color_def");
  }
  unsigned red = Channel(v[0]), green = Channel(v[1]), blue = Channel(v[2]);
  if (options & kCmyk) {
    const double black = 1 - std::clamp(v[3], 0.0, 1000.0) / 1000;
    const auto fromInk = [&](double ink) { return Channel(1000 * (1 - std::clamp(ink, 0.0, 1000.0) / 1000) * black); };
    red = fromInk(v[0]);
    green = fromInk(v[1]);
    blue = fromInk(v[2]);
  }
  // Every definition keeps its place, a repeated colour too: COLOR counts them.
  m_vColorDef.push_back(red << 16 | green << 8 | blue);
  return 1;
}

int CMlMathType::Read_v5_color(CMlAttribute& attr) {
  const int n = mathtype::Signed(Read_byte());
  unsigned colour = 0;
  if (n == 0) {
    if (!Context().Settings().GetColor(0, colour, static_cast<short>(Platform()))) return Malformed("Read_v5_color");
  } else if (n > 0 && std::size_t(n) <= m_vColorDef.size()) {
    colour = m_vColorDef[std::size_t(n) - 1];
  } else {
    return 1;
  }
  const int index = ColourIndex(colour);
  if (index < 0) return -1;
  attr.m_uiColor = colour;
  attr.m_iColorIndex = index;
  return 1;
}

int CMlMathType::Read_v5_font_style_def(CMlAttribute& attr) {
  const unsigned index = Read_ushort();
  const int style = Read_byte();
  if (index < 1) return Malformed("Read_v5_font_style_def");
  if (index <= m_vFontDef.size() && IsUsableFontName(m_vFontDef[index - 1])) attr.m_iFontIndex = Context().Settings().GetFontNameIndex(m_vFontDef[index - 1], true);
  attr.m_iFace = style == 0 ? 1 : (style & 0x1F) << 1;
  return 1;
}

void CMlMathType::Read_v5_size(CMlAttribute& attr) {
  const int form = mathtype::Signed(Read_byte());
  if (form == kSizeWithDelta) {
    const int code = Read_byte();
    const unsigned delta = Read_word();
    SetSize(attr, GetFontSize(code, 2, m_dFullSize) + delta / 32);
  } else if (form == kExplicitSize) {
    SetSize(attr, Read_word() / 32);
  } else {
    Read_byte();
    SetSize(attr, GetFontSize(form, 2, m_dFullSize));
  }
}

void CMlMathType::SetSize(CMlAttribute& attr, double points) {
  if (m_bCut) return;
  if (points < kSmallestSize || points > kLargestSize) return NotConverted("Size");
  attr.m_dSize = points;
  attr.m_strSizeUnit = "pt";
}

double CMlMathType::GetFontSize(int code, int unit, double reference) {
  stsize size{};
  if (!Context().Settings().GetFontSize(code, size)) return m_dFullSize;
  // Unit 1 is a percentage of the reference size.
  const auto perUnit = [&](int u) { return u == 1 ? reference / 100 : CMlPreference::PointsPerSizeUnit(u); };
  const double from = perUnit(size.unit);
  const double to = perUnit(unit);
  if (from <= 0 || to <= 0) return m_dFullSize;
  return size.value * from / to;
}

int CMlMathType::Read_nibble() {
  if (m_bNibbleHeld) {
    m_bNibbleHeld = false;
    return m_iNibbleByte & 0x0F;
  }
  m_iNibbleByte = Read_byte();
  m_bNibbleHeld = true;
  return m_iNibbleByte >> 4;
}

bool CMlMathType::SkipDimension() {
  Read_nibble();  // the unit
  for (int count = 0;; ++count) {
    const int nibble = Read_nibble();
    if (m_bCut) return false;
    if (nibble == kEndNibble) return count > 0;
    if (nibble > kLastValueNibble || count == kLongestDimension) return false;
  }
}

int CMlMathType::Read_v5_eqn_prefs() {
  Read_byte();  // options
  // The size and the spacing arrays, each starting on a whole byte.
  for (int array = 0; array < 2; ++array) {
    m_bNibbleHeld = false;
    const int count = mathtype::Signed(Read_byte());
    for (int i = 0; i < count; ++i)
      if (!SkipDimension()) return Malformed("Read_v5_eqn_prefs");
  }
  m_bNibbleHeld = false;
  // The styles: a font definition and, when it is not 0, a character style.
  const int styles = mathtype::Signed(Read_byte());
  for (int i = 0; i < styles; ++i)
    if (Read_byte() != 0) Read_byte();
  return 1;
}
