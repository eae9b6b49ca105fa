// The fonts an EPS body sets its text in. The program's own fonts travel
// inside the file, as the Type 1 programs the font build writes beside
// them (resources/fonts/ps), so that the file shows the same glyphs
// anywhere; other fonts are named and left to the reader: the URW base-35
// fonts behind Times, Symbol and Courier by their standard names, any other
// by its own PostScript name.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fonts/Fonts.h"

class EpsFonts {
 public:
  // The name the body sets the font by, recorded as used; none for a font
  // without a valid PostScript name.
  std::optional<std::string> Use(FMFont font);
  // Whether the body shows text in the font by its codes: the program's own
  // fonts, whose programs are encoded in their code layout, and the symbol
  // font, which is by code in both. Other fonts encode only ASCII as the
  // drawing layer reads it.
  bool ByCode(FMFont font) const;

  // "%%DocumentFonts:" with every font, "%%DocumentSuppliedResources:" with
  // those embedded and "%%DocumentNeededResources:" with the others.
  std::string Comments() const;
  // Each embedded font once, as a DSC resource.
  std::string Resources() const;
  // The names used, in order of first use.
  std::vector<std::string> Names() const;

 private:
  struct Font {
    std::string name;
    std::string program;  // the Type 1 program; empty: named, not embedded
    bool by_code = false;
  };
  std::optional<Font> Describe(FMFont font) const;

  std::map<FMFont, std::optional<Font>> m_known;
  std::vector<Font> m_used;
};

// The standard PostScript glyph name of each Mac OS Roman code.
const char* eps_mac_glyph_name(UInt8 code);
