#include "MathMLConvert/kvf/KvfScan.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>

#include "MathMLConvert/core/MlAscii.h"
#include "platform/base/ShortNames.h"

namespace kvfscan {

namespace {

constexpr char kOpen[] = {'(', '{', '['};
constexpr char kClose[] = {')', '}', ']'};

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

thread_local const GroupIndex* t_pIndex = nullptr;
// Counted for the whole process: a deep text is read on a thread of its own.
std::atomic<std::size_t> g_bytesScanned{0};

// The offset of the close of the group opened at open_at, by a scan of the
// text; npos when none.
std::size_t ScanForClose(Bracket kind, std::string_view text, std::size_t open_at) {
  const char open = kOpen[static_cast<int>(kind)], close = kClose[static_cast<int>(kind)];
  std::size_t depth = 0;
  std::size_t i = open_at + 1;
  for (; i < text.size(); i += detail::CharLength(text, i)) {
    if (text[i] == open) {
      ++depth;
    } else if (text[i] == close) {
      if (depth == 0) break;
      --depth;
    }
  }
  g_bytesScanned.fetch_add(std::min(i, text.size()) - open_at, std::memory_order_relaxed);
  return i < text.size() ? i : std::string_view::npos;
}

// What the index tells of the group opened at open_at, where the view's own
// scan would find the same: the scan of the view and of the whole text
// step alike while the bytes a step looks at (up to two ahead) lie inside
// the view. Only the step before a close that ends the view can look past
// it, and only a high byte there (a possible two-byte lead) decides by
// what follows. A group that never closes in the whole text closes in no
// view either: the view's scan is the start of the text's, and at the
// view's end it can only pass over a bracket the text's scan acts on.
enum class Indexed { kUnknown, kCloses, kNeverCloses };

// The thread's index when it holds the text: the text's groups may be
// looked up there. A cut of a body asks once for all of its groups.
const GroupIndex* IndexOf(std::string_view text) {
  const GroupIndex* index = t_pIndex;
  return index && index->Holds(text) ? index : nullptr;
}

[[gnu::always_inline]] inline Indexed IndexedClose(const GroupIndex* index, std::string_view text, std::size_t open_at,
                                                   std::size_t& at) {
  const char* close = nullptr;
  if (!index || !index->Find(text.data() + open_at, close)) return Indexed::kUnknown;
  if (!close) return Indexed::kNeverCloses;
  at = static_cast<std::size_t>(close - text.data());
  if (at + 1 < text.size()) return Indexed::kCloses;
  if (at + 1 == text.size() && !detail::IsHigh(text[at - 1])) return Indexed::kCloses;
  return Indexed::kUnknown;
}

// The group that opens at `at` and closes at `close` (npos: never): its
// contents, and where the scan ends.
void CutGroup(std::string_view text, std::size_t at, std::size_t close, std::string_view& inside, std::size_t& end) {
  if (close == std::string_view::npos) {
    inside = text.substr(at + 1);
    end = text.size();
  } else {
    inside = {text.data() + at + 1, close - at - 1};
    end = close + 1;
  }
}

// GroupAt for a group the index does not answer, or answers as never
// closing. Out of line, with the scan: the look-up every other group takes
// then saves no registers for it.
[[gnu::noinline]] void UnindexedGroupAt(Bracket kind, std::string_view text, std::size_t at, Indexed indexed,
                                        std::string_view& inside, std::size_t& end) {
  const std::size_t close = indexed == Indexed::kNeverCloses ? std::string_view::npos : ScanForClose(kind, text, at);
  CutGroup(text, at, close, inside, end);
}

// The group that opens at `at`: its contents, and where the scan ends. The
// index is IndexOf(text). In line: an item's cut takes three groups.
[[gnu::always_inline]] inline void GroupAt(Bracket kind, const GroupIndex* index, std::string_view text,
                                           std::size_t at, std::string_view& inside, std::size_t& end) {
  std::size_t close = 0;
  const Indexed indexed = IndexedClose(index, text, at, close);
  if (indexed != Indexed::kCloses) return UnindexedGroupAt(kind, text, at, indexed, inside, end);
  inside = {text.data() + at + 1, close - at - 1};
  end = close + 1;
}

// The group at pos: its contents, and where the scan ends. False when
// none starts there.
bool FindGroup(Bracket kind, std::string_view text, std::size_t pos, std::string_view& inside, std::size_t& end) {
  const std::size_t at = SkipBlanks(text, pos);
  if (at >= text.size() || text[at] != kOpen[static_cast<int>(kind)]) return false;
  GroupAt(kind, IndexOf(text), text, at, inside, end);
  return true;
}

// What each bracket byte does in the index: which kind's stack it works
// on, and whether it opens a group there or closes one.
struct BracketRole {
  std::uint8_t kind = 0;
  bool opens = false;
};
constexpr std::array<BracketRole, 256> kBracketRoles = [] {
  std::array<BracketRole, 256> roles{};
  for (std::uint8_t kind = 0; kind < 3; ++kind) {
    roles[static_cast<unsigned char>(kOpen[kind])] = {kind, true};
    roles[static_cast<unsigned char>(kClose[kind])] = {kind, false};
  }
  return roles;
}();

}  // namespace

thread_local GroupIndex::Arrays GroupIndex::t_spare;

GroupIndex::GroupIndex(std::string_view text) : m_text(text), m_arrays(std::move(t_spare)) {
  std::vector<Pair>& pairs = m_arrays.pairs;
  std::vector<std::uint32_t>* open = m_arrays.open;
  pairs.clear();
  for (int kind = 0; kind < 3; ++kind) open[kind].clear();
  int depth = 0, deepest = 0;  // all kinds: a group lies inside each group still open at its open
  // One place for opens and one for closes: each is then read in line.
  ForEachBracket(text, [&](std::size_t i) {
    const BracketRole role = kBracketRoles[static_cast<unsigned char>(text[i])];
    std::vector<std::uint32_t>& stack = open[role.kind];
    if (role.opens) {
      stack.push_back(static_cast<std::uint32_t>(pairs.size()));
      pairs.push_back({static_cast<std::uint32_t>(i), kUnclosed});
      deepest = std::max(deepest, ++depth);
    } else if (!stack.empty()) {
      pairs[stack.back()].close = static_cast<std::uint32_t>(i);
      stack.pop_back();
      --depth;
    }
  });
  m_deepest = deepest;
  // Each bucket up to a pair's own that no earlier pair set gets that pair:
  // a pass over the pairs, most of which share their bucket with another.
  std::vector<std::uint32_t>& buckets = m_arrays.buckets;
  buckets.resize((text.size() >> kBucketBits) + 1);
  std::size_t bucket = 0;
  for (std::size_t pair = 0; pair < pairs.size(); ++pair)
    for (const std::size_t own = pairs[pair].open >> kBucketBits; bucket <= own; ++bucket)
      buckets[bucket] = static_cast<std::uint32_t>(pair);
  for (; bucket < buckets.size(); ++bucket) buckets[bucket] = static_cast<std::uint32_t>(pairs.size());
}

GroupIndex::~GroupIndex() {
  // The arrays of a large text are not kept, and of two indexes alive at
  // once the larger arrays are.
  constexpr std::size_t kLargestSpare = std::size_t(1) << 20;  // bytes of pairs
  const std::size_t capacity = m_arrays.pairs.capacity();
  if (capacity * sizeof(Pair) <= kLargestSpare && capacity > t_spare.pairs.capacity()) t_spare = std::move(m_arrays);
}

std::size_t BytesScanned() { return g_bytesScanned.load(std::memory_order_relaxed); }

GroupScope::GroupScope(std::string_view text) : m_index(text), m_pPrevious(t_pIndex) { t_pIndex = &m_index; }

GroupScope::~GroupScope() { t_pIndex = m_pPrevious; }

std::string_view GetInside(Bracket kind, std::string_view text, std::size_t& pos) {
  std::string_view inside;
  std::size_t end = pos;
  if (pos >= text.size() || !FindGroup(kind, text, pos, inside, end)) return {};
  pos = end;
  return inside;
}

std::string_view GetKnownInside(Bracket kind, std::string_view text, std::size_t& pos, std::string_view known) {
  if (pos >= text.size() || known.empty() || detail::IsHigh(known.back())) return {};
  const std::size_t at = SkipBlanks(text, pos), close = at + 1 + known.size();
  if (close >= text.size() || text[at] != kOpen[static_cast<int>(kind)] || text[close] != kClose[static_cast<int>(kind)] ||
      text.compare(at + 1, known.size(), known) != 0)
    return {};
  pos = close + 1;
  return text.substr(at + 1, known.size());
}

void SkipInside(Bracket kind, std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return;
  std::string_view inside;
  std::size_t end = pos;
  pos = FindGroup(kind, text, pos, inside, end) ? end : SkipBlanks(text, pos);
}

std::string_view GetCommand(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos < text.size() ? pos : text.size();
  std::size_t end = start;
  while (end < text.size() && MlIsAsciiLetter(text[end])) ++end;
  pos = end;
  return text.substr(start, end - start);
}

namespace {

constexpr struct {
  std::string_view name;
  Kind kind;
} kKinds[] = {
    // The content's most frequent items first.
    {"\\C", Kind::kCharacter},  {"\\B", Kind::kBox},        {"\\T", Kind::kTemplate},
    {"\\S", Kind::kSymbol},     {"\\A", Kind::kAccent},     {"\\V", Kind::kVariable},
    {"\\SP", Kind::kSpace},     {"\\W", Kind::kWord},       {"\\u", Kind::kUnicode},
    {"&", Kind::kAlign},        {"#", Kind::kTab},          {"|", Kind::kBar},
    {"\\M", Kind::kMultiBox},   {"\\LS", Kind::kLineSpacing}, {"\\HF", Kind::kFill},
    {"\\MS", Kind::kStrut},     {"\\MSA", Kind::kStrutAscent}, {"\\MSD", Kind::kStrutDescent},
    {"\\MSH", Kind::kStrutHeight}, {"\\HP", Kind::kWholePhantom}, {"\\VP", Kind::kHeightPhantom},
    {"\\I", Kind::kIntegral},   {"\\L", Kind::kLargeOperator}, {"\\VS", Kind::kVariableSymbol},
    {"\\R", Kind::kRow},        {"\\HL", Kind::kHorizontalRule}, {"\\VL", Kind::kVerticalRule},
};
constexpr auto kKindKeys = ShortNameKeys(kKinds);

// The kinds of the names of a backslash and one letter, by the letter: most
// items of a content are named so, and are then known without a search.
constexpr std::array<Kind, 256> kOneLetterKinds = [] {
  std::array<Kind, 256> kinds{};
  for (const auto& entry : kKinds)
    if (entry.name.size() == 2 && entry.name[0] == '\\') kinds[static_cast<unsigned char>(entry.name[1])] = entry.kind;
  return kinds;
}();

}  // namespace

Kind KindOf(std::string_view name) {
  if (name.size() == 2 && name[0] == '\\') return kOneLetterKinds[static_cast<unsigned char>(name[1])];
  const std::uint64_t key = ShortNameKey(name);
  for (std::size_t i = 0; i < kKindKeys.size(); ++i)
    if (key == kKindKeys[i]) return kKinds[i].kind;
  return Kind::kOther;
}

namespace {

// The group of the kind at pos, as GetInside gives it; with none there, pos
// moves past the blanks, as SkipInside moves it. The index is IndexOf(text).
[[gnu::always_inline]] inline std::string_view TakeGroup(Bracket kind, const GroupIndex* index, std::string_view text,
                                                         std::size_t& pos) {
  // Most items lack a group of one kind or another: the byte after the
  // blanks tells, before any search for a close.
  const std::size_t at = SkipBlanks(text, pos);
  if (at >= text.size() || text[at] != kOpen[static_cast<int>(kind)]) {
    pos = at;
    return {};
  }
  std::string_view inside;
  GroupAt(kind, index, text, at, inside, pos);
  return inside;
}

// Calls take(item) for each item of the body, in order, described.
template <class Take>
void CutItems(std::string_view body, Take take) {
  const GroupIndex* const index = IndexOf(body);
  std::size_t i = 0;
  // One record for every item, each of its parts set for each: made afresh
  // for each item, its clearing cost more than the cut of most items.
  Item item;
  while (i < body.size()) {
    const char c = body[i];
    if (c == '&' || c == '#' || c == '|') {
      item.name = item.text = body.substr(i, 1);
      item.kind = KindOf(item.name);
      item.attribute = item.parameter = item.body = {};
      take(item);
      ++i;
    } else if (c == '\\') {
      const std::size_t start = i;
      for (++i; i < body.size() && MlIsAsciiLetter(body[i]);) ++i;
      item.name = {body.data() + start, i - start};
      item.kind = KindOf(item.name);
      item.attribute = TakeGroup(Bracket::kSquare, index, body, i);
      item.parameter = TakeGroup(Bracket::kParen, index, body, i);
      item.body = TakeGroup(Bracket::kCurly, index, body, i);
      item.text = {body.data() + start, i - start};
      take(item);
    } else {
      ++i;
    }
  }
}

}  // namespace

std::vector<std::string_view> GetSubCommand(std::string_view body) {
  std::vector<std::string_view> items;
  // A template's body holds a few items: room for them at once, not grown
  // one by one.
  constexpr std::size_t kTemplateItems = 4;
  if (!body.empty()) items.reserve(kTemplateItems);
  GetSubCommand(body, items);
  return items;
}

void GetSubCommand(std::string_view body, std::vector<std::string_view>& items) {
  items.clear();
  CutItems(body, [&items](const Item& item) { items.push_back(item.text); });
}

bool GetCommandInfo(std::string_view item, Item& out) {
  out = Item{};
  if (item.empty()) return false;
  out.text = item;
  if (item[0] != '\\') {
    if (item != "&" && item != "#" && item != "|") return false;
    out.name = item;
    out.kind = KindOf(out.name);
    return true;
  }
  std::size_t pos = 1;
  GetCommand(item, pos);
  out.name = item.substr(0, pos);
  out.kind = KindOf(out.name);
  out.attribute = GetInside(Bracket::kSquare, item, pos);
  out.parameter = GetInside(Bracket::kParen, item, pos);
  out.body = GetInside(Bracket::kCurly, item, pos);
  return true;
}

namespace {

// The items of the body as GetItems gives them, after those in items.
void AppendItems(std::string_view body, std::vector<Item>& items) {
  CutItems(body, [&items](Item& item) {
    // Read by itself, an item that ends in a raw two-byte lead and a
    // reserved byte ends in one character (nothing follows it there), and
    // its last group may not close where it closes in the body: it is
    // described by itself, as GetCommandInfo describes it.
    if (item.text.size() >= 2 && detail::IsTwoBytePair(item.text, item.text.size() - 2))
      GetCommandInfo(item.text, item);
    items.push_back(item);
  });
}

}  // namespace

void GetItems(std::string_view body, std::vector<Item>& items) {
  items.clear();
  AppendItems(body, items);
}

void ItemTree::Build(std::string_view content) {
  std::vector<Item>& items = m_items.room;
  items.clear();
  AppendItems(content, items);
  m_topCount = items.size();
  // Level by level: the items cut so far are walked in order, and each
  // one's body is cut after them, so no body is cut twice and no walk
  // recurses as deep as the text nests.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].body.empty()) continue;
    const std::size_t first = items.size();
    AppendItems(items[i].body, items);
    items[i].firstChild = static_cast<std::uint32_t>(first);
    items[i].childCount = static_cast<std::uint32_t>(items.size() - first);
  }
  m_items.count = items.size();
}

