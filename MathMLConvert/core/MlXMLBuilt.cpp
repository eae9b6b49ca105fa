#include "MathMLConvert/core/MlXMLBuilt.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "MathMLConvert/core/MlTextSink.h"
#include "MathMLConvert/core/MlXML.h"
#include "platform/base/ByteBlocks.h"

namespace {

// What a byte of a text is to the writer: a byte past ASCII, a control XML
// 1.0 cannot hold, markup written as an entity, the quote an attribute's
// value writes as one; none of these for the rest. One look a byte: the
// texts are mostly long runs of plain ones (the carried KVF block).
enum : unsigned char { kPastAscii = 1, kRefusedControl = 2, kMarkup = 4, kQuote = 8 };

constexpr std::array<unsigned char, 256> kByteKinds = [] {
  std::array<unsigned char, 256> kinds{};
  for (std::size_t b = 0; b < kinds.size(); ++b) {
    if (b >= 0x80) kinds[b] = kPastAscii;
    if (b < 0x20 && b != 0x09 && b != 0x0A && b != 0x0D) kinds[b] = kRefusedControl;
  }
  kinds['&'] = kinds['<'] = kinds['>'] = kMarkup;
  kinds['"'] = kQuote;
  return kinds;
}();

unsigned char KindOf(char c) { return kByteKinds[static_cast<unsigned char>(c)]; }

bool IsPlainByte(char c) { return !(KindOf(c) & (kPastAscii | kRefusedControl)); }

// Eight bytes a look: a word of bytes from a space to 0x7F is plain, and
// only a word with another byte (past ASCII, or below a space: a tab, line
// feed or return is plain too) is looked at byte by byte.
bool IsPlainAscii(const std::string& text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080, kSpaces = 0x2020202020202020;
  const char* const end = text.data() + text.size();
  const char* at = text.data();
  const auto plain = [](char c) { return IsPlainByte(c); };  // a lambda, inlined: no call a byte
  // A long text (the carried KVF block) is looked at a block at a time.
  for (; end - at >= kByteBlock; at += kByteBlock)
    for (std::uint64_t maybe = BlockHighBytes(at) | BlockBytesBelow(at, ' '); maybe != 0; maybe &= maybe - 1)
      if (!IsPlainByte(at[std::countr_zero(maybe)])) return false;
  for (; end - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    // A byte below a space borrows in the subtraction, setting its high bit.
    if (((word | (word - kSpaces)) & kHighBits) != 0 && !std::all_of(at, at + 8, plain)) return false;
  }
  return std::all_of(at, end, plain);
}

// A bit for each byte of the block at p that Writer::Escaped may write as
// an entity or refuse: markup, the quote in an attribute's value, and
// every byte below a space (tab, line feed and return among them).
std::uint64_t MaybeEscaped(const char* p, bool attribute) {
  const std::uint64_t markup = attribute ? BlockBytesAmong(p, '&', '<', '>', '"') : BlockBytesAmong(p, '&', '<', '>');
  return markup | BlockBytesBelow(p, ' ');
}

// A control character XML 1.0 cannot hold makes the document
// unwritable (the tree's texts are cleaned; a node changed behind the
// tree's back can still hold one).
void Check(char c) {
  if (KindOf(c) & kRefusedControl) throw std::runtime_error("not an XML character");
}

// Appends the text with its markup (and, in an attribute's value, its
// quotes) written as entities; throws for a control XML cannot hold.
template <class Out>
void AppendEscaped(Out& out, std::string_view text, bool attribute) {
  const unsigned char special = kRefusedControl | kMarkup | (attribute ? kQuote : 0);
  std::size_t plain = 0;
  const auto escape = [&](std::size_t i) {
    if ((KindOf(text[i]) & special) == 0) return;
    Check(text[i]);
    out.append(text, plain, i - plain);
    out += MlXmlEntityOf(text[i]);
    plain = i + 1;
  };
  std::size_t i = 0;
  // A long text (the carried KVF block) is looked at a block at a time:
  // only its few bytes that may need an entity are looked at one by one.
  for (; text.size() - i >= std::size_t(kByteBlock); i += kByteBlock)
    for (std::uint64_t maybe = MaybeEscaped(text.data() + i, attribute); maybe != 0; maybe &= maybe - 1)
      escape(i + static_cast<std::size_t>(std::countr_zero(maybe)));
  for (; i < text.size(); ++i) escape(i);
  out.append(text, plain, std::string_view::npos);
}

// What a byte may be in an XML name: its first character, or any after
// (characters above ASCII are taken as both). Every element's name is
// checked as it is made.
enum : unsigned char { kNameStart = 1, kNameChar = 2 };

constexpr std::array<unsigned char, 256> kNameKinds = [] {
  std::array<unsigned char, 256> kinds{};
  for (std::size_t b = 0; b < kinds.size(); ++b) {
    const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    if (letter || b == '_' || b == ':' || b >= 0x80) kinds[b] = kNameStart | kNameChar;
    if ((b >= '0' && b <= '9') || b == '-' || b == '.') kinds[b] = kNameChar;
  }
  return kinds;
}();

bool IsNameStart(char c) { return kNameKinds[static_cast<unsigned char>(c)] & kNameStart; }
bool IsNameChar(char c) { return kNameKinds[static_cast<unsigned char>(c)] & kNameChar; }

std::string_view PrefixOf(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

// A leaf run holds one record per leaf: the index of its shape in the
// tree's table (seven bits a byte, low bits first, the high bit set on every
// byte but the last) and its content (the text or the entity's name) ended
// by a NUL. A shape is the leaf's kind, its name, its attributes' names and
// values and an empty field, each field ended by a NUL, which no name and no
// cleaned text holds: a run of letters shares one shape, so a letter costs
// its content and two bytes. The kind says what the element held and, upper
// case, that it was made in the document's namespace.
constexpr char kPackedEmpty = 'e', kPackedText = 't', kPackedReference = 'r';

char PackedKind(char child, bool namespaced) { return namespaced ? static_cast<char>(child - 'a' + 'A') : child; }
bool PackedNamespaced(char kind) { return kind < 'a'; }
char PackedChild(char kind) { return PackedNamespaced(kind) ? static_cast<char>(kind - 'A' + 'a') : kind; }

std::string_view NextField(std::string_view& packed) {
  const std::size_t end = std::min(packed.find('\0'), packed.size());
  const std::string_view field = packed.substr(0, end);
  packed.remove_prefix(std::min(end + 1, packed.size()));
  return field;
}

void AppendShapeIndex(std::string& packed, std::size_t index) {
  for (; index >= 0x80; index >>= 7) packed += static_cast<char>(0x80 | (index & 0x7F));
  packed += static_cast<char>(index);
}

std::size_t NextShapeIndex(std::string_view& packed) {
  std::size_t index = 0;
  for (unsigned shift = 0; !packed.empty() && shift < 64; shift += 7) {
    const auto byte = static_cast<unsigned char>(packed.front());
    packed.remove_prefix(1);
    index |= std::size_t(byte & 0x7F) << shift;
    if (byte < 0x80) break;
  }
  return index;
}

// One packed leaf: its shape's fields and its content.
struct PackedLeaf {
  char kind;
  std::string_view name;
  std::string_view attributes;  // name, value, ... each ended by a NUL; then the empty field
  std::string_view content;
};

// The next leaf of a run; a leaf of no shape in the table (which the tree
// never writes) makes the document unwritable.
PackedLeaf NextLeaf(std::string_view& packed, const std::vector<const std::string*>& shapes) {
  const std::size_t index = NextShapeIndex(packed);
  if (index >= shapes.size() || shapes[index]->empty()) throw std::runtime_error("a leaf of no known shape");
  std::string_view shape = *shapes[index];
  PackedLeaf leaf{shape.front(), {}, {}, NextField(packed)};
  shape.remove_prefix(1);
  leaf.name = NextField(shape);
  leaf.attributes = shape;
  return leaf;
}

bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// The deepest level a pretty-printed line is indented for (see NewLine).
constexpr int kDeepestIndent = 40;
// A line break and the deepest line's indentation (two spaces a level): a
// new line is one append of its start.
constexpr std::string_view kIndentedLine =
    "\n                                                                                ";
static_assert(kIndentedLine.size() == 1 + 2 * kDeepestIndent);

// Counts what a writer would write: the length of a document is measured
// before it is written, so its text is made once at its size (a text grown
// by doubling would hold up to twice the document at its peak).
class Measure {
 public:
  void operator+=(char) { ++m_size; }
  void operator+=(std::string_view text) { m_size += text.size(); }
  void append(std::string_view text, std::size_t from, std::size_t count) {
    m_size += std::min(count, text.size() - from);
  }
  void append(std::size_t count, char) { m_size += count; }
  bool empty() const { return m_size == 0; }
  std::size_t size() const { return m_size; }

 private:
  std::size_t m_size = 0;
};

// The writer's markup is appended with its length known: no strlen a tag.
using std::string_view_literals::operator""sv;

// A streamed text is handed on in pieces of about this size.
constexpr std::size_t kStreamPiece = std::size_t(64) << 10;

// Writes the tree as CMlXMLDocument's writer writes a DOM (see GetXML), into
// a string or a Measure. With a sink, the string is handed on whenever it
// has grown to a piece, and only where a node's markup begins (a line break
// or a "<"): no reference and no tag is ever split between two pieces.
template <class Out>
class Writer {
 public:
  Writer(bool pretty, const std::string& namespaceURI, const std::vector<const std::string*>& shapes,
         MlTextSink* sink = nullptr)
      : m_pretty(pretty), m_namespace(namespaceURI), m_shapes(shapes), m_sink(sink) {}

  void Node(const MlBuiltNode& node, int level) {
    switch (node.type) {
      case MlBuiltNode::kElement: Element(node, level); break;
      case MlBuiltNode::kText:
      case MlBuiltNode::kCData: Escaped(node.value, false); break;
      case MlBuiltNode::kComment:
        PieceBreak();
        NewLine(level);
        m_out += "<!--"sv;
        for (char c : node.value) Check(c);
        m_out += node.value;
        m_out += "-->"sv;
        break;
      case MlBuiltNode::kEntityReference:
        m_out += '&';
        m_out += node.name;
        m_out += ';';
        break;
      case MlBuiltNode::kLeafRun: LeafRun(node.value, level); break;
      default: break;
    }
  }

  // Takes on the namespaces an ancestor of the nodes to write declares, as
  // writing its opening tag would: an element written alone reads as it
  // does within the whole text. Outermost first.
  void Enter(const MlBuiltNode& ancestor) {
    for (const auto& [attributeName, value] : ancestor.attributes) Declared(attributeName, value);
    if (ancestor.namespaced) Bind(PrefixOf(ancestor.name));
  }

  Out& Text() { return m_out; }

  // Hands what is left to the sink.
  void Finish() {
    if (m_sink && !m_out.empty()) Hand(true);
  }

  // What to do before the first of two pieces or more is handed on (make
  // room for the whole text): a text of one piece goes on at once.
  void BeforeSecondPiece(std::function<void()> prepare) { m_beforeSecondPiece = std::move(prepare); }

 private:
  struct Opening;

  struct Binding {
    std::string_view prefix, uri;
  };

  void Element(const MlBuiltNode& element, int level) {
    PieceBreak();
    NewLine(level);
    const std::size_t scope = m_bindings.size();
    OpenTag(element.name, element.attributes, element.namespaced);
    if (element.children.empty()) {
      m_out += "/>"sv;
    } else {
      m_out += '>';
      bool lastWasMarkup = false;
      for (const MlBuiltNode* child : element.children) {
        Node(*child, level + 1);
        lastWasMarkup = child->type == MlBuiltNode::kElement || child->type == MlBuiltNode::kComment ||
                        child->type == MlBuiltNode::kLeafRun;
      }
      if (lastWasMarkup) NewLine(level);
      CloseTag(element.name);
    }
    m_bindings.resize(scope);
  }

  // Each packed leaf exactly as Element writes the element it was. The
  // namespaces in scope are the same for every leaf of a run, so a shape's
  // opening tag is made once a run and repeated after.
  void LeafRun(std::string_view packed, int level) {
    ++m_run;
    while (!packed.empty()) {
      const std::size_t index = NextShapeIndex(packed);
      const std::string_view content = NextField(packed);
      PieceBreak();
      NewLine(level);
      const Opening& opening = Open(index);
      if (opening.child == kPackedEmpty) continue;
      if (opening.child == kPackedText) {
        Escaped(content, false);
      } else {
        m_out += '&';
        m_out += content;
        m_out += ';';
      }
      CloseTag(opening.name);
    }
  }

  // The opening tag of a leaf of the shape, "/>" or ">" included.
  const Opening& Open(std::size_t index) {
    if (index >= m_shapes.size() || m_shapes[index]->empty()) throw std::runtime_error("a leaf of no known shape");
    if (m_openings.size() < m_shapes.size()) m_openings.resize(m_shapes.size());
    Opening& opening = m_openings[index];
    if (opening.run == m_run) {
      if constexpr (std::is_same_v<Out, std::string>)
        m_out += opening.bytes;
      else
        m_out.append(opening.size, ' ');
      return opening;
    }
    std::string_view shape = *m_shapes[index];
    const char kind = shape.front();
    shape.remove_prefix(1);
    opening.name = NextField(shape);
    opening.child = PackedChild(kind);
    m_leafAttributes.clear();
    for (std::string_view attribute = NextField(shape); !attribute.empty(); attribute = NextField(shape))
      m_leafAttributes.emplace_back(attribute, NextField(shape));
    const std::size_t start = m_out.size();
    const std::size_t scope = m_bindings.size();
    OpenTag(opening.name, m_leafAttributes, PackedNamespaced(kind));
    m_bindings.resize(scope);
    m_out += opening.child == kPackedEmpty ? "/>"sv : ">"sv;
    if constexpr (std::is_same_v<Out, std::string>)
      opening.bytes.assign(m_out, start);
    else
      opening.size = m_out.size() - start;
    opening.run = m_run;
    return opening;
  }

  template <class Attributes>
  void OpenTag(std::string_view name, const Attributes& attributes, bool namespaced) {
    m_out += '<';
    m_out += name;
    for (const auto& [attributeName, value] : attributes) {
      Declared(attributeName, value);
      m_out += ' ';
      m_out += attributeName;
      m_out += "=\""sv;
      Escaped(value, true);
      m_out += '"';
    }
    if (namespaced) DeclareOwnNamespace(PrefixOf(name));
  }

  void CloseTag(std::string_view name) {
    m_out += "</"sv;
    m_out += name;
    m_out += '>';
  }

  void Declared(std::string_view name, std::string_view value) {
    if (name == "xmlns") m_bindings.push_back({"", value});
    if (name.substr(0, 6) == "xmlns:") m_bindings.push_back({name.substr(6), value});
  }

  // Binds the prefix to the document's namespace; false when it is bound
  // so already (or there is none), and nothing need be declared.
  bool Bind(std::string_view prefix) {
    if (m_namespace.empty()) return false;
    for (auto b = m_bindings.rbegin(); b != m_bindings.rend(); ++b)
      if (b->prefix == prefix) {
        if (b->uri == m_namespace) return false;
        break;
      }
    m_bindings.push_back({prefix, m_namespace});
    return true;
  }

  void DeclareOwnNamespace(std::string_view prefix) {
    if (!Bind(prefix)) return;
    m_out += prefix.empty() ? " xmlns=\""sv : " xmlns:"sv;
    if (!prefix.empty()) {
      m_out += prefix;
      m_out += "=\""sv;
    }
    Escaped(m_namespace, true);
    m_out += '"';
  }

  // Lines deeper than kDeepestIndent are indented as lines at that depth:
  // indenting by the full depth would make a deep document's text grow
  // with the square of its depth (2,000 levels: 90 MB for 100 KB of KVF).
  void NewLine(int level) {
    if (!m_pretty || (m_out.empty() && !m_handed)) return;
    m_out += kIndentedLine.substr(0, 1 + static_cast<std::size_t>(std::clamp(level, 0, kDeepestIndent)) * 2);
  }

  // Called where a node's markup is about to begin.
  void PieceBreak() {
    if constexpr (std::is_same_v<Out, std::string>)
      if (m_sink && m_out.size() >= kStreamPiece) Hand();
  }

  void Hand(bool last = false) {
    if constexpr (std::is_same_v<Out, std::string>) {
      if (!m_handed && !last && m_beforeSecondPiece) m_beforeSecondPiece();
      if (!m_sink->Write(m_out)) throw std::runtime_error("the text's taker stopped");
      m_out.clear();
      m_handed = true;
    }
  }

  void Escaped(std::string_view text, bool attribute) { AppendEscaped(m_out, text, attribute); }

  bool m_pretty;
  const std::string& m_namespace;
  const std::vector<const std::string*>& m_shapes;
  MlTextSink* m_sink;
  std::function<void()> m_beforeSecondPiece;
  bool m_handed = false;  // some text went to the sink already
  Out m_out;
  std::vector<Binding> m_bindings;  // the namespace declarations in scope, innermost last
  std::vector<std::pair<std::string_view, std::string_view>> m_leafAttributes;
  // Per leaf shape, its opening tag as last made, and in which run.
  struct Opening {
    std::size_t run = 0;
    char child = kPackedEmpty;
    std::string_view name;
    std::string bytes;
    std::size_t size = 0;
  };
  std::vector<Opening> m_openings;
  std::size_t m_run = 0;
};

}  // namespace

std::string_view MlXmlEntityOf(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return {};
  }
}

