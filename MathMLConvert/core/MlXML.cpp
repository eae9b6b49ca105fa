#include "MathMLConvert/core/MlXML.h"

#include <algorithm>
#include <functional>

#include <string_view>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/framework/XMLEntityDecl.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>

#include <unordered_map>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlXMLBuilt.h"
#include "platform/base/ProgramFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char16_t kInvisibleTimes = 0x2062;

// A failure on a node, recorded where its tree reports.
void SetNodeError(const MlBuiltNode* node, const char* where) {
  if (CMlError* record = node->tree->ErrorRecord()) record->SetError(2, where);
}

bool IsXmlChar(char32_t c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

// Decodes the character at units[i] (a surrogate pair counts as one) and
// advances i; a lone surrogate gives U+FFFD.
char32_t NextUtf16(const char16_t* units, std::size_t length, std::size_t& i) {
  char32_t c = units[i++];
  if (c >= 0xD800 && c <= 0xDBFF && i < length && units[i] >= 0xDC00 && units[i] <= 0xDFFF) {
    c = 0x10000 + ((c - 0xD800) << 10) + (units[i++] - 0xDC00);
  } else if (c >= 0xD800 && c <= 0xDFFF) {
    c = kReplacement;
  }
  return c;
}

std::size_t Length16(const XMLCh* text) { return text ? xercesc::XMLString::stringLen(text) : 0; }

std::string ToUtf8(const XMLCh* text) { return text ? MlUtf16ToUtf8(text, Length16(text)) : std::string(); }

// Keeps "--" and a final "-" out of comment text, which XML forbids there.
std::string CommentSafe(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
    out += c;
  }
  if (!out.empty() && out.back() == '-') out += ' ';
  return out;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string StripFileScheme(const std::string& uri) {
  if (uri.rfind("file://", 0) == 0) return uri.substr(7);
  return uri;
}

bool IsInside(const fs::path& file, const fs::path& folder) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    if (d->empty()) continue;
    if (f == file.end() || *f != *d) return false;
  }
  return true;
}

// Serves the bundled MathML DTD of the folder and the modules it names;
// refuses everything else with an empty input, so the parse goes on without
// it, and counts the refusal.
class BundledResolver : public xercesc::XMLEntityResolver {
 public:
  BundledResolver(const std::string& folder, int& refused) : m_folder(folder), m_refused(refused) {}

  xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* id) override {
    fs::path file = Lookup(id);
    if (!file.empty()) {
      std::u16string path = MlUtf8ToUtf16(file.string());
      return new xercesc::LocalFileInputSource(path.c_str());
    }
    ++m_refused;
    static const XMLByte empty[1] = {0};
    const XMLCh* sys = id->getSystemId();
    static const XMLCh refused[] = u"refused";
    return new xercesc::MemBufInputSource(empty, 0, sys && *sys ? sys : refused);
  }

 private:
  // Where a request goes, found once a thread for its folder: finding it
  // asks the file system for every folder on the way, and every parse of a
  // text that names the MathML DTD asks again. A cache only, as the kept
  // grammars are.
  fs::path Lookup(xercesc::XMLResourceIdentifier* id) const {
    if (m_folder.empty()) return {};
    thread_local std::string folder;
    thread_local std::unordered_map<std::string, fs::path> found;
    if (folder != m_folder) {
      found.clear();
      folder = m_folder;
    }
    const bool external = id->getResourceIdentifierType() == xercesc::XMLResourceIdentifier::ExternalEntity;
    const std::string pub = ToUtf8(id->getPublicId());
    const std::string sys = ToUtf8(id->getSystemId());
    const std::string base = StripFileScheme(ToUtf8(id->getBaseURI()));
    std::string key = (external ? "e" : "o") + pub + '\0' + sys + '\0' + base;
    const auto [at, added] = found.try_emplace(std::move(key));
    if (added) at->second = Resolve(external, pub, sys, base);
    return at->second;
  }

  fs::path Resolve(bool external, const std::string& pub, const std::string& sys, const std::string& base) const {
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(m_folder, ec);
    if (ec) return {};
    fs::path candidate;
    std::string name = LowerAscii(fs::path(sys).filename().string());
    if (external && (pub == "-//W3C//DTD MathML 2.0//EN" || name == "mathml2.dtd" || name == "mathml.dtd")) {
      // The MathML DTD, wherever the text says it lives: the bundled copy.
      candidate = folder / "mathml2.dtd";
    } else if (!base.empty() && sys.find("://") == std::string::npos && !fs::path(sys).is_absolute()) {
      // A module named relative to a file of the bundle.
      fs::path baseFile = fs::weakly_canonical(base, ec);
      if (ec || !IsInside(baseFile, folder)) return {};
      candidate = baseFile.parent_path() / sys;
    } else {
      return {};
    }
    candidate = fs::weakly_canonical(candidate, ec);
    if (ec || !IsInside(candidate, folder) || !fs::is_regular_file(candidate, ec)) return {};
    return candidate;
  }

  const std::string& m_folder;
  int& m_refused;
};

