/*
 * Gives the conversions an XML document to build, read and write, with the UTF-8, UTF-16 and
 * escaping helpers it needs. A document owns one tree of built nodes, started empty by
 * CreateByRoot or filled by a parse, and the node and element classes are light handles into that
 * tree. New nodes come from the document's Create methods and ImportNode, are attached with
 * AppendChild or InsertFirst, and GetXML writes the result out. Failures go to the error record of
 * the document's report, while calls on a null handle mostly just read as empty. The functions at
 * the end work on XML text already written and undo the escaping of "&" before the annotations.
 */
#include "MathMLConvert/core/MlXML.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlXMLBuilt.h"
#include "MathMLConvert/core/MlXMLReader.h"
#include "platform/base/ProgramFiles.h"
#include "platform/base/ProgramModule.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// A value that begins with this character is read as empty by most of the readers below. The UTF-8
// side tests for its bytes E2 81 A2 in BeginsInvisible.
constexpr char16_t kInvisibleTimes = 0x2062;

// A failure on a node, recorded where its tree reports.
void SetNodeError(const MlBuiltNode* node, const char* where) {
  // A tree without an error record drops the failure silently.
  if (CMlError* record = node->tree->ErrorRecord()) record->SetError(2, where);
}

bool IsXmlChar(char32_t c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// Expects a code point that is no surrogate. U+1D465 less 0x10000 is 0xD465, whose upper bits 0x35
// give D835 and whose lower ten bits 0x65 give DC65.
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
  // Reads a unit before any check, so i must be below length on entry.
  char32_t c = units[i++];
  // A high surrogate as the last unit, or before anything but a low one, falls to the next branch.
  // Only that unit is consumed then, so the character after it is still read.
  if (c >= 0xD800 && c <= 0xDBFF && i < length && units[i] >= 0xDC00 && units[i] <= 0xDFFF) {
    c = 0x10000 + ((c - 0xD800) << 10) + (units[i++] - 0xDC00);
  } else if (c >= 0xD800 && c <= 0xDFFF) {
    c = kReplacement;
  }
  return c;
}

// Keeps "--" and a final "-" out of comment text, which XML forbids there.
// The text between hyphens is copied a run at a time.
std::string CommentSafe(const std::string& text) {
  // Puts a space between neighbouring hyphens and after a final one: "a--b-" becomes "a- -b- ".
  std::string out;
  out.reserve(text.size() + 1);
  for (std::size_t at = 0; at < text.size();) {
    // The minimum turns "not found" into the text's end, so the last run is copied by the same
    // append.
    const std::size_t hyphen = std::min(text.find('-', at), text.size());
    out.append(text, at, hyphen - at);
    if (hyphen == text.size()) break;
    if (!out.empty() && out.back() == '-') out += ' ';
    out += '-';
    at = hyphen + 1;
  }
  if (!out.empty() && out.back() == '-') out += ' ';
  return out;
}

}  // namespace

// Does no checking of its own: a surrogate would come out as three bytes. The callers here rule
// those out first, in NextUtf16 and ReferencedCharacter. U+2062 gives E2 81 A2.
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

// Replaces what is malformed, or well formed but not allowed in XML, by U+FFFD, so the result
// holds only XML characters.
std::u16string MlUtf8ToUtf16(const std::string& text) {
  std::u16string out;
  // Enough for any input: no byte yields more than one unit, and a four-byte character yields two.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    unsigned char b = s[i];
    char32_t c;
    int extra;
    if (b < 0x80) {
      c = b;
      // C0 and C1 are left out because they could only begin overlong forms; they go to the last
      // branch with stray continuation bytes.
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
    // Indexed by the number of continuation bytes: E0 80 80 decodes to 0, which is below the 0x800
    // that three bytes must reach.
    if (!ok || c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      AppendUtf16(out, kReplacement);
      // A sequence cut short loses only its first byte, so E2 41 gives U+FFFD and then "A". A
      // complete sequence with a forbidden value is skipped whole, so ED A0 80 gives a single
      // U+FFFD.
      i = ok ? j : i + 1;
      continue;
    }
    AppendUtf16(out, IsXmlChar(c) ? c : kReplacement);
    i = j;
  }
  return out;
}

// The hyphens are separated last, so that the rule holds for the text as returned, after the
// cleaning.
std::string MlXmlCommentText(const std::string& text) { return CommentSafe(MlXmlClean(text)); }

