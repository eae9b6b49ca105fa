#include "MathMLConvert/core/MlXMLReader.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/framework/XMLEntityDecl.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlXML.h"
#include "MathMLConvert/core/MlXMLBuilt.h"

namespace fs = std::filesystem;

namespace {

std::size_t Length16(const XMLCh* text) { return text ? xercesc::XMLString::stringLen(text) : 0; }

std::string ToUtf8(const XMLCh* text) { return text ? MlUtf16ToUtf8(text, Length16(text)) : std::string(); }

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

MlXmlBreak BreakAt(XMLFileLoc line, XMLFileLoc column, std::string what) {
  return MlXmlBreak{long(line), long(column), std::move(what)};
}

// Notes fatal errors, which the parser otherwise drops silently after
// leaving a partial tree. Validity errors are not failures here, but for one:
// a reference to an entity no DTD declares, which the parser drops from the
// text without a trace. The first of each is kept with its place.
class FatalRecorder : public xercesc::ErrorHandler {
 public:
  void warning(const xercesc::SAXParseException&) override {}
  void error(const xercesc::SAXParseException& e) override {
    if (m_bUndeclaredEntity || !IsUndeclaredEntity(e.getMessage())) return;
    m_bUndeclaredEntity = true;
    m_undeclaredEntity = BreakAt(e.getLineNumber(), e.getColumnNumber(), "a reference to an undeclared entity");
  }
  void fatalError(const xercesc::SAXParseException& e) override {
    if (m_bFatal) return;
    m_bFatal = true;
    m_fatal = BreakAt(e.getLineNumber(), e.getColumnNumber(), ToUtf8(e.getMessage()));
  }
  void resetErrors() override {
    m_bFatal = m_bUndeclaredEntity = false;
    m_fatal = m_undeclaredEntity = {};
  }
  bool m_bFatal = false;
  bool m_bUndeclaredEntity = false;
  MlXmlBreak m_fatal;             // the first fatal error
  MlXmlBreak m_undeclaredEntity;  // the first undeclared entity

 private:
  static bool IsUndeclaredEntity(const XMLCh* message) {
    const std::string text = ToUtf8(message);
    // The library's one message for it: "entity 'name' not found".
    return text.rfind("entity '", 0) == 0 && text.size() > 10 && text.compare(text.size() - 10, 10, " not found") == 0;
  }
};

// The character a reference to a named entity in a text's content is
// replaced by before the library reads it (see MarkedReferences): a
// noncharacter, which no entity of a DTD stands for and a text seldom holds.
constexpr char16_t kReferenceMark = u'\uFDD0';
constexpr std::string_view kReferenceMarkUtf8 = "\xEF\xB7\x90";

// A text whose references to named entities in its content are each one
// mark, and the references' names in the order they stand (views into the
// text that was marked).
struct MarkedReferences {
  std::string text;
  std::vector<std::string_view> names;
};

// The character of the character reference ("&#945;", "&#x3B1;") at the
// position, the position moved after it; none, the position kept, where no
// whole reference stands.
template <class Char>
std::optional<char32_t> CharacterReference(std::basic_string_view<Char> text, std::size_t& at) {
  std::size_t i = at + 2;
  if (i > text.size() || text[at] != Char('&') || text[at + 1] != Char('#')) return std::nullopt;
  const bool hex = i < text.size() && text[i] == Char('x');
  if (hex) ++i;
  const std::size_t first = i;
  char32_t code = 0;
  for (; i < text.size() && text[i] != Char(';'); ++i) {
    const auto c = static_cast<char32_t>(text[i]);
    const int digit = c >= '0' && c <= '9'           ? int(c - '0')
                      : hex && c >= 'a' && c <= 'f' ? int(c - 'a' + 10)
                      : hex && c >= 'A' && c <= 'F' ? int(c - 'A' + 10)
                                                     : -1;
    if (digit < 0 || code > 0x10FFFF) return std::nullopt;
    code = code * (hex ? 16 : 10) + char32_t(digit);
  }
  if (i == text.size() || i == first) return std::nullopt;
  at = i + 1;
  return code;
}

bool IsXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether a character reference anywhere in the text stands for the mark.
bool ReferencesTheMark(std::string_view text) {
  for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 1)) {
    std::size_t after = at;
    if (CharacterReference(text, after) == char32_t(kReferenceMark)) return true;
  }
  return false;
}