namespace {

// What a byte is to the one-pass cut of a content.
enum class PlainByte : std::uint8_t { kOther, kBackslash, kBracket, kHigh };
constexpr std::array<PlainByte, 256> kPlainBytes = [] {
  std::array<PlainByte, 256> bytes{};
  for (std::size_t c = 0x80; c < bytes.size(); ++c) bytes[c] = PlainByte::kHigh;
  for (const char c : {'(', ')', '{', '}', '[', ']'}) bytes[static_cast<unsigned char>(c)] = PlainByte::kBracket;
  bytes['\\'] = PlainByte::kBackslash;
  return bytes;
}();

PlainByte PlainByteOf(char c) { return kPlainBytes[static_cast<unsigned char>(c)]; }

void SkipBlanks(const char*& p, const char* end) {
  while (p < end && *p == ' ') ++p;
}

// The first byte from p on that is no kOther byte, sixteen bytes at a time
// while sixteen remain; p itself, or any byte before that one, when fewer do.
// In line: the bytes it compares with then stay in registers for the cut.
[[gnu::always_inline]] inline const char* SkipPlainBytes(const char* p, const char* end) {
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto is = [&block](char c) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(c)); };
    const __m128i special = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(is('('), is(')')), _mm_or_si128(is('['), is(']'))),
        _mm_or_si128(_mm_or_si128(is('{'), is('}')), is('\\')));
    // The high bytes are those whose top bit is set.
    const unsigned mask = unsigned(_mm_movemask_epi8(special)) | unsigned(_mm_movemask_epi8(block));
    if (mask != 0) return p + __builtin_ctz(mask);
  }
