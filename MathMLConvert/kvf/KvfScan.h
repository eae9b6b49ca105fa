// Cutting KVF text into items, groups and fields. The engine's readers of
// KVF text (the export readers and the spoken-text reader) cut the content
// once into a tree of items (ItemTree), each cut into its name and its three
// optional groups, and a group into comma-separated fields when they read
// it. The pieces are views into the text being read, which outlives them.
//
// Grammar: a body is a sequence of items; an item is one of the characters
// "&", "#", "|", or a backslash, a name of ASCII letters and up to three
// groups in this order: attributes "[...]", parameters "(...)", a body
// "{...}"; blanks may stand before each group. Anything else between items
// is passed over.
//
// Escapes: a backslash takes the next byte as data, so a bracket after an
// odd number of backslashes is escaped and after an even number is not. Two-
// byte text (Shift_JIS, Big5, ...) written raw can hold a reserved byte as
// its second byte; such a pair, a lead byte of 0x80 or above followed by one
// of "\", "{", "}", with a byte of 0x80 or above, ")" or the end after it, is
// one character that neither escapes nor opens or closes anything (the same
// rule as the model's own reader).
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ByteBlocks.h"

namespace kvfscan {

enum class Bracket { kParen, kCurly, kSquare };

// Where every group of one text closes, found in one forward pass. Without
// it each reader level searches its groups' text again for the close, and
// a text nested n deep is read n times over. While a GroupScope is alive,
// the scanner on its thread looks up the groups of views into the indexed
// text here; a view near whose end the answer could differ (the two-byte
// rule looks ahead, and the view's end is not the text's), and any other
// text, is scanned as before. Answers are the same either way.
class GroupIndex {
 public:
  explicit GroupIndex(std::string_view text);
  ~GroupIndex();
  GroupIndex(const GroupIndex&) = delete;
  GroupIndex& operator=(const GroupIndex&) = delete;
  // The group whose open bracket is at open, in the scan that starts at the
  // text's first byte: its close, null when it never closes (then no view of
  // the text that starts the group closes it either). False when the text
  // has no group open there.
  [[gnu::always_inline]] bool Find(const char* open, const char*& close) const {
    const Pair* pair = PairAt(open);
    if (!pair) return false;
    close = pair->close != kUnclosed ? m_text.data() + pair->close : nullptr;
    return true;
  }
  bool Holds(std::string_view view) const {
    return view.data() >= m_text.data() && view.data() + view.size() <= m_text.data() + m_text.size();
  }
  // The most groups open at once: how deep a reader of the text descends.
  int Deepest() const { return m_deepest; }

 private:
  struct Pair {
    std::uint32_t open, close;
  };
  // Each bucket covers 1 << kBucketBits bytes of the text: a lookup starts
  // at the first pair that opens in the bucket and walks a few pairs.
  static constexpr int kBucketBits = 4;

  static constexpr std::uint32_t kUnclosed = UINT32_MAX;

  // The pair that opens at open; null when no group opens there. In line,
  // as Find: the cut of every item looks its groups up.
  [[gnu::always_inline]] const Pair* PairAt(const char* open) const {
    const auto offset = static_cast<std::uint32_t>(open - m_text.data());
    const std::vector<Pair>& pairs = m_arrays.pairs;
    for (std::size_t pair = m_arrays.buckets[offset >> kBucketBits]; pair < pairs.size(); ++pair) {
      if (pairs[pair].open < offset) continue;
      return pairs[pair].open == offset ? &pairs[pair] : nullptr;
    }
    return nullptr;
  }

  // The arrays of an index. A thread keeps those of the last index it
  // dropped for the next one: a large text's arrays allocated and freed at
  // every read cost more than filling them.
  struct Arrays {
    std::vector<Pair> pairs;             // by open; close kUnclosed when the group does not close
    std::vector<std::uint32_t> buckets;  // per bucket, its first pair (past the bucket's opens)
    std::vector<std::uint32_t> open[3];  // while indexing, per bracket kind: the pairs still open
  };
  static thread_local Arrays t_spare;

