#include "MathMLConvert/core/MlPreference.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "MathMLConvert/core/MlBase.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlLineString.h"
#include "MathMLConvert/core/MlNumber.h"

namespace {

template <std::size_t N>
void CopyText(char (&field)[N], const std::string& text) {
  std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

const ststyle astStyle_Mac554[] = {
    {0, "VORizoz", 0},         {1, "VORizoz", 0}, {2, "VORizoz", 4},         {3, "KVa Greek", 4},
    {4, "KVa Greek", 0},       {5, "VORizoz", 2}, {6, "VORizoz", 0},         {7, "Times New Roman", 0},
    {8, "Courier New", 0},     {9, "Times New Roman", 0}, {10, "VORizoz", 0},
};
const ststyle* const astStyle_Win351 = astStyle_Mac554;  // the same classes

const stsize astSize_Mac554[] = {{0, 2, 12},  {1, 1, 50}, {2, 1, 35}, {3, 1, 145}, {4, 1, 70}, {5, 1, 125},
                                 {6, 1, 75},  {7, 1, 50}, {8, 1, 145}, {9, 1, 70}, {10, 1, 22}};
const stsize astSize_Win351[] = {{0, 2, 10.5}, {1, 1, 50}, {2, 1, 35}, {3, 1, 145}, {4, 1, 70}};

const stgap astGap_Mac554[] = {
    {0, {0, 7, 1, 8, 3, 7, 0, 0, 7, 0, 0}}, {1, {7, 0, 1, 8, 3, 7, 0, 0, 7, 7, 7}},
    {2, {1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1}}, {3, {8, 8, 1, 0, 1, 8, 0, 1, 8, 8, 8}},
    {4, {3, 3, 1, 8, 0, 3, 0, 0, 3, 3, 3}}, {5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {6, {7, 7, 1, 8, 3, 7, 0, 0, 7, 7, 7}}, {7, {7, 7, 1, 8, 7, 7, 0, 7, 7, 7, 7}},
    {8, {7, 7, 1, 8, 3, 7, 0, 0, 7, 7, 7}}, {9, {0, 7, 1, 8, 3, 7, 0, 0, 7, 0, 0}},
    {10, {0, 7, 1, 8, 3, 7, 0, 0, 7, 0, 0}}, {11, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

const stroot astRoot_Win351 = {{0.05, 0.6, 0.15, 0.23, 0.085}};
const stroot astRoot_Mac554 = {{0.05, 0.59, 0.17, 0.27, 0.05}};
const starrow astArrowLeft_Mac554 = {{5, 28, 120, 80, 80, 45, 120, 80, 0, 40, 120, 0, 80, 35}};
const starrow astArrowRight_Mac554 = {{5, 28, 120, 80, 40, 35, 0, 0, 120, 40, 0, 80, 40, 45}};
const stcolor astColor_Win351 = {0, "Normal Text", 0, 0, 0, 1.0};
const stcolor astColor_Mac554 = {0, "Normal Text", 0, 0, 0, 1.0};

struct LocaleFont {
  const char* locale;
  const char* font;
};
// Each East Asian encoding's system font, which the KVF reader's table of
// script fonts reads back as that encoding.
constexpr LocaleFont astWinLocaleFontName[] = {{"Japanese_Japan.932", "MS UI Gothic"},
                                               {"Korean_Korea.949", "GulimChe"},
                                               {"Chinese (Traditional)_Taiwan.950", "MingLiU"},
                                               {"Chinese (Simplified)_China.936", "SimSun"}};
// Hiragino Kaku Gothic Pro W3 by its Shift_JIS name.
constexpr LocaleFont astMacLocaleFontName[] = {
    {"Japanese_Japan.932", "\x83\x71\x83\x89\x83\x4D\x83\x6D\x8A\x70\x83\x53\x20\x50\x72\x6F\x20\x57\x33"},
    {"Korean_Korea.949", "AppleMyungjo"},
    {"Chinese (Traditional)_Taiwan.950", "Apple LiSung"},
    {"Chinese (Simplified)_China.936", "STSong"}};

template <std::size_t N>
std::string FindLocaleFont(const LocaleFont (&rows)[N], const char* locale) {
  if (!locale) return {};
  for (const LocaleFont& row : rows)
    if (std::strcmp(row.locale, locale) == 0) return row.font;
  return {};
}

template <class Record>
const Record* FindIndex(const std::vector<Record>& list, int index) {
  for (const Record& r : list)
    if (r.index == index) return &r;
  return nullptr;
}

}  // namespace

const char* const astrLatexFontSize[10] = {"\\tiny",      "\\scriptsize", "\\footnotesize", "\\small", "\\normalsize",
                                           "\\large",     "\\Large",      "\\LARGE",        "\\huge",  "\\Huge"};
const int aiLatexFontSizePoint[3][10] = {{5, 7, 8, 9, 10, 12, 14, 17, 20, 25},
                                         {6, 8, 9, 10, 11, 12, 14, 17, 20, 25},
                                         {6, 8, 10, 11, 12, 14, 17, 20, 25, 25}};

std::string GetWinLocaleFont(const char* locale) { return FindLocaleFont(astWinLocaleFontName, locale); }
std::string GetMacLocaleFont(const char* locale) { return FindLocaleFont(astMacLocaleFontName, locale); }

CMlPreference::~CMlPreference() = default;

void CMlPreference::LoadPreference(short platform, int version) {
  if (platform != 0) {
    stssname name;
    CopyText(name.name, "Default Setting");
    m_vSSName.push_back(name);
    m_vStyle.insert(m_vStyle.end(), std::begin(astStyle_Mac554), std::end(astStyle_Mac554));
    m_vSize.insert(m_vSize.end(), std::begin(astSize_Mac554), std::end(astSize_Mac554));
    m_vGap.insert(m_vGap.end(), std::begin(astGap_Mac554), std::end(astGap_Mac554));
    m_vRoot.push_back(astRoot_Mac554);
    m_vArrowLeft.push_back(astArrowLeft_Mac554);
    m_vArrowRight.push_back(astArrowRight_Mac554);
    m_vColor.push_back(astColor_Mac554);
    m_vBkColor.push_back({0});
    m_vSum.push_back({2});
    m_vInt.push_back({1});
    m_vShowBase.push_back({0});
  } else if (version <= 371) {
    m_vStyle.insert(m_vStyle.end(), astStyle_Win351, astStyle_Win351 + 8);
    m_vSize.insert(m_vSize.end(), std::begin(astSize_Win351), std::end(astSize_Win351));
    m_vRoot.push_back(astRoot_Win351);
    m_vColor.push_back(astColor_Win351);
    m_vBkColor.push_back({0});
  } else {
    stssname name;
    CopyText(name.name, "User Setting");
    m_vSSName.push_back(name);
    m_vStyle.insert(m_vStyle.end(), astStyle_Win351, astStyle_Win351 + 11);
    m_vSize.insert(m_vSize.end(), std::begin(astSize_Mac554), std::end(astSize_Mac554));
    m_vGap.insert(m_vGap.end(), std::begin(astGap_Mac554), std::end(astGap_Mac554));
    m_vRoot.push_back(astRoot_Win351);
    m_vBkColor.push_back({0});
    m_vArrowLeft.push_back(astArrowLeft_Mac554);
    m_vArrowRight.push_back(astArrowRight_Mac554);
    m_vColor.push_back(astColor_Win351);
    m_vSum.push_back({2});
    m_vInt.push_back({1});
    m_vShowBase.push_back({0});
  }
}

void CMlPreference::TakeDefaultsForMissing(short platform, int version) {
  CMlPreference defaults;
  defaults.LoadPreference(platform, version);
  const auto fill = [](auto& table, const auto& from) {
    if (table.empty()) table = from;
  };
  fill(m_vStyle, defaults.m_vStyle);
  fill(m_vSize, defaults.m_vSize);
  fill(m_vGap, defaults.m_vGap);
  fill(m_vRoot, defaults.m_vRoot);
  fill(m_vArrowLeft, defaults.m_vArrowLeft);
  fill(m_vArrowRight, defaults.m_vArrowRight);
  fill(m_vBkColor, defaults.m_vBkColor);
  fill(m_vSum, defaults.m_vSum);
  fill(m_vInt, defaults.m_vInt);
  fill(m_vShowBase, defaults.m_vShowBase);
}

bool CMlPreference::GetStyle(int index, ststyle& out) const {
  const ststyle* r = FindIndex(m_vStyle, index);
  if (r) out = *r;
  return r != nullptr;
}

int MlFaceOfStyle(const ststyle& style) {
  const std::string_view font = style.fontName;
  if (font.ends_with(" Bold Italic")) return 6;
  return (style.face & 1 || font.ends_with(" Bold") ? 2 : 0) | (style.face & 2 || font.ends_with(" Italic") ? 4 : 0);
}

bool CMlPreference::GetNumberedStyle(int number, ststyle& out) const {
  const ststyle* r = NumberedStyle(number);
  if (r) out = *r;
  return r != nullptr;
}

namespace {

constexpr int kStyleGroup = 10, kOperatorLines = 30;

// The settings line a style number is kept on (see GetNumberedStyle).
int StyleLine(int number) {
  if (number == 10) return kOperatorLines;
  if (number >= 11 && number <= 20) return number - 1;
  if (number == 21) return kOperatorLines + 1;
  if (number >= 22 && number <= 31) return number - 2;
  return number;
}

// The line a missing operator line falls back to; -1 for any other line.
int FallbackStyleLine(int line) {
  return line >= kOperatorLines && line < kOperatorLines + 3 ? (line - kOperatorLines) * kStyleGroup : -1;
}

}  // namespace

const ststyle* CMlPreference::NumberedStyle(int number) const {
  const int line = StyleLine(number);
  if (const ststyle* r = FindIndex(m_vStyle, line)) return r;
  const int fallback = FallbackStyleLine(line);
  return fallback < 0 ? nullptr : FindIndex(m_vStyle, fallback);
}

std::array<const ststyle*, CMlPreference::kNumberedStyles> CMlPreference::NumberedStyles() const {
  // Each line's first record, found in one pass rather than a search a
  // style (the numbers' lines are lines 0 to 32).
  std::array<const ststyle*, kNumberedStyles> byLine{};
  for (const ststyle& r : m_vStyle)
    if (r.index >= 0 && r.index < kNumberedStyles && !byLine[static_cast<std::size_t>(r.index)])
      byLine[static_cast<std::size_t>(r.index)] = &r;
  std::array<const ststyle*, kNumberedStyles> styles{};
  for (int number = 0; number < kNumberedStyles; ++number) {
    const int line = StyleLine(number), fallback = FallbackStyleLine(line);
    const ststyle* r = byLine[static_cast<std::size_t>(line)];
    if (!r && fallback >= 0) r = byLine[static_cast<std::size_t>(fallback)];
    styles[static_cast<std::size_t>(number)] = r;
  }
  return styles;
}

bool CMlPreference::GetFontSize(int index, stsize& out) const {
  const stsize* r = FindIndex(m_vSize, index);
  if (r) out = *r;
  return r != nullptr;
}

double CMlPreference::PointsPerSizeUnit(int unit) {
  static constexpr double kPointsPerUnit[] = {0, 0, 1, 0.708661, 2.83465, 72, 12};
  return unit >= 2 && unit <= 6 ? kPointsPerUnit[unit] : 0.0;
}

bool CMlPreference::PointsOfSize(int index, double& points) const {
  stsize size{}, full{};
  if (!GetFontSize(index, size)) return false;
  const bool percentage = size.unit == 1;
  if (percentage && !GetFontSize(0, full)) return false;
  const stsize& measured = percentage ? full : size;
  const double perUnit = PointsPerSizeUnit(measured.unit);
  if (perUnit <= 0) return false;
  points = measured.value * perUnit * (percentage ? size.value / 100 : 1);
  return true;
}

int CMlPreference::SizeIndexOfPoints(double points) const {
  constexpr int kLastSizeIndex = 10;
  // Sizes as the writers print them (one decimal) still match.
  constexpr double kTolerance = 0.05;
  for (int index = 1; index <= kLastSizeIndex; ++index) {
    double measured = 0;
    if (PointsOfSize(index, measured) && std::abs(measured - points) < kTolerance) return index;
  }
  return -1;
}

bool CMlPreference::GetFontSize(int index, double& value, std::string& unit) const {
  const stsize* r = FindIndex(m_vSize, index);
  if (!r) return false;
  static const char* const kUnits[] = {"%", "pt", "q", "mm", "inch", "pc"};
  value = r->value;
  if (r->unit < 1 || r->unit > 6) {
    unit = "pt";
    return false;
  }
  unit = kUnits[r->unit - 1];
  return true;
}

bool CMlPreference::HasColor(int index) const { return FindIndex(m_vColor, index) != nullptr; }

bool CMlPreference::GetColor(int index, unsigned& packed, short platform) const {
  const stcolor* r = FindIndex(m_vColor, index);
  if (!r) r = platform != 0 ? &astColor_Mac554 : &astColor_Win351;
  auto scale = [platform](double c) {
    double v = platform == 0 ? c * 255 : c / 65535 * 255;
    // Out-of-range components from outside text are held to one byte.
    if (!(v > 0)) return 0u;
    return v >= 255 ? 255u : static_cast<unsigned>(v);
  };
  packed = scale(r->red) << 16 | scale(r->green) << 8 | scale(r->blue);
  return true;
}

int CMlPreference::GetColorIndex(unsigned packed, bool add, short platform) {
  std::array<double, 3> rgb{((packed >> 16) & 0xFF) / 255.0, ((packed >> 8) & 0xFF) / 255.0, (packed & 0xFF) / 255.0};
  if (platform != 0)
    for (double& c : rgb) c *= 65535.0;
  // A component that is not a number (from outside text) matches nothing and
  // must not reach the ordered index.
  const auto component = [](double c) { return std::isnan(c) ? -1.0 : c; };
  m_colorLookup.CatchUp(m_vColor, [&](const stcolor& r) {
    return std::array<double, 3>{component(r.red), component(r.green), component(r.blue)};
  });
  if (const int known = m_colorLookup.Find(rgb); known >= 0 || !add) return known;
  stcolor record{};
  record.index = m_colorLookup.NextFree();
  CopyText(record.name, "Color " + std::to_string(record.index));
  record.red = rgb[0];
  record.green = rgb[1];
  record.blue = rgb[2];
  record.alpha = 1.0;
  m_vColor.push_back(record);
  return record.index;
}

int CMlPreference::GetFontNameIndex(const std::string& name, bool add) {
  stfontname record{};
  CopyText(record.fontName, name);
  m_fontNameLookup.CatchUp(m_vFontName, [](const stfontname& r) { return std::string(r.fontName); });
  if (const int known = m_fontNameLookup.Find(record.fontName); known >= 0 || !add) return known;
  record.index = m_fontNameLookup.NextFree();
  m_vFontName.push_back(record);
  return record.index;
}

bool CMlPreference::GetFontName(int index, std::string& name) const {
  for (const stfontname& r : m_vFontName) {
    if (r.index != index) continue;
    name = MlFieldText(r.fontName);
    return !name.empty();
  }
  return false;
}

void CMlPreference::ChangeTextStyleFontName(short, int) {
  for (ststyle& r : m_vStyle)
    if (r.index == 7 || r.index == 17 || r.index == 27) CopyText(r.fontName, "Times New Roman");
}

std::string CMlPreference::GenerateKvf(const st_import_param&) const {
  CMlLineString lines("\n");
  lines.AddLine("\\SETTING");
  lines.AddLine("{");
  for (const stssname& r : m_vSSName) lines.AddItemLine("\\SSNAME", MlFieldText(r.name));
  std::string line;
  for (const stcolor& r : m_vColor) {
    // "index,name,1,1,red,green,blue,0,alpha"
    line.clear();
    MlAppendInteger(line, r.index);
    line.append(1, ',').append(MlFieldText(r.name)).append(",1,1,");
    for (const int component : {static_cast<int>(r.red), static_cast<int>(r.green), static_cast<int>(r.blue)}) {
      MlAppendInteger(line, component);
      line += ',';
    }
    line.append("0,").append(MlFixed(r.alpha, 1));
    lines.AddItemLine("\\CLR", line);
  }
  // The font names the attributes' font numbers refer to.
  for (const stfontname& r : m_vFontName) {
    std::string name;
    for (char c : MlFieldText(r.fontName)) {
      if (c == '\\' || c == ',' || c == '(' || c == ')') name += '\\';
      name += c;
    }
    lines.AddItemLine("\\FONT", std::to_string(r.index) + "," + name);
  }
  const auto numberLine = [&](std::string_view item, long value) {
    line.clear();
    MlAppendInteger(line, value);
    lines.AddItemLine(item, line);
  };
  for (const stbkcolor& r : m_vBkColor) numberLine("\\BKCLR", r.value);
  for (const stsum& r : m_vSum) numberLine("\\SUM", r.value);
  for (const stint& r : m_vInt) numberLine("\\INT", r.value);
  for (const stshowbase& r : m_vShowBase) numberLine("\\SHOWBASE", r.value);
  lines.AddLine("}");
  return lines.TakeString();
}

// ---------------------------------------------------------------- LaTeX sizes

namespace {

const int* SizeRow(int base) { return aiLatexFontSizePoint[base == 10 ? 0 : base == 11 ? 1 : 2]; }

// The first command whose point size exceeds the rounded size; 10 when none.
int FirstLarger(const int* row, double size) {
  double n = std::floor(size + 0.5);
  for (int i = 0; i < 10; ++i)
    if (row[i] > n) return i;
  return 10;
}

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

void CMlPreference::InitLatexFontSize() {
  double value = 0;
  std::string unit;
  if (!GetFontSize(0, value, unit)) {
    m_iLatexBaseSize = 11;
    return;
  }
  double n = std::floor(value + 0.5);
  m_iLatexBaseSize = n <= 10 ? 10 : n >= 12 ? 12 : 11;
}

std::string CMlPreference::GetLatexFontSize(double size) const {
  int i = FirstLarger(SizeRow(m_iLatexBaseSize), size);
  return astrLatexFontSize[i < 10 ? i : 9];
}

int CMlPreference::GetLatexFontSizePoints(double size) const {
  int i = FirstLarger(SizeRow(m_iLatexBaseSize), size);
  return SizeRow(m_iLatexBaseSize)[i < 10 ? i : 9];
}

std::string CMlPreference::GetLatexFontSizeWiki(double size) const {
  int i = FirstLarger(SizeRow(m_iLatexBaseSize), size);
  if (i <= 1) return "\\scriptscriptstyle";
  if (i <= 3) return "\\scriptstyle";
  return {};
}

unsigned long CMlPreference::GetFontSizeFromLatex(std::string_view text, unsigned long position,
                                                  double* size) const {
  if (position >= text.size()) return 0;
  for (int i = 0; i < 10; ++i) {
    std::size_t length = std::strlen(astrLatexFontSize[i]);
    if (text.compare(position, length, astrLatexFontSize[i]) != 0) continue;
    std::size_t after = position + length;
    if (after < text.size() && IsAsciiAlnum(text[after])) continue;
    if (size) *size = SizeRow(m_iLatexBaseSize)[i];
    return length;
  }
  return 0;
}