#endif
  return p;
}

// The attribute or parameter group that opens with `open` at p after
// blanks, as TakeGroup gives it, in a plain text: one that holds no bracket
// but its close (escapes aside) and no high byte. grouped is set when there
// is a group. False for a group that is not plain. In line: every item
// looks for two.
[[gnu::always_inline]] inline bool TakePlainGroup(char open, char close, const char*& p, const char* end,
                                                  std::string_view& inside, bool& grouped) {
  SkipBlanks(p, end);
  if (p == end || *p != open) return true;
  for (const char* q = SkipPlainBytes(p + 1, end); q < end; ++q) {
    const PlainByte byte = PlainByteOf(*q);
    if (byte == PlainByte::kOther) continue;
    if (*q == close) {
      inside = {p + 1, static_cast<std::size_t>(q - p - 1)};
      p = q + 1;
      grouped = true;
      return true;
    }
    if (byte != PlainByte::kBackslash || q + 1 == end || PlainByteOf(q[1]) == PlainByte::kHigh) return false;
    ++q;  // the escaped byte is data
  }
  return false;
}

// KindOf, with the names of one letter (most items) in line.
Kind KindOfName(std::string_view name) {
  return name.size() == 2 ? kOneLetterKinds[static_cast<unsigned char>(name[1])] : KindOf(name);
}

}  // namespace

