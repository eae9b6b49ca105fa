#include "MathMLConvert/mathml/MathMLProlog.h"

#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlXML.h"
#include "MathMLConvert/mathml/MathMLText.h"

namespace {

constexpr std::string_view kStylesheetRemoved = "<!-- xml-stylesheet removed  -->";
constexpr std::string_view kDeclarationRemoved = "<!-- xml removed  -->";

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
  return text.substr(at, prefix.size()) == prefix;
}

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t LeadingBlanks(std::string_view text) {
  std::size_t blanks = 0;
  while (blanks < text.size() && IsXmlBlank(text[blanks])) ++blanks;
  return blanks;
}

// UTF-16 bytes of either order as UTF-8; an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]), second = static_cast<unsigned char>(bytes[2 * i + 1]);
    units[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return MlUtf16ToUtf8(units.data(), units.size());
}

// The text in the named encoding as UTF-8; false when no converter knows
// the name or the bytes do not fit it. Only names of encoding-name
// characters reach the converter.
bool ToUtf8(std::string_view text, const std::string& encoding, std::string& out) {
  if (encoding.empty() || encoding.size() > 40) return false;
  for (char c : encoding)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
          c == '.' || c == ':'))
      return false;
  return MlConvertEncoding(text, encoding.c_str(), "UTF-8", out);
}

// The XML declaration at the start of the text: its length (0 when there
// is none or it does not end), and where the value of its encoding
// pseudo-attribute stands (npos when it names none).
struct Declaration {
  std::size_t length = 0;
  std::size_t valueAt = std::string_view::npos;
  std::size_t valueLength = 0;
};

Declaration FindDeclaration(std::string_view text) {
  Declaration d;
  if (!StartsWith(text, 0, "<?xml") || text.size() < 6 || !IsXmlBlank(text[5])) return d;
  const std::size_t end = text.find("?>");
  if (end == std::string_view::npos) return d;
  d.length = end + 2;
  const std::string_view body = text.substr(0, end);
  const std::size_t name = body.find("encoding");
  if (name == std::string_view::npos) return d;
  std::size_t i = name + 8;
  while (i < body.size() && (IsXmlBlank(body[i]) || body[i] == '=')) ++i;
  if (i >= body.size() || (body[i] != '"' && body[i] != '\'')) return d;
  const std::size_t close = body.find(body[i], i + 1);
  if (close == std::string_view::npos) return d;
  d.valueAt = i + 1;
  d.valueLength = close - i - 1;
  return d;
}

// What the transcoding took from the start of the text (its blanks; a
// byte-order mark counts for no column) and how much longer the
// declaration's encoding name became.
struct TranscodeTrim {
  std::string blanks;
  long declarationGrowth = 0;
};

// The text as UTF-8 with a declaration that says so.
MlPrologResult Transcode(std::string_view text, std::string& out, TranscodeTrim& trim) {
  const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0x100u; };
  if ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF)) {
    out = Utf16ToUtf8(text.substr(2), byte(0) == 0xFE);
  } else if ((byte(0) == '<' && byte(1) == 0) || (byte(0) == 0 && byte(1) == '<')) {
    out = Utf16ToUtf8(text, byte(0) == 0);
  } else {
    // Blank lines may stand before the byte order mark too; the blanks
    // taken away are kept, so that places in the text parsed are told as
    // places in the text given.
    std::size_t blanks = LeadingBlanks(text);
    trim.blanks.assign(text.substr(0, blanks));
    text.remove_prefix(blanks);
    if (StartsWith(text, 0, "\xEF\xBB\xBF")) text.remove_prefix(3);
    blanks = LeadingBlanks(text);
    trim.blanks.append(text.substr(0, blanks));
    text.remove_prefix(blanks);
    const Declaration d = FindDeclaration(text);
    const std::string encoding =
        d.valueAt == std::string_view::npos ? std::string() : MlLowerAscii(text.substr(d.valueAt, d.valueLength));
    // A text that calls itself UTF-16 but reached us in single bytes is
    // read as UTF-8.
    if (encoding.empty() || encoding == "utf-8" || encoding == "utf8" || encoding.rfind("utf-16", 0) == 0) {
      out.assign(text);
    } else if (!ToUtf8(text, encoding, out)) {
      return MlPrologResult::kUnknownEncoding;
    }
  }
  const std::size_t blanks = LeadingBlanks(out);
  trim.blanks.append(out, 0, blanks);
  out.erase(0, blanks);
  const Declaration d = FindDeclaration(out);
  if (d.valueAt != std::string::npos) {
    trim.declarationGrowth = 5 - long(d.valueLength);
    out.replace(d.valueAt, d.valueLength, "UTF-8");
  }
  return MlPrologResult::kReady;
}