namespace {

// The character a reference's name ("lt", "#60", "#x3C") stands for; 0 when
// it is none of those XML resolves by itself.
char32_t ReferencedCharacter(std::string_view name) {
  // The result 0 can mean "none" because U+0000 is no XML character and is never returned for a
  // reference.
  static constexpr std::pair<std::string_view, char32_t> kPredefined[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [entity, c] : kPredefined)
    if (name == entity) return c;
  if (name.size() < 2 || name[0] != '#') return 0;
  // Only a lower-case "x" marks a hexadecimal reference; in "#X3C" the "X" counts as a bad digit
  // and the result is 0.
  const bool hex = name[1] == 'x';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  // Eight digits fit 32 bits in either base, so the sum below cannot overflow. A longer reference
  // is left unresolved even if its extra digits are leading zeros.
  if (digits.empty() || digits.size() > 8) return 0;
  char32_t code = 0;
  for (char d : digits) {
    const int v = d >= '0' && d <= '9'                   ? d - '0'
                  : hex && d >= 'a' && d <= 'f'          ? d - 'a' + 10
                  : hex && d >= 'A' && d <= 'F'          ? d - 'A' + 10
                                                         : -1;
    if (v < 0) return 0;
    // For "#x3C" the code goes from 3 to 3 * 16 + 12 = 60, which is "<".
    code = code * (hex ? 16 : 10) + char32_t(v);
  }
  const bool xmlChar = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                       (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
  return xmlChar ? code : 0;
}

}  // namespace

// Resolves references in one pass and does not look at its own output again, so "&amp;lt;" becomes
// "&lt;" and not "<".
std::string MlXmlUnescapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    const char32_t c = end == std::string_view::npos ? 0 : ReferencedCharacter(text.substr(i + 1, end - i - 1));
    // An "&" that begins no known reference is copied alone and the scan goes on right behind it.
    // In "a & b &lt;" the first "&" finds the far ";" but no valid name, and the "&lt;" is still
    // resolved afterwards.
    if (c == 0) {
      out += text[i++];
      continue;
    }
    MlAppendUtf8(out, c);
    i = end + 1;
  }
  return out;
}

std::string MlUtf16Text(const char16_t* text, std::size_t length) {
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length;) MlAppendUtf8(out, NextUtf16(text, length, i));
  return out;
}

// A leading U+2062 empties the whole text, not just that character. MlUtf16Text is the variant
// that keeps it.
std::string MlUtf16ToUtf8(const char16_t* text, std::size_t length) {
  if (!text || length == 0 || text[0] == kInvisibleTimes) return {};
  return MlUtf16Text(text, length);
}

// ---------------------------------------------------------------- nodes

namespace {

// A value that begins with U+2062 (invisible times) reads as the empty text,
// as the MathML reader wants.
bool BeginsInvisible(const std::string& value) { return value.compare(0, 3, "\xE2\x81\xA2") == 0; }

// The character at text[i] of a valid UTF-8 text; advances i.
char32_t NextUtf8(const std::string& text, std::size_t& i) {
  // Relies on i standing at the first byte of a character; the lead byte alone decides how many
  // bytes follow.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  // The shifted mask keeps the lead byte's own bits: 0x1F for one following byte, 0x0F for two,
  // 0x07 for three.
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 0; k < extra && i < text.size(); ++k) c = (c << 6) | (byte(i++) & 0x3F);
  return c;
}

}  // namespace

CMlXMLNodeList CMlXMLNode::GetNodeList() const { return m_pBuilt ? CMlXMLNodeList(m_pBuilt) : CMlXMLNodeList(); }

int CMlXMLNode::GetChildCount() const { return m_pBuilt ? static_cast<int>(m_pBuilt->children.size()) : 0; }

// An index out of range gives a null node and records no error.
CMlXMLNode CMlXMLNode::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return {};
  return CMlXMLNode(m_pBuilt->children[static_cast<std::size_t>(index)]);
}

// Points into the tree's own node, so the pointer must not outlive it. Null for the kinds without
// a text of their own, such as elements.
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

// Kinds numbered above 12 are reported as 0, the same as a null node.
int CMlXMLNode::GetNodeType() const { return m_pBuilt && m_pBuilt->type <= 12 ? m_pBuilt->type : 0; }

