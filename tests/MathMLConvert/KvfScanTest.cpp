// Cutting KVF text: groups, items, fields and numbers.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "MathMLConvert/kvf/KvfScan.h"

using kvfscan::Bracket;

TEST(KvfScan, Groups) {
  struct Case {
    Bracket kind;
    std::string_view text;
    std::size_t from;
    std::string_view inside;
    std::size_t after;
  } cases[] = {
      {Bracket::kParen, "  (a(b)c)d", 0, "a(b)c", 9},       // blanks before, nested
      {Bracket::kParen, "(a\\)b)", 0, "a\\)b", 6},          // escaped close
      {Bracket::kParen, "(a\\\\)b", 0, "a\\\\", 5},         // two backslashes: not escaped
      {Bracket::kParen, "(a\\\\\\)b)", 0, "a\\\\\\)b", 8},  // three: escaped
      {Bracket::kParen, "(abc", 0, "abc", 4},               // unclosed: to the end
      {Bracket::kParen, "x(a)", 0, "", 0},                  // not at a group
      {Bracket::kCurly, "{a{b}(]}c", 0, "a{b}(]", 8},       // other kinds are plain
      {Bracket::kSquare, "[1,2]", 0, "1,2", 5},
      {Bracket::kParen, "(\x83\\)", 0, "\x83\\", 4},  // a raw two-byte character
      {Bracket::kCurly, "{\\W(\x83{\x83})}", 0, "\\W(\x83{\x83})", 10},
      {Bracket::kParen, "(a)", 3, "", 3},  // past the end
  };
  for (const Case& c : cases) {
    std::size_t pos = c.from;
    EXPECT_EQ(kvfscan::GetInside(c.kind, c.text, pos), c.inside) << c.text;
    EXPECT_EQ(pos, c.after) << c.text;
  }
  std::size_t pos = 0;
  kvfscan::SkipInside(Bracket::kParen, "  x", pos);
  EXPECT_EQ(pos, 2u);  // no group: past the blanks
}

