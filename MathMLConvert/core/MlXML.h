// The layer through which the engine builds MathML documents and reads
// MathML text: xerces-c scans and validates a text, and both kinds of
// document are held in the engine's own tree (MlXMLBuilt.h). Engine texts are UTF-8; they cross to the
// library's UTF-16 strings by explicit transcoding, never through the
// process code page. Every library failure becomes engine error 2.
//
// Reading never fetches anything: the only external resource a parse may
// open is the bundled MathML DTD (and its entity modules) in the conversion's
// DTD folder (by default resources/dtd); every other DTD, entity or schema is
// refused, counted in the report, and the text is parsed without it.
//
// What a text may make the parser build is bounded while it parses, so a
// small hostile text stops early: a text that declares entities or attribute
// defaults of its own is refused (MathML needs none; the bundled DTD's
// character entities are what it uses), and so is one nested too deeply, an
// element with too many attributes, an attribute value or a text node too
// long, more nodes than any equation has, or a reference to an entity that
// no DTD declares (it would vanish silently). A text too long is refused
// before it is parsed. Each refusal is error 2 with a detail naming the
// limit.
//
// The bundled DTD is read once per thread: its grammar is kept in a pool of
// the thread's own and later parses that name it use the kept grammar.
//
// A document of a conversion records what fails in the conversion's report;
// a document on its own (a picture's SVG, a feed) keeps a report of its own.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MathMLConvert/core/MlError.h"

class CMlContext;
class CMlXMLDocument;
struct MlBuiltNode;  // a node of a document the engine builds (MlXMLBuilt.h)
class MlBuiltTree;
class MlTextSink;

class CMlXMLNode {
 public:
  CMlXMLNode() = default;
  explicit CMlXMLNode(MlBuiltNode* node) : m_pBuilt(node) {}
  virtual ~CMlXMLNode() = default;

  bool IsNull() const { return m_pBuilt == nullptr; }
  bool IsSameNode(const CMlXMLNode& other) const { return m_pBuilt == other.m_pBuilt; }
  MlBuiltNode* GetBuilt() const { return m_pBuilt; }

  class CMlXMLNodeList GetNodeList() const;
  // The children one by one, without making a list; null past the last.
  int GetChildCount() const;
  CMlXMLNode GetChild(int index) const;
  // The DOM node type 1 to 12; 0 for anything else (and for no node).
  int GetNodeType() const;
  // The name, without the reading prefix (such as "m:") when it begins with
  // it. The prefix belongs to the reader that asks, never to the process.
  std::string GetNodeName(const std::string& readingPrefix = {}) const;
  // The value as UTF-8; empty for no value and for a value that begins with
  // U+2062 (invisible times).
  std::string GetNodeValue() const;
  // Whether the value holds a character above 126.
  bool IsMultiByte() const;
  // Reads the next character of the value at or after position (a byte
  // offset in the UTF-8 value), skipping characters below 33. True at the
  // end of the value (nothing changed); otherwise false with the code point,
  // whether it is above 126, its UTF-8 text (empty for U+2062) and the
  // position after it.
  bool GetMultiByte(bool& multiByte, unsigned int& code, std::string& text, int& position) const;
  // Attributes as the text gives them: a default a DTD adds is absent.
  bool HasAttributes() const;
  bool IsAttrValue(const std::string& name) const;
  std::string GetAttrValue(const std::string& name) const;
  // The first character of the attribute's value; 0 when absent or empty.
  unsigned int GetAttrValueCode(const std::string& name) const;
  CMlXMLNode AppendChild(const CMlXMLNode& child);
  CMlXMLNode InsertFirst(const CMlXMLNode& child);
  CMlXMLNode GetParentNode() const;

 protected:
  CMlXMLNode InsertBuilt(const CMlXMLNode& child, bool first, const char* where);
  // The text of a text, comment or instruction; null for other nodes.
  const std::string* Value() const;