std::string MlXmlEscapedText(const std::string& text) {
  const std::string cleaned = MlXmlClean(text);
  std::string out;
  out.reserve(cleaned.size());
  // Cleaning leaves no control that XML refuses: nothing throws.
  AppendEscaped(out, cleaned, true);
  return out;
}

std::string MlXmlClean(const std::string& text) {
  if (IsPlainAscii(text)) return text;
  const std::u16string wide = MlUtf8ToUtf16(text);
  std::string out;
  out.reserve(text.size());
  // The transcoder writes only whole surrogate pairs.
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
    MlAppendUtf8(out, c);
  }
  return out;
}

bool MlIsXmlName(std::string_view name) {
  const auto nameChar = [](char c) { return IsNameChar(c); };  // a lambda, inlined: no call a byte
  return !name.empty() && IsNameStart(name[0]) && std::all_of(name.begin(), name.end(), nameChar);
}

std::string_view MlBuiltNode::Prefix() const { return PrefixOf(name); }

bool MlBuiltNode::SetAttribute(std::string_view attributeName, const std::string& attributeValue) {
  if (!MlIsXmlName(attributeName)) return false;
  const auto at = std::lower_bound(attributes.begin(), attributes.end(), attributeName,
                                   [](const auto& a, std::string_view n) { return a.first < n; });
  std::string cleaned = MlXmlClean(attributeValue);
  if (at != attributes.end() && at->first == attributeName)
    at->second = std::move(cleaned);
  else
    attributes.emplace(at, std::string(attributeName), std::move(cleaned));
  return true;
}

