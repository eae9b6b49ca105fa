// Cutting KVF text: groups, items, fields and numbers.
#include <gtest/gtest.h>

#include <span>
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

// One-letter names are looked up by their letter, longer ones by their
// key: both must name what the kinds table names, and nothing else.
TEST(KvfScan, NamesHaveTheKindOfTheirTable) {
  using kvfscan::Kind;
  const struct {
    std::string_view name;
    Kind kind;
  } cases[] = {
      {"\\C", Kind::kCharacter},
      {"\\u", Kind::kUnicode},
      {"\\U", Kind::kOther},
      {"\\V", Kind::kVariable},
      {"\\R", Kind::kRow},
      {"\\Q", Kind::kOther},
      {"\\SP", Kind::kSpace},
      {"\\MS", Kind::kStrut},
      {"\\MSH", Kind::kStrutHeight},
      {"\\VS", Kind::kVariableSymbol},
      {"\\SPX", Kind::kOther},
      {"&", Kind::kAlign},
      {"|", Kind::kBar},
      {"C", Kind::kOther},
      {"\\", Kind::kOther},
      {std::string_view("\\\0", 2), Kind::kOther},
      {"", Kind::kOther},
      {"\\CHARACTERS", Kind::kOther},  // longer than any key
  };
  for (const auto& c : cases) EXPECT_EQ(kvfscan::KindOf(c.name), c.kind) << c.name;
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
  EXPECT_EQ(kvfscan::Unescape("ab\x83\\"), "ab\x83\\");  // plain text, then a raw pair: no escape in it
  EXPECT_EQ(kvfscan::Unescape("ab\x83\\\\c"), "ab\x83\\c");  // a lead byte before an escape is a byte of its own

  EXPECT_EQ(kvfscan::ReadInt(" 12x"), 12);
  EXPECT_EQ(kvfscan::ReadInt("-7"), -7);
  EXPECT_EQ(kvfscan::ReadInt("abc"), 0);
  EXPECT_EQ(kvfscan::ReadInt("99999999999"), 2147483647);
  EXPECT_EQ(kvfscan::ReadInt("-99999999999"), -2147483647 - 1);
  EXPECT_EQ(kvfscan::ReadInt("\t +5"), 5);  // blanks, then a sign
  EXPECT_EQ(kvfscan::ReadInt("0042,7"), 42);
  EXPECT_EQ(kvfscan::ReadInt(""), 0);
  EXPECT_EQ(kvfscan::ReadInt("- 3"), 0);  // no blank after the sign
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

// A box's body of up to 59 pieces of the alphabet, closed or not, drawn
// with the seed.
std::string RandomBody(unsigned& seed, std::span<const std::string_view> alphabet) {
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  std::string text = "\\B{";
  const unsigned length = next() % 60;
  for (unsigned i = 0; i < length; ++i) text += alphabet[next() % alphabet.size()];
  if (next() % 2) text += "}";
  return text;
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
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomBody(seed, alphabet);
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

namespace {

// Each item of the body and of every group in it, cut and described at
// once and, apart, cut and then described: the same views, by place.
void ExpectItemsDescribedAsApart(std::string_view body, int depth, const std::string& text) {
  if (depth > 8) return;
  std::vector<kvfscan::Item> together;
  kvfscan::GetItems(body, together);
  const std::vector<std::string_view> cut = kvfscan::GetSubCommand(body);
  ASSERT_EQ(together.size(), cut.size()) << text;
  for (std::size_t i = 0; i < cut.size(); ++i) {
    kvfscan::Item apart;
    ASSERT_TRUE(kvfscan::GetCommandInfo(cut[i], apart)) << text;
    const kvfscan::Item& t = together[i];
    ASSERT_EQ(Places({t.text, t.name, t.attribute, t.parameter, t.body}),
              Places({apart.text, apart.name, apart.attribute, apart.parameter, apart.body}))
        << text << " item " << i;
    for (std::string_view group : {t.attribute, t.parameter, t.body}) ExpectItemsDescribedAsApart(group, depth + 1, text);
  }
}

}  // namespace

// Cutting a body into described items finds each group once; what it gives
// is what cutting and then describing each item by itself gives, also for
// an item that ends in a raw two-byte lead and a close (by itself, the two
// are one character and the group does not close there).
TEST(KvfScan, ItemsAreDescribedAsEachItemByItself) {
  const std::string_view alphabet[] = {"\\", "(", ")", "{", "}", "[", "]", "\x83", " ", ",", "a", "\\B", "\\T", "&"};
  unsigned seed = 2468;
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomBody(seed, alphabet);
    ExpectItemsDescribedAsApart(text, 0, text);
    const kvfscan::GroupScope scope(text);
    ExpectItemsDescribedAsApart(text, 0, text);
  }
  std::vector<kvfscan::Item> items;
  kvfscan::GetItems("\\B{\x83}\\C(x)", items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "\\B{\x83}");
  EXPECT_EQ(items[0].body, "\x83}");
}

namespace {

std::vector<std::pair<const char*, std::size_t>> PlacesOf(const kvfscan::Item& item) {
  return Places({item.text, item.name, item.attribute, item.parameter, item.body});
}

// The tree's items under each item are its body's items as GetItems cuts
// them; and each item's text, read by itself, is that one item (readers
// read a slot item as content from the tree).
void ExpectTreeCutsAsGetItems(const kvfscan::ItemTree& tree, std::span<const kvfscan::Item> items,
                              std::string_view body, const std::string& text) {
  std::vector<kvfscan::Item> cut;
  kvfscan::GetItems(body, cut);
  ASSERT_EQ(items.size(), cut.size()) << text;
  for (std::size_t i = 0; i < cut.size(); ++i) {
    ASSERT_EQ(PlacesOf(items[i]), PlacesOf(cut[i])) << text << " item " << i;
    std::vector<kvfscan::Item> alone;
    kvfscan::GetItems(items[i].text, alone);
    ASSERT_EQ(alone.size(), 1u) << text << " item " << i;
    ASSERT_EQ(PlacesOf(alone[0]), PlacesOf(items[i])) << text << " item " << i;
    ExpectTreeCutsAsGetItems(tree, tree.Children(items[i]), items[i].body, text);
  }
}

}  // namespace

// The content's items are cut once, every level at a time; a tree built
// again (the array kept) holds nothing of the text before.
TEST(KvfScan, ItemTreeCutsEachBodyAsGetItems) {
  const std::string_view alphabet[] = {"\\", "(", ")", "{", "}", "[", "]", "\x83", " ", "a", "\\B", "\\T", "&", "\\C(x)"};
  unsigned seed = 1357;
  kvfscan::ItemTree tree;
  for (int round = 0; round < 3000; ++round) {
    const std::string text = "\\B{" + RandomBody(seed, alphabet) + "}" + RandomBody(seed, alphabet);
    {
      const kvfscan::GroupScope scope(text);
      tree.Build(text);
      ExpectTreeCutsAsGetItems(tree, tree.Top(), text, text);
    }
    // Built with the index, the tree holds what scanning each body gives.
    ExpectTreeCutsAsGetItems(tree, tree.Top(), text, text);
  }
  tree.Build("\\B{\\T(1){\\B{\\C(a)}\\V(2)}&}");
  ASSERT_EQ(tree.Top().size(), 1u);
  const std::span<const kvfscan::Item> inBox = tree.Children(tree.Top()[0]);
  ASSERT_EQ(inBox.size(), 2u);
  EXPECT_EQ(inBox[1].text, "&");
  const std::span<const kvfscan::Item> inTemplate = tree.Children(inBox[0]);
  ASSERT_EQ(inTemplate.size(), 2u);
  EXPECT_EQ(inTemplate[1].name, "\\V");
  EXPECT_EQ(tree.Children(inTemplate[0])[0].parameter, "a");
  EXPECT_TRUE(tree.Children(inBox[1]).empty());
}

namespace {

// A content group of items nested in bodies, as the program writes them,
// with now and then a piece that makes the text other than plain (a stray
// bracket, an escape, a raw two-byte character), a body left unclosed, or
// a group after the content.
std::string RandomContent(unsigned& seed) {
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  const std::string_view items[] = {"\\C(x)", "\\C[,,,,,,,,2,](ab)", "\\S(57)", "&", "\\SP(5) ", "\\C(a\\,b\\))",
                                    "\\A [1] (4,0) ", "#", "\\V()", " "};
  const std::string_view opens[] = {"\\B{", "\\T(1){", "\\B[,,3] {", "\\M(2,1){", "\\X{"};
  const std::string_view spoilers[] = {"(", ")", "{", "}", "[", "]", "\\", "\x83", "\\{", "\\\\", "\\C(\x83)"};
  std::string text = next() % 2 ? "{" : "  {";
  int depth = 1;
  for (unsigned n = next() % 50; n > 0; --n) {
    const unsigned pick = next() % 64;
    if (pick < 30) {
      text += items[next() % std::size(items)];
    } else if (pick < 45) {
      text += opens[next() % std::size(opens)];
      ++depth;
    } else if (pick < 62) {
      if (depth > 1) text += "}", --depth;
    } else {
      text += spoilers[next() % std::size(spoilers)];
    }
  }
  for (; depth > 0 && next() % 16 != 0; --depth) text += "}";
  const std::string_view after[] = {"}", "", " \\X", "(", "\\Y{}"};
  return text + std::string(after[next() % std::size(after)]);
}

}  // namespace

// The content is cut in one pass where its groups nest plainly, and with
// the index of its groups where not: either way the tree, the content group
// and the deepest nesting are what the index and the level-by-level cut give.
TEST(KvfScan, ContentIsCutAsTheIndexedCut) {
  unsigned seed = 8642;
  kvfscan::ItemTree tree;
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomContent(seed);
    const kvfscan::ItemTree::Content content = tree.BuildContent(text);
    const kvfscan::GroupIndex index(text);
    EXPECT_EQ(content.deepest, index.Deepest()) << text;
    std::size_t pos = 0;
    const std::string_view scanned = kvfscan::GetInside(Bracket::kCurly, text, pos);
    ASSERT_EQ(Places({content.text}), Places({scanned})) << text;
    ExpectTreeCutsAsGetItems(tree, tree.Top(), content.text, text);
  }
  // Blanks before groups, an escaped close, a mark, and the whole text's
  // close after the content's.
  const kvfscan::ItemTree::Content content = tree.BuildContent(" {\\B [1] {\\C(a\\)b) &}\\S(5) }}");
  EXPECT_EQ(content.text, "\\B [1] {\\C(a\\)b) &}\\S(5) ");
  EXPECT_EQ(content.deepest, 3);
  ASSERT_EQ(tree.Top().size(), 2u);
  EXPECT_EQ(tree.Top()[1].text, "\\S(5) ");
  const std::span<const kvfscan::Item> inBox = tree.Children(tree.Top()[0]);
  ASSERT_EQ(inBox.size(), 2u);
  EXPECT_EQ(inBox[0].parameter, "a\\)b");
  EXPECT_EQ(inBox[1].text, "&");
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

// The brackets a scan one character at a time meets (escaped ones and the
// second bytes of two-byte characters are none) are visited in order, also
// across the 64-byte blocks taken whole: escapes at a block's last byte,
// blocks with and without high bytes, texts shorter than a block.
TEST(KvfScan, BracketsAreVisitedAsACharacterScanMeetsThem) {
  const char alphabet[] = {'\\', '(', ')', '{', '}', '[', ']', '\x83', 'a', 'b', ' ', ','};
  unsigned seed = 777;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const unsigned length = next() % 300;
    const unsigned plain_share = next() % 4;  // some texts are mostly plain, some mostly reserved
    const bool high_bytes = round % 2 == 0;
    for (unsigned i = 0; i < length; ++i) {
      const char c = alphabet[next() % std::size(alphabet)];
      text += next() % 4 < plain_share || (c == '\x83' && !high_bytes) ? 'x' : c;
    }
    std::vector<std::size_t> expected, visited;
    for (std::size_t i = 0; i < text.size(); i += kvfscan::detail::CharLength(text, i))
      if (std::string_view("(){}[]").find(text[i]) != std::string_view::npos) expected.push_back(i);
    kvfscan::ForEachBracket(text, [&](std::size_t i) { visited.push_back(i); });
    ASSERT_EQ(visited, expected) << text;
  }
}