TEST(KvfScan, Items) {
  struct Case {
    std::string_view body;
    std::vector<std::string_view> items;
  } cases[] = {
      {"\\B{}&\\B{}#x", {"\\B{}", "&", "\\B{}", "#"}},
      {"\\C(a)|\\SP(6)", {"\\C(a)", "|", "\\SP(6)"}},
      {"\\T [1,2] (3) {\\B{}} \\MS", {"\\T [1,2] (3) {\\B{}}", "\\MS"}},
      {"\\C(a) \\MS", {"\\C(a) ", "\\MS"}},  // the blanks a missing body would stand after
      {"\\C{b}(a)", {"\\C{b}"}},             // a group out of order is passed over
      {"\\A(1,2){\\C(\\{)}", {"\\A(1,2){\\C(\\{)}"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(kvfscan::GetSubCommand(c.body), c.items) << c.body;

  kvfscan::Item item;
  ASSERT_TRUE(kvfscan::GetCommandInfo("\\T[1,2](3){\\B{}}", item));
  EXPECT_EQ(item.name, "\\T");
  EXPECT_EQ(item.attribute, "1,2");
  EXPECT_EQ(item.parameter, "3");
  EXPECT_EQ(item.body, "\\B{}");
  ASSERT_TRUE(kvfscan::GetCommandInfo("\\C{b}(a)", item));  // groups out of order are not found
  EXPECT_EQ(item.parameter, "");
  EXPECT_EQ(item.body, "b");
  ASSERT_TRUE(kvfscan::GetCommandInfo("&", item));
  EXPECT_EQ(item.name, "&");
  EXPECT_FALSE(kvfscan::GetCommandInfo("x", item));
  EXPECT_FALSE(kvfscan::GetCommandInfo("", item));
}

TEST(KvfScan, FieldsAndNumbers) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(kvfscan::SplitString("1,,3,"), (V{"1", "", "3"}));
  EXPECT_EQ(kvfscan::SplitString(",a"), (V{"", "a"}));
  EXPECT_EQ(kvfscan::SplitString("a\\,b,c"), (V{"a\\,b", "c"}));
  EXPECT_EQ(kvfscan::SplitString("a\\\\,b"), (V{"a\\\\", "b"}));  // the backslash is escaped, not the comma
  EXPECT_EQ(kvfscan::SplitString(""), V{});
  EXPECT_EQ(kvfscan::Unescape("f\\(x\\)\\\\\\,"), "f(x)\\,");
  EXPECT_EQ(kvfscan::Unescape("\\\x83\\\\"), "\x83\\");

  EXPECT_EQ(kvfscan::ReadInt(" 12x"), 12);
  EXPECT_EQ(kvfscan::ReadInt("-7"), -7);
  EXPECT_EQ(kvfscan::ReadInt("abc"), 0);
  EXPECT_EQ(kvfscan::ReadInt("99999999999"), 2147483647);
  EXPECT_DOUBLE_EQ(kvfscan::ReadReal(" 12.5pt"), 12.5);
  EXPECT_DOUBLE_EQ(kvfscan::ReadReal("+1e2"), 100);
  EXPECT_DOUBLE_EQ(kvfscan::ReadReal("x"), 0);
}

namespace {

// Every cut a reader makes of a text, depth first: each body's items and
// each item's name and groups, recursing into the groups.
void Cut(std::string_view body, int depth, std::vector<std::string_view>& out) {
  if (depth > 8) return;
  for (std::string_view text : kvfscan::GetSubCommand(body)) {
    out.push_back(text);
    kvfscan::Item item;
    if (!kvfscan::GetCommandInfo(text, item)) continue;
    for (std::string_view part : {item.name, item.attribute, item.parameter, item.body}) out.push_back(part);
    for (std::string_view group : {item.attribute, item.parameter, item.body}) Cut(group, depth + 1, out);
  }
}

// Views are compared by place, not only by bytes.
std::vector<std::pair<const char*, std::size_t>> Places(const std::vector<std::string_view>& views) {
  std::vector<std::pair<const char*, std::size_t>> places;
  for (std::string_view v : views) places.emplace_back(v.data(), v.size());
  return places;
}

}  // namespace

// The index of groups is a shortcut: with it the scanner cuts every text,
// however malformed (unclosed groups, escapes and raw two-byte characters
// next to brackets and at the ends of groups), exactly as without it.
TEST(KvfScan, GroupIndexCutsAsTheScan) {
  const std::string_view alphabet[] = {"\\", "(", ")", "{", "}", "[", "]", "\x83", " ", ",", "a", "\\B", "\\T"};
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int round = 0; round < 3000; ++round) {
    std::string text = "\\B{";
    const unsigned length = next() % 60;
    for (unsigned i = 0; i < length; ++i) text += alphabet[next() % std::size(alphabet)];
    if (next() % 2) text += "}";
    std::vector<std::string_view> scanned, indexed, indexed_from_body;
    Cut(text, 0, scanned);
    {
      const kvfscan::GroupScope scope(text);
      Cut(text, 0, indexed);
    }
    {
      // Indexed from the first group's open on, as the reader indexes the
      // content alone: what lies before it is scanned.
      const kvfscan::GroupScope scope(std::string_view(text).substr(2));
      Cut(text, 0, indexed_from_body);
    }
    ASSERT_EQ(Places(indexed), Places(scanned)) << text;
    ASSERT_EQ(Places(indexed_from_body), Places(scanned)) << text;
  }
}

// A group known from an earlier text is taken without a scan only where a
// scan cuts it the same: the same bytes and then the close, whatever follows
// (a raw two-byte lead before the close, an escape, an unclosed group).
TEST(KvfScan, KnownGroupIsCutAsTheScanCutsIt) {
  const std::string_view alphabet[] = {"\\", "(", ")", "{", "}", "\x83", " ", "a", "\\}"};
  unsigned seed = 4242;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  auto random_text = [&](unsigned length) {
    std::string text;
    for (unsigned i = 0; i < length; ++i) text += alphabet[next() % std::size(alphabet)];
    return text;
  };
  int taken = 0;
  for (int round = 0; round < 4000; ++round) {
    const std::string first = "{" + random_text(next() % 12) + "}" + random_text(next() % 3);
    std::size_t pos = 0;
    const std::string_view known = kvfscan::GetInside(Bracket::kCurly, first, pos);
    if (known.data() + known.size() == first.data() + first.size()) continue;  // it did not close
    const std::string second = std::string(next() % 2, ' ') + "{" + std::string(known) +
                               (next() % 4 ? "}" : "") + random_text(next() % 3);
    std::size_t known_pos = 0, scanned_pos = 0;
    const std::string_view got = kvfscan::GetKnownInside(Bracket::kCurly, second, known_pos, known);
    const std::string_view scanned = kvfscan::GetInside(Bracket::kCurly, second, scanned_pos);
    if (got.empty()) {
      ASSERT_EQ(known_pos, 0u) << second;
      continue;
    }
    ++taken;
    ASSERT_EQ(got.data(), scanned.data()) << second;
    ASSERT_EQ(got.size(), scanned.size()) << second;
    ASSERT_EQ(known_pos, scanned_pos) << second;
  }
  EXPECT_GT(taken, 500);  // the shortcut is taken, not only refused

  std::size_t pos = 0;  // a raw two-byte lead before the close: the close may be its second byte
  EXPECT_TRUE(kvfscan::GetKnownInside(Bracket::kCurly, "{a\x83}\x83}", pos, "a\x83").empty());
  EXPECT_TRUE(kvfscan::GetKnownInside(Bracket::kCurly, "{ab", pos, "ab").empty());
  EXPECT_TRUE(kvfscan::GetKnownInside(Bracket::kParen, "{ab}", pos, "ab").empty());
  EXPECT_EQ(pos, 0u);
}

// Passing over plain bytes a block at a time visits exactly the bytes a scan
// a byte at a time visits, also where a visit skips ahead across a block's
// end (an escape as a block's last byte) or past the text's end.
TEST(KvfScan, ReservedBytesAreVisitedAsAByteAtATimeScanVisitsThem) {
  const char alphabet[] = {'\\', '(', ')', '{', '}', '[', ']', '\x83', 'a', 'b', ' ', ','};
  const auto step = [](std::string_view text, std::size_t i) { return i + (text[i] == '\\' ? 2 : 1); };
  unsigned seed = 777;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const unsigned length = next() % 70;
    const unsigned plain_share = next() % 4;  // some texts are mostly plain, some mostly reserved
    for (unsigned i = 0; i < length; ++i)
      text += next() % 4 < plain_share ? 'x' : alphabet[next() % std::size(alphabet)];
    std::vector<std::size_t> expected, visited;
    for (std::size_t i = 0; i < text.size();) {
      const char c = text[i];
      const bool reserved = std::string_view("(){}[]\\").find(c) != std::string_view::npos || (c & 0x80);
      if (!reserved) {
        ++i;
        continue;
      }
      expected.push_back(i);
      i = step(text, i);
    }
    kvfscan::ForEachReserved(text, [&](std::size_t i) {
      visited.push_back(i);
      return step(text, i);
    });
    ASSERT_EQ(visited, expected) << text;
  }
}