const std::string* MlBuiltNode::Attribute(std::string_view attributeName) const {
  for (const auto& [n, v] : attributes)
    if (n == attributeName) return &v;
  return nullptr;
}

MlBuiltTree::MlBuiltTree(const std::string& rootName, std::string namespaceURI)
    : m_strNamespace(std::move(namespaceURI)) {
  m_pRoot = MakeElement(rootName);
}

MlBuiltTree::NodeBlock::NodeBlock(std::size_t size)
    : m_nodes(std::allocator<MlBuiltNode>().allocate(size)), m_size(size) {}

MlBuiltTree::NodeBlock::NodeBlock(NodeBlock&& other) noexcept
    : m_nodes(std::exchange(other.m_nodes, nullptr)), m_size(other.m_size), m_made(std::exchange(other.m_made, 0)) {}

MlBuiltTree::NodeBlock::~NodeBlock() {
  if (m_nodes == nullptr) return;
  std::destroy_n(m_nodes, m_made);
  std::allocator<MlBuiltNode>().deallocate(m_nodes, m_size);
}

MlBuiltNode& MlBuiltTree::NodeBlock::Take(std::size_t n) {
  if (n == m_made) {
    ::new (static_cast<void*>(m_nodes + n)) MlBuiltNode;
    ++m_made;
  }
  return m_nodes[n];
}