// Notes fatal errors, which the parser otherwise drops silently after
// leaving a partial tree. Validity errors are not failures here, but for one:
// a reference to an entity no DTD declares, which the parser drops from the
// text without a trace.
class FatalRecorder : public xercesc::ErrorHandler {
 public:
  void warning(const xercesc::SAXParseException&) override {}
  void error(const xercesc::SAXParseException& e) override {
    if (!m_bUndeclaredEntity && IsUndeclaredEntity(e.getMessage())) m_bUndeclaredEntity = true;
  }
  void fatalError(const xercesc::SAXParseException&) override { m_bFatal = true; }
  void resetErrors() override { m_bFatal = m_bUndeclaredEntity = false; }
  bool m_bFatal = false;
  bool m_bUndeclaredEntity = false;

 private:
  static bool IsUndeclaredEntity(const XMLCh* message) {
    const std::string text = ToUtf8(message);
    // The library's one message for it: "entity 'name' not found".
    return text.rfind("entity '", 0) == 0 && text.size() > 10 && text.compare(text.size() - 10, 10, " not found") == 0;
  }
};

// Thrown from the parser's callbacks to stop a parse that goes past a limit.
// The library turns it into a fatal error when it is thrown inside a DTD, so
// the parser keeps the name of the limit itself.
struct ParseLimitExceeded {};

// Text as the library holds it (UTF-16) in UTF-8, every character kept.
std::string Utf8Of(const XMLCh* text, std::size_t length) {
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length;) MlAppendUtf8(out, NextUtf16(text, length, i));
  return out;
}
std::string Utf8Of(const XMLCh* text) { return Utf8Of(text, Length16(text)); }

// Reads a text into the engine's tree as the scanner hands over what it has
// read, with the limits of one parse counted on the way, so nothing is built
// past them. The tree holds what the DOM held: elements with the attributes
// the text gives (a DTD's defaults are left out), texts (adjacent pieces
// joined), CDATA sections, entity references holding their expansion,
// comments and processing instructions, all inside the root element.
// A text's own entity declarations would be expanded by the scanner before
// any callback sees the result (a 100 KB entity referenced in one attribute
// value makes a gigabyte), and its own attribute defaults are copied into
// every element: both are refused where they are declared.
//
// Read without its DTD (see CMlXMLDocument::CreateByMathML), the parser
// stops, asking for the DTD, wherever the DTD could have changed the tree or
// a limit's verdict: an attribute value a tokenized attribute type would
// normalise (blanks at its ends or two in a row), and the DTD's defaulted
// attributes, which count toward the attribute and node limits, taken at
// their most for every element.
class TreeParser : public xercesc::SAXParser {
 public:
  // Attributes the MathML DTD defaults on one element, at most: the whole
  // DTD defaults 14 (xmlns and xmlns:xlink fixed on every element).
  static constexpr XMLSize_t kDtdDefaultsBound = 32;

  // Reads with the DTD, validating, or without it; outside resources go to
  // the resolver, errors to the handler.
  TreeParser(xercesc::XMLGrammarPool* pool, MlBuiltTree* tree, xercesc::XMLEntityResolver* resolver,
             xercesc::ErrorHandler* errors, bool withoutDtd)
      : SAXParser(nullptr, xercesc::XMLPlatformUtils::fgMemoryManager, pool), m_tree(tree), m_withoutDtd(withoutDtd) {
    setValidationScheme(withoutDtd ? Val_Never : Val_Always);
    setLoadExternalDTD(!withoutDtd);
    setDoNamespaces(true);
    // The MathML DTD is the one grammar: with schema processing on, the
    // scanner looks for a schema grammar of each element's namespace.
    setDoSchema(false);
    setLoadSchema(false);
    setXMLEntityResolver(resolver);
    setDisableDefaultEntityResolution(true);
    setErrorHandler(errors);
    // The parser hands the scanner's callbacks (overridden here) on only
    // while it has handlers of its own; these do nothing.
    setDocumentHandler(&m_quiet);
    setDTDHandler(&m_quiet);
  }

  // A parser kept for another text: the tree to fill, every count afresh.
  // The names go too, as the scanner's own declarations of undeclared
  // elements go with each text.
  void Restart(MlBuiltTree& tree) {
    m_tree = &tree;
    m_open.clear();
    m_last = nullptr;
    m_names.clear();
    m_nodes = 0;
    m_textLength = 0;
    m_inInternalSubset = m_needsDtd = false;
    m_limit = nullptr;
  }

  // The limit the text went past; null when none.
  const char* Limit() const { return m_limit; }
  // Whether a reading without the DTD stopped for it.
  bool NeedsDtd() const { return m_needsDtd; }

