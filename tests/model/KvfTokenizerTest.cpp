// The tokens of KVF text: groups and their nesting, escapes, the two-byte
// rule, parameters, commands, skipping, numbers, and the writer's escaping
// checked against what the reader makes of it.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/kvf/KvfTokenizer.h"
#include "platform/alerts/Alerts.h"

namespace {

struct GroupCase {
  const char* text;
  char open, close;
  bool ok;
  const char* body;  // when ok
  const char* rest;  // what the cursor stands on afterwards
};

TEST(KvfTokenizer, GroupsNestOnlyBracesAndKeepEscapes) {
  const GroupCase cases[] = {
      {"(1,2)  x", '(', ')', true, "1,2", "x"},
      {"(a(b)c)", '(', ')', true, "a(b", "c)"},    // parentheses do not nest
      {"{a{b}c}d", '{', '}', true, "a{b}c", "d"},  // braces do
      {"(a{)}b)", '(', ')', true, "a{)}b", ""},    // a ")" inside braces is not the end
      {"[x(y]z", '[', ']', true, "x(y", "z"},
      {"(a\\)b)", '(', ')', true, "a\\)b", ""},  // escape kept in the body
      {"{a\\}b}", '{', '}', true, "a\\}b", ""},
      {"(\x83\x5C)x", '(', ')', true, "\x83\x5C", "x"},  // two-byte character before ")"
      {"(\x83\x5C\x83\x5C)", '(', ')', true, "\x83\x5C\x83\x5C", ""},
      {"(a\x83\x5C"
       "b)",
       '(', ')', true,
       "a\x83\x5C"
       "b",
       ""},                                                // no two-byte: the backslash escapes b
      {"{\x83{\x90}x", '{', '}', true, "\x83{\x90", "x"},  // lead byte takes the brace
      {"{\x90}", '{', '}', false, nullptr, "{\x90}"},      // ... also the last one
      {"()z", '(', ')', true, "", "z"},
      {"(abc", '(', ')', false, nullptr, "(abc"},
      {"(a\\", '(', ')', false, nullptr, "(a\\"},
      {"x(a)", '(', ')', false, nullptr, "x(a)"},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.text);
    KvfCursor cur;
    const std::string text = c.text;
    cur.set(text.data(), long(text.size()));
    std::string_view body;
    EXPECT_EQ(cur.get_body(c.open, c.close, body), c.ok);
    if (c.ok) {
      EXPECT_EQ(std::string(body), c.body);
    }
    EXPECT_EQ(text.substr(size_t(cur.pos())), c.rest);
  }
}

TEST(KvfTokenizer, BodySizeMeasuresWithoutAlert) {
  ResetAlerts();
  const std::string text = "(abc) (unclosed";
  KvfCursor cur;
  cur.set(text.data(), long(text.size()));
  EXPECT_EQ(cur.get_body_size('(', ')'), 3);
  EXPECT_EQ(cur.pos(), 6);
  EXPECT_EQ(cur.get_body_size('(', ')'), 0);
  EXPECT_EQ(cur.pos(), 6);
  EXPECT_TRUE(AlertsShown().empty());
}

TEST(KvfTokenizer, UnreadableGroupsAlertOncePerFlag) {
  ResetAlerts();
  const std::string text = "x(";
  bool shown = false;
  KvfCursor cur;
  cur.set(text.data(), long(text.size()));
  cur.set_alert_flag(&shown);
  std::string_view body;
  KvfParams params;
  EXPECT_FALSE(cur.get_body('(', ')', body));
  EXPECT_FALSE(cur.get_params('(', ')', params));
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].alertID, 129);
  EXPECT_EQ(AlertsShown()[0].kind, AlertKind::kCaution);
  EXPECT_EQ(AlertsShown()[0].params[0], "Not all of the equation could be read: a group that does not close.");
  ResetAlerts();
}

struct ParamCase {
  const char* body;
  std::vector<std::string> params;
};

