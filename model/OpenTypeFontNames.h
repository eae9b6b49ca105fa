// OpenType font names: an installed font may hold one style of a family as a
// font of its own, named by its full name (the family name and a style word
// such as "Bold" or "Italic"). These functions turn a family and a face into
// such a full name and back, tell OpenType fonts apart, and move the old names
// of the program's Variable fonts to the current one.
//
// Names are Pascal strings (a length byte and at most 255 bytes); output
// buffers hold 256 bytes.
#pragma once

#include <vector>

#include "foundation/HString.h"
#include "platform/base/MacTypes.h"

// True when the family is installed and its member for `face` is an OpenType
// or TrueType font; its format goes to *format when format is not null.
bool isOpenTypeFont(HString& name, short face, unsigned long* format);
bool isOpenTypeFont(const unsigned char* pascalName, short face, unsigned long* format);

// Splits a full name at its first style word ("Regular", "Bold" or "Bd",
// "Ita"): the family is the text before it without one trailing blank, "Bold"
// or "Bd" adds bold (1) and "Ita" italic (2) to `face`. False, with the name
// copied and the face as given, when the name has no style word or 2
// characters or fewer.
bool Simplify_OTF_FullName_Into_FamilyAndFace(const unsigned char* full, short face, unsigned char* family,
                                              short& outFace);
// Finds the installed full name of a family in a face among the installed
// full font names (otf_set_installed_full_names). A family that carries a
// style word is first split by Simplify (family and face replaced in place).
// On the first name that starts with the family's first three characters,
// holds the family and whose style after it equals the face: full = that
// name, face = 0, true when it is installed or the face asked for was not 0;
// else the name with " Roman", " Regular" or " Std" when one is installed;
// else false, the output holding the name and face 0. No such name: false,
// full left as it was.
bool Expand_OTF_FamilyAndStyle_Into_Fullname(unsigned char* family, short& face, unsigned char* full);

// In a name holding "VariableA", "VariableB", "VariableC" or "VariableD" (the
// first of those found, in that order), the letter after "Variable" becomes
// "F". The second argument is not used.
void FIX_VARF_FONT_NAME(unsigned char* name, short);

// One record of the installed full font names: a Pascal name of at most 62
// bytes followed by a zero byte.
struct OTFFullName {
  unsigned char name[64];
};
// The application's list of installed full font names (its OpenType font
// menu entries, in the application's order); also lets font descriptions
// expand styled OpenType families (HFontInfo::set_font).
void otf_set_installed_full_names(const std::vector<OTFFullName>& names);
const std::vector<OTFFullName>& otf_installed_full_names();
// A record of a Pascal name (cut to 62 bytes).
OTFFullName otf_full_name(const unsigned char* pascalName);

// What a style's font name is turned into, and back, depends on the fonts
// installed and on the list of full names: an answer holds while both
// generations stand.
struct FontNamesGeneration {
  unsigned fonts = 0;
  unsigned full_names = 0;
  bool operator==(const FontNamesGeneration&) const = default;
};
FontNamesGeneration font_names_generation();