// The line and column after the text, from the given ones, as the XML
// library counts them: a line ends at LF, CR or CR LF; a column is a
// character (UTF-8 continuation bytes count for none).
void Advance(std::string_view text, long& line, long& column) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++line;
      column = 1;
    } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;
    }
  }
}

// Where the document type starting at `at` ends (after its ">"): quoted
// literals, comments and the internal subset's brackets are passed over.
// npos when it does not end.
std::size_t DoctypeEnd(std::string_view text, std::size_t at) {
  int depth = 0;
  for (std::size_t i = at + 9; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = text.find(c, i + 1);
      if (i == std::string_view::npos) return i;
    } else if (StartsWith(text, i, "<!--")) {
      i = text.find("-->", i + 4);
      if (i == std::string_view::npos) return i;
      i += 2;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == '>' && depth <= 0) {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// A document type that names the MathML DTD and declares nothing itself.
bool IsPlainMathMLDoctype(std::string_view doctype) {
  if (doctype.find('[') != std::string_view::npos) return false;
  if (doctype.find("\"-//W3C//DTD MathML 2.0//EN\"") != std::string_view::npos) return true;
  const std::size_t close = doctype.find_last_of("\"'");
  if (close == std::string_view::npos) return false;
  const std::size_t open = doctype.find_last_of(doctype[close], close - 1);
  if (open == std::string_view::npos || close == 0) return false;
  const std::string_view system = doctype.substr(open + 1, close - open - 1);
  const std::string file = MlLowerAscii(system.substr(system.find_last_of('/') == std::string_view::npos
                                                   ? 0
                                                   : system.find_last_of('/') + 1));
  return file == "mathml2.dtd" || file == "mathml.dtd";
}

}  // namespace

MlPrologResult MlPrepareMathMLText(std::string_view input, bool ignoreDTD, std::string& out, MlPrologShift* shift) {
  std::string text;
  TranscodeTrim trim;
  if (const MlPrologResult r = Transcode(input, text, trim); r != MlPrologResult::kReady) return r;

  const std::size_t declaration = FindDeclaration(text).length;
  out.clear();
  out.reserve(text.size() + kMlMathDoctype.size());
  out.append(text, 0, declaration);
  const std::size_t doctypeAt = out.size();
  bool hasDoctype = false;
  std::size_t p = declaration;
  for (;;) {
    const std::size_t start = p;
    while (p < text.size() && IsXmlBlank(text[p])) ++p;
    out.append(text, start, p - start);
    if (StartsWith(text, p, "<!--")) {
      const std::size_t end = text.find("-->", p + 4);
      if (end == std::string::npos) break;
      out.append(text, p, end + 3 - p);
      p = end + 3;
    } else if (StartsWith(text, p, "<?")) {
      const std::size_t end = text.find("?>", p + 2);
      if (end == std::string::npos) break;
      if (ignoreDTD && StartsWith(text, p, "<?xml-stylesheet")) {
        out += kStylesheetRemoved;
      } else if (StartsWith(text, p, "<?xml") && p + 5 < text.size() && IsXmlBlank(text[p + 5])) {
        // A second XML declaration, which only the start of a text may hold.
        out += kDeclarationRemoved;
      } else {
        out.append(text, p, end + 2 - p);
      }
      p = end + 2;
    } else if (StartsWith(text, p, "<!DOCTYPE")) {
      const std::size_t end = DoctypeEnd(text, p);
      if (end == std::string::npos) return MlPrologResult::kUnterminatedDoctype;
      const std::string_view own = std::string_view(text).substr(p, end - p);
      if (hasDoctype) {
        // XML allows one; a second goes with the first's answer.
      } else if (!ignoreDTD && IsPlainMathMLDoctype(own)) {
        out += own;
      } else {
        out += kMlMathDoctype;
      }
      hasDoctype = true;
      p = end;
    } else {
      break;
    }
  }
  if (!hasDoctype) out.insert(doctypeAt, kMlMathDoctype);
  if (shift != nullptr) {
    *shift = {};
    Advance(out, shift->preparedLine, shift->preparedColumn);
    Advance(trim.blanks, shift->line, shift->column);
    const long lineBefore = shift->line;
    Advance(std::string_view(text).substr(0, p), shift->line, shift->column);
    if (shift->line == lineBefore) shift->column -= trim.declarationGrowth;
  }
  out.append(text, p, std::string::npos);
  return MlPrologResult::kReady;
}

MlXmlBreak MlPrologShift::Given(MlXmlBreak at) const {
  if (at.line > preparedLine) {
    at.line += line - preparedLine;
  } else if (at.line == preparedLine && at.column >= preparedColumn) {
    at.line = line;
    at.column += column - preparedColumn;
  }
  return at;
}