ItemTree::Content ItemTree::BuildContent(std::string_view text) {
  Content content;
  if (CutPlainContent(text, content)) return content;
  const GroupScope groups(text);
  content.deepest = groups.Index().Deepest();
  std::size_t pos = 0;
  content.text = GetInside(Bracket::kCurly, text, pos);
  Build(content.text);
  return content;
}

// A plain text's groups close where a scan of one kind of bracket finds
// them, and the brackets of one kind never reach across a group of
// another: each group's close is the one the body being cut meets, so the
// items are cut as the text is read, with no index of the closes and no
// second pass over the text. Plain: every byte ASCII; a backslash outside
// a group's brackets starts a name; a body holds no bracket outside its
// items' groups; an attribute or parameter group holds none but escaped
// ones; and nothing after the content opens a group (the deepest nesting
// counts it).
bool ItemTree::CutPlainContent(std::string_view text, Content& content) {
  m_cut.count = 0;
  m_open.clear();
  const char* p = text.data();
  const char* const end = p + text.size();
  SkipBlanks(p, end);
  if (p == end || *p != '{') return false;
  const char* const contentStart = ++p;
  m_open.push_back({0, 0, contentStart});
  OpenBody* body = &m_open.back();
  int deepest = 1;
  // The item of the body being cut, which names its owner.
  const auto add = [&]() -> Item& {
    Item& item = *m_cut.Add(1) = Item();
    item.firstChild = body->owner;
    ++body->count;
    return item;
  };
  while (p < end) {
    const char c = *p;
    const PlainByte byte = PlainByteOf(c);
    if (byte == PlainByte::kOther) {
      if (c == '&' || c == '#' || c == '|') {
        Item& item = add();
        item.name = item.text = {p, 1};
        item.kind = KindOf(item.name);
      }
      ++p;
    } else if (byte == PlainByte::kBackslash) {
      const char* const start = p;
      for (++p; p < end && MlIsAsciiLetter(*p);) ++p;
      if (p == start + 1) return false;  // an escape, where the cut would take a name
      Item& item = add();
      item.name = {start, static_cast<std::size_t>(p - start)};
      item.kind = KindOfName(item.name);
      bool grouped = false;
      if (!TakePlainGroup('[', ']', p, end, item.attribute, grouped) ||
          !TakePlainGroup('(', ')', p, end, item.parameter, grouped))
        return false;
      const int depth = static_cast<int>(m_open.size());
      if (grouped) deepest = std::max(deepest, depth + 1);
      SkipBlanks(p, end);
      if (p < end && *p == '{') {
        // The item is done when its body closes.
        m_open.push_back({static_cast<std::uint32_t>(m_cut.count), 0, ++p});
        body = &m_open.back();
        deepest = std::max(deepest, depth + 1);
      } else {
        item.text = {start, static_cast<std::size_t>(p - start)};
      }
    } else {
      if (c != '}') return false;
      const OpenBody closed = *body;
      m_open.pop_back();
      if (m_open.empty()) {
        LayOut(closed.count);
        content = {{contentStart, static_cast<std::size_t>(p - contentStart)}, deepest};
        return std::string_view(p + 1, static_cast<std::size_t>(end - p - 1)).find_first_of("([{") ==
               std::string_view::npos;
      }
      body = &m_open.back();
      Item& owner = m_cut.room[closed.owner - 1];
      owner.body = {closed.start, static_cast<std::size_t>(p - closed.start)};
      owner.text = {owner.name.data(), static_cast<std::size_t>(p + 1 - owner.name.data())};
      owner.childCount = closed.count;
      ++p;
    }
  }
  return false;  // the content does not close
}

