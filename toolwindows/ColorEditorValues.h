// What the colour editor dialog shows and reads, without the dialog: the
// texts of its four component fields for a colour, the colour read back
// from them, the conversion of a colour from one model to another, the
// generated name and the rules for a typed name.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/ColorTable.h"

// The texts of fields 2101 to 2104 (unused fields empty).
using ColorFieldTexts = std::array<std::string, 4>;

// RGB: 0-255 in decimal; CMYK: per cent; gray: the ink and the brightness
// in per cent; web: 00-FF in hexadecimal. A model outside 1-4 shows nothing.
ColorFieldTexts ColorFieldsOf(const COLOR_UNIT& colour);

// Reads the fields of `model` into the colour's components and screen
// colour (a gray also sets kind 0 and overprint 1). A field that cannot be
// read counts as 0, and a value past the field's range is taken at its end
// (255, 100, FF): a pasted value is never judged by the field. A model
// outside 1-4 changes nothing.
void ReadColorFields(SInt16 model, const ColorFieldTexts& fields, COLOR_UNIT& colour);

// Converts the colour's components (and screen colour) from its model to
// `model`, and makes that its model. False, nothing changed, for a pair of
// models with no conversion.
bool ConvertColorModel(COLOR_UNIT& colour, SInt16 model);

// The name the dialog generates from the fields: "R=255 G=0 B=0",
// "C=13 M=0 Y=0 K=0", "Gray=50", "Web #FF0000" (with "Spot " before, or
// "-Spot" after for web, when spot), and for web the keyword shown (index
// into the web colours; -1 none) after a blank. Empty for another model.
std::string GeneratedColorName(SInt16 model, const ColorFieldTexts& fields, bool spot, SInt32 keyword);

// A typed name made fit for a colour: each of ( ) , [ \ ] { } and each
// control character a blank, then cut to kLongestColorName characters.
inline constexpr size_t kLongestColorName = 32;
struct FittedColorName {
  std::string name;
  bool replaced = false;
  bool cut = false;
};
FittedColorName FitColorName(std::string_view typed);
// Cuts a name (a generated one) to kLongestColorName characters.
FittedColorName CutColorName(std::string name);

// The keyword pop-up's state for a colour value 0xRRGGBB: the item chosen
// (1: none; 3 and on: web colour item - 3) and an item with the same
// value to check (0: none).
struct WebKeywordItems {
  SInt16 chosen = 1;
  SInt16 checked = 0;
};
WebKeywordItems WebKeywordItemsOf(UInt32 rgb);
// The 0xRRGGBB value of the components of a web colour, each channel
// truncated to 8 bits.
UInt32 WebValueOf(const COLOR_UNIT& colour);