  MlBuiltNode* m_pBuilt = nullptr;
};

class CMlXMLElement : public CMlXMLNode {
 public:
  CMlXMLElement() = default;
  explicit CMlXMLElement(MlBuiltNode* node) : CMlXMLNode(node) {}
  // Sets an attribute without prefix; the name is taken up to its first NUL.
  void SetAttribute(const std::string& name, const std::string& value);
};

class CMlXMLText : public CMlXMLNode {
 public:
  using CMlXMLNode::CMlXMLNode;
};

class CMlXMLComment : public CMlXMLNode {
 public:
  using CMlXMLNode::CMlXMLNode;
};

class CMlXMLEntityReference : public CMlXMLNode {
 public:
  using CMlXMLNode::CMlXMLNode;
};

// The children of a node as they were when the list was made; copies share
// it.
class CMlXMLNodeList {
 public:
  CMlXMLNodeList() = default;
  explicit CMlXMLNodeList(const MlBuiltNode* parent);
  virtual ~CMlXMLNodeList() = default;

  int GetLength() const;
  // Null for an index outside the list.
  CMlXMLNode GetItem(int index) const;

 private:
  std::shared_ptr<const std::vector<CMlXMLNode>> m_pNodes;
};

class CMlXMLDocument {
 public:
  // Deepest element nesting a parsed document may have.
  static constexpr int kMaxDepth = 512;
  // Attributes one element may have, those the DTD adds included.
  static constexpr int kMaxAttributes = 256;
  // Nodes one parsed document may have (elements, attributes, texts, entity
  // references, comments); an equation has at most tens of thousands.
  static constexpr long kMaxNodes = 1L << 20;
  // Bytes of one text handed to CreateByXML.
  static constexpr std::size_t kMaxTextBytes = std::size_t(16) << 20;
  // Characters (UTF-16 units) of one attribute value and of one text node.
  static constexpr std::size_t kMaxAttributeValue = std::size_t(64) << 10;
  static constexpr std::size_t kMaxTextNode = std::size_t(1) << 20;

  // A document on its own, reading the bundled DTD of the program's
  // resources.
  CMlXMLDocument();
  // A document of the conversion: it reports into the conversion's report
  // and its parses read the conversion's DTD folder.
  explicit CMlXMLDocument(CMlContext& conversion);
  virtual ~CMlXMLDocument();
  CMlXMLDocument(const CMlXMLDocument&) = delete;
  CMlXMLDocument& operator=(const CMlXMLDocument&) = delete;

  // A document to build, with its root element; it is held in the engine's
  // own tree (MlXMLBuilt.h) and serialises as the library's DOM would.
  bool CreateByRoot(const std::string& rootName, const std::string& namespaceURI);
  bool CreateByXML(const std::string& text);
  // The same for a text the MathML reader prepared, whose document type
  // names the MathML DTD. Where the DTD can change nothing (no entity but
  // XML's own and character references, no attribute value a tokenized type
  // would normalise, the folder's DTD read whole on this thread before) the
  // text is read without it: checking every element against the DTD and
  // adding its defaulted attributes, which the tree leaves out, is most of a
  // short text's parse. Anything else reads as CreateByXML reads it.
  bool CreateByMathML(const std::string& text);
  CMlXMLElement GetRootElement();

  // Element names made later are prefix + ":" + name.
  void SetPrefix(const std::string& prefix);
  CMlXMLElement CreateElement(const std::string& name);
  CMlXMLText CreateTextNode(std::string text);
  CMlXMLComment CreateComment(const std::string& text);
  CMlXMLEntityReference CreateEntityReference(const std::string& name);
  CMlXMLNode ImportNode(const CMlXMLNode& node, bool deep);
  // Packs a finished token (see MlBuiltTree::PackLeaf); every handle to it
  // and its child is dead afterwards. Tokens it cannot pack stay as they are.
  void PackLeaf(const CMlXMLElement& token);
  // Packs a token like the one packed last but for its text, right after it
  // under parent (see MlBuiltTree::RepeatLastLeaf); false where it cannot,
  // for the caller to make the token whole.
  bool RepeatLastLeaf(const CMlXMLElement& parent, const std::string& text);