void ItemTree::LayOut(std::uint32_t topCount) {
  const std::size_t count = m_cut.count;
  m_items.count = 0;
  Item* const items = m_items.Add(count);
  m_topCount = topCount;
  // m_next[0] is the content's own body's, m_next[i + 1] that of the body of
  // the item cut i-th. Owners stand before what they hold: each body's
  // place is known before its first item is laid out.
  if (m_next.size() < count + 1) m_next.resize(count + 1);
  m_next[0] = 0;
  auto placed = topCount;
  for (std::size_t i = 0; i < count; ++i) {
    const Item& cut = m_cut.room[i];
    Item& item = items[m_next[cut.firstChild]++] = cut;
    item.firstChild = placed;
    m_next[i + 1] = placed;
    placed += cut.childCount;
  }
}

std::string_view TextOf(std::span<const Item> items) {
  if (items.empty()) return {};
  const char* begin = items.front().text.data();
  return {begin, static_cast<std::size_t>(items.back().text.data() + items.back().text.size() - begin)};
}

std::vector<std::string_view> SplitString(std::string_view text) {
  std::vector<std::string_view> fields;
  ForEachField(text, [&fields](std::string_view field) {
    fields.push_back(field);
    return true;
  });
  return fields;
}

namespace {

// Calls put(bytes) for each character of the field, escapes taken as data.
template <class Put>
void ForEachUnescaped(std::string_view field, Put put) {
  for (std::size_t i = 0; i < field.size(); i += detail::CharLength(field, i)) {
    const bool escape = field[i] == '\\';
    put(field.substr(escape ? i + 1 : i, escape ? 1 : detail::CharLength(field, i)));
  }
}

}  // namespace