  void startElement(const xercesc::XMLElementDecl& decl, unsigned int, const XMLCh*,
                    const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t count, bool isEmpty,
                    bool) override {
    const XMLSize_t defaults = m_withoutDtd ? kDtdDefaultsBound : 0;
    if (m_withoutDtd && count + defaults > XMLSize_t(CMlXMLDocument::kMaxAttributes)) AskForDtd();
    if (count > XMLSize_t(CMlXMLDocument::kMaxAttributes)) Exceed("more than 256 attributes");
    if (m_open.size() >= std::size_t(CMlXMLDocument::kMaxDepth)) Exceed("nesting deeper than 512");
    AddNodes(1 + long(count + defaults));
    MlBuiltNode* element = m_tree->AddParsed(Parent(), MlBuiltNode::kElement, NameOf(decl), {});
    for (XMLSize_t i = 0; i < count; ++i) {
      const xercesc::XMLAttr* attribute = attributes.elementAt(i);
      const XMLCh* value = attribute->getValue();
      const std::size_t length = Length16(value);
      if (length > CMlXMLDocument::kMaxAttributeValue) Exceed("an attribute value over 64 KiB");
      if (m_withoutDtd && !IsNormalisedToken(value, length)) AskForDtd();
      if (attribute->getSpecified()) element->attributes.emplace_back(Utf8Of(attribute->getQName()), Utf8Of(value, length));
    }
    std::sort(element->attributes.begin(), element->attributes.end());
    m_last = element;
    if (!isEmpty) m_open.push_back(element);
  }
  void endElement(const xercesc::XMLElementDecl&, unsigned int, bool, const XMLCh*) override { Close(); }

  void startEntityReference(const xercesc::XMLEntityDecl& entity) override {
    AddNodes(1);
    MlBuiltNode* reference = m_tree->AddParsed(Parent(), MlBuiltNode::kEntityReference, Utf8Of(entity.getName()), {});
    m_last = reference;
    m_open.push_back(reference);
  }
  void endEntityReference(const xercesc::XMLEntityDecl&) override { Close(); }

  void docCharacters(const XMLCh* chars, XMLSize_t length, bool cdata) override { Characters(chars, length, cdata); }
  void ignorableWhitespace(const XMLCh* chars, XMLSize_t length, bool cdata) override {
    Characters(chars, length, cdata);
  }
  void docComment(const XMLCh* comment) override {
    AddNodes(1);
    if (!m_open.empty()) m_last = m_tree->AddParsed(Parent(), MlBuiltNode::kComment, {}, Utf8Of(comment));
  }
  void docPI(const XMLCh* target, const XMLCh* data) override {
    AddNodes(1);
    if (!m_open.empty())
      m_last = m_tree->AddParsed(Parent(), MlBuiltNode::kProcessingInstruction, Utf8Of(target), Utf8Of(data));
  }

  void startIntSubset() override { m_inInternalSubset = true; }
  void endIntSubset() override { m_inInternalSubset = false; }
  void entityDecl(const xercesc::DTDEntityDecl& entity, bool isPEDecl, bool isIgnored) override {
    if (m_inInternalSubset) Exceed("an entity declared by the text");
    SAXParser::entityDecl(entity, isPEDecl, isIgnored);
  }
  void attDef(const xercesc::DTDElementDecl& element, const xercesc::DTDAttDef& attribute, bool ignoring) override {
    if (m_inInternalSubset) Exceed("an attribute default declared by the text");
    SAXParser::attDef(element, attribute, ignoring);
  }

 private:
  MlBuiltNode* Parent() const { return m_open.empty() ? nullptr : m_open.back(); }

  void Close() {
    m_last = m_open.back();
    m_open.pop_back();
  }

  // An element's name, transcoded once for each declaration of the grammar.
  const std::string& NameOf(const xercesc::XMLElementDecl& decl) {
    auto [at, added] = m_names.try_emplace(&decl);
    if (added) at->second = Utf8Of(decl.getFullName());
    return at->second;
  }

  // Characters go on the text node just before them when there is one.
  void Characters(const XMLCh* chars, XMLSize_t length, bool cdata) {
    const int type = cdata ? MlBuiltNode::kCData : MlBuiltNode::kText;
    const bool joined = m_last && m_last->type == type && m_last->parent == Parent() && m_last->parent;
    if (!joined) {
      AddNodes(1);
      m_textLength = 0;
    }
    m_textLength += length;
    if (m_textLength > CMlXMLDocument::kMaxTextNode) Exceed("a text node over 1 MiB");
    if (m_open.empty()) return;  // blanks outside the root element
    if (joined)
      m_last->value += Utf8Of(chars, length);
    else
      m_last = m_tree->AddParsed(Parent(), type, {}, Utf8Of(chars, length));
  }