  std::string_view m_text;
  Arrays m_arrays;
  int m_deepest = 0;
};

// Makes the index the thread's scanner uses until the scope ends (the
// previous one then comes back). The text must outlive the scope.
class GroupScope {
 public:
  explicit GroupScope(std::string_view text);
  ~GroupScope();
  GroupScope(const GroupScope&) = delete;
  GroupScope& operator=(const GroupScope&) = delete;
  const GroupIndex& Index() const { return m_index; }

 private:
  GroupIndex m_index;
  const GroupIndex* m_pPrevious;
};

// The contents of the group of the kind that starts at pos after blanks;
// pos moves past its close (to the end when it does not close). Empty, pos
// unmoved, when no such group starts there.
std::string_view GetInside(Bracket kind, std::string_view text, std::size_t& pos);
// GetInside without a scan, for a group whose contents are known from a
// text cut before: when the group at pos holds the bytes of known, cut
// from a group that closed, and then its close, a scan would stop at that
// close too; the contents are returned and pos moves past the close.
// Otherwise empty, pos unmoved, and the caller scans. A group whose last
// byte is a high one always needs the scan (the two-byte rule looks past
// the close).
std::string_view GetKnownInside(Bracket kind, std::string_view text, std::size_t& pos, std::string_view known);
// As GetInside without the contents; with no group there, pos still moves
// past the blanks.
void SkipInside(Bracket kind, std::string_view text, std::size_t& pos);
// The run of ASCII letters at pos (possibly empty); pos moves past it.
std::string_view GetCommand(std::string_view text, std::size_t& pos);

// The bytes the scanner has stepped over, in this process, to find where
// groups close without the index: what bounds the work of reading a text (a text
// read once per level of its nesting steps over its bytes once per level).
std::size_t BytesScanned();

// The items of a body, in order.
std::vector<std::string_view> GetSubCommand(std::string_view body);
// The same into items, which are cleared first (their storage is kept).
void GetSubCommand(std::string_view body, std::vector<std::string_view>& items);

// The commands the readers tell apart, named once when an item is cut: a
// reader asks an item's kind several times, and comparing its name with
// each candidate name byte by byte cost a sixth of the reading.
enum class Kind : std::uint8_t {
  kOther,  // a command no reader of the content takes
  kAlign, kTab, kBar,  // "&", "#", "|"
  kTemplate, kBox, kMultiBox, kAccent, kCharacter, kWord, kSymbol, kUnicode, kSpace, kLineSpacing, kFill,
  kStrut, kStrutAscent, kStrutDescent, kStrutHeight, kWholePhantom, kHeightPhantom,
  kVariable, kIntegral, kLargeOperator, kVariableSymbol,  // the signs of templates
  kRow, kHorizontalRule, kVerticalRule,                   // a matrix's rows and rules
};
// The kind of an item's name (with the backslash, or the one character).
Kind KindOf(std::string_view name);

// One item cut into its name (with the backslash, or the one character of
// "&", "#", "|") and its three groups' contents (empty when absent).
struct Item {
  Kind kind = Kind::kOther;  // of the name
  std::string_view name;
  std::string_view attribute;
  std::string_view parameter;
  std::string_view body;
  std::string_view text;  // the whole item
  // In an ItemTree, where the items of the body lie (none outside one).
  std::uint32_t firstChild = 0, childCount = 0;
};
// False for an item that is neither a command nor "&", "#", "|".
bool GetCommandInfo(std::string_view item, Item& out);
// The items of a body as GetSubCommand cuts them, each described as
// GetCommandInfo describes it, into items (cleared first): the groups are
// found once, where cutting and then describing finds them twice.
void GetItems(std::string_view body, std::vector<Item>& items);

// A content text cut once into described items and, under each, the items
// of its body, as GetItems cuts them: a reader takes an item's children
// instead of cutting its body again (and describing each item it holds
// again). An item's text read by itself is that item alone, so a reader
// that reads one item as content reads it from here too. The items lie in
// one array, a body's items side by side; the array is kept for the next
// Build.
class ItemTree {
 public:
  // Cuts the content and every body in it; the views are into the content.
  void Build(std::string_view content);
  // The content group that opens text (after blanks), as GetInside cuts it
  // (empty when there is none), cut with every body in it as Build cuts it.
  struct Content {
    std::string_view text;
    int deepest = 0;  // how deep groups of any kind nest in text, as GroupIndex tells
  };
  Content BuildContent(std::string_view text);
  std::span<const Item> Top() const { return std::span(m_items.room).first(m_topCount); }
  std::span<const Item> Children(const Item& item) const {
    return std::span(m_items.room).subspan(item.firstChild, item.childCount);
  }
  // The bytes the arrays hold room for.
  std::size_t CapacityBytes() const {
    return (m_items.room.capacity() + m_cut.room.capacity()) * sizeof(Item) +
           m_next.capacity() * sizeof(std::uint32_t);
  }

