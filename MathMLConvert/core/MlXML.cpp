#include "MathMLConvert/core/MlXML.h"

#include <algorithm>

#include <string_view>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlXMLBuilt.h"

using namespace XERCES_CPP_NAMESPACE;
namespace fs = std::filesystem;

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char16_t kInvisibleTimes = 0x2062;

// The bundled DTDs of the application's resources, unless told otherwise.
std::string DefaultDTDFolder() {
  if (const char* env = std::getenv("DZ_RESOURCES_DIR"); env != nullptr && *env != 0) return std::string(env) + "/dtd";
  return DZ_DEFAULT_DTD_DIR;
}
std::string g_dtdFolder = DefaultDTDFolder();
std::atomic<int> g_refusedCount = 0;

void SetXmlError(const std::string& detail) {
  CMlSingleton<CMlError>::GetInstance()->SetError(2, detail);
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

std::size_t Length16(const XMLCh* text) { return text ? XMLString::stringLen(text) : 0; }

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

// Serves the bundled MathML DTD and the modules it names; refuses everything
// else with an empty input, so the parse goes on without it.
class BundledResolver : public XMLEntityResolver {
 public:
  InputSource* resolveEntity(XMLResourceIdentifier* id) override {
    fs::path file = Lookup(id);
    if (!file.empty()) {
      std::u16string path = MlUtf8ToUtf16(file.string());
      return new LocalFileInputSource(path.c_str());
    }
    ++g_refusedCount;
    static const XMLByte empty[1] = {0};
    const XMLCh* sys = id->getSystemId();
    static const XMLCh refused[] = u"refused";
    return new MemBufInputSource(empty, 0, sys && *sys ? sys : refused);
  }

 private:
  static fs::path Lookup(XMLResourceIdentifier* id) {
    if (g_dtdFolder.empty()) return {};
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(g_dtdFolder, ec);
    if (ec) return {};
    std::string pub = ToUtf8(id->getPublicId());
    std::string sys = ToUtf8(id->getSystemId());
    std::string base = StripFileScheme(ToUtf8(id->getBaseURI()));

    fs::path candidate;
    std::string name = LowerAscii(fs::path(sys).filename().string());
    if (id->getResourceIdentifierType() == XMLResourceIdentifier::ExternalEntity &&
        (pub == "-//W3C//DTD MathML 2.0//EN" || name == "mathml2.dtd" || name == "mathml.dtd")) {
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
};

// Notes fatal errors, which the parser otherwise drops silently after
// leaving a partial tree. Validity errors are not failures here, but for one:
// a reference to an entity no DTD declares, which the parser drops from the
// text without a trace.
class FatalRecorder : public ErrorHandler {
 public:
  void warning(const SAXParseException&) override {}
  void error(const SAXParseException& e) override {
    if (!m_bUndeclaredEntity && IsUndeclaredEntity(e.getMessage())) m_bUndeclaredEntity = true;
  }
  void fatalError(const SAXParseException&) override { m_bFatal = true; }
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

// The DOM parser with the limits of one parse counted in the callbacks
// through which the scanner hands over what it has read, so nothing is built
// past them. A text's own entity declarations would be expanded by the
// scanner before any callback sees the result (a 100 KB entity referenced in
// one attribute value makes a gigabyte), and its own attribute defaults are
// copied into every element: both are refused where they are declared.
class BoundedParser : public XercesDOMParser {
 public:
  // The limit the text went past; null when none.
  const char* Limit() const { return m_limit; }

  explicit BoundedParser(XMLGrammarPool* pool)
      : XercesDOMParser(nullptr, XMLPlatformUtils::fgMemoryManager, pool) {}

  void startElement(const XMLElementDecl& decl, unsigned int urlId, const XMLCh* prefix,
                    const RefVectorOf<XMLAttr>& attributes, XMLSize_t count, bool isEmpty, bool isRoot) override {
    if (count > XMLSize_t(CMlXMLDocument::kMaxAttributes)) Exceed("more than 256 attributes");
    if (m_depth >= CMlXMLDocument::kMaxDepth) Exceed("nesting deeper than 512");
    for (XMLSize_t i = 0; i < count; ++i)
      if (Length16(attributes.elementAt(i)->getValue()) > CMlXMLDocument::kMaxAttributeValue)
        Exceed("an attribute value over 64 KiB");
    if (!isEmpty) ++m_depth;
    AddNodes(1 + long(count));
    XercesDOMParser::startElement(decl, urlId, prefix, attributes, count, isEmpty, isRoot);
  }
  void endElement(const XMLElementDecl& decl, unsigned int urlId, bool isRoot, const XMLCh* prefix) override {
    --m_depth;
    XercesDOMParser::endElement(decl, urlId, isRoot, prefix);
  }
  void docCharacters(const XMLCh* chars, XMLSize_t length, bool cdata) override {
    AddText(length);
    XercesDOMParser::docCharacters(chars, length, cdata);
  }
  void ignorableWhitespace(const XMLCh* chars, XMLSize_t length, bool cdata) override {
    AddText(length);
    XercesDOMParser::ignorableWhitespace(chars, length, cdata);
  }
  void docComment(const XMLCh* comment) override {
    AddNodes(1);
    XercesDOMParser::docComment(comment);
  }
  void docPI(const XMLCh* target, const XMLCh* data) override {
    AddNodes(1);
    XercesDOMParser::docPI(target, data);
  }
  void startEntityReference(const XMLEntityDecl& entity) override {
    AddNodes(1);
    XercesDOMParser::startEntityReference(entity);
  }

  void startIntSubset() override {
    m_inInternalSubset = true;
    XercesDOMParser::startIntSubset();
  }
  void endIntSubset() override {
    m_inInternalSubset = false;
    XercesDOMParser::endIntSubset();
  }
  void entityDecl(const DTDEntityDecl& entity, bool isPEDecl, bool isIgnored) override {
    if (m_inInternalSubset) Exceed("an entity declared by the text");
    XercesDOMParser::entityDecl(entity, isPEDecl, isIgnored);
  }
  void attDef(const DTDElementDecl& element, const DTDAttDef& attribute, bool ignoring) override {
    if (m_inInternalSubset) Exceed("an attribute default declared by the text");
    XercesDOMParser::attDef(element, attribute, ignoring);
  }

 private:
  void AddNodes(long n) {
    m_nodes += n;
    if (m_nodes > CMlXMLDocument::kMaxNodes) Exceed("more than 2^20 nodes");
  }
  // Characters go on the text node before them when there is one.
  void AddText(XMLSize_t length) {
    const DOMNode* current = getCurrentNode();
    const auto type = current ? current->getNodeType() : DOMNode::ELEMENT_NODE;
    if (type != DOMNode::TEXT_NODE && type != DOMNode::CDATA_SECTION_NODE) {
      AddNodes(1);
      m_textLength = 0;
    }
    m_textLength += length;
    if (m_textLength > CMlXMLDocument::kMaxTextNode) Exceed("a text node over 1 MiB");
  }

  [[noreturn]] void Exceed(const char* limit) {
    m_limit = limit;
    throw ParseLimitExceeded{};
  }

  int m_depth = 0;
  long m_nodes = 0;
  std::size_t m_textLength = 0;
  bool m_inInternalSubset = false;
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

std::string MlUtf16ToUtf8(const char16_t* text, std::size_t length) {
  std::string out;
  if (!text || length == 0 || text[0] == kInvisibleTimes) return out;
  out.reserve(length);
  for (std::size_t i = 0; i < length;) MlAppendUtf8(out, NextUtf16(text, length, i));
  return out;
}

CMlstring::CMlstring(const char16_t* text) : m_str(ToUtf8(text)) {}

// ---------------------------------------------------------------- nodes

CMlXMLNodeList CMlXMLNode::GetNodeList() const {
  return m_pBuilt ? CMlXMLNodeList(m_pBuilt) : CMlXMLNodeList(m_pNode);
}

const char16_t* CMlXMLNode::Value16(std::u16string& holder) const {
  if (m_pNode) return m_pNode->getNodeValue();
  if (!m_pBuilt || (m_pBuilt->type != MlBuiltNode::kText && m_pBuilt->type != MlBuiltNode::kComment)) return nullptr;
  holder = MlUtf8ToUtf16(m_pBuilt->value);
  return holder.c_str();
}

int CMlXMLNode::GetNodeType() const {
  if (m_pBuilt) return m_pBuilt->type;
  if (!m_pNode) return 0;
  int type = m_pNode->getNodeType();
  return type >= 1 && type <= 12 ? type : 0;
}

std::string CMlXMLNode::GetNodeName(const std::string& readingPrefix) const {
  if (!m_pNode && !m_pBuilt) return {};
  std::string name = m_pNode                                  ? ToUtf8(m_pNode->getNodeName())
                     : m_pBuilt->type == MlBuiltNode::kText    ? "#text"
                     : m_pBuilt->type == MlBuiltNode::kComment ? "#comment"
                                                               : m_pBuilt->name;
  if (!readingPrefix.empty() && name.compare(0, readingPrefix.size(), readingPrefix) == 0)
    name.erase(0, readingPrefix.size());
  return name;
}

std::string CMlXMLNode::GetNodeValue() const {
  std::u16string holder;
  return ToUtf8(Value16(holder));
}

bool CMlXMLNode::IsMultiByte() const {
  std::u16string holder;
  const XMLCh* value = Value16(holder);
  for (std::size_t i = 0, n = Length16(value); i < n; ++i)
    if (value[i] > 126) return true;
  return false;
}

bool CMlXMLNode::GetMultiByte(bool& multiByte, unsigned int& code, std::string& text, int& position) const {
  std::u16string holder;
  const XMLCh* value = Value16(holder);
  std::size_t n = Length16(value);
  std::size_t i = position < 0 ? 0 : static_cast<std::size_t>(position);
  while (i < n && value[i] < 33) ++i;
  if (i >= n) return true;
  char32_t c = NextUtf16(value, n, i);
  code = c;
  multiByte = c > 126;
  text.clear();
  if (c != kInvisibleTimes) MlAppendUtf8(text, c);
  position = static_cast<int>(i);
  return false;
}

namespace {

// The attribute as the text gives it; one a DTD adds by default is not the
// text's (MathML readers tell an absent attribute from a given one).
const DOMAttr* GivenAttribute(DOMNode* node, const std::string& name) {
  if (!node || node->getNodeType() != DOMNode::ELEMENT_NODE) return nullptr;
  const std::u16string n = MlUtf8ToUtf16(name);
  const DOMAttr* attribute = static_cast<DOMElement*>(node)->getAttributeNode(n.c_str());
  return attribute && attribute->getSpecified() ? attribute : nullptr;
}

}  // namespace

bool CMlXMLNode::IsAttrValue(const std::string& name) const {
  if (m_pBuilt) return m_pBuilt->Attribute(name) != nullptr;
  return GivenAttribute(m_pNode, name) != nullptr;
}

std::string CMlXMLNode::GetAttrValue(const std::string& name) const {
  if (m_pBuilt) {
    const std::string* value = m_pBuilt->Attribute(name);
    return value ? ToUtf8(MlUtf8ToUtf16(*value).c_str()) : std::string();
  }
  const DOMAttr* attribute = GivenAttribute(m_pNode, name);
  return attribute ? ToUtf8(attribute->getValue()) : std::string();
}

unsigned int CMlXMLNode::GetAttrValueCode(const std::string& name) const {
  std::u16string holder;
  const std::string* built = m_pBuilt ? m_pBuilt->Attribute(name) : nullptr;
  if (built) holder = MlUtf8ToUtf16(*built);
  const DOMAttr* attribute = m_pBuilt ? nullptr : GivenAttribute(m_pNode, name);
  const XMLCh* value = built ? holder.c_str() : attribute ? attribute->getValue() : nullptr;
  std::size_t len = Length16(value), i = 0;
  return len ? NextUtf16(value, len, i) : 0;
}

CMlXMLNode CMlXMLNode::AppendChild(const CMlXMLNode& child) {
  if (m_pBuilt || child.m_pBuilt) return InsertBuilt(child, false, "CMlXMLNode::AppendChild");
  if (!m_pNode || child.IsNull()) return {};
  try {
    return CMlXMLNode(m_pNode->appendChild(child.GetNode()));
  } catch (const DOMException&) {
    SetXmlError("CMlXMLNode::AppendChild");
    return {};
  }
}

CMlXMLNode CMlXMLNode::InsertFirst(const CMlXMLNode& child) {
  if (m_pBuilt || child.m_pBuilt) return InsertBuilt(child, true, "CMlXMLNode::InsertFirst");
  if (!m_pNode || child.IsNull()) return {};
  try {
    return CMlXMLNode(m_pNode->insertBefore(child.GetNode(), m_pNode->getFirstChild()));
  } catch (const DOMException&) {
    SetXmlError("CMlXMLNode::InsertFirst");
    return {};
  }
}

CMlXMLNode CMlXMLNode::InsertBuilt(const CMlXMLNode& child, bool first, const char* where) {
  if (IsNull() || child.IsNull()) return {};
  // A node of a built document goes only under a node of the same one.
  if (!m_pBuilt || !child.m_pBuilt || !MlBuiltTree::Insert(m_pBuilt, child.m_pBuilt, first)) {
    SetXmlError(where);
    return {};
  }
  return child;
}

CMlXMLNode CMlXMLNode::GetParentNode() const {
  if (m_pBuilt) return CMlXMLNode(m_pBuilt->parent);
  return CMlXMLNode(m_pNode ? m_pNode->getParentNode() : nullptr);
}

void CMlXMLElement::SetAttribute(const std::string& name, const std::string& value) {
  const std::string_view given(name.c_str(), strnlen(name.c_str(), name.size()));
  if (m_pBuilt) {
    if (m_pBuilt->type != MlBuiltNode::kElement || !m_pBuilt->SetAttribute(given, value))
      SetXmlError("CMlXMLElement::SetAttribute");
    return;
  }
  if (!m_pNode) return;
  std::u16string n = MlUtf8ToUtf16(std::string(given));
  std::u16string v = MlUtf8ToUtf16(value);
  try {
    static_cast<DOMElement*>(m_pNode)->setAttribute(n.c_str(), v.c_str());
  } catch (const DOMException&) {
    SetXmlError("CMlXMLElement::SetAttribute");
  }
}

CMlXMLNodeList::CMlXMLNodeList(DOMNode* parent) {
  auto nodes = std::make_shared<std::vector<CMlXMLNode>>();
  for (DOMNode* child = parent ? parent->getFirstChild() : nullptr; child; child = child->getNextSibling())
    nodes->emplace_back(child);
  m_pNodes = std::move(nodes);
}

CMlXMLNodeList::CMlXMLNodeList(const MlBuiltNode* parent) {
  auto nodes = std::make_shared<std::vector<CMlXMLNode>>();
  for (MlBuiltNode* child : parent->children) nodes->emplace_back(child);
  m_pNodes = std::move(nodes);
}

int CMlXMLNodeList::GetLength() const { return m_pNodes ? static_cast<int>(m_pNodes->size()) : 0; }

CMlXMLNode CMlXMLNodeList::GetItem(int index) const {
  if (index < 0 || index >= GetLength()) return {};
  return (*m_pNodes)[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- document

void CMlXMLDocument::SetDTDFolder(const std::string& folder) { g_dtdFolder = folder; }
const std::string& CMlXMLDocument::GetDTDFolder() { return g_dtdFolder; }
int CMlXMLDocument::GetRefusedCount() { return g_refusedCount; }

namespace {

// The library stays initialised from the first document on: setting it up
// again for every document costs far more than a whole conversion.
bool LibraryReady() {
  static const bool ready = [] {
    try {
      XMLPlatformUtils::Initialize();
      return true;
    } catch (...) {
      return false;
    }
  }();
  return ready;
}

// The grammars of this thread's parses, kept for the DTD folder they were
// read from: the bundled DTD with its entity modules takes tens of
// milliseconds to read, a kept grammar nothing. A new folder starts afresh.
XMLGrammarPool* ThreadGrammarPool() {
  struct Kept {
    std::string folder;
    std::unique_ptr<XMLGrammarPoolImpl> pool;
  };
  thread_local Kept kept;
  if (!kept.pool || kept.folder != g_dtdFolder) {
    kept.pool = std::make_unique<XMLGrammarPoolImpl>(XMLPlatformUtils::fgMemoryManager);
    kept.folder = g_dtdFolder;
  }
  return kept.pool.get();
}

}  // namespace

CMlXMLDocument::CMlXMLDocument() : m_bInitialized(LibraryReady()) {
  if (!m_bInitialized) SetXmlError("CMlXMLDocument::CMlXMLDocument");
}

CMlXMLDocument::~CMlXMLDocument() {
  if (m_pDocument) m_pDocument->release();
}

bool CMlXMLDocument::CreateByRoot(const std::string& rootName, const std::string& namespaceURI) {
  if (!m_bInitialized || !MlIsXmlName(rootName)) {
    SetXmlError("CMlXMLDocument::CreateByRoot");
    return false;
  }
  if (m_pDocument) m_pDocument->release();
  m_pDocument = nullptr;
  m_pBuilt = std::make_unique<MlBuiltTree>(rootName, namespaceURI);
  m_strNamespace = MlUtf8ToUtf16(namespaceURI);
  return true;
}

bool CMlXMLDocument::CreateByXML(const std::string& text) {
  const std::string where = "CMlXMLDocument::CreateByXML";
  if (!m_bInitialized) {
    SetXmlError(where + " XML Exception");
    return false;
  }
  if (text.size() > kMaxTextBytes) {
    SetXmlError(where + ": a text over 16 MiB");
    return false;
  }
  try {
    BundledResolver resolver;
    FatalRecorder errors;
    BoundedParser parser(ThreadGrammarPool());
    const bool keptGrammar = !HasInternalSubset(text);
    parser.cacheGrammarFromParse(keptGrammar);
    parser.useCachedGrammarInParse(keptGrammar);
    parser.setValidationScheme(XercesDOMParser::Val_Always);
    parser.setDoNamespaces(true);
    parser.setDoSchema(true);
    parser.setLoadSchema(false);
    parser.setXMLEntityResolver(&resolver);
    parser.setDisableDefaultEntityResolution(true);
    parser.setErrorHandler(&errors);

    MemBufInputSource input(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "memory_buffer");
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
    DOMDocument* doc = parser.adoptDocument();
    if (!doc || !doc->getDocumentElement()) {
      if (doc) doc->release();
      SetXmlError(where + " DOM Element Error or Could not get DTD from the path.");
      return false;
    }
    if (m_pDocument) m_pDocument->release();
    m_pDocument = doc;
    m_pBuilt.reset();
    m_strNamespace.clear();
    return true;
  } catch (const OutOfMemoryException&) {
    CMlSingleton<CMlError>::GetInstance()->SetError(1, where);
  } catch (const XMLException&) {
    SetXmlError(where + " XML Exception");
  } catch (const DOMException&) {
    SetXmlError(where + " DOM Exception");
  } catch (...) {
    SetXmlError(where + " XML Exception");
  }
  return false;
}

CMlXMLElement CMlXMLDocument::GetRootElement() {
  if (m_pBuilt) {
    if (!m_pBuilt->Root()) SetXmlError("CMlXMLDocument::GetRootElement");
    return CMlXMLElement(m_pBuilt->Root());
  }
  DOMElement* root = nullptr;
  try {
    if (m_pDocument) root = m_pDocument->getDocumentElement();
  } catch (...) {
    root = nullptr;
  }
  if (!root) SetXmlError("CMlXMLDocument::GetRootElement");
  return CMlXMLElement(root);
}

void CMlXMLDocument::SetPrefix(const std::string& prefix) { m_strPrefix = prefix + ":"; }

CMlXMLElement CMlXMLDocument::CreateElement(const std::string& name) {
  if (m_pBuilt) {
    MlBuiltNode* element = m_pBuilt->MakeElement(m_strPrefix + name);
    if (!element) SetXmlError("CMlXMLDocument::CreateElement");
    return CMlXMLElement(element);
  }
  if (!m_pDocument) return {};
  std::u16string qualified = MlUtf8ToUtf16(m_strPrefix + name);
  try {
    // In the root's namespace, so the serializer's namespace fix-up sees
    // every element as namespace-aware.
    if (!m_strNamespace.empty())
      return CMlXMLElement(m_pDocument->createElementNS(m_strNamespace.c_str(), qualified.c_str()));
    return CMlXMLElement(m_pDocument->createElement(qualified.c_str()));
  } catch (const DOMException&) {
    SetXmlError("CMlXMLDocument::CreateElement");
    return {};
  }
}

CMlXMLText CMlXMLDocument::CreateTextNode(const std::string& text) {
  if (m_pBuilt) return CMlXMLText(m_pBuilt->MakeText(text));
  if (!m_pDocument) return {};
  std::u16string t = MlUtf8ToUtf16(text);
  return CMlXMLText(m_pDocument->createTextNode(t.c_str()));
}

CMlXMLComment CMlXMLDocument::CreateComment(const std::string& text) {
  if (m_pBuilt) return CMlXMLComment(m_pBuilt->MakeComment(CommentSafe(text)));
  if (!m_pDocument) return {};
  std::u16string t = MlUtf8ToUtf16(CommentSafe(text));
  return CMlXMLComment(m_pDocument->createComment(t.c_str()));
}

CMlXMLEntityReference CMlXMLDocument::CreateEntityReference(const std::string& name) {
  if (m_pBuilt) {
    MlBuiltNode* reference = m_pBuilt->MakeEntityReference(name);
    if (!reference) SetXmlError("CMlXMLDocument::CreateEntityReference");
    return CMlXMLEntityReference(reference);
  }
  if (!m_pDocument) return {};
  std::u16string n = MlUtf8ToUtf16(name);
  try {
    return CMlXMLEntityReference(m_pDocument->createEntityReference(n.c_str()));
  } catch (const DOMException&) {
    SetXmlError("CMlXMLDocument::CreateEntityReference");
    return {};
  }
}

namespace {

// A copy of a parsed document's node in a built tree, as the DOM imports
// it: the attributes the text gave, and with deep the children (an entity
// reference comes without the expansion it had).
MlBuiltNode* CopyIntoBuilt(MlBuiltTree& tree, const DOMNode* node, bool deep) {
  MlBuiltNode* copy = nullptr;
  switch (node->getNodeType()) {
    case DOMNode::ELEMENT_NODE: {
      copy = tree.MakeElement(ToUtf8(node->getNodeName()));
      const DOMNamedNodeMap* attributes = node->getAttributes();
      for (XMLSize_t i = 0; copy && attributes && i < attributes->getLength(); ++i) {
        const auto* attribute = static_cast<const DOMAttr*>(attributes->item(i));
        if (attribute->getSpecified()) copy->SetAttribute(ToUtf8(attribute->getName()), ToUtf8(attribute->getValue()));
      }
      break;
    }
    case DOMNode::TEXT_NODE:
    case DOMNode::CDATA_SECTION_NODE: return tree.MakeText(ToUtf8(node->getNodeValue()));
    case DOMNode::COMMENT_NODE: return tree.MakeComment(ToUtf8(node->getNodeValue()));
    case DOMNode::ENTITY_REFERENCE_NODE: return tree.MakeEntityReference(ToUtf8(node->getNodeName()));
    default: return nullptr;
  }
  for (const DOMNode* child = node->getFirstChild(); copy && deep && child; child = child->getNextSibling())
    if (MlBuiltNode* c = CopyIntoBuilt(tree, child, true)) MlBuiltTree::Insert(copy, c, false);
  return copy;
}

}  // namespace

CMlXMLNode CMlXMLDocument::ImportNode(const CMlXMLNode& node, bool deep) {
  if (m_pBuilt && node.GetNode()) {
    MlBuiltNode* copy = CopyIntoBuilt(*m_pBuilt, node.GetNode(), deep);
    if (!copy) SetXmlError("CMlXMLDocument::ImportNode");
    return CMlXMLNode(copy);
  }
  // Nodes of built documents are not copied: no reader needs it.
  if (!m_pDocument || !node.GetNode()) {
    if (!node.IsNull()) SetXmlError("CMlXMLDocument::ImportNode");
    return {};
  }
  try {
    return CMlXMLNode(m_pDocument->importNode(node.GetNode(), deep));
  } catch (const DOMException&) {
    SetXmlError("CMlXMLDocument::ImportNode");
    return {};
  }
}

namespace {

// Writes a DOM tree as XML text in one walk, without the library's
// serialiser, which slows down quadratically with comments and entity
// references in large documents. The output is what that serialiser writes:
// no declaration, attributes in the element's order, markup characters
// escaped, an element without children closed in its start tag, the
// namespace declarations an element's name needs added where none is in
// scope; pretty-printed, each element and comment starts a line indented by
// two blanks a level, and an element closes on a line of its own after an
// element or comment.
class XmlWriter {
 public:
  explicit XmlWriter(bool pretty) : m_pretty(pretty) {}

  void Node(const DOMNode* node, int level) {
    switch (node->getNodeType()) {
      case DOMNode::ELEMENT_NODE:
        Element(static_cast<const DOMElement*>(node), level);
        break;
      case DOMNode::TEXT_NODE:
      case DOMNode::CDATA_SECTION_NODE:
        Escaped(node->getNodeValue(), false);
        break;
      case DOMNode::COMMENT_NODE:
        NewLine(level);
        m_out += u"<!--";
        Raw(node->getNodeValue());
        m_out += u"-->";
        break;
      case DOMNode::ENTITY_REFERENCE_NODE:
        m_out += u'&';
        Raw(node->getNodeName());
        m_out += u';';
        break;
      default:
        break;
    }
  }

  const std::u16string& Text() const { return m_out; }

 private:
  struct Binding {
    std::u16string prefix, uri;
  };

  void Element(const DOMElement* element, int level) {
    NewLine(level);
    const std::size_t scope = m_bindings.size();
    m_out += u'<';
    Raw(element->getNodeName());
    const DOMNamedNodeMap* attributes = element->getAttributes();
    const XMLSize_t count = attributes ? attributes->getLength() : 0;
    for (XMLSize_t i = 0; i < count; ++i) {
      const DOMNode* attribute = attributes->item(i);
      Declared(attribute->getNodeName(), attribute->getNodeValue());
      m_out += u' ';
      Raw(attribute->getNodeName());
      m_out += u"=\"";
      Escaped(attribute->getNodeValue(), true);
      m_out += u'"';
    }
    DeclareOwnNamespace(element);
    const DOMNode* child = element->getFirstChild();
    if (!child) {
      m_out += u"/>";
    } else {
      m_out += u'>';
      bool lastWasMarkup = false;
      for (; child; child = child->getNextSibling()) {
        Node(child, level + 1);
        const auto type = child->getNodeType();
        lastWasMarkup = type == DOMNode::ELEMENT_NODE || type == DOMNode::COMMENT_NODE;
      }
      if (lastWasMarkup) NewLine(level);
      m_out += u"</";
      Raw(element->getNodeName());
      m_out += u'>';
    }
    m_bindings.resize(scope);
  }

  // Takes note of a namespace declaration among the attributes.
  void Declared(const XMLCh* name, const XMLCh* value) {
    const std::u16string_view n(name ? name : u"");
    if (n == u"xmlns") m_bindings.push_back({u"", value ? value : u""});
    if (n.substr(0, 6) == u"xmlns:") m_bindings.push_back({std::u16string(n.substr(6)), value ? value : u""});
  }

  // An element in a namespace whose prefix is not bound to it in scope
  // gets the declaration that binds it.
  void DeclareOwnNamespace(const DOMElement* element) {
    const XMLCh* uri = element->getNamespaceURI();
    if (!uri || !*uri) return;
    const XMLCh* prefix = element->getPrefix();
    const std::u16string p = prefix ? prefix : u"";
    for (auto b = m_bindings.rbegin(); b != m_bindings.rend(); ++b)
      if (b->prefix == p) {
        if (b->uri == uri) return;
        break;
      }
    m_bindings.push_back({p, uri});
    m_out += p.empty() ? u" xmlns=\"" : u" xmlns:" + p + u"=\"";
    Escaped(uri, true);
    m_out += u'"';
  }

  void NewLine(int level) {
    if (!m_pretty || m_out.empty()) return;
    m_out += u'\n';
    m_out.append(static_cast<std::size_t>(level) * 2, u' ');
  }

  // A character XML 1.0 cannot hold makes the document unwritable.
  static void Check(XMLCh c) {
    if ((c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF)
      throw std::runtime_error("not an XML character");
  }

  void Raw(const XMLCh* text) {
    if (!text) return;
    for (const XMLCh* c = text; *c; ++c) Check(*c);
    m_out += text;
  }

  void Escaped(const XMLCh* text, bool attribute) {
    if (!text) return;
    for (; *text; ++text) {
      Check(*text);
      switch (*text) {
        case u'&': m_out += u"&amp;"; break;
        case u'<': m_out += u"&lt;"; break;
        case u'>': m_out += u"&gt;"; break;
        case u'"':
          if (attribute) {
            m_out += u"&quot;";
            break;
          }
          [[fallthrough]];
        default: m_out += *text; break;
      }
    }
  }

  bool m_pretty;
  std::u16string m_out;
  std::vector<Binding> m_bindings;  // the namespace declarations in scope, innermost last
};

}  // namespace

bool CMlXMLDocument::GetXML(int format, std::string& out) {
  if (m_pBuilt) {
    if (!m_pBuilt->Root()) {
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
  DOMElement* root = m_pDocument ? m_pDocument->getDocumentElement() : nullptr;
  if (!root) {
    SetXmlError("CMlXMLDocument::GetXML");
    return false;
  }
  try {
    XmlWriter writer(format == 1);
    writer.Node(root, 0);
    out = MlUtf16ToUtf8(writer.Text().data(), writer.Text().size());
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

std::string MlReplaceAmpUnicode(std::string xml) {
  // The presentation part ends where the first annotation element begins
  // (looked for with its "<", which no escaped text holds); the annotations
  // keep their text as it is, references included.
  std::size_t limit = std::min(xml.find("<annotation encoding="), xml.find("<m:annotation encoding="));
  if (limit == std::string::npos) limit = xml.size();
  ReplaceBefore(xml, limit, "&amp;#x", "&#x", 3);
  // Resuming two characters on passes over an "&amp;" that begins right
  // after the kept "&".
  ReplaceBefore(xml, limit, "&amp;", "&", 2);
  return xml;
}