TEST(KvfTokenizer, ParametersCutAtUnescapedCommas) {
  const ParamCase cases[] = {
      {"", {}},
      {"a,", {"a", ""}},
      {"1\\,5,x", {"1,5", "x"}},
      {"\\\\,\\(", {"\\", "("}},
      {" , \t", {" ", " \t"}},
      {"\x83\x5C", {"\x83\x5C"}},  // lead byte at the end keeps its backslash
      {"\x83\x5C\x83\x5C", {"\x83\x5C\x83\x5C"}},
      {"\x83\x5C"
       "x",
       {"\x83x"}},  // here the backslash escapes x
      {"a\\", {"a"}},
  };
  for (const ParamCase& c : cases) {
    SCOPED_TRACE(c.body);
    const KvfParams p{std::string_view(c.body)};
    ASSERT_EQ(p.count(), SInt32(c.params.size()));
    for (size_t i = 0; i < c.params.size(); ++i) EXPECT_EQ(std::string(p.text(SInt32(i))), c.params[i]);
  }
  const KvfParams p{std::string_view("1\\,5,x, ,")};
  SInt32 n = 0;
  EXPECT_TRUE(p.get_int(0, n));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(p.blank(2));
  EXPECT_TRUE(p.blank(3));
  EXPECT_TRUE(p.blank(9));
  EXPECT_FALSE(p.blank(1));

  HString stored;
  EXPECT_EQ(get_parameter(HString("a,b\\,c"), stored), 2);
  EXPECT_EQ(std::string(stored.view()), std::string("a\0b,c\0", 6));
}

// Long groups keep their texts apart from the object; each text ends with a
// NUL (function names are looked up in it as a C string), copies included.
TEST(KvfTokenizer, LongParameterGroupsAndCopies) {
  std::string body;
  std::vector<std::string> want;
  for (int i = 0; i < 60; ++i) {
    const std::string item = "p" + std::to_string(i) + std::string(size_t(i % 7), 'x');
    body += (i ? "," : "") + item + "\\,";
    want.push_back(item + ",");
  }
  const KvfParams short_group{std::string_view("a,b")};
  KvfParams long_group{std::string_view(body)};
  for (const KvfParams& p : {long_group, KvfParams(long_group), short_group, KvfParams(short_group)}) {
    const std::vector<std::string>& expect = p.count() == 2 ? std::vector<std::string>{"a", "b"} : want;
    ASSERT_EQ(p.count(), SInt32(expect.size()));
    for (SInt32 i = 0; i < p.count(); ++i) {
      EXPECT_EQ(std::string(p.text(i)), expect[size_t(i)]);
      EXPECT_EQ(p.text(i).data()[p.text(i).size()], '\0');
    }
  }
  long_group = short_group;
  EXPECT_EQ(long_group.count(), 2);
  EXPECT_EQ(std::string(long_group.text(1)), "b");
  long_group.cut(body);
  EXPECT_EQ(std::string(long_group.text(59)), want[59]);
}

// Reading a parameter group cuts plain groups as it finds their close; the
// parameters and where the cursor ends must be what finding the body first
// and cutting it gives, for any text (escapes, braces, two-byte characters,
// groups longer or with more parameters than the object holds itself).
TEST(KvfTokenizer, ParameterGroupsCutAsTheirBodies) {
  const char alphabet[] = {'(', ')', '[', ']', ',', ',', '\\', '{', '}', '\x81', 'a', 'b', ' ', '\0'};
  std::mt19937 random(7);
  KvfParams params;  // reused, as readers reuse theirs: nothing of a longer group may stay
  for (int round = 0; round < 3000; ++round) {
    const bool square = round % 2 == 1;
    std::string text(1, square ? '[' : '(');
    const size_t n = random() % (round % 5 == 0 ? 400 : 30);
    for (size_t i = 0; i < n; ++i) text += alphabet[random() % sizeof alphabet];
    if (round % 3 == 0) text += square ? "] x" : ") x";
    const char open = text[0], close = square ? ']' : ')';
    SCOPED_TRACE(testing::PrintToString(text));
    KvfCursor whole, cut;
    whole.set(text.data(), long(text.size()));
    cut.set(text.data(), long(text.size()));
    long start = 0, size = 0;
    const bool found = whole.get_body_range(open, close, start, size);
    ASSERT_EQ(cut.get_params(open, close, params), found);
    if (!found) {
      EXPECT_EQ(params.count(), 0);  // nothing of an earlier group is left to read
      continue;
    }
    EXPECT_EQ(cut.pos(), whole.pos());
    const KvfParams expect{std::string_view(text.data() + start, size_t(size))};
    ASSERT_EQ(params.count(), expect.count());
    for (SInt32 i = 0; i < params.count(); ++i) EXPECT_EQ(params.text(i), expect.text(i));
  }
  ResetAlerts();
}

