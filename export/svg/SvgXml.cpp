#include "export/svg/SvgXml.h"

namespace {

// The code point at s[i] and its length; 0 length for a malformed sequence.
std::pair<char32_t, size_t> Decode(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return {b, 1};
  const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
  if (n == 0 || b > 0xF4 || i + n > s.size()) return {0, 0};
  char32_t c = b & (0x3F >> (n - 1));
  for (size_t k = 1; k < n; ++k) {
    const auto t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (t & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
  return {c, n};
}

}  // namespace

bool svg_xml_char(char32_t c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  return !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

std::string svg_escaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto [c, n] = Decode(utf8, i);
    if (n == 0) {  // a malformed byte: dropped
      ++i;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // A carriage return would be read back as a line feed.
      case '\r': out += "&#13;"; break;
      default:
        if (svg_xml_char(c)) out.append(utf8.substr(i, n));
    }
    i += n;
  }
  return out;
}

std::string svg_css_family(std::string_view utf8) {
  // Inside a CSS string only the quote, the backslash and line ends need
  // escapes; a hexadecimal escape ends at the space after it.
  std::string css = "'";
  for (char c : utf8) {
    if (c == '\'' || c == '\\') css += c == '\'' ? "\\27 " : "\\5c ";
    else if (c == '\n' || c == '\r' || c == '\f') css += ' ';
    else css += c;
  }
  return css + "'";
}

void SvgXml::Indent() {
  if (!m_pretty) return;
  if (!m_out.empty() || m_depth > 0) m_out += '\n';
  m_out.append(size_t(2 * m_depth), ' ');
}

void SvgXml::Start(std::string_view name, const Attributes& attributes) {
  Indent();
  m_out += '<';
  m_out += name;
  for (const auto& [key, value] : attributes) {
    m_out += ' ';
    m_out += key;
    m_out += "=\"";
    m_out += svg_escaped(value);
    m_out += '"';
  }
}

void SvgXml::Open(std::string_view name, const Attributes& attributes) {
  Start(name, attributes);
  m_out += '>';
  m_open.emplace_back(name);
  ++m_depth;
}

void SvgXml::Empty(std::string_view name, const Attributes& attributes) {
  Start(name, attributes);
  m_out += "/>";
}

void SvgXml::WithText(std::string_view name, const Attributes& attributes, std::string_view text) {
  Start(name, attributes);
  m_out += '>';
  m_out += svg_escaped(text);
  m_out += "</";
  m_out += name;
  m_out += '>';
}

void SvgXml::Close() {
  if (m_open.empty()) return;
  --m_depth;
  Indent();
  m_out += "</" + m_open.back() + ">";
  m_open.pop_back();
}

bool SvgXml::Comment(std::string_view text) {
  if (text.find("--") != std::string_view::npos || (!text.empty() && text.back() == '-')) return false;
  for (size_t i = 0; i < text.size();) {
    const auto [c, n] = Decode(text, i);
    if (n == 0 || !svg_xml_char(c)) return false;
    i += n;
  }
  Indent();
  m_out += "<!--";
  m_out += text;
  m_out += "-->";
  return true;
}