std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  AppendUnescaped(field, out);
  return out;
}

void AppendUnescaped(std::string_view field, std::string& out) {
  // Most fields hold no escape and no high byte: they are their own text.
  const auto plain = std::find_if(field.begin(), field.end(), [](char c) { return c == '\\' || detail::IsHigh(c); });
  const auto clean = static_cast<std::size_t>(plain - field.begin());
  out.append(field.data(), clean);
  if (clean == field.size()) return;
  ForEachUnescaped(field.substr(clean), [&out](std::string_view bytes) { out.append(bytes); });
}

std::size_t AppendFieldsUnescaped(std::string_view list, std::string& out) {
  // Most runs are one field without an escape or a high byte: their own
  // text, appended whole.
  if (std::none_of(list.begin(), list.end(), [](char c) { return c == ',' || c == '\\' || detail::IsHigh(c); })) {
    out.append(list);
    return list.empty() ? 0 : 1;
  }
  std::size_t fields = 0;
  ForEachField(list, [&](std::string_view field) {
    ++fields;
    AppendUnescaped(field, out);
    return true;
  });
  return fields;
}

void UnescapeInto(std::string_view field, char* buffer, std::size_t size) {
  if (size == 0) return;
  std::size_t n = 0;
  ForEachUnescaped(field, [&](std::string_view bytes) {
    for (char c : bytes)
      if (n + 1 < size) buffer[n++] = c;
  });
  buffer[n] = '\0';
}