  void AddNodes(long n) {
    m_nodes += n;
    if (m_nodes > CMlXMLDocument::kMaxNodes) {
      if (m_withoutDtd) AskForDtd();
      Exceed("more than 2^20 nodes");
    }
  }

  // A value the normalisation of a tokenized type leaves as it is.
  static bool IsNormalisedToken(const XMLCh* value, std::size_t length) {
    if (length == 0) return true;
    if (value[0] == u' ' || value[length - 1] == u' ') return false;
    for (std::size_t i = 1; i < length; ++i)
      if (value[i] == u' ' && value[i - 1] == u' ') return false;
    return true;
  }

  [[noreturn]] void Exceed(const char* limit) {
    m_limit = limit;
    throw ParseLimitExceeded{};
  }

  [[noreturn]] void AskForDtd() {
    m_needsDtd = true;
    throw ParseLimitExceeded{};
  }

  xercesc::HandlerBase m_quiet;
  MlBuiltTree* m_tree;
  std::vector<MlBuiltNode*> m_open;  // the elements and references being read, innermost last
  MlBuiltNode* m_last = nullptr;     // the node made or closed last
  std::unordered_map<const xercesc::XMLElementDecl*, std::string> m_names;
  long m_nodes = 0;
  std::size_t m_textLength = 0;
  bool m_inInternalSubset = false;
  const bool m_withoutDtd;
  bool m_needsDtd = false;
  const char* m_limit = nullptr;
};

// Whether the text's document type has an internal subset. Such a text's
// grammar is its own: it is neither kept for later parses nor replaced by
// a kept one.
bool HasInternalSubset(const std::string& text) {
  const std::size_t doctype = text.find("<!DOCTYPE");
  if (doctype == std::string::npos) return false;
  for (std::size_t i = doctype + 9; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = text.find(c, i + 1);
      if (i == std::string::npos) return false;
    } else if (c == '[' || c == '>') {
      return c == '[';
    }
  }
  return false;
}

}  // namespace

void MlAppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::u16string MlUtf8ToUtf16(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    unsigned char b = s[i];
    char32_t c;
    int extra;
    if (b < 0x80) {
      c = b;
      extra = 0;
    } else if (b >= 0xC2 && b <= 0xDF) {
      c = b & 0x1F;
      extra = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      c = b & 0x0F;
      extra = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
      c = b & 0x07;
      extra = 3;
    } else {
      AppendUtf16(out, kReplacement);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n || (s[j] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (s[j] & 0x3F);
    }
    // Overlong forms and code points outside Unicode are malformed too.
    static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      AppendUtf16(out, kReplacement);
      i = ok ? j : i + 1;
      continue;
    }
    AppendUtf16(out, IsXmlChar(c) ? c : kReplacement);
    i = j;
  }
  return out;
}

namespace {

std::string XmlClean(const std::string& text) {
  const std::u16string wide = MlUtf8ToUtf16(text);
  std::string out;
  for (std::size_t i = 0; i < wide.size();) MlAppendUtf8(out, NextUtf16(wide.data(), wide.size(), i));
  return out;
}

}  // namespace

std::string MlXmlCommentText(const std::string& text) { return CommentSafe(XmlClean(text)); }

std::string MlXmlEscapedText(const std::string& text) {
  std::string out;
  for (char c : XmlClean(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// The character a reference's name ("lt", "#60", "#x3C") stands for; 0 when
// it is none of those XML resolves by itself.
char32_t ReferencedCharacter(std::string_view name) {
  static constexpr std::pair<std::string_view, char32_t> kPredefined[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [entity, c] : kPredefined)
    if (name == entity) return c;
  if (name.size() < 2 || name[0] != '#') return 0;
  const bool hex = name[1] == 'x';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 8) return 0;
  char32_t code = 0;
  for (char d : digits) {
    const int v = d >= '0' && d <= '9'                   ? d - '0'
                  : hex && d >= 'a' && d <= 'f'          ? d - 'a' + 10
                  : hex && d >= 'A' && d <= 'F'          ? d - 'A' + 10
                                                         : -1;
    if (v < 0) return 0;
    code = code * (hex ? 16 : 10) + char32_t(v);
  }
  const bool xmlChar = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                       (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
  return xmlChar ? code : 0;
}

}  // namespace

std::string MlXmlUnescapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    const char32_t c = end == std::string_view::npos ? 0 : ReferencedCharacter(text.substr(i + 1, end - i - 1));
    if (c == 0) {
      out += text[i++];
      continue;
    }
    MlAppendUtf8(out, c);
    i = end + 1;
  }
  return out;
}

std::string MlUtf16ToUtf8(const char16_t* text, std::size_t length) {
  std::string out;
  if (!text || length == 0 || text[0] == kInvisibleTimes) return out;
  out.reserve(length);
  for (std::size_t i = 0; i < length;) MlAppendUtf8(out, NextUtf16(text, length, i));
  return out;
}