// Taking line breaks out sixteen bytes at a time gives the text a byte at a
// time gives, and each byte copied is found again where it stood: breaks at a block's first and last byte,
// runs of them, CR LF pairs, texts shorter than a block; nothing is written
// past the room given.
TEST(KvfScan, BreaksAreTakenOutAsAByteAtATimeCopyTakesThem) {
  const char alphabet[] = {'\r', '\n', 'a', '\\', '{', '\x83'};
  unsigned seed = 9001;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const unsigned length = next() % 100;
    const unsigned plain_share = next() % 8;  // from a break every other byte to one in a line
    for (unsigned i = 0; i < length; ++i) text += next() % 8 < plain_share ? 'x' : alphabet[next() % std::size(alphabet)];
    std::string expected;
    std::vector<std::size_t> expected_places;  // where each byte copied stood
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] != '\r' && text[i] != '\n') expected += text[i], expected_places.push_back(i);
    expected_places.push_back(text.size());  // a place past the last
    // The room given, and a guard after it that must stay as it is.
    std::string buffer(text.size() + kvfscan::kCopySlack + 8, '#');
    const std::size_t copied = kvfscan::CopyWithoutBreaks(text, buffer.data());
    ASSERT_EQ(buffer.substr(0, copied), expected) << round;
    for (std::size_t place = 0; place <= copied; ++place)
      ASSERT_EQ(kvfscan::PlaceBeforeCopy(text, place), expected_places[place]) << round << " " << place;
    ASSERT_EQ(buffer.substr(text.size() + kvfscan::kCopySlack), "########") << round;
  }
}

