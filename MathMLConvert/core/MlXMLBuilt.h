// The documents the engine builds (CMlXMLDocument::CreateByRoot) and the
// texts it reads (CreateByXML) are held in a tree of its own rather than in
// the library's DOM: building a DOM costs a conversion far more than the
// MathML it carries (a transcoded copy of each name and text, a checked cast
// on every insertion, two attribute nodes the MathML DTD fixes on every
// element). The tree keeps the DOM
// rules the writers rely on (a child moves from its old place; no node under
// itself; names checked) and serialises to the very bytes the DOM's writer
// gives: attributes ordered by name, texts cleaned as the transcoder cleans
// them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CMlError;
class MlBuiltTree;
class MlTextSink;

struct MlBuiltNode {
  // The DOM's node type numbers.
  enum Type : int {
    kElement = 1,
    kText = 3,
    kCData = 4,
    kEntityReference = 5,
    kProcessingInstruction = 7,
    kComment = 8,
    // Not a DOM node: finished leaf elements (a token and its one text or
    // entity reference) packed into `value`, written as the elements they
    // were. A long run of letters would otherwise hold two nodes a letter.
    kLeafRun = 64
  };

  int type = 0;
  std::string name;   // an element's qualified name, an entity reference's name, an instruction's target
  std::string value;  // the text of a text, comment or instruction, cleaned
  bool namespaced = false;  // an element made in the document's namespace
  std::vector<std::pair<std::string, std::string>> attributes;  // by name
  MlBuiltNode* parent = nullptr;
  std::vector<MlBuiltNode*> children;
  MlBuiltTree* tree = nullptr;

  // The prefix of the qualified name; empty when it has none.
  std::string_view Prefix() const;
  // Sets or replaces an attribute (value cleaned); false for a name that is
  // no XML name.
  bool SetAttribute(std::string_view attributeName, const std::string& attributeValue);
  const std::string* Attribute(std::string_view attributeName) const;
};

class MlBuiltTree {
 public:
  // A document whose root element has the name; elements are made in the
  // namespace when one is given.
  MlBuiltTree(const std::string& rootName, std::string namespaceURI);
  // An empty tree for a parser to fill through AddParsed.
  MlBuiltTree() = default;
  // Empties the tree into what the first constructor makes, but keeps its
  // nodes and their room (texts, attributes, children): documents built one
  // after another (a batch's pages) reuse one tree's memory.
  void Restart(const std::string& rootName, std::string namespaceURI);
  // Whether the tree is small enough to be kept for another document.
  bool WorthKeeping() const { return m_blocks.size() <= kKeptBlocks; }
  // Nodes and the shape table point into the tree.
  MlBuiltTree(const MlBuiltTree&) = delete;
  MlBuiltTree& operator=(const MlBuiltTree&) = delete;

  // A node as a parsed text gives it (names and texts already valid), last
  // under parent; the first element made without a parent is the root.
  MlBuiltNode* AddParsed(MlBuiltNode* parent, int type, std::string name, std::string value);
  // A copy of a node of another tree, with deep its children (an entity
  // reference without its expansion); null for a node this tree cannot hold.
  MlBuiltNode* Copy(const MlBuiltNode& node, bool deep);

  // Null for a name that is no XML name (elements, entity references).
  MlBuiltNode* MakeElement(std::string qualifiedName);
  // A text already clean (most are) is kept as given, not copied.
  MlBuiltNode* MakeText(std::string text);
  MlBuiltNode* MakeComment(const std::string& text);
  MlBuiltNode* MakeEntityReference(const std::string& entityName);

  // Puts child under parent, last or first, taking it from where it was.
  // False, nothing changed, where the DOM refuses: a node of another
  // document, a parent that holds no children, the child itself or one of
  // its ancestors as the parent.
  static bool Insert(MlBuiltNode* parent, MlBuiltNode* child, bool first);

  // Packs a finished leaf element (no children, or one text or entity
  // reference), the last child of its parent, into a leaf run there (the
  // one before it, when there is one) and takes its nodes back for reuse:
  // the caller holds no handle to it or its child any more. False, nothing
  // changed, for any other node.
  bool PackLeaf(MlBuiltNode* element);
  // Packs a leaf like the one packed last but for its text (cleaned as a
  // text node is) right after it: what PackLeaf gives for a copy of that
  // element holding the text, without making the copy. False, nothing
  // changed, when the leaf packed last held no text or its run is not the
  // last child of parent.
  bool RepeatLastLeaf(MlBuiltNode* parent, const std::string& text);