// Where the markup that opens at the position (a tag, a comment, CDATA, a
// processing instruction, a declaration) ends; npos when it does not, or
// for a document type with an internal subset.
std::size_t AfterMarkup(std::string_view text, std::size_t at) {
  const auto after = [&](std::string_view end) {
    const std::size_t found = text.find(end, at);
    return found == std::string_view::npos ? found : found + end.size();
  };
  const std::string_view rest = text.substr(at);
  if (rest.starts_with("<!--")) return after("-->");
  if (rest.starts_with("<![CDATA[")) return after("]]>");
  if (rest.starts_with("<?")) return after("?>");
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = text.find(c, i + 1);
      if (i == std::string_view::npos) return i;
    } else if (c == '>') {
      return i + 1;
    } else if (c == '[' && rest.starts_with("<!")) {
      return std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

// Each reference to a named entity (not one of XML's five) in the content
// of the text replaced by the mark; none when the text has no such
// reference, or holds the mark or a reference to it. The library reads a
// reference through a reader of its own, whose end it signals with an
// exception: some 20,000 instructions a reference, most of the reading of
// a text of entities. The parse of the marked text (TreeParser::ExpandMarks)
// makes what the library makes of each reference, or gives up.
std::optional<MarkedReferences> MarkReferences(std::string_view text) {
  static constexpr std::string_view kOwn[] = {"amp", "lt", "gt", "quot", "apos"};
  if (text.find(kReferenceMarkUtf8) != std::string_view::npos || ReferencesTheMark(text)) return std::nullopt;
  MarkedReferences marked;
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '<') {
      at = AfterMarkup(text, at);
      continue;
    }
    if (text[at] != '&') {
      ++at;
      continue;
    }
    // The reference's end, or what shows there is none: the search stops
    // where the next one would begin, so the text is searched once.
    const std::size_t end = text.find_first_of(";&<", at + 1);
    if (end == std::string_view::npos) break;
    if (text[end] != ';') {
      at = end;
      continue;
    }
    const std::string_view name = text.substr(at + 1, end - at - 1);
    if (MlIsXmlName(name) && std::find(std::begin(kOwn), std::end(kOwn), name) == std::end(kOwn)) {
      // A reference is a node of the tree or two: past the tree's limit the
      // text is refused wherever it is read.
      if (marked.names.size() == std::size_t(CMlXMLDocument::kMaxNodes)) return std::nullopt;
      if (marked.names.empty()) marked.text.reserve(text.size());
      marked.text.append(text.substr(copied, at - copied)).append(kReferenceMarkUtf8);
      marked.names.emplace_back(name);
      copied = end + 1;
    }
    at = end + 1;
  }
  if (marked.names.empty()) return std::nullopt;
  marked.text.append(text.substr(copied));
  return marked;
}

// Thrown from the parser's callbacks to stop a parse that goes past a limit.
// The library turns it into a fatal error when it is thrown inside a DTD, so
// the parser keeps the name of the limit itself.
struct ParseLimitExceeded {};

