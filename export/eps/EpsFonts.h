// The fonts an EPS body sets its text in. The program's own fonts travel
// inside the file, as the Type 1 programs the font build writes beside
// them (resources/fonts/ps), so that the file shows the same glyphs
// anywhere; other fonts are named and left to the reader: the URW base-35
// fonts behind Times, Symbol and Courier by their standard names, any other
// by its own PostScript name.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fonts/Fonts.h"

class EpsGlyphNames;

class EpsFonts {
 public:
  EpsFonts();
  ~EpsFonts();
  EpsFonts(const EpsFonts&) = delete;
  EpsFonts& operator=(const EpsFonts&) = delete;

  // The name the body sets the font by, recorded as used; none for a font
  // without a valid PostScript name.
  std::optional<std::string> Use(FMFont font);
  // Whether the body shows text in the font by its codes: the program's own
  // fonts, whose programs are encoded in their code layout, and the symbol
  // font, which is by code in both. Other fonts encode only ASCII as the
  // drawing layer reads it.
  bool ByCode(FMFont font) const;
  // The name of a glyph that draws what the code draws in a font the file
  // carries, and stands for `character` in text copied out of the file: the
  // first sign of a double integral for U+222C; empty when the code's own
  // glyph stands for that character. None for a font the reader supplies,
  // or one not used yet.
  std::optional<std::string> Alias(FMFont font, UInt8 code, UInt32 character);
  // The name of a glyph of a font the file carries that stands for the
  // character, for text that inks nothing: the glyph of its character, else
  // an alias of another. None as for Alias.
  std::optional<std::string> Glyph(FMFont font, UInt32 character);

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
    std::unique_ptr<EpsGlyphNames> program;  // the Type 1 program; none: named, not embedded
    bool by_code = false;
  };
  std::optional<Font> Describe(FMFont font) const;
  // The glyph names of the used font's program that travels; null for none.
  EpsGlyphNames* UsedProgram(FMFont font) const;

  std::map<FMFont, std::optional<Font>> m_known;
  std::vector<const Font*> m_used;  // into m_known
};

// The standard PostScript glyph name of each Mac OS Roman code.
const char* eps_mac_glyph_name(UInt8 code);