 private:
  // A body being cut in one pass: its owner's place in m_cut, plus one (0
  // for the content's own body), the items it holds so far, and where its
  // text starts.
  struct OpenBody {
    std::uint32_t owner;
    std::uint32_t count;
    const char* start;
  };
  // BuildContent in one pass, where the text is plain: ASCII, and each
  // group closes inside the one around it (see KvfScan.cpp). False, with
  // the tree to be built again, for any other text.
  bool CutPlainContent(std::string_view text, Content& content);
  // Lays the items of m_cut out in m_items, the content's own first and
  // then each body's side by side.
  void LayOut(std::uint32_t topCount);

  // Items held in an array whose size is the room for them: a vector's
  // checks and growth path at each item added cost as much as the rest of
  // an item's cut.
  struct ItemArray {
    std::vector<Item> room;
    std::size_t count = 0;  // the items held, room[0] to room[count - 1]
    // Room for n more items after the count, which the caller then sets.
    Item* Add(std::size_t n) {
      if (count + n > room.size()) room.resize(std::max(count + n, 2 * room.size()));
      Item* added = room.data() + count;
      count += n;
      return added;
    }
  };

  ItemArray m_items;
  std::size_t m_topCount = 0;
  // For the one-pass cut: the items in the order they stand, each with its
  // owner's OpenBody::owner in firstChild until laid out; the bodies still
  // open; and, while laying out, the place of each body's next item.
  ItemArray m_cut;
  std::vector<OpenBody> m_open;
  std::vector<std::uint32_t> m_next;
};
// The text from the first item's to the last item's end; empty for none.
std::string_view TextOf(std::span<const Item> items);

// The comma-separated fields of a list: a comma after a backslash does not
// separate; fields are not trimmed; a comma that ends the text adds no
// empty field; an empty text has none.
std::vector<std::string_view> SplitString(std::string_view text);

// The first N fields of a list, cut as SplitString cuts it, held without
// allocating: for readers that look at a fixed number of positions.
template <std::size_t N>
class FirstFields {
 public:
  explicit FirstFields(std::string_view text);
  // The fields held: all of the list's, or the first N.
  std::size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  std::string_view operator[](std::size_t i) const { return m_fields[i]; }

