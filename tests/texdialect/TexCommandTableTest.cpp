// The command table and the two lookups the writer and the lexer share.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "tests/support/EqnTestSupport.h"
#include "texdialect/TexCommandTable.h"

namespace {

using namespace eqtest;

// A new row must go in at its strcmp place, with the index entries for later rows moved to match;
// both loops work out what to expect from the table itself.
TEST(TexCommandTable, RowsAreInByteOrderAndTheIndexPointsAtEachFirstRow) {
  ASSERT_EQ(get_command_table_count(), SInt32(CommandTbl.size()));
  for (size_t i = 1; i < CommandTbl.size(); ++i)
    EXPECT_LT(std::strcmp(CommandTbl[i - 1].name, CommandTbl[i].name), 0) << CommandTbl[i].name;
  // Byte 1 of a name follows the backslash. The inner scan ends at its first hit, and a byte no
  // row uses, such as 'Z', leaves -1, which the index must hold too.
  for (int c = 0; c < 256; ++c) {
    SInt32 first = -1;
    for (size_t i = 0; i < CommandTbl.size() && first < 0; ++i)
      if (UInt8(CommandTbl[i].name[1]) == c) first = SInt32(i);
    EXPECT_EQ(CommandTblOffset[size_t(c)], first) << char(c);
  }
}

TEST(TexCommandTable, HoldsTheVocabularyWithItsSharedTokensAndTheRightAccents) {
  // 196 words of the dialect and the eight right-hand accents it writes.
  EXPECT_EQ(CommandTbl.size(), 211u);
  std::map<SInt32, int> names_per_token;
  for (const TexCommand& row : CommandTbl) ++names_per_token[row.token];
  // With four tokens named twice, the 211 rows hold 207 distinct tokens; a second name for any
  // other token fails the next loop.
  for (SInt32 token = 449; token <= 452; ++token) EXPECT_EQ(names_per_token[token], 2) << token;
  for (const auto& [token, count] : names_per_token)
    if (token < 449 || token > 452) {
      EXPECT_EQ(count, 1) << token;
    }

  const struct {
    const char* name;
    SInt32 token;
  } cases[] = {{"\\frac", 281},   {"\\Big", 449},     {"\\Bigg", 449},    {"\\left", 257},    {"\\degree", 486},
               {"\\sphat", 408},  {"\\spcheck", 409}, {"\\sptilde", 410}, {"\\spacute", 411}, {"\\spdot", 412},
               {"\\spddot", 413}, {"\\spdddot", 414}, {"\\H", 484},       {"\\circdot", 485},
               {"\\spdegree", 487}};
  for (const auto& c : cases) {
    const SInt32 row = yy_is_tex_command(c.name);
    // Fatal, since -1 cast to size_t would index outside the table below. The name is compared
    // too, because a shared token such as 449 does not tell which row was found.
    ASSERT_GE(row, 0) << c.name;
    EXPECT_STREQ(CommandTbl[size_t(row)].name, c.name);
    EXPECT_EQ(CommandTbl[size_t(row)].token, c.token) << c.name;
  }
  // No command has "Z" or "9" after the backslash; "\fra" only begins one.
  for (const char* missing : {"\\Zeta", "\\9", "\\fra", "\\fracx", "\\", ""}) EXPECT_EQ(yy_is_tex_command(missing), -1);
  EXPECT_EQ(CommandTblOffset[UInt8('Z')], -1);
  EXPECT_EQ(yy_is_tex_command(nullptr), -1);
}

class TexSymbolLookup : public DocumentTest {};

TEST_F(TexSymbolLookup, FindsExactNamesThenTheFirstNameThatBeginsWithTheWord) {
  CEqn doc;
  EXPECT_EQ(get_symbol_table_count(&doc), 716);
  const SInt32 aleph = yy_is_symbol(&doc, "\\aleph");
  ASSERT_GE(aleph, 0);
  EXPECT_STREQ(CEqn::m_EqSymbolTbl[aleph].name, "\\aleph");
  // Not a name itself, so the exact lookup refuses it. The fallback works one way only: "\\alephx"
  // is longer than the name and finds nothing.
  EXPECT_EQ(yy_is_symbol(&doc, "\\al"), aleph);
  EXPECT_EQ(yy_is_symbol_exactly(&doc, "\\al"), -1);
  EXPECT_EQ(yy_is_symbol_exactly(&doc, "\\aleph"), aleph);
  EXPECT_EQ(yy_is_symbol(&doc, "\\equal"), kSymbolEqual);
  EXPECT_EQ(yy_is_symbol(&doc, "\\alephx"), -1);
  EXPECT_EQ(yy_is_symbol(&doc, "\\qqqq"), -1);
  // Every name of the table finds its own row.
  for (SInt32 row = 0; row < 716; ++row) EXPECT_EQ(yy_is_symbol_exactly(&doc, CEqn::m_EqSymbolTbl[row].name), row);
}

// The table is a static member of CEqn, yet both lookups must still refuse a null document.
TEST_F(TexSymbolLookup, WithoutADocumentThereAreNoSymbols) {
  EXPECT_EQ(get_symbol_table_count(nullptr), 0);
  EXPECT_EQ(yy_is_symbol(nullptr, "\\aleph"), -1);
  EXPECT_EQ(yy_is_symbol(nullptr, "\\al"), -1);
}

}  // namespace