std::size_t CopyWithoutBreaks(std::string_view text, char* to) {
  std::size_t i = 0;
  // The breaks left out so far: byte i of the text goes to to + i - dropped.
  std::size_t dropped = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  // Each block is stored where its first byte goes; each break in it stores
  // the sixteen bytes after the break one place further down, over the
  // break and what follows it. Those loads reach sixteen bytes past the
  // block: the last two blocks are left to the byte loop. No store reaches
  // past the kept bytes and sixteen more.
  for (; i + 32 <= text.size(); i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i - dropped), block);
    unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
    for (; mask != 0; mask &= mask - 1) {
      const std::size_t after = i + unsigned(__builtin_ctz(mask)) + 1;
      ++dropped;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + after - dropped),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + after)));
    }
  }
#endif
  std::size_t kept = i - dropped;
  for (; i < text.size(); ++i)
    if (text[i] != '\r' && text[i] != '\n') to[kept++] = text[i];
  return kept;
}

std::size_t PlaceBeforeCopy(std::string_view text, std::size_t copied) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') continue;
    if (kept++ == copied) return i;
  }
  return text.size();
}

std::size_t FindWord(std::string_view text, std::string_view word) {
  std::size_t i = 0;
#if defined(__SSE2__)
  if (word.size() >= 2) {
    const __m128i first = _mm_set1_epi8(word[0]), second = _mm_set1_epi8(word[1]);
    // Each block's bytes and the bytes one place on: the loads reach one
    // byte past the block.
    for (; i + 17 <= text.size(); i += 16) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 1));
      unsigned mask = unsigned(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(next, second))));
      for (; mask != 0; mask &= mask - 1) {
        const std::size_t at = i + unsigned(__builtin_ctz(mask));
        if (text.compare(at, word.size(), word) == 0) return at;
      }
    }
  }
#endif
  const std::size_t found = text.substr(i).find(word);
  return found == std::string_view::npos ? found : i + found;
}

int ReadInt(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  const auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
  // Most numbers start with their first digit.
  bool negative = false;
  if (at < end && !digit(*at)) {
    while (at < end && (*at == ' ' || (*at >= '\t' && *at <= '\r'))) ++at;
    if (at < end && (*at == '+' || *at == '-')) negative = *at++ == '-';
  }
  long long value = 0;
  for (; at < end && digit(*at); ++at)
    if (value <= std::numeric_limits<int>::max()) value = value * 10 + (*at - '0');
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

double ReadReal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace kvfscan