CMlstring::CMlstring(const char16_t* text) : m_str(ToUtf8(text)) {}

// ---------------------------------------------------------------- nodes

namespace {

// A value that begins with U+2062 (invisible times) reads as the empty text,
// as the MathML reader wants.
bool BeginsInvisible(const std::string& value) { return value.compare(0, 3, "\xE2\x81\xA2") == 0; }

// The character at text[i] of a valid UTF-8 text; advances i.
char32_t NextUtf8(const std::string& text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 0; k < extra && i < text.size(); ++k) c = (c << 6) | (byte(i++) & 0x3F);
  return c;
}

}  // namespace

CMlXMLNodeList CMlXMLNode::GetNodeList() const { return m_pBuilt ? CMlXMLNodeList(m_pBuilt) : CMlXMLNodeList(); }

int CMlXMLNode::GetChildCount() const { return m_pBuilt ? static_cast<int>(m_pBuilt->children.size()) : 0; }

CMlXMLNode CMlXMLNode::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return {};
  return CMlXMLNode(m_pBuilt->children[static_cast<std::size_t>(index)]);
}

const std::string* CMlXMLNode::Value() const {
  if (!m_pBuilt) return nullptr;
  switch (m_pBuilt->type) {
    case MlBuiltNode::kText:
    case MlBuiltNode::kCData:
    case MlBuiltNode::kComment:
    case MlBuiltNode::kProcessingInstruction: return &m_pBuilt->value;
    default: return nullptr;
  }
}

int CMlXMLNode::GetNodeType() const { return m_pBuilt && m_pBuilt->type <= 12 ? m_pBuilt->type : 0; }

std::string CMlXMLNode::GetNodeName(const std::string& readingPrefix) const {
  if (!m_pBuilt) return {};
  std::string name = m_pBuilt->type == MlBuiltNode::kText    ? "#text"
                     : m_pBuilt->type == MlBuiltNode::kCData   ? "#cdata-section"
                     : m_pBuilt->type == MlBuiltNode::kComment ? "#comment"
                                                               : m_pBuilt->name;
  if (!readingPrefix.empty() && name.compare(0, readingPrefix.size(), readingPrefix) == 0)
    name.erase(0, readingPrefix.size());
  return name;
}

std::string CMlXMLNode::GetNodeValue() const {
  const std::string* value = Value();
  return value && !BeginsInvisible(*value) ? *value : std::string();
}

bool CMlXMLNode::IsMultiByte() const {
  const std::string* value = Value();
  return value && std::any_of(value->begin(), value->end(), [](char c) { return static_cast<unsigned char>(c) > 126; });
}

bool CMlXMLNode::GetMultiByte(bool& multiByte, unsigned int& code, std::string& text, int& position) const {
  const std::string* value = Value();
  const std::size_t n = value ? value->size() : 0;
  std::size_t i = position < 0 ? 0 : static_cast<std::size_t>(position);
  while (i < n && static_cast<unsigned char>((*value)[i]) < 33) ++i;
  if (i >= n) return true;
  const std::size_t start = i;
  const char32_t c = NextUtf8(*value, i);
  code = c;
  multiByte = c > 126;
  text.clear();
  if (c != kInvisibleTimes) text.assign(*value, start, i - start);
  position = static_cast<int>(i);
  return false;
}

bool CMlXMLNode::HasAttributes() const { return m_pBuilt && !m_pBuilt->attributes.empty(); }

bool CMlXMLNode::IsAttrValue(const std::string& name) const {
  return m_pBuilt && m_pBuilt->Attribute(name) != nullptr;
}

std::string CMlXMLNode::GetAttrValue(const std::string& name) const {
  const std::string* value = m_pBuilt ? m_pBuilt->Attribute(name) : nullptr;
  return value && !BeginsInvisible(*value) ? *value : std::string();
}

unsigned int CMlXMLNode::GetAttrValueCode(const std::string& name) const {
  const std::string* value = m_pBuilt ? m_pBuilt->Attribute(name) : nullptr;
  std::size_t i = 0;
  return value && !value->empty() ? NextUtf8(*value, i) : 0;
}

CMlXMLNode CMlXMLNode::AppendChild(const CMlXMLNode& child) { return InsertBuilt(child, false, "CMlXMLNode::AppendChild"); }

CMlXMLNode CMlXMLNode::InsertFirst(const CMlXMLNode& child) { return InsertBuilt(child, true, "CMlXMLNode::InsertFirst"); }

CMlXMLNode CMlXMLNode::InsertBuilt(const CMlXMLNode& child, bool first, const char* where) {
  if (IsNull() || child.IsNull()) return {};
  // A node goes only under a node of the same document.
  if (!MlBuiltTree::Insert(m_pBuilt, child.m_pBuilt, first)) {
    SetNodeError(m_pBuilt, where);
    return {};
  }
  return child;
}