std::string CMlXMLNode::GetNodeName(const std::string& readingPrefix) const {
  if (!m_pBuilt) return {};
  std::string name = m_pBuilt->type == MlBuiltNode::kText    ? "#text"
                     : m_pBuilt->type == MlBuiltNode::kCData   ? "#cdata-section"
                     : m_pBuilt->type == MlBuiltNode::kComment ? "#comment"
                                                               : m_pBuilt->name;
  // The prefix is given with its colon: "m:" turns "m:mi" into "mi". A name without it is returned
  // unchanged.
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
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and never
  // exceed 126.
  return value && std::any_of(value->begin(), value->end(), [](char c) { return static_cast<unsigned char>(c) > 126; });
}

// Reads the next character from position on, passing over blanks and control characters. Returns
// true when nothing is left, with the outputs untouched, and false when a character was read. For
// " x" from 0 it gives code 120, text "x" and position 2, and the next call returns true.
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
  // For U+2062 the text stays empty, though code and multiByte still describe the character.
  if (c != kInvisibleTimes) text.assign(*value, start, i - start);
  position = static_cast<int>(i);
  return false;
}

bool CMlXMLNode::HasAttributes() const { return m_pBuilt && !m_pBuilt->attributes.empty(); }

// Tells whether the attribute is there at all, which GetAttrValue cannot: it returns the empty
// text for a missing attribute, an empty one and one that begins with U+2062.
bool CMlXMLNode::IsAttrValue(const std::string& name) const {
  return m_pBuilt && m_pBuilt->Attribute(name) != nullptr;
}

std::string CMlXMLNode::GetAttrValue(const std::string& name) const {
  const std::string* value = m_pBuilt ? m_pBuilt->Attribute(name) : nullptr;
  return value && !BeginsInvisible(*value) ? *value : std::string();
}

// The code of the first character only, 0 for a missing or empty attribute. Unlike GetAttrValue it
// does report U+2062.
unsigned int CMlXMLNode::GetAttrValueCode(const std::string& name) const {
  const std::string* value = m_pBuilt ? m_pBuilt->Attribute(name) : nullptr;
  std::size_t i = 0;
  return value && !value->empty() ? NextUtf8(*value, i) : 0;
}

CMlXMLNode CMlXMLNode::AppendChild(const CMlXMLNode& child) { return InsertBuilt(child, false, "CMlXMLNode::AppendChild"); }

CMlXMLNode CMlXMLNode::InsertFirst(const CMlXMLNode& child) { return InsertBuilt(child, true, "CMlXMLNode::InsertFirst"); }

CMlXMLNode CMlXMLNode::InsertBuilt(const CMlXMLNode& child, bool first, const char* where) {
  // A null on either side is passed over without an error, so the null result of a failed creation
  // can be handed on; only a refused insertion is recorded.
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
  // The name ends at its first NUL, if it holds one.
  const std::string_view given(name.c_str(), strnlen(name.c_str(), name.size()));
  if (m_pBuilt->type != MlBuiltNode::kElement || !m_pBuilt->SetAttribute(given, value))
    SetNodeError(m_pBuilt, "CMlXMLElement::SetAttribute");
}

// Copies the handles as the children are now, so nodes added or moved later do not change the
// list. The parent must not be null; GetNodeList checks that.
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

MlXmlRead MlXmlReader() {
  // Looked up once for the whole run; a null result is kept too, and Parse then fails on each
  // call.
  static const MlXmlRead read = ProgramPartEntry(&dz_ml_read_xml, kXmlReadingModule, kMlXmlReadEntry);
  return read;
}

CMlXMLDocument::CMlXMLDocument() : CMlXMLDocument(nullptr, MlBundledDTDFolder()) {}

// The report belongs to the conversion, which must therefore outlive the document.
CMlXMLDocument::CMlXMLDocument(CMlContext& conversion)
    : CMlXMLDocument(&conversion.Report(), conversion.m_strDTDFolder) {}

CMlXMLDocument::CMlXMLDocument(CMlReport* report, std::string dtdFolder)
    : m_pReport(report ? report : &m_OwnReport), m_strDTDFolder(std::move(dtdFolder)) {}

namespace {

// The tree of the thread's last document, emptied, for its next one to
// build in: a batch builds one small page a file, and a kept tree's nodes
// keep their room (texts, attributes, children), so that building one
// allocates little and ending it frees nothing.
std::unique_ptr<MlBuiltTree>& SpareTree() {
  static thread_local std::unique_ptr<MlBuiltTree> spare;
  return spare;
}

}  // namespace