// Words are found where a search byte by byte finds them first: in and
// across blocks of sixteen, at the very end, after false starts on the
// first byte or the first two.
TEST(KvfScan, WordsAreFoundWhereTheFirstOccurs) {
  const std::string_view alphabet[] = {"\\", "\\C", "\\CO", "\\CONTENT", "x", "T", "\\SETTING"};
  unsigned seed = 31337;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const unsigned pieces = next() % 24;
    for (unsigned i = 0; i < pieces; ++i) text += alphabet[next() % std::size(alphabet)];
    for (std::string_view word : {"\\CONTENT", "\\SETTING", "\\C", "T", ""})
      ASSERT_EQ(kvfscan::FindWord(text, word), std::string_view(text).find(word)) << text << " " << word;
  }
}

// How deep a reader descends into the indexed text: the most groups open at
// once, each kind matched with its own kind, escapes and raw two-byte
// characters not counted.
TEST(KvfScan, GroupIndexKnowsTheDeepestNesting) {
  const struct {
    std::string_view text;
    int deepest;
  } cases[] = {
      {"abc", 0},
      {"{a}(b)[c]", 1},
      {"{(a[b])}", 3},
      {"{{{", 3},            // unclosed groups stay open
      {"{\\{\\(}", 1},       // escaped brackets
      {"{(}{", 2},           // a close of another kind closes nothing
      {"{\x83{\x83}", 1},   // a raw two-byte character's second byte
      {"((a)(b))((c))", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(kvfscan::GroupIndex(c.text).Deepest(), c.deepest) << c.text;
}