MlBuiltNode& MlBuiltTree::NewNode() {
  if (m_blocks.empty() || m_blockUsed == BlockSize(m_block)) {
    if (!m_blocks.empty()) ++m_block;
    if (m_block == m_blocks.size()) m_blocks.emplace_back(BlockSize(m_block));
    m_blockUsed = 0;
  }
  return m_blocks[m_block].Take(m_blockUsed++);
}

void MlBuiltTree::Restart(const std::string& rootName, std::string namespaceURI) {
  for (std::size_t block = 0; block < m_blocks.size() && block <= m_block; ++block) {
    const std::size_t used = block < m_block ? BlockSize(block) : m_blockUsed;
    for (std::size_t n = 0; n < used; ++n) Empty(m_blocks[block][n]);
  }
  m_block = 0;
  m_blockUsed = 0;
  m_reusable.clear();
  m_pErrors = nullptr;
  m_strNamespace = std::move(namespaceURI);
  m_shapeIndex.clear();
  m_leafShapes.clear();
  m_lastShape = 0;
  m_pLastRun = nullptr;
  m_pRoot = MakeElement(rootName);
}

MlBuiltNode* MlBuiltTree::Make(int type, std::string name, std::string value) {
  MlBuiltNode& node = m_reusable.empty() ? NewNode() : *m_reusable.back();
  if (!m_reusable.empty()) m_reusable.pop_back();
  node.type = type;
  node.name = std::move(name);
  node.value = std::move(value);
  node.tree = this;
  return &node;
}