CMlXMLNode CMlXMLNode::GetParentNode() const { return CMlXMLNode(m_pBuilt ? m_pBuilt->parent : nullptr); }

void CMlXMLElement::SetAttribute(const std::string& name, const std::string& value) {
  if (!m_pBuilt) return;
  const std::string_view given(name.c_str(), strnlen(name.c_str(), name.size()));
  if (m_pBuilt->type != MlBuiltNode::kElement || !m_pBuilt->SetAttribute(given, value))
    SetNodeError(m_pBuilt, "CMlXMLElement::SetAttribute");
}

CMlXMLNodeList::CMlXMLNodeList(const MlBuiltNode* parent) {
  auto nodes = std::make_shared<std::vector<CMlXMLNode>>();
  nodes->reserve(parent->children.size());
  for (MlBuiltNode* child : parent->children) nodes->emplace_back(child);
  m_pNodes = std::move(nodes);
}

int CMlXMLNodeList::GetLength() const { return m_pNodes ? static_cast<int>(m_pNodes->size()) : 0; }

CMlXMLNode CMlXMLNodeList::GetItem(int index) const {
  if (index < 0 || index >= GetLength()) return {};
  return (*m_pNodes)[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- document

const std::string& MlBundledDTDFolder() {
  static const std::string folder = (ProgramResourceFolder() / "dtd").string();
  return folder;
}

namespace {

// The library is initialised by the first parse and stays so: setting it up
// again for every document costs far more than a whole conversion, and a
// document that is only built and written (every export) never needs it.
bool LibraryReady() {
  static const bool ready = [] {
    try {
      xercesc::XMLPlatformUtils::Initialize();
      return true;
    } catch (...) {
      return false;
    }
  }();
  return ready;
}

// The grammars of this thread's parses, kept for the DTD folder they were
// read from: the bundled DTD with its entity modules takes tens of
// milliseconds to read, a kept grammar nothing. A parse from another folder
// starts afresh. A cache only: a grammar is what the folder's files say.
struct KeptGrammars {
  std::string folder;
  std::unique_ptr<xercesc::XMLGrammarPoolImpl> pool;
  // A MathML text read with the DTD, the DTD's files served without a
  // refusal: the folder's MathML DTD is whole.
  bool servedMathDtd = false;
};

KeptGrammars& ThreadGrammars(const std::string& folder) {
  thread_local KeptGrammars kept;
  if (!kept.pool || kept.folder != folder) {
    kept.pool = std::make_unique<xercesc::XMLGrammarPoolImpl>(xercesc::XMLPlatformUtils::fgMemoryManager);
    kept.folder = folder;
    kept.servedMathDtd = false;
  }
  return kept;
}

// Whether every reference in the text is a character reference or one of
// XML's five, which resolve without a DTD (a reference inside a comment
// counts too: the check only has to be safe).
bool NamesNoEntity(std::string_view text) {
  static constexpr std::string_view kOwn[] = {"amp;", "lt;", "gt;", "quot;", "apos;"};
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    const std::string_view rest = text.substr(at + 1);
    if (rest.empty() || rest[0] == '#') continue;
    if (std::none_of(std::begin(kOwn), std::end(kOwn), [&](std::string_view own) { return rest.substr(0, own.size()) == own; }))
      return false;
  }
  return true;
}

// The parser of MathML texts read without their DTD, one kept a thread:
// making a parser (its scanner, buffers and tables) costs as much as
// reading a short text.
struct DtdFreeParser {
  DtdFreeParser() : parser(nullptr, nullptr, &resolver, &errors, true) {}

  // Nothing outside may be asked for: a request sends the text the other way.
  const std::string noFolder;
  int requests = 0;
  BundledResolver resolver{noFolder, requests};
  FatalRecorder errors;
  TreeParser parser;
};

// The MathML text read into the tree without its DTD; false, the tree to be
// thrown away and nothing recorded, wherever the DTD could have read it
// otherwise or the text fails (the reading with the DTD then says why).
bool ParseWithoutDtd(const std::string& text, MlBuiltTree& tree) {
  thread_local std::unique_ptr<DtdFreeParser> kept;
  if (!kept) kept = std::make_unique<DtdFreeParser>();
  // Taken while it reads, so a parse inside a parse (none today) gets one
  // of its own; a parse that stops early leaves it to be made afresh.
  std::unique_ptr<DtdFreeParser> reader = std::move(kept);
  reader->parser.Restart(tree);
  reader->requests = 0;
  reader->errors.resetErrors();
  xercesc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "memory_buffer");
  try {
    reader->parser.parse(input);
  } catch (const ParseLimitExceeded&) {
    return false;
  }
  const bool read = reader->requests == 0 && !reader->parser.NeedsDtd() && !reader->parser.Limit() &&
                    !reader->errors.m_bFatal && !reader->errors.m_bUndeclaredEntity && tree.Root();
  kept = std::move(reader);
  return read;
}

}  // namespace

