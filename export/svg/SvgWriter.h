// The equation of a document as an SVG document: the same layout, pass of
// the screen's drawer and display list as the EPS export, each mark filled
// as it covers the screen (SvgMarkWriter.h), and the document's own KVF
// text as the root's first child, the comment "KVFDATA" followed by the
// packed web text, so that the file opens again as an equation.
//
// User units are points at 100 %; the export rate (50 to 300 %) scales the
// width and height only.
#pragma once

#include <string>
#include <string_view>

#include "platform/memory/MacMemory.h"

class CEqEdit;
struct EpsPicture;

// What the preferences ask of the document.
struct SvgOptions {
  bool embed_glyphs = false;  // every glyph as an outline placed with <use>, else those of the program's fonts
  bool xml_header = false;    // the XML declaration first
  bool pretty = false;        // one element a line, indented
  double rate = 1;            // the export rate, 0.5 to 3
};
// The options as the import/export preferences give them now.
SvgOptions svg_options();

// The keyword the comment with the equation begins with.
inline constexpr std::string_view kSvgKvfKeyword = "KVFDATA";

class svg_generator {
 public:
  explicit svg_generator(const SvgOptions& options) : m_options(options) {}

  // The whole document for the picture into out; false (out empty) when the
  // web text cannot stand in a comment.
  bool svg_save(const EpsPicture& picture, const std::string& webText, std::string& out) const;

  // The web text of the first comment among the root element's children
  // that begins with the keyword (case-sensitive); false when the text is
  // not well-formed XML within the reading layer's limits (no DTD is
  // fetched, no entity of its own declared) or holds no such comment. The
  // text is cut at its first NUL.
  static bool getKvfDataFromSVG(std::string_view svg, std::string& webText);

 private:
  SvgOptions m_options;
};

// The SVG text in a new block without a NUL, owned by the caller; null
// without a document or an equation, or when no document could be made.
Handle epsf_save_svg(CEqEdit* document, const SvgOptions& options = svg_options());