// A cursor that has read a group knows where the groups nested in it close;
// what it answers must be what a fresh scan finds, in every narrower range,
// whatever escapes and two-byte characters stand near the ends. The outer
// group is a brace or a parameter group (whose scan notes the braces in it
// too); half the texts hold no byte of 0x80 and above, so that their scans
// take 64-byte blocks whole, counting the braces' ranks block by block.
TEST(KvfTokenizer, NestedGroupsCloseAsAFreshScanFinds) {
  const char alphabet[] = {'{', '}', '{', '}', '(', ')', '\\', 'a', ' ', '\x81'};
  std::mt19937 random(11);
  long compared = 0;
  for (int round = 0; round < 800; ++round) {
    std::string text;
    // Every fourth text is longer than the 64 bytes one word of the notes covers.
    const size_t n = 4 + random() % (round % 4 == 0 ? 300 : 60);
    const size_t letters = round / 4 % 2 == 0 ? sizeof alphabet : sizeof alphabet - 1;
    for (size_t i = 0; i < n; ++i) text += alphabet[random() % letters];
    const long len = long(text.size());
    KvfCursor read;
    read.set(text.data(), len);
    for (long outer = 0; outer < len; ++outer) {
      const char open = text[size_t(outer)];
      if (open != '{' && open != '(') continue;
      read.set_pos(outer);
      long start = 0, size = 0;
      if (!read.get_body_range(open, open == '{' ? '}' : ')', start, size)) continue;
      KvfNarrow body(read, start, size);
      for (long inner = 0; inner < size; ++inner) {
        if (text[size_t(start + inner)] != '{') continue;
        KvfCursor fresh;
        fresh.set(text.data(), len);
        KvfNarrow same(fresh, start, size);
        long a = -1, b = -1, sa = -1, sb = -1;
        read.set_pos(inner);
        fresh.set_pos(inner);
        SCOPED_TRACE(text + " at " + std::to_string(start + inner));
        EXPECT_EQ(read.get_body_range('{', '}', a, sa), fresh.get_body_range('{', '}', b, sb));
        EXPECT_EQ(a, b);
        EXPECT_EQ(sa, sb);
        EXPECT_EQ(read.pos(), fresh.pos());
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 1000);

  // Nesting of any depth: each group closes where the first scan found.
  const std::string deep = std::string(1100, '{') + "x" + std::string(1100, '}');
  KvfCursor read;
  read.set(deep.data(), long(deep.size()));
  long start = 0, size = 0;
  ASSERT_TRUE(read.get_body_range('{', '}', start, size));
  KvfNarrow body(read, start, size);
  for (long inner : {0L, 500L, 1022L, 1023L, 1024L, 1098L}) {
    SCOPED_TRACE(inner);
    read.set_pos(inner);
    long a = -1, sa = -1;
    ASSERT_TRUE(read.get_body_range('{', '}', a, sa));
    EXPECT_EQ(a, inner + 1);
    EXPECT_EQ(sa, 2 * (1098 - inner) + 1);
  }
}

// A scan that finds no close notes that for its brace and the braces open
// on its way: every later reading, in the same range or a shorter one that
// may end on a two-byte character, answers as a fresh scan of that range.
TEST(KvfTokenizer, UnclosedGroupsAnswerAsAFreshScanFinds) {
  const char alphabet[] = {'{', '{', '{', '}', '\\', 'a', ')', '\x81', '\x81'};
  std::mt19937 random(17);
  long unclosed = 0;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    // Every fourth text is longer than the 64 bytes one word of the notes covers.
    const size_t n = 4 + random() % (round % 4 == 0 ? 140 : 40);
    const size_t letters = round % 2 == 0 ? sizeof alphabet : sizeof alphabet - 2;
    for (size_t i = 0; i < n; ++i) text += alphabet[random() % letters];
    const long len = long(text.size());
    KvfCursor read;
    read.set(text.data(), len);
    for (long end = len; end > 0; --end) {
      KvfNarrow shorter(read, 0, end);
      for (long at = 0; at < end; ++at) {
        if (text[size_t(at)] != '{') continue;
        KvfCursor fresh;
        fresh.set(text.data(), len);
        KvfNarrow same(fresh, 0, end);
        long a = -1, b = -1, sa = -1, sb = -1;
        read.set_pos(at);
        fresh.set_pos(at);
        SCOPED_TRACE(testing::PrintToString(text) + " at " + std::to_string(at) + " to " + std::to_string(end));
        const bool found = fresh.get_body_range('{', '}', b, sb);
        ASSERT_EQ(read.get_body_range('{', '}', a, sa), found);
        EXPECT_EQ(a, b);
        EXPECT_EQ(sa, sb);
        if (!found) ++unclosed;
      }
    }
  }
  EXPECT_GT(unclosed, 1000);
  ResetAlerts();
}

// A reader that goes on into groups that do not close, one level after the
// other, searches the text to its end once, not once a level: the bytes
// scanned grow with the text, not with its square.
TEST(KvfTokenizer, UnclosedGroupsAreScannedToTheEndOnce) {
  const auto scanned = [](const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += piece;
    KvfCursor read;
    read.set(text.data(), long(text.size()));
    const long before = kvf_bytes_scanned();
    for (size_t at = 0; at < text.size(); at += piece.size()) {
      read.set_pos(long(at));
      long start = 0, size = 0;
      EXPECT_FALSE(read.get_body_range('{', '}', start, size));
    }
    return kvf_bytes_scanned() - before;
  };
  for (const std::string piece : {"{a", "{\x81" "a", "{\\{"}) {
    SCOPED_TRACE(testing::PrintToString(piece));
    const long small = scanned(piece, 4096), large = scanned(piece, 16384);
    EXPECT_LE(small, 2 * 4096 * long(piece.size()));
    EXPECT_LE(large, 5 * small);
  }
}

// Where a group opened at the text's first byte closes, by the rules taken a
// byte at a time: an escape or a two-byte character is one step, braces
// nest, the close counts outside them. -1 when it does not close.
long CloseByteByByte(const std::string& t, char close) {
  const auto at = [&](size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 0; };
  int braces = 0;
  for (size_t p = 1; p < t.size();) {
    const unsigned char c = at(p), second = at(p + 1), third = at(p + 2);
    const bool pair = c >= 0x80 && p + 1 < t.size() && (second == '\\' || second == '{' || second == '}') &&
                      (third == 0 || third >= 0x80 || third == ')');
    if (pair || c == '\\') {
      p += 2;
      continue;
    }
    if (c == static_cast<unsigned char>(close) && braces == 0) return long(p);
    if (c == '{') ++braces;
    if (c == '}' && braces > 0) --braces;
    ++p;
  }
  return -1;
}

// Long stretches are passed many bytes at a time: runs of backslashes of any
// length across those steps, escaped braces and closes, and two-byte
// characters must still close each group where a byte-by-byte scan does.
TEST(KvfTokenizer, GroupsCloseWhereAByteByByteScanFinds) {
  const char alphabet[] = {'a', 'b', 'a', '\\', '\\', '\\', '\\', '{', '}', '(', ')', ']', '\x81', '\0'};
  std::mt19937 random(13);
  for (int round = 0; round < 4000; ++round) {
    const char open = "({["[round % 3], close = ")}]"[round % 3];
    std::string text(1, open);
    const size_t n = random() % 200;
    for (size_t i = 0; i < n; ++i) text += alphabet[random() % (round % 2 == 0 ? 7 : sizeof alphabet)];
    text += close;
    SCOPED_TRACE(testing::PrintToString(text));
    KvfCursor cursor;
    cursor.set(text.data(), long(text.size()));
    long start = -1, size = -1;
    const long expect = CloseByteByByte(text, close);
    ASSERT_EQ(cursor.get_body_range(open, close, start, size), expect >= 0);
    if (expect >= 0) EXPECT_EQ(start + size, expect);
  }
  ResetAlerts();
}

// A group read before is found again by comparing its bytes: at the same
// range a scan finds, with the cursor past it and the white space after,
// in any text that goes on differently; a body holding a byte of 0x80 and
// above, other bytes, or no close after them are refused, nothing consumed.
TEST(KvfTokenizer, AGroupReadBeforeIsFoundByItsBytes) {
  const char alphabet[] = {'a', ' ', '\\', '\\', '{', '}', '(', ')', '\r', '\x81', '\x90'};
  std::mt19937 random(29);
  const auto some = [&](size_t n, size_t letters) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += alphabet[random() % letters];
    return text;
  };
  for (int round = 0; round < 3000; ++round) {
    const size_t letters = round % 3 == 0 ? sizeof alphabet : sizeof alphabet - 2;
    const std::string first = "{" + some(random() % 300, letters) + "}" + some(random() % 4, letters);
    KvfCursor cursor;
    cursor.set(first.data(), long(first.size()));
    long start = 0, size = 0;
    if (!cursor.get_body_range('{', '}', start, size)) continue;
    const std::string body = first.substr(size_t(start), size_t(size));
    const bool plain = body.find_first_of("\x81\x90") == std::string::npos;
    SCOPED_TRACE(testing::PrintToString(first));

    const std::string second = "{" + body + "}  " + some(random() % 70, sizeof alphabet);
    KvfCursor scanned, compared;
    scanned.set(second.data(), long(second.size()));
    compared.set(second.data(), long(second.size()));
    long scan_start = 0, scan_size = 0, same_start = -1, same_size = -1;
    ASSERT_TRUE(scanned.get_body_range('{', '}', scan_start, scan_size));
    ASSERT_EQ(compared.get_same_body_range('{', body, '}', same_start, same_size), plain);
    if (plain) {
      EXPECT_EQ(same_start, scan_start);
      EXPECT_EQ(same_size, scan_size);
      EXPECT_EQ(compared.pos(), scanned.pos());
    } else {
      EXPECT_EQ(compared.pos(), 0);
    }
    if (!body.empty()) {
      std::string changed = second;
      changed[1 + random() % body.size()] ^= 1;
      compared.set(changed.data(), long(changed.size()));
      EXPECT_FALSE(compared.get_same_body_range('{', body, '}', same_start, same_size));
      EXPECT_EQ(compared.pos(), 0);
    }
    const std::string unclosed = "{" + body;
    compared.set(unclosed.data(), long(unclosed.size()));
    EXPECT_FALSE(compared.get_same_body_range('{', body, '}', same_start, same_size));
  }
  ResetAlerts();
}