CMlXMLDocument::CMlXMLDocument() : CMlXMLDocument(nullptr, MlBundledDTDFolder()) {}

CMlXMLDocument::CMlXMLDocument(CMlContext& conversion)
    : CMlXMLDocument(&conversion.Report(), conversion.m_strDTDFolder) {}

CMlXMLDocument::CMlXMLDocument(CMlReport* report, std::string dtdFolder)
    : m_pReport(report ? report : &m_OwnReport), m_strDTDFolder(std::move(dtdFolder)) {}

CMlXMLDocument::~CMlXMLDocument() = default;

// Every failure of the library, and of a document's own checks, is error 2.
void CMlXMLDocument::SetXmlError(const std::string& detail) { m_pReport->error.SetError(2, detail); }

void CMlXMLDocument::Hold(std::unique_ptr<MlBuiltTree> tree) {
  tree->SetErrorRecord(&m_pReport->error);
  m_pBuilt = std::move(tree);
}

bool CMlXMLDocument::CreateByRoot(const std::string& rootName, const std::string& namespaceURI) {
  if (!MlIsXmlName(rootName)) {
    SetXmlError("CMlXMLDocument::CreateByRoot");
    return false;
  }
  Hold(std::make_unique<MlBuiltTree>(rootName, namespaceURI));
  return true;
}

bool CMlXMLDocument::CreateByXML(const std::string& text) { return Parse(text, false); }

bool CMlXMLDocument::CreateByMathML(const std::string& text) { return Parse(text, true); }

bool CMlXMLDocument::Parse(const std::string& text, bool mathml) {
  const std::string where = "CMlXMLDocument::CreateByXML";
  if (!LibraryReady()) {
    SetXmlError(where + " XML Exception");
    return false;
  }
  if (text.size() > kMaxTextBytes) {
    SetXmlError(where + ": a text over 16 MiB");
    return false;
  }
  try {
    KeptGrammars& grammars = ThreadGrammars(m_strDTDFolder);
    const bool keptGrammar = !HasInternalSubset(text);
    if (mathml && keptGrammar && grammars.servedMathDtd && text.size() <= kMaxTextBytes / 16 && NamesNoEntity(text)) {
      auto tree = std::make_unique<MlBuiltTree>();
      if (ParseWithoutDtd(text, *tree)) {
        Hold(std::move(tree));
        return true;
      }
    }
    const int refusedBefore = m_pReport->refusedResources;
    BundledResolver resolver(m_strDTDFolder, m_pReport->refusedResources);
    FatalRecorder errors;
    auto tree = std::make_unique<MlBuiltTree>();
    TreeParser parser(grammars.pool.get(), tree.get(), &resolver, &errors, false);
    parser.cacheGrammarFromParse(keptGrammar);
    parser.useCachedGrammarInParse(keptGrammar);

    xercesc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "memory_buffer");
    try {
      parser.parse(input);
    } catch (const ParseLimitExceeded&) {
    }
    if (parser.Limit()) {
      SetXmlError(where + ": " + parser.Limit());
      return false;
    }
    if (errors.m_bFatal) {
      SetXmlError(where + " XML Exception");
      return false;
    }
    if (errors.m_bUndeclaredEntity) {
      SetXmlError(where + ": a reference to an undeclared entity");
      return false;
    }
    if (!tree->Root()) {
      SetXmlError(where + " DOM Element Error or Could not get DTD from the path.");
      return false;
    }
    if (mathml && keptGrammar && m_pReport->refusedResources == refusedBefore) grammars.servedMathDtd = true;
    Hold(std::move(tree));
    return true;
  } catch (const xercesc::OutOfMemoryException&) {
    m_pReport->error.SetError(1, where);
  } catch (const xercesc::XMLException&) {
    SetXmlError(where + " XML Exception");
  } catch (...) {
    SetXmlError(where + " XML Exception");
  }
  return false;
}

CMlXMLElement CMlXMLDocument::GetRootElement() {
  MlBuiltNode* root = m_pBuilt ? m_pBuilt->Root() : nullptr;
  if (!root) SetXmlError("CMlXMLDocument::GetRootElement");
  return CMlXMLElement(root);
}

void CMlXMLDocument::SetPrefix(const std::string& prefix) { m_strPrefix = prefix + ":"; }

CMlXMLElement CMlXMLDocument::CreateElement(const std::string& name) {
  if (!m_pBuilt) return {};
  MlBuiltNode* element = m_pBuilt->MakeElement(m_strPrefix + name);
  if (!element) SetXmlError("CMlXMLDocument::CreateElement");
  return CMlXMLElement(element);
}

CMlXMLText CMlXMLDocument::CreateTextNode(const std::string& text) {
  return CMlXMLText(m_pBuilt ? m_pBuilt->MakeText(text) : nullptr);
}

