// The one writer of the SVG export's XML: elements, attributes, text and a
// comment, every value escaped as it goes in, so that no text of a
// document (font, colour, style names) can break the markup. Characters XML
// 1.0 cannot hold are dropped. Pretty printing puts each element on a line
// of its own, indented by its depth.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SvgXml {
 public:
  using Attributes = std::vector<std::pair<std::string_view, std::string>>;

  // depth: the nesting of the first element written (for indentation when
  // the text is put inside another).
  explicit SvgXml(bool pretty, int depth = 0) : m_pretty(pretty), m_depth(depth) {}

  void Open(std::string_view name, const Attributes& attributes);
  // An element with no content.
  void Empty(std::string_view name, const Attributes& attributes);
  // An element holding only text.
  void WithText(std::string_view name, const Attributes& attributes, std::string_view text);
  void Close();
  // Text already well-formed XML from another SvgXml at the right depth.
  void Raw(const std::string& xml) { m_out += xml; }
  // False, and nothing written, for a text a comment cannot hold.
  bool Comment(std::string_view text);

  const std::string& text() const { return m_out; }
  bool empty() const { return m_out.empty(); }

 private:
  void Indent();
  void Start(std::string_view name, const Attributes& attributes);

  bool m_pretty;
  int m_depth;
  std::string m_out;
  std::vector<std::string> m_open;
};

// UTF-8 text with & < > " ' escaped and characters XML 1.0 cannot hold
// (controls other than tab, line feed and carriage return, unpaired or
// malformed bytes, U+FFFE and U+FFFF) dropped.
std::string svg_escaped(std::string_view utf8);
// Whether a code point may stand in XML 1.0 text.
bool svg_xml_char(char32_t c);
// A family name as one quoted CSS name for font-family.
std::string svg_css_family(std::string_view utf8);