CMlXMLDocument::~CMlXMLDocument() {
  // One tree is kept per thread. If the slot is taken, or the tree is not worth keeping, it is
  // freed with the document.
  if (m_pBuilt && m_pBuilt->WorthKeeping() && !SpareTree()) SpareTree() = std::move(m_pBuilt);
}

// Every failure of the library, and of a document's own checks, is error 2.
void CMlXMLDocument::SetXmlError(const std::string& detail) { m_pReport->error.SetError(2, detail); }

// Takes over a tree that must not be null and frees the one held before, so handles into the old
// tree become invalid.
void CMlXMLDocument::Hold(std::unique_ptr<MlBuiltTree> tree) {
  // Set on every takeover, because a tree from the spare slot last reported to another document.
  tree->SetErrorRecord(&m_pReport->error);
  m_pBuilt = std::move(tree);
}

bool CMlXMLDocument::CreateByRoot(const std::string& rootName, const std::string& namespaceURI) {
  // Checked before anything is touched, so a bad name leaves the document's present tree in place.
  if (!MlIsXmlName(rootName)) {
    SetXmlError("CMlXMLDocument::CreateByRoot");
    return false;
  }
  // Moving the tree out empties the slot, so a second document alive on the same thread makes a
  // tree of its own.
  std::unique_ptr<MlBuiltTree> tree = std::move(SpareTree());
  if (tree)
    tree->Restart(rootName, namespaceURI);
  else
    tree = std::make_unique<MlBuiltTree>(rootName, namespaceURI);
  Hold(std::move(tree));
  return true;
}

bool CMlXMLDocument::CreateByXML(const std::string& text) { return Parse(text, false); }

bool CMlXMLDocument::CreateByMathML(const std::string& text) { return Parse(text, true); }

bool CMlXMLDocument::Parse(const std::string& text, bool mathml) {
  const MlXmlRead read = MlXmlReader();
  std::unique_ptr<MlBuiltTree> tree;
  if (read == nullptr) {
    SetXmlError(kMlXmlReaderMissing);
    return false;
  }
  // On failure nothing is held, and a tree from an earlier call stays as it was.
  if (!read(text, mathml, m_strDTDFolder, *m_pReport, tree)) return false;
  Hold(std::move(tree));
  return true;
}


CMlXMLElement CMlXMLDocument::GetRootElement() {
  MlBuiltNode* root = m_pBuilt ? m_pBuilt->Root() : nullptr;
  if (!root) SetXmlError("CMlXMLDocument::GetRootElement");
  return CMlXMLElement(root);
}

// Stored with the colon and put before the names given to CreateElement: after "m", the name "mi"
// makes "m:mi". Elements made earlier keep their names.
void CMlXMLDocument::SetPrefix(const std::string& prefix) { m_strPrefix = prefix + ":"; }

CMlXMLElement CMlXMLDocument::CreateElement(const std::string& name) {
  // Without a tree the result is null and no error is recorded; the error below is for an element
  // the tree did not make.
  if (!m_pBuilt) return {};
  MlBuiltNode* element = m_pBuilt->MakeElement(m_strPrefix + name);
  if (!element) SetXmlError("CMlXMLDocument::CreateElement");
  return CMlXMLElement(element);
}

CMlXMLText CMlXMLDocument::CreateTextNode(std::string text) {
  return CMlXMLText(m_pBuilt ? m_pBuilt->MakeText(std::move(text)) : nullptr);
}

CMlXMLComment CMlXMLDocument::CreateComment(const std::string& text) {
  // Only the hyphens are adjusted here; MlXmlCommentText also cleans the text.
  return CMlXMLComment(m_pBuilt ? m_pBuilt->MakeComment(CommentSafe(text)) : nullptr);
}

CMlXMLEntityReference CMlXMLDocument::CreateEntityReference(const std::string& name) {
  if (!m_pBuilt) return {};
  MlBuiltNode* reference = m_pBuilt->MakeEntityReference(name);
  if (!reference) SetXmlError("CMlXMLDocument::CreateEntityReference");
  return CMlXMLEntityReference(reference);
}