CMlXMLComment CMlXMLDocument::CreateComment(const std::string& text) {
  return CMlXMLComment(m_pBuilt ? m_pBuilt->MakeComment(CommentSafe(text)) : nullptr);
}

CMlXMLEntityReference CMlXMLDocument::CreateEntityReference(const std::string& name) {
  if (!m_pBuilt) return {};
  MlBuiltNode* reference = m_pBuilt->MakeEntityReference(name);
  if (!reference) SetXmlError("CMlXMLDocument::CreateEntityReference");
  return CMlXMLEntityReference(reference);
}

CMlXMLNode CMlXMLDocument::ImportNode(const CMlXMLNode& node, bool deep) {
  MlBuiltNode* copy = m_pBuilt && !node.IsNull() ? m_pBuilt->Copy(*node.GetBuilt(), deep) : nullptr;
  if (!copy && !node.IsNull()) SetXmlError("CMlXMLDocument::ImportNode");
  return CMlXMLNode(copy);
}

void CMlXMLDocument::PackLeaf(const CMlXMLElement& token) {
  if (m_pBuilt && !token.IsNull()) m_pBuilt->PackLeaf(token.GetBuilt());
}

bool CMlXMLDocument::RepeatLastLeaf(const CMlXMLElement& parent, const std::string& text) {
  return m_pBuilt && !parent.IsNull() && m_pBuilt->RepeatLastLeaf(parent.GetBuilt(), text);
}

bool CMlXMLDocument::GetXML(int format, std::string& out) {
  if (!m_pBuilt || !m_pBuilt->Root()) {
    SetXmlError("CMlXMLDocument::GetXML");
    return false;
  }
  try {
    out = m_pBuilt->Serialise(format == 1);
    return true;
  } catch (...) {
    SetXmlError("CMlXMLDocument::GetXML");
    return false;
  }
}

bool CMlXMLDocument::GetXML(int format, MlTextSink& sink) {
  if (!m_pBuilt || !m_pBuilt->Root()) {
    SetXmlError("CMlXMLDocument::GetXML");
    return false;
  }
  try {
    m_pBuilt->Serialise(format == 1, sink);
    return true;
  } catch (...) {
    SetXmlError("CMlXMLDocument::GetXML");
    return false;
  }
}

std::string CMlXMLDocument::GetXML(int format) {
  std::string out;
  GetXML(format, out);
  return out;
}

// xerces-c 3.2.4 as Debian ships it leaks one entity declaration for every
// DOCTYPE with an external subset (its fix for CVE-2018-1311 trades a
// use-after-free for that leak). Tell LeakSanitizer, in sanitised builds, so
// it reports only our own leaks (without frame pointers in the library the
// stack may end at scanProlog).
extern "C" const char* __lsan_default_suppressions() { return "leak:IGXMLScanner::scanDocTypeDecl\nleak:XMLScanner::scanProlog\n"; }

namespace {

// Replaces every `from` in text[0, limit) by `to`; the search goes on
// `resume` characters (at least the length of `to`) after the start of each
// replacement. One copy, so the pass stays linear however many it replaces;
// the limit moves with the text it ends.
void ReplaceBefore(std::string& text, std::size_t& limit, std::string_view from, std::string_view to,
                   std::size_t resume) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = text.find(from); at != std::string::npos && at < limit;) {
    out.append(text, copied, at - copied);
    out += to;
    copied = at + from.size();
    at = text.find(from, copied + (resume - to.size()));
  }
  if (copied == 0) return;
  out.append(text, copied, std::string::npos);
  limit -= text.size() - out.size();
  text = std::move(out);
}

}  // namespace

std::size_t MlAnnotationsStart(std::string_view xml) {
  // Its "<" (which no escaped text holds) begins every tag of a long text,
  // so the name is looked for by skipping, then its "<" checked.
  static constexpr std::string_view kName = "annotation encoding=";
  static const std::boyer_moore_horspool_searcher kSearcher(kName.begin(), kName.end());
  for (auto at = xml.begin();;) {
    at = std::search(at, xml.end(), kSearcher);
    if (at == xml.end()) return std::string_view::npos;
    const auto name = static_cast<std::size_t>(at - xml.begin());
    if (name >= 1 && xml[name - 1] == '<') return name - 1;
    if (name >= 3 && xml.substr(name - 3, 3) == "<m:") return name - 3;
    ++at;
  }
}

std::string MlReplaceAmpUnicode(std::string xml) {
  // The presentation part ends where the first annotation element begins;
  // the annotations keep their text as it is, references included.
  std::size_t limit = MlAnnotationsStart(xml);
  if (limit == std::string::npos) limit = xml.size();
  ReplaceBefore(xml, limit, "&amp;#x", "&#x", 3);
  // Resuming two characters on passes over an "&amp;" that begins right
  // after the kept "&".
  ReplaceBefore(xml, limit, "&amp;", "&", 2);
  return xml;
}