MlBuiltNode* MlBuiltTree::MakeElement(std::string qualifiedName) {
  if (!MlIsXmlName(qualifiedName)) return nullptr;
  MlBuiltNode* node = Make(MlBuiltNode::kElement, std::move(qualifiedName), {});
  node->namespaced = !m_strNamespace.empty();
  return node;
}

MlBuiltNode* MlBuiltTree::MakeText(std::string text) {
  if (!IsPlainAscii(text)) text = MlXmlClean(text);
  return Make(MlBuiltNode::kText, {}, std::move(text));
}

MlBuiltNode* MlBuiltTree::MakeComment(const std::string& text) {
  return Make(MlBuiltNode::kComment, {}, MlXmlClean(text));
}

MlBuiltNode* MlBuiltTree::MakeEntityReference(const std::string& entityName) {
  return MlIsXmlName(entityName) ? Make(MlBuiltNode::kEntityReference, entityName, {}) : nullptr;
}

MlBuiltNode* MlBuiltTree::AddParsed(MlBuiltNode* parent, int type, std::string name, std::string value) {
  MlBuiltNode* node = Make(type, std::move(name), std::move(value));
  if (parent) {
    node->parent = parent;
    parent->children.push_back(node);
  } else if (!m_pRoot && type == MlBuiltNode::kElement) {
    m_pRoot = node;
  }
  return node;
}