std::string Utf8Of(const XMLCh* text, std::size_t length) { return MlUtf16Text(text, length); }
std::string Utf8Of(const XMLCh* text) { return MlUtf16Text(text, Length16(text)); }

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
    m_limit = {};
  }

  // The parse reads a text of MarkReferences: each mark is the reference
  // to the next of the names. It gives up (GaveUpMarks) wherever what it
  // would make could differ from what the library makes of the reference:
  // an entity the grammar lacks, or whose text is more than characters, a
  // mark anywhere but in content, a mark too many or too few.
  void ExpandMarks(const std::vector<std::string_view>& names) {
    m_marks = &names;
    m_nextMark = 0;
    m_gaveUpMarks = false;
  }
  bool GaveUpMarks() const { return m_gaveUpMarks || (m_marks && m_nextMark != m_marks->size()); }

  // The limit the text went past and where; no words when none.
  const MlXmlBreak& Limit() const { return m_limit; }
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
      if (HoldsMark(value, length)) GiveUpMarks();
      if (length > CMlXMLDocument::kMaxAttributeValue) Exceed("an attribute value over 64 KiB");
      if (m_withoutDtd && !IsNormalisedToken(value, length)) AskForDtd();
      if (!attribute->getSpecified()) continue;
      if (IsMathMLPrefixed(*attribute))
        m_prefixed.emplace_back(Utf8Of(attribute->getName()), Utf8Of(value, length));
      else
        element->attributes.emplace_back(Utf8Of(attribute->getQName()), Utf8Of(value, length));
    }
    std::sort(element->attributes.begin(), element->attributes.end());
    if (!m_prefixed.empty()) TakePrefixedAttributes(element->attributes);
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

  void docCharacters(const XMLCh* chars, XMLSize_t length, bool cdata) override {
    MarkedCharacters(chars, length, cdata);
  }
  void ignorableWhitespace(const XMLCh* chars, XMLSize_t length, bool cdata) override {
    MarkedCharacters(chars, length, cdata);
  }
  void docComment(const XMLCh* comment) override {
    if (HoldsMark(comment, Length16(comment))) GiveUpMarks();
    AddNodes(1);
    if (!m_open.empty()) m_last = m_tree->AddParsed(Parent(), MlBuiltNode::kComment, {}, Utf8Of(comment));
  }
  void docPI(const XMLCh* target, const XMLCh* data) override {
    if (HoldsMark(data, Length16(data))) GiveUpMarks();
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

  // An attribute named with a prefix of MathML's namespace is MathML's own
  // attribute: office suites write math:stretchy="false" on a math:mo.
  bool IsMathMLPrefixed(const xercesc::XMLAttr& attribute) const {
    if (*attribute.getPrefix() == 0) return false;
    const XMLCh* uri = getURIText(attribute.getURIId());
    return uri && std::u16string_view(reinterpret_cast<const char16_t*>(uri)) == u"http://www.w3.org/1998/Math/MathML";
  }

  // The prefixed attributes read under their own names, where the element
  // does not give the plain one as well; the attributes stay sorted.
  void TakePrefixedAttributes(std::vector<std::pair<std::string, std::string>>& sorted) {
    const auto byName = [](const auto& a, const auto& b) { return a.first < b.first; };
    const std::size_t plain = sorted.size();
    for (auto& attribute : m_prefixed)
      if (!std::binary_search(sorted.begin(), sorted.begin() + plain, attribute, byName))
        sorted.push_back(std::move(attribute));
    m_prefixed.clear();
    std::sort(sorted.begin(), sorted.end());
  }

  bool HoldsMark(const XMLCh* text, std::size_t length) const {
    return m_marks && std::find(text, text + length, kReferenceMark) != text + length;
  }

  // Characters of content, each mark in them the reference it stands for.
  void MarkedCharacters(const XMLCh* chars, XMLSize_t length, bool cdata) {
    if (!m_marks) return Characters(chars, length, cdata);
    for (const XMLCh* end = chars + length;;) {
      const XMLCh* mark = std::find(chars, end, kReferenceMark);
      if (mark != chars) Characters(chars, XMLSize_t(mark - chars), cdata);
      if (mark == end) return;
      if (cdata) GiveUpMarks();
      Reference();
      chars = mark + 1;
    }
  }

  // What the library makes of a reference to an entity of characters
  // (character references among them): the reference, its characters
  // inside, as its callbacks above would.
  void Reference() {
    if (m_nextMark == m_marks->size() || m_open.empty()) GiveUpMarks();
    std::string name((*m_marks)[m_nextMark++]);
    const auto* pool = getScanner().getEntityDeclPool();
    const xercesc::DTDEntityDecl* entity = pool ? pool->getByKey(MlUtf8ToUtf16(name).c_str()) : nullptr;
    if (!entity || entity->isExternal() || entity->isUnparsed() || entity->getIsSpecialChar()) GiveUpMarks();
    m_entityText.clear();
    const std::basic_string_view<XMLCh> value(entity->getValue(), entity->getValueLen());
    for (std::size_t at = 0; at < value.size();) {
      if (value[at] == u'&') {
        const std::optional<char32_t> code = CharacterReference(value, at);
        if (!code || !IsXmlCharacter(*code) || *code == u'\r' || *code == kReferenceMark) GiveUpMarks();
        AppendUtf16(*code, m_entityText);
        continue;
      }
      const XMLCh c = value[at++];
      if (c == u'<' || c == u']' || c == u'\r' || c == kReferenceMark) GiveUpMarks();
      m_entityText += c;
    }
    AddNodes(1);
    m_last = m_tree->AddParsed(Parent(), MlBuiltNode::kEntityReference, std::move(name), {});
    m_open.push_back(m_last);
    if (!m_entityText.empty()) Characters(m_entityText.data(), m_entityText.size(), false);
    Close();
  }

  static void AppendUtf16(char32_t code, std::u16string& out) {
    if (code < 0x10000) {
      out += char16_t(code);
    } else {
      out += char16_t(0xD800 + ((code - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }

  [[noreturn]] void GiveUpMarks() {
    m_gaveUpMarks = true;
    throw ParseLimitExceeded{};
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
    const xercesc::Locator* at = getScanner().getLocator();
    m_limit = at != nullptr ? BreakAt(at->getLineNumber(), at->getColumnNumber(), limit) : MlXmlBreak{0, 0, limit};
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
  std::vector<std::pair<std::string, std::string>> m_prefixed;  // the element's, while it is read
  long m_nodes = 0;
  std::size_t m_textLength = 0;
  bool m_inInternalSubset = false;
  const bool m_withoutDtd;
  bool m_needsDtd = false;
  MlXmlBreak m_limit;
  const std::vector<std::string_view>* m_marks = nullptr;  // the names of the marked references
  std::size_t m_nextMark = 0;
  bool m_gaveUpMarks = false;
  std::u16string m_entityText;  // the characters of the entity referred to last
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
  const bool read = reader->requests == 0 && !reader->parser.NeedsDtd() && reader->parser.Limit().what.empty() &&
                    !reader->errors.m_bFatal && !reader->errors.m_bUndeclaredEntity && tree.Root();
  kept = std::move(reader);
  return read;
}


}  // namespace

bool dz_ml_read_xml(const std::string& text, bool mathml, const std::string& dtdFolder, CMlReport& report,
                    std::unique_ptr<MlBuiltTree>& read) {
  // The details say where the text is broken, in the user's words: the
  // application shows them after the code's message ("Parse error at line
  // 4, column 11: expected end of tag 'mo'").
  report.xmlBreak = {};
  const auto broken = [&](MlXmlBreak at) {
    report.error.SetError(2, at.line > 0 ? at.Detail() : at.what);
    report.xmlBreak = std::move(at);
    return false;
  };
  if (!LibraryReady()) {
    report.error.SetError(2, kMlXmlReaderMissing);
    return false;
  }
  if (text.size() > CMlXMLDocument::kMaxTextBytes) {
    report.error.SetError(2, "in a text over 16 MiB");
    return false;
  }
  try {
    KeptGrammars& grammars = ThreadGrammars(dtdFolder);
    const bool keptGrammar = !HasInternalSubset(text);
    if (mathml && keptGrammar && grammars.servedMathDtd && text.size() <= CMlXMLDocument::kMaxTextBytes / 16 &&
        NamesNoEntity(text)) {
      auto tree = std::make_unique<MlBuiltTree>();
      if (ParseWithoutDtd(text, *tree)) {
        read = std::move(tree);
        return true;
      }
    }
    // Read with the DTD, the text's references marked when it has any: a
    // parse of the marked text that reads cleanly to its end is the text's
    // tree; any other reads the text as it stands, whose parse says why.
    struct Parse {
      std::unique_ptr<MlBuiltTree> tree = std::make_unique<MlBuiltTree>();
      std::optional<MlXmlBreak> broken;  // where the text broke or went past a limit
      bool gaveUpMarks = false;
    };
    const auto parse = [&](const std::string& given, const std::vector<std::string_view>* marks, int& refused) {
      Parse result;
      BundledResolver resolver(dtdFolder, refused);
      FatalRecorder errors;
      TreeParser parser(grammars.pool.get(), result.tree.get(), &resolver, &errors, false);
      parser.cacheGrammarFromParse(keptGrammar);
      parser.useCachedGrammarInParse(keptGrammar);
      if (marks) parser.ExpandMarks(*marks);
      xercesc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(given.data()), given.size(), "memory_buffer");
      try {
        parser.parse(input);
      } catch (const ParseLimitExceeded&) {
      }
      if (!parser.Limit().what.empty())
        result.broken = parser.Limit();
      else if (errors.m_bFatal)
        result.broken = errors.m_fatal;
      else if (errors.m_bUndeclaredEntity)
        result.broken = errors.m_undeclaredEntity;
      result.gaveUpMarks = marks && parser.GaveUpMarks();
      return result;
    };
    const int refusedBefore = report.refusedResources;
    const auto done = [&](std::unique_ptr<MlBuiltTree> tree) {
      if (mathml && keptGrammar && report.refusedResources == refusedBefore) grammars.servedMathDtd = true;
      read = std::move(tree);
      return true;
    };
    if (const std::optional<MarkedReferences> marked = keptGrammar ? MarkReferences(text) : std::nullopt) {
      int refused = 0;
      Parse quick = parse(marked->text, &marked->names, refused);
      if (!quick.gaveUpMarks && !quick.broken && quick.tree->Root()) {
        report.refusedResources += refused;
        return done(std::move(quick.tree));
      }
    }
    Parse full = parse(text, nullptr, report.refusedResources);
    if (full.broken) return broken(*full.broken);
    if (!full.tree->Root()) {
      report.error.SetError(2, "in a text without an XML element");
      return false;
    }
    return done(std::move(full.tree));
  } catch (const xercesc::OutOfMemoryException&) {
    report.error.SetError(1, "while reading the XML");
  } catch (...) {
    report.error.SetError(2, "in a text the XML reader could not read");
  }
  return false;
}
