// Small helpers shared by the tests that measure with the font service.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"

namespace dztest {

// A Pascal string of a C text.
inline std::vector<unsigned char> P(const char* s) {
  std::vector<unsigned char> p(std::strlen(s) + 1);
  p[0] = static_cast<unsigned char>(std::strlen(s));
  std::memcpy(p.data() + 1, s, p[0]);
  return p;
}

inline FMFontFamily Family(const char* name) { return FMGetFontFamilyFromName(P(name).data()); }

// The fonts that fell back to another since the last ResetFontFallbacks, one
// "family N (name) face F" each; empty when every font was found.
inline std::string FontFallbacks() {
  std::string text;
  for (const FontFallback& f : GetFontFallbacks()) {
    Str255 name;
    FMGetFontFamilyName(f.family, name);
    text += "family " + std::to_string(f.family) + " (" + std::string(reinterpret_cast<char*>(name + 1), name[0]) +
            ") face " + std::to_string(f.face) + "; ";
  }
  return text;
}

}  // namespace dztest
