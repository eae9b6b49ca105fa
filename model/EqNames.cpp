#include "model/EqNames.h"

#include <cstdio>

#include "model/EqKinds.h"
#include "model/EqTemplateKinds.h"

const char* const g_VariableNameTable[kVariableKindCount] = {
    "Square Root",
    "Variabale Height Integral",
    "Variabale Height O-Integral",
    "Left Parenthesis",
    "Right Parenthesis",
    "Left Bracket",
    "Right Bracket",
    "Left Brace",
    "Right Brace",
    "Left Angle Bracket",
    "Right Angle Bracket",
    "Left Floor",
    "Right Floor",
    "Left Ceil",
    "Right Ceil",
    "Over Brace",
    "Under Brace",
    "Over Bracket",
    "Under Bracket",
    "Over Parenthesis",
    "Under Parenthesis",
    "Forward Slash",
    "Vertical Line",
    "Horizontal Line",
    "Vertical Double Line",
    "Horizontal Double Line",
    "Up Arrow",
    "Down Arrow",
    "Up Down Arrow",
    "Left Arrow",
    "Right Arrow",
    "Left Right Arrow",
    "Vertical Division",
    "Left Double Bracket",
    "Right Double Bracket",
    "Reverse Division",
    "Back Slash",
    "Cross Line",
    "Box or Frame",
    "Left Open Bracket",
    "Right Open Bracket",
    "Over Tilde",
    "Over Hat",
    "Variabale Height Left Arrow O-Integral",
    "Variabale Height Right Arrow O-Integral",
    "Short-Right Long-Left Arrows",
    "Long-Right Short-Left Arrows",
    "Long-Right Long-Left Arrows",
    "Short-Right Long-Left Harpoons",
    "Long-Right Short-Left Harpoons",
    "Long-Right Long-Left Harpoons",
    "Left Up Harpoon",
    "Left Down Harpoon",
    "Right Up Harpoon",
    "Right Down Harpoon",
    "Angle Division Fixed Height",
    "Angle Division Variable Height",
    "Vertical Triple Line",
    "Horizontal Triple Line",
    "Horizontal Transparent Line",
    "Left-Up Right-Down Line",
    "Left-Down Right-Up Line",
    "Reversed Square Root",
    "Upper-Left Corner",
    "Upper-Right Corner",
    "Lower-Left Corner",
    "Lower-Right Corner",
    "Upper-Lower Left Corners",
    "Upper-Lower Right Corners",
    "Under Double Bracket",
    "Over Double Bracket",
    "Under Open Bracket",
    "Over Open Bracket",
    "Under Angle Bracket",
    "Over Angle Bracket",
    "Under Triangle",
    "Over Triangle",
    "Under Elliptical Arc",
    "Over Elliptical Arc",
    "Oval",
    "Rectangle",
    "Round-Dotted Line",
    "Square-Dotted Line",
    "Right-side Up Arrow",
    "Right-side Down Arrow",
    "Left-side Up Arrow",
    "Left-side Down Arrow",
    "Both-sides Up Arrow",
    "Both-sides Down Arrow",
    "Under Bracket Line",
    "Over Bracket Line",
    "Center Bracket Line",
    "Center Bracket with Middle Line",
    "Wave Line",
    "Diamond Line",
    "Unknown Variable",
    "Unknown Variable",
    "Unknown Variable",
};

const char* const g_SpaceNameTable[kSpaceNameCount] = {
    "Zero width Space",
    "1 pt Space",
    "1/6 EM Space",
    "1/3 EM Space",
    "1/2 EM  Space",
    "Space character",
    "EM Space",
    "1/8 EM Space",
    "1/4 EM Space",
    "1/8 Full-Size Space",
    "1/6 Full-Size Space",
    "1/4 Full-Size Space",
    "1/3 Full-Size Space",
    "1/2 Full-Size Space",
    "Full-Size Space",
    "2 pt Space",
    "3 pt Space",
    "4 pt Space",
    "1 q Space",
    "2 q Space",
    "3 q Space",
    "4 q Space",
    "5 q Space",
    "0.5 pt Space",
    "0.5 q Space",
    "1/16 EM Space",
    "1/16 Full-Size Space",
    "User-defined Space",
    "EN Space",
    "1/2 EN Space",
    "-0.5 pt Space",
    "-1 pt Space",
    "-1.5 pt Space",
    "-2 pt Space",
    "-3 pt Space",
    "-4 pt Space",
    "-0.5 q Space",
    "-1 q Space",
    "-1.5 q Space",
    "-2 q Space",
    "???",
    "???",
};

const char* const g_SizeNameTable[kSizeNameCount] = {
    "Full Size",
    "Subscript Size",
    "Sub-Subscript Size",
    "Large Symbol Size",
    "Subscript Size of Large Symbol",
    "User defined Size 1",
    "User defined Size 2",
    "User defined Size 3",
    "Integral Symbol Size",
    "Script Size of Integral Symbol",
    "Sub-Sub-Subscript Size",
};

const char* eq_template_name(SInt32 kind) {
  const TemplateKind* row = eq_template_kind(kind);
  return row != nullptr ? row->name : "Unknown Template";
}

const char* eq_variable_name(SInt32 kind) {
  if (kind < 0 || kind > EQVARIABLE_DIAMONDLINE) return "Variable symbol or Direct drawing (Unknown name)";
  return g_VariableNameTable[kind];
}

const char* eq_size_name(SInt32 size) {
  if (size < 0 || size >= kSizeNameCount) return "Unknown Size";
  return g_SizeNameTable[size];
}

const char* eq_space_name(SInt32 code) {
  if (code < 0 || code >= kSpaceNameCount) return "???";
  return g_SpaceNameTable[code];
}

char* eq_style_name(SInt32 style, bool symbol, char* out, size_t size) {
  static const char* const kNamed[] = {
      "Default Math Style", "Function Style", "Variable Style", "LowerCase Greek Style",
      "UpperCase Greek Style", "Vector or Matrix Style", "Number Style",
      "Two byte or Other Text Style", "User Style 1", "User Style 2", "Operator"};
  static const char* const kFamilies[] = {"Blackboard Bold Style", "Calligraphic Style",
                                          "Fraktur Style", "Sans Serif Style",
                                          "Monospace Typewriter"};
  if (out == nullptr || size == 0) return out;
  if (style == EQSTYLE_MATH && symbol)
    std::snprintf(out, size, "%s", "Default Symbol Style");
  else if (style >= 0 && style <= EQSTYLE_OPERATOR)
    std::snprintf(out, size, "%s", kNamed[style]);
  else if (style >= EQSTYLE_BLACKBOARD && style <= EQSTYLE_MONOSPACE)
    std::snprintf(out, size, "%s", kFamilies[style - EQSTYLE_BLACKBOARD]);
  else
    std::snprintf(out, size, "Other Style (%d)", int(style));
  return out;
}

SInt32 eq_variable_font_entry(SInt32 kind) {
  // First kind of each run of kinds that share a font entry, with the entry.
  static const struct {
    SInt32 first;
    SInt32 entry;
  } kRuns[] = {{0, 9},   {1, 12},  {9, 9},   {11, 12}, {21, 9},  {32, 12}, {36, 9},
               {39, 12}, {45, 9},  {63, 12}, {69, 9},  {79, 3},  {83, 9},  {95, 3},
               {97, 0}};
  if (kind < 0 || kind >= kVariableKindCount) return 0;
  SInt32 entry = 0;
  for (const auto& run : kRuns)
    if (kind >= run.first) entry = run.entry;
  return entry;
}
