/*
 * Carries a colour between its 16-bit components, where 65535 is full, and the short texts of the
 * editor's fields, and builds and trims colour names. Field text passes through one number reader
 * and a clamp to the field's range before it is scaled or put into a name. A change of model looks
 * up a conversion in a table, which rewrites the components in place. The components mean nothing
 * without the model beside them, so the two must change together.
 */
#include "toolwindows/ColorEditorValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "foundation/HString.h"
#include "model/ColorConvert.h"
#include "platform/draw/ColorSync.h"

namespace {

constexpr double kFull = 65535.0;

// ---- Reading a field: its leading number, or 0, kept inside the field's range ----

template <class T>
T LeadingNumber(const std::string& text, int base = 10) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && *first == ' ') ++first;
  // from_chars leaves value alone when it finds no number, so this zero is what an empty or
  // unreadable field gives. Text after the number is ignored: "12abc" reads as 12.
  T value{};
  if constexpr (std::is_floating_point_v<T>) {
    std::from_chars(first, last, value);
  } else {
    std::from_chars(first, last, value, base);
  }
  return value;
}

SInt32 ByteField(const std::string& text) { return std::clamp<SInt32>(LeadingNumber<SInt32>(text), 0, 255); }
// Base 16 takes no prefix: "0x1F" stops at the x and gives 0.
SInt32 HexField(const std::string& text) { return std::clamp<SInt32>(LeadingNumber<SInt32>(text, 16), 0, 255); }
float PercentField(const std::string& text) { return std::clamp(LeadingNumber<float>(text), 0.0f, 100.0f); }

// One byte step is 257, so 128 becomes 32896 and ToByte gives 128 back.
UInt16 FromByte(SInt32 v) { return UInt16(std::lround(v / 255.0 * kFull)); }
// 50 gives 32767.5, which rounds up to 32768.
UInt16 FromPercent(float v) { return UInt16(std::lround(double(v) / 100.0 * kFull)); }

// ---- Writing a field ----

std::string Decimal(SInt32 v) { return std::to_string(v); }
std::string Hex(SInt32 v) {
  // Room for two digits and the ending null, so v must be 0 to 255.
  char text[3];
  std::snprintf(text, sizeof text, "%02X", unsigned(v));
  return text;
}
std::string Percent(double v, unsigned decimals = 0) {
  char text[32];
  float2str(float(v), decimals, text, false);
  return text;
}
// A typed per cent in a name: read in double precision, so that 12.45 is
// 12.45 and not the single-precision 12.4499998, then 0.55 added and the
// rest cut off, as the fields' whole per cents are written.
std::string WholePercent(const std::string& text) {
  // 12.45 comes to 13.0 and is written 13; 12.4 comes to 12.95 and is written 12.
  const double v = std::clamp(LeadingNumber<double>(text), 0.0, 100.0);
  return std::to_string(SInt32(std::trunc(v + 0.55)));
}
SInt32 ToByte(UInt16 c) { return SInt32(std::lround(c * 255.0 / kFull)); }
double ToPercent(UInt16 c) { return c * 100.0 / kFull; }

// ---- Models ----

void SetScreenColour(COLOR_UNIT& colour, UInt16 r, UInt16 g, UInt16 b) { colour.rgb = RGBColor{r, g, b}; }
void SetGrayScreen(COLOR_UNIT& colour) {
  const UInt16 c0 = colour.components[0];
  SetScreenColour(colour, c0, c0, c0);
}

CMColor ComponentsOf(const COLOR_UNIT& colour) {
  CMColor c;
  std::copy(std::begin(colour.components), std::end(colour.components), c.component);
  return c;
}
void PutComponents(COLOR_UNIT& colour, const CMColor& c) {
  std::copy(std::begin(c.component), std::end(c.component), colour.components);
}

// Reads the components as RGB, so a CMYK colour must be converted first, as CMYKToGray does.
UInt16 GrayOf(const COLOR_UNIT& colour) {
  return CMConvertRGBToGray(RGBColor{colour.components[0], colour.components[1], colour.components[2]});
}

// RGB and web colours hold the same components: they convert alike.
enum class Family { kRGB, kCMYK, kGray, kNone };
Family FamilyOf(SInt16 model) {
  switch (model) {
    case kColorModelRGB:
    case kColorModelWeb: return Family::kRGB;
    case kColorModelCMYK: return Family::kCMYK;
    case kColorModelGray: return Family::kGray;
    default: return Family::kNone;
  }
}