  // The root element serialised (no XML declaration); format 1 pretty-prints.
  // False, with error 2, when there is nothing to serialise or the library
  // fails; out is then untouched.
  bool GetXML(int format, std::string& out);
  // The same text handed to the sink in pieces, each ending where a node's
  // markup begins (so no tag or reference is split); false, with error 2,
  // also when the sink stops.
  bool GetXML(int format, MlTextSink& sink);
  // The same as a text; empty, with error 2 recorded, on failure.
  std::string GetXML(int format);
  // One element of the document, as GetXML writes it within the root's text
  // (the same indentation and namespace declarations), to the sink; false,
  // with error 2, as GetXML, and for an element of no document or another.
  bool GetXML(const CMlXMLElement& element, int format, MlTextSink& sink);

  // Where the document reports: the error set last and the outside
  // resources its parses refused.
  const CMlReport& Report() const { return *m_pReport; }

 private:
  CMlXMLDocument(CMlReport* report, std::string dtdFolder);
  bool Parse(const std::string& text, bool mathml);
  void SetXmlError(const std::string& detail);
  // A new tree of the document, reporting where the document does.
  void Hold(std::unique_ptr<MlBuiltTree> tree);

  CMlReport m_OwnReport;
  CMlReport* m_pReport;
  std::string m_strDTDFolder;
  std::unique_ptr<MlBuiltTree> m_pBuilt;  // a built or parsed document
  std::string m_strPrefix;
};

// The folder of the MathML DTD ("mathml2.dtd" and its modules) that ships
// with the program: resources/dtd of DZ_RESOURCES_DIR when that is set,
// else of the source tree.
const std::string& MlBundledDTDFolder();

// Explicit transcoding between engine texts (UTF-8) and library strings. A
// library text whose first character is U+2062 (invisible times) reads as
// the empty text, as the MathML reader wants.
// Malformed UTF-8 becomes U+FFFD; so do characters XML 1.0 cannot hold
// (controls other than TAB, LF, CR), which would make the output unreadable.
std::u16string MlUtf8ToUtf16(const std::string& text);
// Appends the code point as UTF-8.
void MlAppendUtf8(std::string& out, char32_t code);
std::string MlUtf16ToUtf8(const char16_t* text, std::size_t length);
// The same with every character kept, U+2062 first included.
std::string MlUtf16Text(const char16_t* text, std::size_t length);

// Engine text for markup written by hand around serialised XML, cleaned as
// the serialiser cleans it (characters XML cannot hold become U+FFFD): as
// the body of a comment (no "--", no final "-"), or as element content or
// an attribute value in double quotes (markup characters escaped).
std::string MlXmlCommentText(const std::string& text);
std::string MlXmlEscapedText(const std::string& text);
// Character data taken from serialised XML by hand (an annotation's text):
// the five predefined entities and character references resolved; any other
// reference, or one naming no character XML can hold, stays as written.
std::string MlXmlUnescapedText(std::string_view text);

// The last pass over serialised MathML: before the first annotation, every
// "&amp;#x" becomes "&#x" and every "&amp;" becomes "&". Nodes write entity
// references in text and attribute values as "&name;" and a literal "&" as
// "&amp;", which the serialiser escapes once more; this pass undoes that
// second escaping, while the annotations keep theirs.
std::string MlReplaceAmpUnicode(std::string xml);
// Where that pass stops: the first annotation element's "<"; npos for none.
std::size_t MlAnnotationsStart(std::string_view xml);
// The same pass over the part before the annotations alone, cut off already.
std::string MlReplaceAmpUnicodeOfPresentation(std::string presentation);