TEST(KvfTokenizer, CommandsAndSkipping) {
  struct Case {
    const char* text;
    bool ok;
    const char* name;
    const char* rest;
  };
  const Case commands[] = {
      {"\\STYLE(1)", true, "STYLE", "(1)"},
      {"\\st \r\n(1)", true, "st", "(1)"},
      {"\\& x", true, "&", "x"},
      {"\\&x", true, "&x", ""},  // "&" is a letter of names
      {"\\(a)", true, "", "(a)"},
      {"\\AB\xC1"
       "C",
       true, "AB",
       "\xC1"
       "C"},
      {"STYLE", false, "", "STYLE"},
      {"", false, "", ""},
  };
  for (const Case& c : commands) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    KvfCursor cur;
    cur.set(text.data(), long(text.size()));
    HString name;
    EXPECT_EQ(cur.get_command(name), c.ok);
    EXPECT_EQ(std::string(name.view()), c.name);
    EXPECT_EQ(text.substr(size_t(cur.pos())), c.rest);
  }
  const Case skips[] = {
      {"{c}X", true, "", "X"}, {"[a]{b}X", true, "", "X"},   {"[a](b){c}X", true, "", "X"}, {"[a] X", true, "", "X"},
      {"(b)X", true, "", "X"}, {"(b) {c} X", true, "", "X"}, {"X(b)", true, "", "X(b)"},    {"  ", true, "", ""},
  };
  for (const Case& c : skips) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    KvfCursor cur;
    cur.set(text.data(), long(text.size()));
    cur.skip_unsupport_command();
    EXPECT_EQ(text.substr(size_t(cur.pos())), c.rest);
  }
}