MlBuiltNode* MlBuiltTree::Copy(const MlBuiltNode& node, bool deep) {
  MlBuiltNode* copy = nullptr;
  switch (node.type) {
    case MlBuiltNode::kElement:
      copy = MakeElement(node.name);
      if (copy) copy->attributes = node.attributes;
      break;
    case MlBuiltNode::kText:
    case MlBuiltNode::kCData: return Make(MlBuiltNode::kText, {}, node.value);
    case MlBuiltNode::kComment: return Make(MlBuiltNode::kComment, {}, node.value);
    case MlBuiltNode::kEntityReference: return MakeEntityReference(node.name);
    case MlBuiltNode::kLeafRun: return CopyLeafRun(node);
    default: return nullptr;
  }
  if (!copy || !deep) return copy;
  for (const MlBuiltNode* child : node.children)
    if (MlBuiltNode* c = Copy(*child, true)) Insert(copy, c, false);
  return copy;
}

bool MlBuiltTree::Insert(MlBuiltNode* parent, MlBuiltNode* child, bool first) {
  if (parent->tree != child->tree || parent->type != MlBuiltNode::kElement || parent == child) return false;
  // Only a node with children can be an ancestor of the parent; the writers
  // mostly insert empty elements, and walking up from each would cost the
  // depth per insertion.
  if (!child->children.empty())
    for (const MlBuiltNode* up = parent->parent; up; up = up->parent)
      if (up == child) return false;
  if (MlBuiltNode* old = child->parent) {
    old->children.erase(std::find(old->children.begin(), old->children.end(), child));
  } else if (child == child->tree->m_pRoot) {
    child->tree->m_pRoot = nullptr;  // the document is left without its root element
  }
  child->parent = parent;
  // An element mostly holds a few children: room for them is made at once,
  // not grown from one to two to four.
  constexpr std::size_t kFirstChildren = 4;
  if (parent->children.capacity() == 0) parent->children.reserve(kFirstChildren);
  parent->children.insert(first ? parent->children.begin() : parent->children.end(), child);
  return true;
}