// Leaves the screen colour alone, so the colour goes on showing as the RGB it had.
void RGBToCMYK(COLOR_UNIT& colour) {
  CMColor c = ComponentsOf(colour);
  ConvertRGBtoCMYK(&c, &c);
  PutComponents(colour, c);
}
void RGBToGray(COLOR_UNIT& colour) {
  colour.components[0] = GrayOf(colour);
  SetGrayScreen(colour);
}
void CMYKToRGB(COLOR_UNIT& colour) {
  CMColor c = ComponentsOf(colour);
  ConvertCMYKtoRGB(&c, &c);
  PutComponents(colour, c);
  SetScreenColour(colour, c.component[0], c.component[1], c.component[2]);
}
void CMYKToGray(COLOR_UNIT& colour) {
  CMYKToRGB(colour);
  RGBToGray(colour);
}
void GrayToRGB(COLOR_UNIT& colour) {
  colour.components[1] = colour.components[2] = colour.components[0];
  SetGrayScreen(colour);
}
void GrayToCMYK(COLOR_UNIT& colour) {
  // Must come first, while component 0 still holds the brightness. Afterwards only black remains,
  // the complement of the brightness: 16383 gives a black of 49152.
  SetGrayScreen(colour);
  const UInt16 brightness = colour.components[0];
  colour.components[0] = colour.components[1] = colour.components[2] = 0;
  colour.components[3] = UInt16(65535 - brightness);
}
void Unchanged(COLOR_UNIT&) {}

struct ModelConversion {
  Family from, to;
  void (*convert)(COLOR_UNIT&);
};
// Holds all nine pairs of the three families. kNone has no row, so an unknown model finds no
// conversion.
constexpr ModelConversion kConversions[] = {
    {Family::kRGB, Family::kRGB, Unchanged},     {Family::kRGB, Family::kCMYK, RGBToCMYK},
    {Family::kRGB, Family::kGray, RGBToGray},    {Family::kCMYK, Family::kRGB, CMYKToRGB},
    {Family::kCMYK, Family::kGray, CMYKToGray},  {Family::kGray, Family::kRGB, GrayToRGB},
    {Family::kGray, Family::kCMYK, GrayToCMYK},  {Family::kCMYK, Family::kCMYK, Unchanged},
    {Family::kGray, Family::kGray, Unchanged},
};

}  // namespace

ColorFieldTexts ColorFieldsOf(const COLOR_UNIT& colour) {
  const UInt16* c = colour.components;
  switch (colour.model) {
    case kColorModelRGB: return {Decimal(ToByte(c[0])), Decimal(ToByte(c[1])), Decimal(ToByte(c[2])), ""};
    case kColorModelCMYK:
      return {Percent(ToPercent(c[0])), Percent(ToPercent(c[1])), Percent(ToPercent(c[2])), Percent(ToPercent(c[3]))};
    // The brightness is stored and the ink is its complement: component 0 at 13107 gives 80 and
    // 20.
    case kColorModelGray: return {Percent(100.0 - ToPercent(c[0])), Percent(ToPercent(c[0])), "", ""};
    case kColorModelWeb: return {Hex(ToByte(c[0])), Hex(ToByte(c[1])), Hex(ToByte(c[2])), ""};
    default: return {};
  }
}

// Leaves colour.model as it is, so the caller must keep it in step with `model`.
void ReadColorFields(SInt16 model, const ColorFieldTexts& fields, COLOR_UNIT& colour) {
  switch (model) {
    case kColorModelGray: {
      const float ink = PercentField(fields[0]);
      // Only the ink is read; the brightness field is ignored. Ink 25 gives 0.75 * 65535 =
      // 49151.25, stored as 49151.
      colour.components[0] = UInt16(std::lround((1.0 - double(ink) / 100.0) * kFull));
      SetGrayScreen(colour);
      colour.kind = kColorKindGray;
      colour.overprint = kOverprintAuto;
      return;
    }
    case kColorModelRGB:
    case kColorModelWeb:
      for (int i = 0; i < 3; ++i)
        colour.components[i] = FromByte(model == kColorModelRGB ? ByteField(fields[i]) : HexField(fields[i]));
      SetScreenColour(colour, colour.components[0], colour.components[1], colour.components[2]);
      return;
    case kColorModelCMYK: {
      for (int i = 0; i < 4; ++i) colour.components[i] = FromPercent(PercentField(fields[i]));
      // Converted in a copy, so the components stay CMYK and only the screen colour takes the RGB.
      CMColor rgb = ComponentsOf(colour);
      ConvertCMYKtoRGB(&rgb, &rgb);
      SetScreenColour(colour, rgb.component[0], rgb.component[1], rgb.component[2]);
      return;
    }
    default: return;
  }
}