// Makes a copy that belongs to this document's tree, which is needed since a node can only be
// inserted under one of the same document. The copy still has to be attached. A null node gives
// null without an error.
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
    // Assigned only once the text is complete, so out keeps its old content if writing throws.
    out = m_pBuilt->Serialise(format == 1);
    return true;
  } catch (...) {
    SetXmlError("CMlXMLDocument::GetXML");
    return false;
  }
}

// A missing tree or root becomes a null element, which the overload below reports as the error.
bool CMlXMLDocument::GetXML(int format, MlTextSink& sink) {
  return GetXML(CMlXMLElement(m_pBuilt ? m_pBuilt->Root() : nullptr), format, sink);
}

bool CMlXMLDocument::GetXML(const CMlXMLElement& element, int format, MlTextSink& sink) {
  const MlBuiltNode* node = element.GetBuilt();
  // The element must be of this document's own tree; a handle from another document is refused.
  if (!m_pBuilt || !node || node->tree != m_pBuilt.get() || node->type != MlBuiltNode::kElement) {
    SetXmlError("CMlXMLDocument::GetXML");
    return false;
  }
  try {
    m_pBuilt->Serialise(*node, format == 1, sink);
    return true;
  } catch (...) {
    // Pieces the sink took before the exception are not taken back.
    SetXmlError("CMlXMLDocument::GetXML");
    return false;
  }
}

// A failure shows only as an empty text here; the reason is in the error record.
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
    // Zero only before the first replacement, since each one moves it past a non-empty match.
    if (copied == 0) out.reserve(text.size());  // the text only shrinks: room made once
    out.append(text, copied, at - copied);
    out += to;
    copied = at + from.size();
    // The search position is in the old text, hence the difference. With "&amp;&amp;", "&" and a
    // resume of 2, copied is 5 and the search goes on at 6, so the second one stays: "&&amp;".
    at = text.find(from, copied + (resume - to.size()));
  }
  if (copied == 0) return;
  out.append(text, copied, std::string::npos);
  // Every replacement lay before the limit, so it moves by the whole shrinkage: "&amp;#x41;" goes
  // from 10 characters to 6. The subtraction needs a replacement no longer than what it replaces.
  limit -= text.size() - out.size();
  text = std::move(out);
}

}  // namespace

std::size_t MlAnnotationsStart(std::string_view xml) {
  // Its "<" (which no escaped text holds) begins every tag of a long text,
  // so the name is looked for by skipping, then its "<" checked.
  static constexpr std::string_view kName = "annotation encoding=";
  // The searcher keeps iterators into kName, so the name has to be static as well.
  static const std::boyer_moore_horspool_searcher kSearcher(kName.begin(), kName.end());
  for (auto at = xml.begin();;) {
    at = std::search(at, xml.end(), kSearcher);
    if (at == xml.end()) return std::string_view::npos;
    const auto name = static_cast<std::size_t>(at - xml.begin());
    // Returns the place of the "<", not of the name: for "<m:annotation encoding=" at 20 the name
    // is found at 23 and 20 is returned. A match without either opening is passed over and the
    // search continues.
    if (name >= 1 && xml[name - 1] == '<') return name - 1;
    if (name >= 3 && xml.substr(name - 3, 3) == "<m:") return name - 3;
    ++at;
  }
}

std::string MlReplaceAmpUnicode(std::string xml) {
  // The presentation part ends where the first annotation element begins;
  // the annotations keep their text as it is, references included (no
  // "&amp;" reaches past that "<").
  const std::size_t limit = MlAnnotationsStart(xml);
  if (limit == std::string::npos) return MlReplaceAmpUnicodeOfPresentation(std::move(xml));
  // The first part is a copy, so xml is still whole when its rest is appended unchanged.
  return MlReplaceAmpUnicodeOfPresentation(xml.substr(0, limit)).append(xml, limit, std::string::npos);
}

std::string MlReplaceAmpUnicodeOfPresentation(std::string presentation) {
  std::size_t limit = presentation.size();
  // Has to come before the general pass, which skips an "&amp;" right behind another.
  // "&amp;&amp;#x41;" first becomes "&amp;&#x41;" and then "&&#x41;"; the general pass alone would
  // leave "&&amp;#x41;".
  ReplaceBefore(presentation, limit, "&amp;#x", "&#x", 3);
  // Resuming two characters on passes over an "&amp;" that begins right
  // after the kept "&".
  ReplaceBefore(presentation, limit, "&amp;", "&", 2);
  return presentation;
}