bool MlBuiltTree::PackLeaf(MlBuiltNode* element) {
  MlBuiltNode* parent = element->parent;
  if (element->type != MlBuiltNode::kElement || element->tree != this || !parent || parent->children.back() != element ||
      element->children.size() > 1)
    return false;
  const MlBuiltNode* child = element->children.empty() ? nullptr : element->children.front();
  if (child && child->type != MlBuiltNode::kText && child->type != MlBuiltNode::kEntityReference) return false;
  std::string_view content;
  if (child) content = child->type == MlBuiltNode::kText ? child->value : child->name;
  if (HoldsNul(content) || std::any_of(element->attributes.begin(), element->attributes.end(),
                                       [](const auto& attribute) { return HoldsNul(attribute.second); }))
    return false;

  parent->children.pop_back();
  MlBuiltNode* run = parent->children.empty() ? nullptr : parent->children.back();
  if (!run || run->type != MlBuiltNode::kLeafRun) {
    run = Make(MlBuiltNode::kLeafRun, {}, {});
    run->parent = parent;
    parent->children.push_back(run);
  }
  const char kind = !child ? kPackedEmpty : child->type == MlBuiltNode::kText ? kPackedText : kPackedReference;
  m_shapeKey.clear();
  m_shapeKey += PackedKind(kind, element->namespaced);
  // Each field with the NUL that ends a string's characters.
  m_shapeKey.append(element->name.c_str(), element->name.size() + 1);
  for (const auto& [name, value] : element->attributes) {
    m_shapeKey.append(name.c_str(), name.size() + 1);
    m_shapeKey.append(value.c_str(), value.size() + 1);
  }
  m_shapeKey.push_back('\0');
  AppendLeaf(*run, m_shapeKey, content);
  if (child) Reuse(element->children.front());
  Reuse(element);
  return true;
}

bool MlBuiltTree::RepeatLastLeaf(MlBuiltNode* parent, const std::string& text) {
  if (!parent || parent->children.empty() || parent->children.back() != m_pLastRun ||
      m_lastShape >= m_leafShapes.size() || PackedChild(m_leafShapes[m_lastShape]->front()) != kPackedText)
    return false;
  // Cleaning leaves no NUL (XML holds none), so the text always packs.
  AppendShapeIndex(m_pLastRun->value, m_lastShape);
  if (IsPlainAscii(text))
    m_pLastRun->value.append(text);
  else
    m_pLastRun->value.append(MlXmlClean(text));
  m_pLastRun->value.push_back('\0');
  return true;
}