TEST(KvfTokenizer, NumbersReadLikeScanf) {
  struct IntCase {
    const char* text;
    bool ok;
    SInt32 value;
  };
  for (const IntCase& c : {IntCase{" 12abc", true, 12},
                           {"-3", true, -3},
                           {"+4", true, 4},
                           {"\t7.9", true, 7},
                           {"x1", false, 0},
                           {"", false, 0},
                           {"-", false, 0},
                           {"99999999999", false, 0}}) {
    SInt32 v = 0;
    EXPECT_EQ(kvf_scan_int(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  // The whole range of a long long, and no further (nor past what 64 bits hold).
  struct LongCase {
    const char* text;
    bool ok;
    long long value;
  };
  for (const LongCase& c : {LongCase{"9223372036854775807", true, std::numeric_limits<long long>::max()},
                            {"-9223372036854775808", true, std::numeric_limits<long long>::min()},
                            {"9223372036854775808", false, 0},
                            {"18446744073709551616", false, 0},
                            {"000000000000000000000042)", true, 42},
                            {" -0", true, 0}}) {
    long long v = 0;
    EXPECT_EQ(kvf_scan_long(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  struct FloatCase {
    const char* text;
    bool ok;
    float value;
  };
  for (const FloatCase& c : {FloatCase{" 1.5e2x", true, 150},
                             {"-0.25", true, -0.25f},
                             {"+3", true, 3},
                             {"12,5", true, 12},
                             {".5", true, 0.5f},
                             {".", false, 0},
                             {"inf", false, 0},
                             {"nan", false, 0},
                             {"1e999", false, 0},
                             {"", false, 0}}) {
    float v = 0;
    EXPECT_EQ(kvf_scan_float(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
  }
}

// Every name comes back from a written line byte for byte, and the group ends
// where it should, whatever reserved characters and high bytes it holds.
// The settings' decimals ("5.8", "0.25", "130") take a short path: each
// reads to the very float from_chars gives, with the point anywhere in up
// to seven digits and past them.
TEST(KvfTokenizer, ShortDecimalsReadAsFromChars) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> digits(1, 8), digit(0, 9);
  for (int n = 0; n < 200000; ++n) {
    std::string text;
    for (int d = digits(random); d > 0; --d) text += char('0' + digit(random));
    text.insert(size_t(std::uniform_int_distribution<int>(0, int(text.size()))(random)), ".");
    if (n % 2 == 0) text.erase(text.find('.'), 1);
    if (text == ".") continue;
    float expected = 0, read = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_TRUE(kvf_scan_float(text + ")", read)) << text;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(expected)) << text;
  }
}

// A parameter of digits alone is read inline; it must come out as the
// scans read it, for every length around the inline limit and beside
// parameters the scans read (signs, points, spaces, trailing bytes).
TEST(KvfTokenizer, DigitParametersReadAsTheScansRead) {
  std::mt19937 random(11);
  const char* const others[] = {"-7", "+3", " 12", "4x", "5.5", "1e3", "", "x", "00", "0"};
  for (int n = 0; n < 20000; ++n) {
    std::string digits;
    for (int d = 1 + n % 12; d > 0; --d) digits += char('0' + random() % 10);
    const std::string other = others[size_t(n) % std::size(others)];
    const std::string body = n % 2 ? digits + "," + other : other + "," + digits;
    SCOPED_TRACE(body);
    const std::string text = "(" + body + ")";
    KvfCursor cur;
    cur.set(text.data(), long(text.size()));
    KvfParams p;
    ASSERT_TRUE(cur.get_params('(', ')', p));
    for (SInt32 i = 0; i < p.count(); ++i) {
      const std::string_view t = p.text(i);
      SInt32 read_int = -1, scanned_int = -1;
      long long read_long = -1, scanned_long = -1;
      float read_float = -1, scanned_float = -1;
      EXPECT_EQ(p.get_int(i, read_int), !t.empty() && kvf_scan_int(t, scanned_int));
      EXPECT_EQ(read_int, scanned_int);
      EXPECT_EQ(p.get_long(i, read_long), !t.empty() && kvf_scan_long(t, scanned_long));
      EXPECT_EQ(read_long, scanned_long);
      EXPECT_EQ(p.get_float(i, read_float), !t.empty() && kvf_scan_float(t, scanned_float));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(read_float), std::bit_cast<std::uint32_t>(scanned_float));
    }
  }
}

TEST(KvfTokenizer, EscapedNamesRoundTrip) {
  const std::string names[] = {
      "a(b",       "x)y",      "p,q",     "back\\slash", "{brace}",   "[x]",       "Caf\x8E)",
      "\x8E\x8E)", "\x83\x5C", "end\x8E", "\x8E\\",      "\x8E,\x8E", "\x83\x5C)", "plain",
      "\x8E\x8E" "a\x8E)", "\x8E)\x8E\x8E" "b",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    HString line("(1,");
    kvf_escape_text(line, name, false);
    line.cat(", 2)\\NEXT");
    const std::string text(line.view());
    KvfCursor cur;
    cur.set(text.data(), long(text.size()));
    KvfParams p;
    ASSERT_TRUE(cur.get_params('(', ')', p));
    ASSERT_EQ(p.count(), 3);
    EXPECT_EQ(std::string(p.text(1)), name);
    EXPECT_EQ(text.substr(size_t(cur.pos())), "\\NEXT");
  }
}

TEST(KvfTokenizer, TitleEscapingDropsControlsAndNeverSplitsAPair) {
  HString out;
  kvf_escape_text(out, "My (eq),\t1", true);
  EXPECT_EQ(std::string(out.view()), "My \\(eq\\)\\,1");
  EXPECT_EQ(kvf_unescape(out.view()), "My (eq),1");

  out.empty();
  kvf_escape_text(out, "ab(", true, 3);  // "ab\(" would be 4 bytes: the pair is left out whole
  EXPECT_EQ(std::string(out.view()), "ab");

  const std::string long_title(300, 'x');
  out.empty();
  kvf_escape_text(out, long_title, true, 255);
  EXPECT_EQ(out.length(), 255);
}

// Only the high bytes of a run that a reserved character follows are escaped,
// every one of them; the rest of the text is copied as it stands.
// A text without a backslash is all data, whatever its bytes; escapes are
// taken out of the others.
TEST(KvfTokenizer, UnescapingKeepsEveryDataByte) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"Dezodavov Rire Edition Mac v9.77", "Dezodavov Rire Edition Mac v9.77"},
      {"a,b (c) {d}", "a,b (c) {d}"},
      {"\x82\xa0\x82\xa2 \xff", "\x82\xa0\x82\xa2 \xff"},
      {std::string("nul\0in", 6), std::string("nul\0in", 6)},
      {"My \\(eq\\)\\,1", "My (eq),1"},
      {"ends\\", "ends\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(kvf_unescape(c.in), c.out);
  }
}

TEST(KvfTokenizer, EscapingMarksWholeHighRunsBeforeReservedCharacters) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {Case{"\x8E\x8E" "a\x8E\x8E)", "\x8E\x8E" "a\\\x8E\\\x8E\\)"},
                        Case{"\x8E\x8E", "\x8E\x8E"}, Case{"ab,cd", "ab\\,cd"}, Case{"", ""},
                        Case{std::string(1000, 'q') + "(", std::string(1000, 'q') + "\\("}}) {
    HString out("<");
    kvf_escape_text(out, c.in, false);
    EXPECT_EQ(std::string(out.view()), "<" + c.out) << c.in;
  }
}

// The writer's pieces read as printf would have written them.
TEST(KvfTokenizer, PiecesWriteLikePrintf) {
  HString out("x");
  kvf_cat(out, "\\A", '(', long(-12), ',', 0, ',', static_cast<unsigned long>(4294967295u), "){");
  EXPECT_EQ(std::string(out.view()), "x\\A(-12,0,4294967295){");
  for (int v = -101; v <= 101; ++v) {  // around the digits written at once
    std::string small;
    kvf_cat(small, v, ',', static_cast<SInt8>(v), ',', static_cast<UInt16>(v + 101));
    EXPECT_EQ(small, std::to_string(v) + "," + std::to_string(int(static_cast<SInt8>(v))) + "," + std::to_string(v + 101));
  }

  char expected[64];
  std::snprintf(expected, sizeof expected, "%ld|%lu|%d", std::numeric_limits<long>::min(),
                std::numeric_limits<unsigned long>::max(), std::numeric_limits<int>::min());
  out.empty();
  kvf_cat(out, std::numeric_limits<long>::min(), '|', std::numeric_limits<unsigned long>::max(), '|',
          std::numeric_limits<int>::min());
  EXPECT_EQ(std::string(out.view()), expected);

  const std::string long_piece(300, 'n');  // beyond the pieces' own buffer
  out.empty();
  kvf_cat(out, long_piece, 7);
  EXPECT_EQ(std::string(out.view()), long_piece + "7");
}

// The settings' numbers as "%g", "%.Nf" and "%0Nd"/"%Nd" write them.
TEST(KvfTokenizer, NumberPiecesWriteLikePrintf) {
  const double values[] = {0,    -0.0, 12,      -12,  999999,      1e6,   123456.5, -0.5, 1.0 / 3,
                           2.25, 100000, 1234567, 1e-5, -3.14159265, 1e300, 0.05,     0.15};
  for (const double v : values) {
    for (const int digits : {1, 3}) {
      char expected[400];
      std::snprintf(expected, sizeof expected, "%g|%.*f", v, digits, v);
      HString out;
      kvf_cat(out, KvfGeneral{v}, '|', KvfFixed{v, digits});
      EXPECT_EQ(std::string(out.view()), expected) << v;
    }
  }
  const struct {
    KvfPadded piece;
    const char* want;
  } padded[] = {{{7, 2, '0'}, "07"}, {{59, 2, '0'}, "59"}, {{123, 2, '0'}, "123"}, {{-3, 3, '0'}, "-03"},
                {{2026, 4, ' '}, "2026"}, {{99, 4, ' '}, "  99"}, {{-5, 3, ' '}, " -5"}, {{0, 2, '0'}, "00"}};
  for (const auto& c : padded) {
    HString out;
    kvf_cat(out, c.piece);
    EXPECT_EQ(std::string(out.view()), c.want);
  }
}

// The settings' spacings are floats, mostly decimals of a place or two,
// which "%g" writes without its general path: every float near such a
// decimal, and floats of every size and sign, must come out as printf writes
// them.
TEST(KvfTokenizer, FloatSettingsWriteLikePrintf) {
  std::mt19937 random(5);
  std::vector<float> floats = {0.1f, 0.05f, 5.8f, 99999.9f, 0.0001f, 0.00015f, 123456.0f, 12345.67f, 1e-5f};
  for (int n = 0; n < 100000; ++n) {
    const int places = n % 6;
    const float decimal = float(long(random() % 2000000) - 1000000) / std::pow(10.0f, float(places));
    floats.push_back(decimal);
    floats.push_back(std::nextafter(decimal, 1e30f));
    floats.push_back(std::bit_cast<float>(std::uint32_t(random())));
  }
  for (const float f : floats) {
    if (!std::isfinite(f)) continue;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%g", double(f));
    std::string out;
    kvf_cat(out, KvfGeneral{double(f)});
    ASSERT_EQ(out, expected) << std::bit_cast<std::uint32_t>(f);
  }
}

TEST(KvfTokenizer, NarrowingPutsTheRangeBack) {
  const std::string text = "(inner) after";
  KvfCursor cur;
  cur.set(text.data(), long(text.size()));
  long start = 0, size = 0;
  ASSERT_TRUE(cur.get_body_range('(', ')', start, size));
  {
    KvfNarrow narrow(cur, start, size);
    EXPECT_EQ(cur.len(), 5);
    EXPECT_EQ(cur.peek(), 'i');
    cur.set_pos(99);
    EXPECT_TRUE(cur.at_end());
  }
  EXPECT_EQ(text.substr(size_t(cur.pos())), "after");
}

}  // namespace
