// Marks as SVG elements, in the document's user units (points at 100 %,
// y down): the port's coordinates moved to the layout's by (dh, dv) and
// divided by the layout units per point. Every mark becomes what it covers
// on the screen, filled (MarkGeometry.h): painted shapes as paths, a pen
// line as the area its pen sweeps, a framed shape as the band between the
// shape and its hole (even-odd), erasing in the background colour, ink in
// a pattern through an 8 x 8 pattern of port pixels.
//
// Text: each glyph the screen drew goes once into the definitions as the
// outline of the face and code the drawing layer drew (the program's
// private codes included) and is placed with <use>, slanted and emboldened
// as the layer makes a face the font lacks; an invisible <text> keeps the
// text searchable: the Unicode character each glyph stands for (the
// program's fonts keep their symbols at codes of their own, "p" for pi),
// where the layer put it. So go all glyphs with glyphs embedded, and
// without them every glyph a viewer's text would draw otherwise (those of
// the program's own fonts, which no viewer has); text in the fonts a
// viewer finds by the same names is a visible <text> naming the family,
// with the style and weight of the face.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "export/marks/Marks.h"
#include "export/marks/MarkGeometry.h"
#include "export/svg/SvgXml.h"
#include "platform/fonts/Fonts.h"

class SvgMarkWriter {
 public:
  // idPrefix begins every id the writer defines: documents shown inline in
  // one page share one id space, and a reference finds the first holder.
  SvgMarkWriter(SvgXml& body, SvgXml& defs, double unitsPerPoint, SInt32 dh, SInt32 dv, bool embedGlyphs,
                std::string idPrefix = {})
      : m_body(body), m_defs(defs), m_units(unitsPerPoint), m_dh(dh), m_dv(dv), m_embed(embedGlyphs),
        m_prefix(std::move(idPrefix)) {}

  void Write(const Mark& mark);
  // Writes the fill still held back for the shapes that might follow it;
  // called after the last mark.
  void Finish();

  // A number as the document writes it: three decimals (or as many as
  // asked) at most, no trailing zeros, never inf or nan.
  static std::string Num(double v, int decimals = 3);

 private:
  struct Path;
  double X(double h) const { return (h + m_dh) / m_units; }
  double Y(double v) const { return (v + m_dv) / m_units; }

  // The fill attributes of an ink; empty when it inks nothing.
  SvgXml::Attributes Fill(const Mark& mark);
  std::string PatternId(const MarkInk& ink);
  // A filled path element, clipped as the mark is (or by clipId instead);
  // held back to take in the next fills of the same ink that lie apart
  // from it, so that a row of dots is one element.
  void Fill(const Mark& mark, const Path& path, bool evenOdd, const std::string& clipId = {});
  // The body, with the fill held back written first.
  SvgXml& Body();
  std::string ClipId(const Mark& mark);

  void Rectangle(const Mark& mark);
  void Rounded(const Mark& mark, double ow, double oh);
  void Arc(const Mark& mark);
  void Polygon(const Mark& mark);
  void Region(const Mark& mark);
  void Line(const Mark& mark);
  void Text(const Mark& mark);
  struct Face {
    std::string family;
    FMFontStyle style = 0;  // the font's own bold and italic
  };
  const Face& FaceOf(FMFont font);
  UInt32 CharacterOf(FMFont drawn, UInt8 code);
  bool NoTextDrawsAlike(const Mark& mark, const MarkTextRun& run);
  // The characters as text; invisible where the glyphs' outlines draw them.
  void Characters(const Mark& mark, const MarkTextRun& run, const SvgXml::Attributes& fill, bool invisible);
  std::string FamilyFor(FMFont drawn);
  void TextElement(const Mark& mark, const MarkTextRun& run, const std::string& family, FMFontStyle drawnStyle,
                   const std::string& chars, const std::string& xs, const SvgXml::Attributes& fill, bool invisible);
  void Glyphs(const Mark& mark, const MarkTextRun& run, const SvgXml::Attributes& fill);

  void RoundedPath(Path& path, const MarkBox& b) const;
  // The path of a shape, or of the band between it and its hole when framed.
  Path ShapePath(const Mark& mark, const MarkBox& shape) const;
  // The id of a glyph's definition, made on first use; empty when the
  // glyph has no outline.
  std::string GlyphId(FMFont font, UInt32 glyph);
  std::string NextId(const char* kind) { return m_prefix + kind + std::to_string(m_ids++); }

  SvgXml& m_body;
  SvgXml& m_defs;
  double m_units;
  SInt32 m_dh, m_dv;
  bool m_embed;
  std::string m_prefix;
  int m_ids = 0;
  std::map<std::pair<FMFont, UInt32>, std::string> m_glyphs;
  std::map<FMFont, Face> m_faces;
  std::map<std::tuple<std::string, std::string, bool, std::string>, std::string> m_patterns;
  std::string m_clip_key, m_clip_id;  // the last clip made, reused by the marks after it
  struct Pending {
    SvgXml::Attributes attributes;  // all but "d"
    std::string d;
    MarkBox box;
  };
  std::optional<Pending> m_pending;
};