std::size_t MlBuiltTree::ShapeIndex(const std::string& shape) {
  // A run's leaves mostly share the shape of the one before.
  if (m_lastShape < m_leafShapes.size() && *m_leafShapes[m_lastShape] == shape) return m_lastShape;
  const auto [at, added] = m_shapeIndex.try_emplace(shape, m_leafShapes.size());
  if (added) m_leafShapes.push_back(&at->first);
  m_lastShape = at->second;
  return m_lastShape;
}

void MlBuiltTree::AppendLeaf(MlBuiltNode& run, const std::string& shape, std::string_view content) {
  AppendShapeIndex(run.value, ShapeIndex(shape));
  run.value.append(content).push_back('\0');
  m_pLastRun = &run;
}

MlBuiltNode* MlBuiltTree::CopyLeafRun(const MlBuiltNode& run) {
  if (run.tree == this) return Make(MlBuiltNode::kLeafRun, {}, run.value);
  // Another tree's shapes have indices of their own.
  MlBuiltNode* copy = Make(MlBuiltNode::kLeafRun, {}, {});
  std::string shape;
  for (std::string_view packed = run.value; !packed.empty();) {
    const PackedLeaf leaf = NextLeaf(packed, run.tree->m_leafShapes);
    shape.assign(1, leaf.kind).append(leaf.name).push_back('\0');
    shape.append(leaf.attributes);
    AppendLeaf(*copy, shape, leaf.content);
  }
  return copy;
}

void MlBuiltTree::Empty(MlBuiltNode& node) {
  // A long text's room is given back: a kept tree holds only what a small
  // document needs (a page's carried KVF block is some 2 KB), at most 8
  // MB (2,032 nodes of 4 KB) however long its texts were.
  constexpr std::size_t kKeptText = 4 * 1024;
  node.name.clear();
  if (node.value.capacity() > kKeptText)
    std::string().swap(node.value);
  else
    node.value.clear();
  node.namespaced = false;
  node.attributes.clear();
  node.parent = nullptr;
  node.children.clear();
}

void MlBuiltTree::Reuse(MlBuiltNode* node) {
  Empty(*node);
  m_reusable.push_back(node);
}

std::string MlBuiltTree::Serialise(bool pretty) const {
  Writer<Measure> measure(pretty, m_strNamespace, m_leafShapes);
  measure.Node(*m_pRoot, 0);
  Writer<std::string> writer(pretty, m_strNamespace, m_leafShapes);
  writer.Text().reserve(measure.Text().size());
  writer.Node(*m_pRoot, 0);
  return std::move(writer.Text());
}

void MlBuiltTree::Serialise(bool pretty, MlTextSink& sink) const { Serialise(*m_pRoot, pretty, sink); }

void MlBuiltTree::Serialise(const MlBuiltNode& element, bool pretty, MlTextSink& sink) const {
  std::vector<const MlBuiltNode*> ancestors;
  for (const MlBuiltNode* up = element.parent; up; up = up->parent) ancestors.push_back(up);
  const auto writeInScope = [&](auto& writer) {
    for (auto a = ancestors.rbegin(); a != ancestors.rend(); ++a) writer.Enter(**a);
    writer.Node(element, static_cast<int>(ancestors.size()));
  };
  Writer<std::string> writer(pretty, m_strNamespace, m_leafShapes, &sink);
  // A sink that holds the whole text makes room for all of it before it
  // takes a second piece; one piece it takes as it is, and a short text is
  // not written twice, once to measure it.
  if (sink.HoldsWhole())
    writer.BeforeSecondPiece([&] {
      Writer<Measure> measure(pretty, m_strNamespace, m_leafShapes);
      writeInScope(measure);
      sink.Reserve(measure.Text().size());
    });
  writer.Text().reserve(kStreamPiece + kStreamPiece / 4);
  writeInScope(writer);
  writer.Finish();
}