bool ConvertColorModel(COLOR_UNIT& colour, SInt16 model) {
  const Family from = FamilyOf(colour.model), to = FamilyOf(model);
  for (const ModelConversion& c : kConversions)
    if (c.from == from && c.to == to) {
      c.convert(colour);
      // Set even when the conversion is Unchanged: from RGB to web the components stay, but
      // ColorFieldsOf then writes them in hexadecimal.
      colour.model = model;
      return true;
    }
  return false;
}

// Reads and clamps each field again, so the name gives the value taken, not the text typed: an RGB
// field of 300 appears as 255. Gray takes no spot mark.
std::string GeneratedColorName(SInt16 model, const ColorFieldTexts& f, bool spot, SInt32 keyword) {
  const std::string spotBefore = spot ? "Spot " : "";
  switch (model) {
    case kColorModelRGB:
      return spotBefore + "R=" + Decimal(ByteField(f[0])) + " G=" + Decimal(ByteField(f[1])) + " B=" +
             Decimal(ByteField(f[2]));
    case kColorModelCMYK:
      return spotBefore + "C=" + WholePercent(f[0]) + " M=" + WholePercent(f[1]) + " Y=" + WholePercent(f[2]) +
             " K=" + WholePercent(f[3]);
    case kColorModelGray: return "Gray=" + WholePercent(f[0]);
    case kColorModelWeb: {
      std::string name = "Web #" + Hex(HexField(f[0])) + Hex(HexField(f[1])) + Hex(HexField(f[2]));
      if (spot) name += "-Spot";
      // The result is not cut here and can pass kLongestColorName: "Web #FF0000-Spot" already
      // takes 16 of the 32 characters.
      if (keyword >= 0 && keyword < kWebColorCount) name += std::string(" ") + WebColorTable[keyword].name;
      return name;
    }
    default: return {};
  }
}

FittedColorName CutColorName(std::string name) {
  FittedColorName fitted{std::move(name)};
  // A name of exactly 32 bytes stays whole and is not marked as cut.
  if (fitted.name.size() > kLongestColorName) {
    fitted.name.resize(kLongestColorName);
    fitted.cut = true;
  }
  return fitted;
}

FittedColorName FitColorName(std::string_view typed) {
  constexpr std::string_view kForbidden = "(),[\\]{}";
  std::string name(typed);
  bool replaced = false;
  // The cast to UInt8 keeps bytes above 127, which a signed char would make negative and so less
  // than 32. One blank replaces one byte, so the length is the same when the cut comes.
  for (char& c : name)
    if (UInt8(c) < 32 || kForbidden.find(c) != std::string_view::npos) {
      c = ' ';
      replaced = true;
    }
  FittedColorName fitted = CutColorName(std::move(name));
  // CutColorName builds a new result, so the flag can only be set after it.
  fitted.replaced = replaced;
  return fitted;
}

WebKeywordItems WebKeywordItemsOf(UInt32 rgb) {
  const SInt32 first = GetWebColorFirstIndexFromValue(rgb);
  if (first < 0) return {};
  // Starts one past the first match to look for another entry of the same value. Indexes 5 and 9
  // would give items 8 and 12.
  const SInt32 second = GetWebColorNextIndexFromValue(first + 1, rgb);
  return {SInt16(first + 3), SInt16(second >= 0 ? second + 3 : 0)};
}

UInt32 WebValueOf(const COLOR_UNIT& colour) {
  // Whole-number division cuts the rest off where ToByte rounds: 511 gives 1 here and 2 there.
  // Values made by FromByte are multiples of 257 and come back exactly.
  auto byte = [&](int i) { return UInt32(colour.components[i] * 255u / 65535u); };
  return (byte(0) << 16) | (byte(1) << 8) | byte(2);
}