 private:
  std::string_view m_fields[N];
  std::size_t m_count = 0;
};

// Calls take(field) for each field of the list, in order, as SplitString
// cuts it, until take returns false.
template <class Take>
void ForEachField(std::string_view text, Take take);

// A field with its escapes taken as data (character runs).
std::string Unescape(std::string_view field);
// The same appended to out.
void AppendUnescaped(std::string_view field, std::string& out);
// Every field of a list, escapes taken, appended to out one after another
// (the separating commas dropped): a run's text. The number of fields, 0
// for a list of none.
std::size_t AppendFieldsUnescaped(std::string_view list, std::string& out);
// The same into a buffer of size bytes, NUL-terminated and cut short to
// fit (the settings' fixed fields).
void UnescapeInto(std::string_view field, char* buffer, std::size_t size);

// The text with its CR and LF bytes taken out, copied to `to`, which has
// room for the text and kCopySlack bytes more; returns the bytes copied.
// Most texts have a break every dozen bytes in their settings: the text is
// copied sixteen bytes at a time, and a break costs a few instructions.
inline constexpr std::size_t kCopySlack = 16;
std::size_t CopyWithoutBreaks(std::string_view text, char* to);
// Where in the text the byte lies that CopyWithoutBreaks copies to place
// `copied` (the text's size for a place past the last). The few errors that
// name a place count the breaks again; the copy notes none.
std::size_t PlaceBeforeCopy(std::string_view text, std::size_t copied);

// Where word first occurs in text; npos when it does not. The settings
// hold a backslash every dozen bytes, each a false start for a search by
// the first byte: the first two bytes are looked for sixteen places at a
// time.
std::size_t FindWord(std::string_view text, std::string_view word);

// Numbers as the C library reads them in the "C" locale: leading blanks, a
// sign and digits (for reals a fraction and an exponent) up to the first
// character that does not fit; 0 when the text does not start with one.
// Integers out of range are held to the int range.
int ReadInt(std::string_view text);
double ReadReal(std::string_view text);

namespace detail {

inline bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// A raw two-byte character whose second byte is a reserved one (header).
inline bool IsTwoBytePair(std::string_view text, std::size_t i) {
  if (i + 1 >= text.size() || !IsHigh(text[i])) return false;
  const char second = text[i + 1];
  if (second != '\\' && second != '{' && second != '}') return false;
  return i + 2 >= text.size() || IsHigh(text[i + 2]) || text[i + 2] == ')';
}

// How many bytes the character at i takes: an escape or a two-byte pair 2
// (1 at the very end), anything else 1.
inline std::size_t CharLength(std::string_view text, std::size_t i) {
  if (text[i] == '\\' || IsTwoBytePair(text, i)) return i + 1 < text.size() ? 2 : 1;
  return 1;
}

}  // namespace detail

// Calls visit(i) for each bracket i that a scan of the text one character
// at a time (CharLength) meets, in order: an escaped bracket, or one that
// is the second byte of a two-byte character, is none. The text is taken
// 64 bytes at a time: a block without a high byte (so without a two-byte
// character) has its escapes and brackets found from bit masks; a block
// with one is stepped through.
template <class Visit>
void ForEachBracket(std::string_view text, Visit visit);

namespace detail {

inline bool IsBracket(char c) {
  switch (c) {
    case '(': case ')': case '{': case '}': case '[': case ']': return true;
    default: return false;
  }
}

inline std::uint64_t BlockBrackets(const char* block) { return BlockBytesAmong(block, '(', ')', '{', '}', '[', ']'); }

}  // namespace detail

template <class Visit>
void ForEachBracket(std::string_view text, Visit visit) {
  std::size_t i = 0;  // where a character starts
  while (i < text.size()) {
    const std::size_t start = i, block_end = i + kByteBlock;
    std::uint64_t brackets = 0;  // bit k for a bracket at start + k
    if (block_end <= text.size() && BlockHighBytes(text.data() + i) == 0) {
      bool escapes_next = false;
      const std::uint64_t escaped = BlockEscapedBytes(BlockBytesEqual(text.data() + i, '\\'), escapes_next);
      brackets = detail::BlockBrackets(text.data() + i) & ~escaped;
      i = block_end + (escapes_next ? 1 : 0);
    } else {
      for (const std::size_t stop = std::min(block_end, text.size()); i < stop; i += detail::CharLength(text, i))
        if (detail::IsBracket(text[i])) brackets |= std::uint64_t(1) << (i - start);
    }
    // Visited in one place, so that the visitor is read in line.
    for (; brackets != 0; brackets &= brackets - 1) visit(start + static_cast<std::size_t>(std::countr_zero(brackets)));
  }
}

template <class Take>
void ForEachField(std::string_view text, Take take) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == ',') {
      if (!take(std::string_view(text.data() + start, i - start))) return;
      start = ++i;
    } else {
      // Only an escape or a raw two-byte character is more than its byte.
      i += c == '\\' || detail::IsHigh(c) ? detail::CharLength(text, i) : 1;
    }
  }
  if (start < text.size()) take(text.substr(start));
}

template <std::size_t N>
FirstFields<N>::FirstFields(std::string_view text) {
  ForEachField(text, [this](std::string_view field) {
    m_fields[m_count++] = field;
    return m_count < N;
  });
}

}  // namespace kvfscan