  // Null once the root element has been moved under another element.
  MlBuiltNode* Root() const { return m_pRoot; }
  // Where failures on the tree's nodes are recorded (its document's record);
  // null: nowhere.
  void SetErrorRecord(CMlError* record) { m_pErrors = record; }
  CMlError* ErrorRecord() const { return m_pErrors; }
  // The root element as the DOM writer writes it; throws
  // std::runtime_error for a text that holds a character XML cannot hold.
  std::string Serialise(bool pretty) const;
  // The same text handed to the sink in pieces, each of which ends where a
  // node's markup begins; also throws std::runtime_error when the sink stops.
  void Serialise(bool pretty, MlTextSink& sink) const;
  // One element of the tree, its children included, as it is written within
  // the whole text (indented for its depth, in its ancestors' namespace
  // declarations), handed to the sink the same way.
  void Serialise(const MlBuiltNode& element, bool pretty, MlTextSink& sink) const;

 private:
  MlBuiltNode* Make(int type, std::string name, std::string value);
  // A node as it was made, its room kept.
  static void Empty(MlBuiltNode& node);
  void Reuse(MlBuiltNode* node);
  // The index of a leaf shape in the table, added when new.
  std::size_t ShapeIndex(const std::string& shape);
  void AppendLeaf(MlBuiltNode& run, const std::string& shape, std::string_view content);
  MlBuiltNode* CopyLeafRun(const MlBuiltNode& run);

  // A fresh node from the blocks.
  MlBuiltNode& NewNode();
  static std::size_t BlockSize(std::size_t block) {
    return block < kBlocksToLargest ? kFirstBlock << block : kLargestBlock;
  }

  // Nodes live in blocks whose size doubles up to kLargestBlock nodes: a
  // node keeps its address for the tree's life, and a large text makes one
  // allocation for hundreds of nodes, not one for every three.
  static constexpr std::size_t kFirstBlock = 16, kLargestBlock = 512, kBlocksToLargest = 5;
  static_assert(kFirstBlock << kBlocksToLargest == kLargestBlock);
  // A kept tree holds at most these blocks (2,032 nodes).
  static constexpr std::size_t kKeptBlocks = 8;

  // Room for a block's nodes, each made when it is first handed out: a
  // block is not filled ahead of use (a tree too large to keep takes fresh
  // blocks at every conversion).
  class NodeBlock {
   public:
    explicit NodeBlock(std::size_t size);
    NodeBlock(NodeBlock&& other) noexcept;
    NodeBlock& operator=(NodeBlock&&) = delete;
    ~NodeBlock();
    // Node n of those handed out before.
    MlBuiltNode& operator[](std::size_t n) { return m_nodes[n]; }
    // Node n, made if it is the first never handed out.
    MlBuiltNode& Take(std::size_t n);

   private:
    MlBuiltNode* m_nodes;
    std::size_t m_size;
    std::size_t m_made = 0;  // nodes 0 to m_made - 1 are made
  };
  std::vector<NodeBlock> m_blocks;
  std::size_t m_block = 0;      // the block nodes are handed out from
  std::size_t m_blockUsed = 0;  // of its nodes handed out
  std::vector<MlBuiltNode*> m_reusable;
  MlBuiltNode* m_pRoot = nullptr;
  CMlError* m_pErrors = nullptr;
  std::string m_strNamespace;
  // The shapes of packed leaves (see PackLeaf), each once, by index.
  std::unordered_map<std::string, std::size_t> m_shapeIndex;
  std::vector<const std::string*> m_leafShapes;
  std::size_t m_lastShape = 0;
  MlBuiltNode* m_pLastRun = nullptr;  // the run the last leaf went into
  std::string m_shapeKey;  // the shape of the leaf being packed
};

// Text as the transcoder leaves it: malformed UTF-8 and characters XML
// cannot hold become U+FFFD.
std::string MlXmlClean(const std::string& text);
// The entity markup or a quote is written as (&, <, >, "); empty for any
// other character.
std::string_view MlXmlEntityOf(char c);
// Whether the text is an XML name as the DOM checks element, attribute and
// entity names (characters above ASCII are taken as name characters).
bool MlIsXmlName(std::string_view name);
