// Font and glyph metrics. HFontInfo names a font (family name, face, size),
// makes it current in the drawing port and reads its line metrics; HCharInfo
// adds one character and measures its advance, left side bearing and ink box.
// Every measurement leaves the port's text settings as it found them.
//
// Lengths are whole pixels of the port (points at 100%). Glyph bounds are y-up:
// m_top is the lowest ink (negative below the baseline), m_bottom the highest.
#pragma once

#include "foundation/HString.h"
#include "platform/base/MacTypes.h"
#include "platform/fonts/QuickDrawText.h"

// A size as the port takes it: cut to a whole number and held to 16 bits,
// so that any size a document gives draws (as large as the port goes); not
// a number gives 0.
SInt16 port_text_size(float size);

class HFontInfo {
 public:
  HFontInfo() = default;
  HFontInfo(const HFontInfo& other);

  // Copies another description: its name in the font service's spelling (an
  // empty name stays empty, a name the service does not know is kept as it
  // is), face, metrics, and its size unless that is 0 or less.
  void from_copy(const HFontInfo& other);
  // from_copy, then a copy of this description.
  HFontInfo operator=(const HFontInfo& other);
  // Names equal by HString comparison (an empty name equals any), equal faces
  // and sizes; the metrics are not compared.
  friend bool operator==(const HFontInfo& a, const HFontInfo& b);

  // Makes the description current in the port: family of the name, face,
  // size as port_text_size takes it, transfer mode srcOr. A styled OpenType family
  // whose styles are fonts of their own is set by the member's full name.
  void set_font();
  // Name (an empty Pascal string keeps the old one), face, size (0 or less
  // keeps the old one), then set_font().
  void set_font(const unsigned char* name, SInt16 face, float size);
  void set_font(SInt16 family, SInt16 face, float size);
  void set_font_name(SInt16 family);
  // Family number of the name; -1 when no family has it.
  SInt16 get_font_num();
  // Takes name, face and size from the port (a port size below 1 keeps the
  // size).
  void get_current_style();
  // Reads ascent, descent, widMax and leading of the described font.
  void get_font_info();
  void get_font_info(SInt16 family, SInt16 face, float size);
  bool is_OpenType_font();
  bool is_Type1PS_font();
  // The face an OpenType full name stands for: the plain member's own style,
  // bold for "Bold" or "Bd" in the name, italic for "Ita"; 0 for other fonts.
  SInt16 get_font_face_from_OpenType_name();

  // The equation model's expansion of a family and face into the full name of
  // a styled member font (it may change the face); false when there is none.
  // Installed by the model at start-up; without it set_font never expands.
  using FullNameExpander = bool (*)(unsigned char* family, short& face, unsigned char* full);
  static void set_full_name_expander(FullNameExpander expander);

  HString m_name;
  SInt16 m_face = 0;
  float m_size = 0;
  SInt16 m_ascent = 0;
  SInt16 m_descent = 0;
  SInt16 m_widMax = 0;
  SInt16 m_leading = 0;

 protected:
  // The font format of the family's plain member; false when there is none.
  bool plain_format(FourCharCode* format, SInt16* intrinsic);
  void store_line_metrics(const FontInfo& info);
};

class HCharInfo : public HFontInfo {
 public:
  HCharInfo() = default;
  HCharInfo(const HCharInfo&) = default;
  HCharInfo& operator=(const HCharInfo&) = default;
  virtual ~HCharInfo() = default;

  // Measures m_code in the described font. Codes 464 and 465, 301, and 208
  // and 209 in the program's own fonts (names beginning "KV") are minus signs
  // as wide as "n", "M", "0", "n" and "M": the ink height of "-", the ink
  // width, bearing and advance of the other character.
  void get_char_info();
  // The same for one byte (stored sign-extended as the code) in a font given
  // by family or Pascal name.
  void get_char_info(SInt16 family, SInt16 face, SInt16 size, char c);
  void get_char_info(const unsigned char* name, SInt16 face, SInt16 size, char c);
  // One two-byte character, its high byte first.
  void get_twobyte_info(SInt16 family, SInt16 face, SInt16 size, UInt16 code);
  // One byte drawn at the scale numer/denom. Always true.
  bool get_std_info(Point numer, Point denom, SInt16 family, SInt16 face, SInt16 size, char c);
  // Copies the font part; the character's fields are kept.
  HCharInfo operator=(const HFontInfo& font);
  // Takes what measuring found in another record (its font's line metrics,
  // the advance, bearing and ink box), keeping this record's font
  // description (name, face, size) and code.
  void take_metrics(const HCharInfo& measured);

  UInt16 m_code = 0;
  SInt32 m_width = 0;  // advance
  SInt32 m_lsb = 0;    // left side bearing
  SInt32 m_left = 0;   // ink box
  SInt32 m_top = 0;
  SInt32 m_right = 0;
  SInt32 m_bottom = 0;

 private:
  // Measures one byte in the port's current font at numer/denom (steps shared
  // by every measuring call).
  void measure_byte(UInt8 byte);
  // Bounds of a bitmap font: the advance across, the line's height up and down.
  void store_bitmap_bounds(const FontInfo& info);
  void store_outline_bounds(const Rect& bounds, Fixed lsb);
};
