// The engine's constant tables: their shape, the lookups over them, and their
// data checked against the sources they were made from (the W3C entity sets,
// Unicode's character names, glibc's 8-bit character sets, Wolfram's named
// characters).
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "MathMLConvert/core/MlEntities.h"

namespace {

// DZ_SOURCE_DIR must be defined by the build as a string literal. Going through it makes the tests
// read the key lists and entity files from the source tree, not from a copy next to the test
// binary.
std::string Source(const std::string& path) { return std::string(DZ_SOURCE_DIR) + "/" + path; }

// Entity name -> code points of its value, from every W3C set we ship.
std::map<std::string, std::set<unsigned long>> W3CEntities() {
  // A name maps to a set because several files may declare it with different code points; a table
  // row is accepted when one of the files agrees with it.
  std::map<std::string, std::set<unsigned long>> entities;
  const char* files[] = {"resources/dtd/htmlmathml-f.ent", "resources/dtd/mathml/mmlextra.ent",
                         "resources/dtd/mathml/mmlalias.ent"};
  std::vector<std::string> paths(std::begin(files), std::end(files));
  for (const char* set : {"isoamsa", "isoamsb", "isoamsc", "isoamsn", "isoamso", "isoamsr", "isogrk3", "isomfrk",
                          "isomopf", "isomscr", "isotech"})
    paths.push_back(std::string("resources/dtd/iso9573-13/") + set + ".ent");
  for (const char* set : {"isobox", "isocyr1", "isocyr2", "isodia", "isolat1", "isolat2", "isonum", "isopub",
                          "isogrk1", "isogrk2", "isogrk4", "isoamsa", "isoamsb", "isoamsc", "isoamsn", "isoamso",
                          "isoamsr", "isotech", "isogrk3"})
    paths.push_back(std::string("resources/dtd/iso8879/") + set + ".ent");
  for (const std::string& path : paths) {
    std::ifstream in(Source(path));
    // A file that does not open is reported by its path and adds no names, and the loop goes on
    // with the remaining files.
    EXPECT_TRUE(in) << path;
    std::string line;
    while (std::getline(in, line)) {
      // <!ENTITY name "&#x0XXXX;..." > or, for the markup characters, "&#38;#NN;"
      std::istringstream words(line);
      std::string keyword, name;
      // The keyword and the name must stand on the same line. A parameter entity is written
      // "<!ENTITY % name", so its second word is "%" and it is skipped.
      if (!(words >> keyword >> name) || keyword != "<!ENTITY" || name == "%") continue;
      std::size_t quote = line.find('"');
      std::size_t at = line.find("&#", quote);
      // When there is no quote, the search for "&#" starts at npos and finds nothing either, so
      // comments and declarations without a numeric value end here.
      if (quote == std::string::npos || at == std::string::npos) continue;
      std::string number = line.substr(at + 2);
      // Markup characters are escaped twice: "&#38;#60;" leaves "38;#60;" here, and dropping four
      // characters gives "60;". A plain "&#38;" has no second "#" and stays 38.
      if (number.rfind("38;#", 0) == 0) number = number.substr(4);
      bool hex = number[0] == 'x';
      // The hex scan starts at 1 to step over the "x". For "x02261;" it stops at 6, so the text is
      // the five digits "02261".
      std::size_t digits = hex ? number.find_first_not_of("0123456789ABCDEFabcdef", 1)
                               : number.find_first_not_of("0123456789");
      std::string text = number.substr(hex ? 1 : 0, digits - (hex ? 1 : 0));
      if (text.empty()) continue;
      // The number ends at its first non-digit, so a value made of several characters is recorded
      // by its first one.
      entities[name].insert(std::stoul(text, nullptr, hex ? 16 : 10));
    }
  }
  return entities;
}

// Code point -> character name, from the Unicode data lines we ship.
std::map<unsigned long, std::string> UnicodeNames() {
  std::map<unsigned long, std::string> names;
  std::ifstream in(std::string(DZ_FIXTURES_DIR) + "/MathMLConvert/UnicodeData-excerpt.txt");
  EXPECT_TRUE(in);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The name is the second field: in "0041;LATIN CAPITAL LETTER A;Lu;..." a is 4 and b is the
    // next semicolon, and the text between them is kept.
    std::size_t a = line.find(';'), b = line.find(';', a + 1);
    names[std::stoul(line.substr(0, a), nullptr, 16)] = line.substr(a + 1, b - a - 1);
  }
  return names;
}

// The byte a glibc character set gives a code point; 0 when it has none.
unsigned char ByteOf(const char* charset, uint32_t code) {
  // iconv_open takes the target first. Naming the little-endian form fixes the byte order, so the
  // input below is built low byte first on every host and needs no byte order mark.
  iconv_t cd = iconv_open(charset, "UTF-32LE");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
  char in[4] = {static_cast<char>(code), static_cast<char>(code >> 8), static_cast<char>(code >> 16),
                static_cast<char>(code >> 24)};
  char out[8] = {};
  char* pin = in;
  char* pout = out;
  std::size_t inLeft = 4, outLeft = sizeof out;
  std::size_t done = iconv(cd, &pin, &inLeft, &pout, &outLeft);
  iconv_close(cd);
  // Without a //TRANSLIT suffix iconv fails on a character the set lacks instead of approximating
  // it, and that failure becomes 0.
  if (done == static_cast<std::size_t>(-1) || pout - out != 1) return 0;
  auto byte = static_cast<unsigned char>(out[0]);
  // A character whose byte is ASCII also gives 0, so a table row for one must hold 0 and not the
  // ASCII byte.
  return byte >= 0x80 ? byte : 0;
}

}  // namespace

// The key list and the compiled table are walked in step: the nth line that is neither empty nor a
// comment must be row n. Adding, removing or moving a key therefore needs the same change in both,
// and the counts below must follow.
TEST(SymbolTable, ShapeFollowsTheKeyList) {
  std::ifstream keys(Source("tools/symbols/symbol-keys.txt"));
  ASSERT_TRUE(keys);
  std::string line;
  int row = 0;
  while (std::getline(keys, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name;
    int id;
    words >> name >> id;
    // This stops the test before a surplus key line would index past the last row.
    ASSERT_LT(row, 741);
    EXPECT_EQ(astEntitySymbol[row].name, name) << row;
    EXPECT_EQ(astEntitySymbol[row].id, id) << row;
    ++row;
  }
  EXPECT_EQ(row, 741);
  // Ids run from 0 to 715, which is 716 numbers. With 710 and 711 absent, 714 distinct ids means
  // that each remaining number has at least one row.
  std::map<int, int> rowsOfId;
  for (const stentitysymbol& r : astEntitySymbol) ++rowsOfId[r.id];
  EXPECT_EQ(rowsOfId.size(), 714u);
  EXPECT_EQ(rowsOfId.count(710) + rowsOfId.count(711), 0u);
  EXPECT_EQ(rowsOfId.begin()->first, 0);
  EXPECT_EQ(rowsOfId.rbegin()->first, 715);
  // The 741 rows exceed the 714 ids by 27, and those extra rows belong to 22 ids. A row index and
  // an id are therefore not interchangeable.
  int repeated = 0;
  for (auto [id, count] : rowsOfId) repeated += count > 1;
  EXPECT_EQ(repeated, 22);
}

// Every row whose character the Symbol font has is read from MathType data
// by the font's code: an equation keeps its "=", "±" and "≠", and a tall
// integral its extender piece.
TEST(SymbolTable, RowsWithASymbolFontGlyphHaveMathTypeKeys) {
  const struct {
    int id;
    unsigned char code;
  } keyed[] = {{187, 0x3D}, {198, 0xB3}, {379, 0xB1}, {304, 0xB9}, {227, 0xA5}, {246, 0xBC}, {241, 0xE1},
                {230, 0xF4}};
  for (const auto& k : keyed) {
    const stentitysymbol* row = nullptr;
    // An id may have several rows, and the key is expected on the first of them.
    for (const stentitysymbol& r : astEntitySymbol)
      if (r.id == k.id && !row) row = &r;
    ASSERT_NE(row, nullptr) << k.id;
    // The first element of keyA must be 6 for all of these symbols, and the second is the
    // character's code in the font.
    EXPECT_EQ(row->keyA[0], 6) << row->name;
    EXPECT_EQ(row->keyA[1], k.code) << row->name;
  }
  int withoutKeys = 0;
  // A first element of 255 marks a row without a key. That leaves 185 of the 741 rows with one,
  // and giving another row a key changes this count.
  for (const stentitysymbol& r : astEntitySymbol) withoutKeys += r.keyA[0] == 255;
  EXPECT_EQ(withoutKeys, 556);
}

// One lambda checks the entity column of all the tables. An entity is either "?" for no character,
// a "#x" number, or a name that must exist in the W3C files.
TEST(SymbolTable, EntitiesAreTheW3CNamesOfTheCharacter) {
  auto entities = W3CEntities();
  // A parser that silently read nothing would otherwise show up as hundreds of unknown names; this
  // stops the test first.
  ASSERT_GT(entities.size(), 2000u);
  // Kept on purpose: "nvge" is what the not-greater-or-equal rows have always
  // been found by (the first MathML 2 drafts gave it U+2271); "Hat" over a
  // base is the spacing circumflex's name for the combining one.
  const std::set<std::pair<std::string, unsigned long>> kept = {{"nvge", 0x2271}, {"nvge", 0x2A7E},
                                                                {"Hat", 0x0302}};
  auto check = [&](const char* table, int row, const char* entity, unsigned long unicode) {
    std::string name = entity;
    if (name == "?") {
      EXPECT_EQ(unicode, 0u) << table << " row " << row;
      return;
    }
    if (name.rfind("#x", 0) == 0) {
      EXPECT_EQ(std::stoul(name.substr(2), nullptr, 16), unicode) << table << " row " << row;
      // The number must also be spelled in one way: uppercase, with at least four digits. 0x391
      // has to be stored as "#x0391", although the lookups return it as "#x391".
      EXPECT_EQ(name.substr(2), [&] {
        char upper[16];
        std::snprintf(upper, sizeof upper, "%04lX", unicode);
        return std::string(upper);
      }()) << table << " row " << row;
      return;
    }
    auto found = entities.find(name);
    // ASSERT returns from the lambda only, so one unknown name does not keep the following rows
    // from being checked.
    ASSERT_NE(found, entities.end()) << table << " row " << row << " " << name;
    // The exemption covers just the code point. It comes after the search, so even a kept name has
    // to be one the W3C files declare.
    if (kept.count({name, unicode})) return;
    EXPECT_TRUE(found->second.count(unicode)) << table << " row " << row << " " << name << " U+" << std::hex
                                              << unicode;
  };
  // The bounds here are literals, not taken from the arrays. A table that changes length needs its
  // bound changed too, or rows go unchecked or are read past the end.
  for (int i = 0; i < 741; ++i)
    check("symbol", i, astEntitySymbol[i].entity, astEntitySymbol[i].unicode);
  for (int i = 0; i < 77; ++i) check("variable", i, astEntityVariable[i].entity, astEntityVariable[i].unicode);
  for (int i = 0; i < 25; ++i) check("accent", i, astEntityAccent[i].entity, astEntityAccent[i].unicode);
  for (int i = 0; i < 12; ++i)
    check("other", i, astEntityOtherSymbol[i].entity, astEntityOtherSymbol[i].unicode);
  for (int i = 0; i < 148; ++i) check("unicode", i, astEntityUnicode[i].entity, astEntityUnicode[i].unicode);
  // The three letter arrays decay to pointers in this list, which loses their length; hence the
  // literal 26, one row for each capital letter.
  for (const auto* table : {astEntityBB, astEntityCal, astEntityFrak})
    for (int i = 0; i < 26; ++i) check("letter", i, table[i].entity, table[i].unicode);
}

TEST(SymbolTable, CharactersAreNamedAsUnicodeNamesThem) {
  auto names = UnicodeNames();
  // The character names exist only as "// U+XXXX NAME" comments in the table's source, so the
  // source is read as text and compared with the compiled rows.
  std::ifstream table(Source("MathMLConvert/core/MlEntitySymbolTable.inc"));
  ASSERT_TRUE(table);
  std::string line;
  // The counter is raised before it is used, so it starts at -1 and ends at 740, the index of the
  // last of 741 rows.
  int row = -1, named = 0;
  while (std::getline(table, line)) {
    // A row is a line with "{" in its first column. An indented row would be missed, and the rows
    // after it would be compared with the wrong entries.
    if (line.rfind("{", 0) != 0) continue;
    ++row;
    std::size_t at = line.find("// U+");
    if (at == std::string::npos) {
      EXPECT_EQ(astEntitySymbol[row].unicode, 0u) << row;
      continue;
    }
    // "// U+" is five characters long, so at + 5 is the first digit. In "// U+0391 GREEK CAPITAL
    // LETTER ALPHA" the blank is at + 9, which gives the four digits "0391" and the name after it.
    std::size_t blank = line.find(' ', at + 5);
    unsigned long code = std::stoul(line.substr(at + 5, blank - at - 5), nullptr, 16);
    EXPECT_EQ(code, astEntitySymbol[row].unicode) << row;
    // The count comes before names[code] because operator[] on a map would insert an empty name
    // for an unknown code.
    ASSERT_TRUE(names.count(code)) << row;
    EXPECT_EQ(names[code], line.substr(blank + 1)) << row;
    ++named;
  }
  EXPECT_EQ(row, 740);
  EXPECT_GT(named, 500);
  for (const stentitysymbol& r : astEntitySymbol) {
    // Surrogates are not characters and cannot be written as a character reference, and Unicode
    // ends at 0x10FFFF.
    EXPECT_FALSE(r.unicode >= 0xD800 && r.unicode <= 0xDFFF) << r.name;
    EXPECT_LE(r.unicode, 0x10FFFFu) << r.name;
  }
  // Greek letters speak as Unicode names them.
  EXPECT_STREQ(astEntitySymbol[75].speech, "alpha");
  // The 2 is a symbol id, while the 75 above is a row index.
  EXPECT_EQ(CMlEntities::GetMathSpeechFromSymbol(2, " "), "capital beta");
}

TEST(SymbolTable, WolframAlphaNamesAreWolframsAndAsciiMathIsNot) {
  std::map<std::string, unsigned long> wolfram;
  std::ifstream in(Source("tools/symbols/wolfram-named-characters.txt"));
  ASSERT_TRUE(in);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string code, name;
    words >> code >> name;
    // The names are stored with the wrapper the table uses, so "GreaterEqual" is filed as
    // "\[GreaterEqual]" and can be looked up unchanged.
    wolfram["\\[" + name + "]"] = std::stoul(code, nullptr, 16);
  }
  int named = 0;
  for (const stentitysymbol& r : astEntitySymbol) {
    std::string wa = r.wolframalpha;
    // Entries without the bracket form are not Wolfram character names and are left out of the
    // comparison.
    if (wa.rfind("\\[", 0) == 0) {
      ASSERT_TRUE(wolfram.count(wa)) << r.name << " " << wa;
      EXPECT_EQ(wolfram[wa], r.unicode) << r.name << " " << wa;
      ++named;
    }
    // The bracket is searched for anywhere in the text, not just at its start, because an
    // AsciiMath reader would not understand it in the middle either.
    EXPECT_EQ(std::string(r.asciimath).find("\\["), std::string::npos) << r.name;
  }
  EXPECT_GT(named, 100);
  for (const stentityunicode& r : astEntityUnicode)
    EXPECT_EQ(std::string(r.asciimath).find("\\["), std::string::npos) << std::hex << r.unicode;
}

TEST(SymbolLookups, ById) {
  // The second argument picks the form. 0 gives a lowercase hex number and 2 the entity name,
  // while 1 depends on the symbol: id 0 gives "Alpha", but id 1 gives "#x43a" where form 2 gives
  // "kcy".
  EXPECT_EQ(CMlEntities::GetSymbolEntity(0, 1), "Alpha");
  EXPECT_EQ(CMlEntities::GetSymbolEntity(1, 1), "#x43a");
  EXPECT_EQ(CMlEntities::GetSymbolEntity(1, 2), "kcy");
  EXPECT_EQ(CMlEntities::GetSymbolEntity(0, 0), "#x391");
  EXPECT_EQ(CMlEntities::GetSymbolEntity(714, 2), "?");
  // No row has id 710, whereas 714 does have one; both answer "?", so a caller cannot tell the two
  // cases apart.
  EXPECT_EQ(CMlEntities::GetSymbolEntity(710, 2), "?");
  EXPECT_EQ(CMlEntities::GetSymbolEntity(714, 0), "?");
  // A symbol without an entity name falls back to its number even when the name is asked for.
  EXPECT_EQ(CMlEntities::GetSymbolEntity(635, 2), "#x2300");
  EXPECT_EQ(CMlEntities::GetSymbolEntity(635, 0), "#x2300");

  // The 77 shows whether needed is written. Id 1 refused for lack of a package bit still reports
  // the bit it needs, 1, but an id without a row leaves the variable alone.
  unsigned long needed = 77;
  EXPECT_EQ(CMlEntities::GetSymbolLatex(1, 0, needed), "?");
  EXPECT_EQ(needed, 1u);
  EXPECT_EQ(CMlEntities::GetSymbolLatex(1, 1, needed), "\\Bbbk");
  needed = 77;
  EXPECT_EQ(CMlEntities::GetSymbolLatex(711, 1, needed), "?");
  EXPECT_EQ(needed, 77u);
  EXPECT_EQ(CMlEntities::GetSymbolLatex(26, 8, needed), "\\Lsh");
  // 137 is 128 + 8 + 1, and the call above passed just 8: one shared bit is enough.
  EXPECT_EQ(needed, 137u);

  EXPECT_EQ(CMlEntities::GetSymbolAsciiMath(0), "\"A\"");
  EXPECT_EQ(CMlEntities::GetSymbolAsciiMath(999), "?");
  EXPECT_EQ(CMlEntities::GetSymbolWolframAlpha(198), "\\[GreaterEqual]");
  // The second argument is the separator put between the words of the phrase.
  EXPECT_EQ(CMlEntities::GetMathSpeechFromSymbol(1, " "), "symbol of Bbbk");
  EXPECT_EQ(CMlEntities::GetMathSpeechFromSymbol(1, "-"), "symbol-of-Bbbk");
  EXPECT_EQ(CMlEntities::GetMathSpeechFromSymbol(198, " "), "greater than or equal to");
  EXPECT_EQ(CMlEntities::GetMathSpeechFromSymbol(-5, " "), "?");
}

TEST(SymbolLookups, Reverse) {
  EXPECT_EQ(CMlEntities::GetSymbolId(0x2205ul), 502);
  EXPECT_EQ(CMlEntities::GetSymbolId(std::string("nvge")), 310);
  EXPECT_EQ(CMlEntities::GetSymbolId(std::string("ge")), 198);
  EXPECT_EQ(CMlEntities::GetSymbolId(0x2260ul), 304);
  EXPECT_EQ(CMlEntities::GetSymbolId(std::string("nonesuch")), -1);
  // Rows without a character hold code 0, so a search for 0 must be refused and not answered with
  // the first of them.
  EXPECT_EQ(CMlEntities::GetSymbolId(0ul), -1);
  EXPECT_EQ(CMlEntities::GetSymbolIdByLatex("\\dotsb"), 130);
  EXPECT_EQ(CMlEntities::GetSymbolIdByLatex("\\to"), 401);
  // The LaTeX lookup does answer "?", unlike the AsciiMath and speech lookups below.
  EXPECT_EQ(CMlEntities::GetSymbolIdByLatex("?"), 542);
  EXPECT_EQ(CMlEntities::GetSymbolIdByLatex("\\nosuch"), -1);

  unsigned long position = 0;
  // This returns the matched command's text and moves the position past it. "\alphax" is a
  // different command because a letter follows, so nothing matches and the position stays.
  EXPECT_EQ(CMlEntities::GetSymbolIdByLatexPos("\\alphax", &position), "");
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(CMlEntities::GetSymbolIdByLatexPos("\\alpha+", &position), "\\alpha");
  EXPECT_EQ(position, 6u);
  // The position is an index into the whole string: starting at 2, the six characters of "\alpha"
  // end at 8.
  position = 2;
  EXPECT_EQ(CMlEntities::GetSymbolIdByLatexPos("x+\\alpha", &position), "\\alpha");
  EXPECT_EQ(position, 8u);
  position = 99;
  EXPECT_EQ(CMlEntities::GetSymbolIdByLatexPos("\\alpha", &position), "");

  std::string matched = "unchanged";
  // The text only has to begin with the symbol; the part that was recognised comes back in
  // matched, so the caller knows how much to consume.
  EXPECT_EQ(CMlEntities::GetSymbolIdByAsciiMath("Alpha+1", matched), 0);
  EXPECT_EQ(matched, "Alpha");
  // "?" marks a row without an AsciiMath name: a typed "?" is no symbol.
  EXPECT_EQ(CMlEntities::GetSymbolIdByAsciiMath("?x", matched), -1);
  EXPECT_EQ(CMlEntities::GetSymbolIdByMathSpeech("? x", matched), -1);
  // This overload starts at the given index, here past the "x".
  EXPECT_EQ(CMlEntities::GetSymbolIdByAsciiMath("x!=y", 1, matched), 304);
  EXPECT_EQ(CMlEntities::GetSymbolIdByAsciiMath("!=", matched), 304);
  matched = "unchanged";
  EXPECT_EQ(CMlEntities::GetSymbolIdByAsciiMath("", matched), -1);
  EXPECT_EQ(matched, "unchanged");

  EXPECT_EQ(CMlEntities::GetSymbolIdByMathSpeech("symbol of Bbbk", matched), 1);
  EXPECT_EQ(matched, "symbol of Bbbk");
  // Speech needs no word boundary: "capital alphabet" is accepted for its first thirteen
  // characters, where the LaTeX lookup above refuses "\alphax".
  EXPECT_EQ(CMlEntities::GetSymbolIdByMathSpeech("capital alphabet", matched), 0);
  EXPECT_EQ(matched, "capital alpha");
  // The whole phrase has to win over a shorter one that also begins the text.
  EXPECT_EQ(CMlEntities::GetSymbolIdByMathSpeech("greater than or equal to x", matched), 198);
  EXPECT_EQ(CMlEntities::GetSymbolIdByMathSpeech("zzz", matched), -1);

  EXPECT_EQ(CMlEntities::GetSymbolIdByMathType(6, 0x57), 29);  // read as (5, 0x57): capital omega
  EXPECT_EQ(CMlEntities::GetSymbolIdByMathType(5, 0x57), 29);
  EXPECT_EQ(CMlEntities::GetSymbolIdByMathType(4, 0x61), 57);
  EXPECT_EQ(CMlEntities::GetSymbolIdByMathType(6, 0xAE), 401);
  // The code arrives as low byte, then high byte: 0x91 and 0x03 make U+0391, capital alpha, id 0.
  EXPECT_EQ(CMlEntities::GetSymbolIdByMathTypev3(5, 0x91, 0x03), 0);
  EXPECT_EQ(CMlEntities::GetSymbolIdByMathTypev3(4, 0xB1, 0x7F), 57);  // by typeface and low byte
  // 0x11 and 0x22 make U+2211, the summation sign, which must land on the same symbol as 0xA3, the
  // low byte of capital sigma, U+03A3.
  EXPECT_EQ(CMlEntities::GetSymbolIdByMathTypev3(6, 0x11, 0x22),
            CMlEntities::GetSymbolIdByMathTypev3(5, 0xA3, 0));
}

TEST(SymbolLookups, OtherTablesAndWordLists) {
  EXPECT_EQ(CMlEntities::GetVariableEntity(9, 0), "#x27e8");
  EXPECT_EQ(CMlEntities::GetVariableEntity(9, 2), "lang");
  // Both the older and the newer angle bracket are read as id 9, but only U+27E8 is written.
  EXPECT_EQ(CMlEntities::GetVariableId(0x2329), 9);
  EXPECT_EQ(CMlEntities::GetVariableId(0x27E8), 9);
  // The braces are written in the forms browsers draw and read in both.
  EXPECT_EQ(CMlEntities::GetVariableEntity(15, 1), "#x23de");
  EXPECT_EQ(CMlEntities::GetVariableId(0x23DE), 15);
  EXPECT_EQ(CMlEntities::GetVariableId(0xFE37), 15);
  EXPECT_EQ(CMlEntities::GetVariableEntity(23, 1), "boxh");
  EXPECT_EQ(CMlEntities::GetVariableEntity(21, 2), "sol");
  // The model's own decorations have characters of their own, which no
  // fence takes.
  EXPECT_EQ(CMlEntities::GetVariableEntity(69, 2), "#x27e7");
  EXPECT_EQ(CMlEntities::GetVariableId(0x2B2D), -1);
  EXPECT_EQ(CMlEntities::GetVariableEntity(55, 2), "Vert");
  EXPECT_EQ(CMlEntities::GetAccentEntity(10, 1), "#x20db");
  EXPECT_EQ(CMlEntities::GetAccentEntity(20, 2), "deg");
  EXPECT_EQ(CMlEntities::GetAccentEntity(25, 2), "frown");
  EXPECT_EQ(CMlEntities::GetAccentEntity(30, 2), "?");
  // This table is searched by code point, not by id.
  EXPECT_EQ(CMlEntities::GetOtherSymbolEntity(0x222C, 1), "#x222c");
  EXPECT_EQ(CMlEntities::GetOtherSymbolEntity(0x222C, 2), "Int");
  EXPECT_EQ(CMlEntities::GetOtherSymbolEntity(0x222C, 0), "#x222c");
  EXPECT_EQ(CMlEntities::GetOtherSymbolEntity(0x41, 2), "?");

  // An empty string is a real answer, meaning that the invisible character is dropped; "?" means
  // that there is no replacement.
  EXPECT_EQ(CMlEntities::GetReplaceableText(0x2061), "");
  EXPECT_EQ(CMlEntities::GetReplaceableText(0x2145), "D");
  EXPECT_EQ(CMlEntities::GetReplaceableText(0x41), "?");
  EXPECT_EQ(CMlEntities::GetLatexReplaceableText(378), "+");
  EXPECT_EQ(CMlEntities::GetLatexReplaceableText(379), "?");
  EXPECT_EQ(CMlEntities::GetImportSymbolByLatex("="), 187);
  EXPECT_EQ(CMlEntities::GetImportSymbolByLatex("-"), 291);
  EXPECT_EQ(CMlEntities::GetImportSymbolByLatex("*"), -1);

  EXPECT_TRUE(CMlEntities::IsFaceNoneString("sin"));
  EXPECT_FALSE(CMlEntities::IsFaceNoneString("Sin"));
  EXPECT_TRUE(CMlEntities::IsFaceNoneString("Pr"));
  // "\mbox" is recognised with its argument attached, but "\dag" must not be found inside the
  // longer "\dagger".
  EXPECT_TRUE(CMlEntities::IsWikiUnavailable("\\mbox{a}"));
  EXPECT_TRUE(CMlEntities::IsWikiUnavailable("\\dag"));
  EXPECT_FALSE(CMlEntities::IsWikiUnavailable("\\dagger"));
  // The loop runs over the full id range, 710 and 711 included, so the two Greek tests must also
  // agree on ids without a row.
  for (int id = 0; id < 716; ++id) EXPECT_FALSE(CMlEntities::IsUpperGreek(id) && CMlEntities::IsLowerGreek(id));
  EXPECT_TRUE(CMlEntities::IsUpperGreek(53));
  EXPECT_TRUE(CMlEntities::IsLowerGreek(530));
  EXPECT_FALSE(CMlEntities::IsLowerGreek(501));  // varepsilon

  EXPECT_STREQ(astLatexPackage[2].name, "mathabxm");
  for (const stlatexpackage& p : astLatexPackage) EXPECT_NE(p.bit, 2u);
}

TEST(ImportRemaps, VersionGates) {
  // The second argument chooses which version limit applies to the third. For this character the
  // limit is 372 with 0 and 554 with 1, and each is tried on both sides.
  EXPECT_EQ(CMlEntities::GetVariableImportOverId(0x02DC, 0, 371), -1);
  EXPECT_EQ(CMlEntities::GetVariableImportOverId(0x02DC, 0, 372), 41);
  EXPECT_EQ(CMlEntities::GetVariableImportOverId(0x02DC, 1, 553), -1);
  EXPECT_EQ(CMlEntities::GetVariableImportOverId(0x02DC, 1, 554), 41);
  EXPECT_EQ(CMlEntities::GetVariableImportUnderArrowId(0x21C1, 1, 440), 54);
  // At the same version the neighbouring harpoon is accepted below but this one is refused above,
  // so limits belong to single entries and not to the selector alone.
  EXPECT_EQ(CMlEntities::GetVariableImportOverArrowId(0x21C0, 1, 440), -1);
  EXPECT_EQ(CMlEntities::GetVariableImportUnderLongArrowId(0x2192, 0, 200), 30);
  EXPECT_EQ(CMlEntities::GetVariableImportOverLongArrowId(0x2192, 0, 200), 30);
  EXPECT_EQ(CMlEntities::GetVariableImportUnderOverLongArrowId(0x21CC, 1, 554), 50);
  EXPECT_EQ(CMlEntities::GetVariableImportUnderId(0x23DF, 1, 440), 16);
  EXPECT_EQ(CMlEntities::GetSymbolImportWideId(0x25B3, 0, 200), 525);
  EXPECT_EQ(CMlEntities::GetAccentImportOverId(0x0308, 0, 200), 9);
  EXPECT_EQ(CMlEntities::GetAccentImportRightSupId(0x00B0, 0, 200), 21);
  EXPECT_EQ(CMlEntities::GetAccentImportLeftSupId(0x2035, 1, 439), -1);
  // Code 0 must match nothing, however high the version.
  EXPECT_EQ(CMlEntities::GetVariableImportUnderId(0, 1, 999), -1);

  // These checks take the id that a remap produced, not a character, and apply the same kind of
  // limit to it.
  EXPECT_FALSE(CMlEntities::CanImportVariableOverLongArrow(45, 1, 553));
  EXPECT_TRUE(CMlEntities::CanImportVariableOverLongArrow(45, 1, 554));
  EXPECT_TRUE(CMlEntities::CanImportVariableOverData(42, 0, 372));
  EXPECT_TRUE(CMlEntities::CanImportVariableUpperLowerHorizontalOverData(17, 1, 440));
  EXPECT_FALSE(CMlEntities::CanImportVariableUpperLowerHorizontalUnderData(18, 0, 371));
  EXPECT_TRUE(CMlEntities::CanImportIntegralData(0, 2, 0, 200));
  EXPECT_FALSE(CMlEntities::CanImportIntegralData(0, 4, 0, 999));

  st_convertintegraldata record{};
  // The odd starting value proves that a refused lookup leaves the caller's record as it was.
  record.first = -9;
  EXPECT_FALSE(CMlEntities::GetImportIntegralDataByLatex("\\lcircleleftint", 0, 371, record));
  EXPECT_EQ(record.first, -9);
  EXPECT_TRUE(CMlEntities::GetImportIntegralDataByLatex("\\lcircleleftint", 0, 372, record));
  EXPECT_EQ(record.first, 43);
  EXPECT_FALSE(record.object);
  EXPECT_EQ(record.unicode, 0x2232u);
  EXPECT_TRUE(CMlEntities::GetImportIntegralData(0x222D, 1, 440, record));
  EXPECT_EQ(record.second, 3);
  EXPECT_TRUE(CMlEntities::GetImportIntegralDataByAsciiMath("oint", 1, 440, record));
  EXPECT_EQ(record.first, 1);

  st_convertsumdata sum{};
  EXPECT_TRUE(CMlEntities::GetImportSumData(0x2210, 0, 200, sum));
  EXPECT_EQ(sum.symbolId, 145);
  EXPECT_TRUE(CMlEntities::GetImportSumDataByLatex("\\bigodot", 0, 200, sum));
  EXPECT_EQ(sum.symbolId, 87);
  EXPECT_TRUE(CMlEntities::GetImportSumDataByAsciiMath("bigvee", 1, 440, sum));
  EXPECT_EQ(sum.symbolId, 95);
  EXPECT_FALSE(CMlEntities::GetImportSumDataByAsciiMath("?", 1, 439, sum));

  int kind = -1;
  EXPECT_TRUE(CMlEntities::GetImportSpaceData(0x00A0, 1, 440, kind));
  EXPECT_EQ(kind, 4);
  EXPECT_FALSE(CMlEntities::GetImportSpaceData(0x0020, 1, 440, kind));
  // The refused plain space must leave the 4 from the call before.
  EXPECT_EQ(kind, 4);
}

TEST(UnicodeTable, BytesAreGlibcs) {
  // Apple's own Mac OS Roman bytes that glibc's MACINTOSH lacks: without
  // them the increment and the Apple logo would be written as NUL bytes.
  const std::map<uint32_t, int> kAppleOnly = {{0x2206, 0xC6}, {0xF8FF, 0xF0}};
  // The set first catches duplicate code points, then serves below as the list of characters the
  // table covers.
  std::set<uint32_t> seen;
  for (const stentityunicode& r : astEntityUnicode) {
    EXPECT_TRUE(seen.insert(r.unicode).second) << std::hex << r.unicode;
    EXPECT_EQ(r.windowsByte, ByteOf("CP1252", r.unicode)) << std::hex << r.unicode;
    const auto apple = kAppleOnly.find(r.unicode);
    EXPECT_EQ(r.macByte, apple != kAppleOnly.end() ? apple->second : ByteOf("MACINTOSH", r.unicode))
        << std::hex << r.unicode;
    // The conditional applies to the whole chain of comparisons: these three characters have level
    // 2 and the other rows level 1.
    EXPECT_EQ(r.level, r.unicode == 0x201E || r.unicode == 0xFB01 || r.unicode == 0xFB02 ? 2 : 1);
  }
  // Every byte above 0x7F of CP1252 has its row. (glibc's MACINTOSH reads
  // 0xC6 as U+0394 and 0xF0 as a private-use character, where the table
  // keeps Apple's U+2206 and U+F8FF; those rows have no Mac byte.)
  for (int b = 0x80; b <= 0xFF; ++b) {
    for (const char* charset : {"CP1252"}) {
      // The direction is the reverse of ByteOf: one byte goes in and a UTF-32 character comes out.
      iconv_t cd = iconv_open("UTF-32LE", charset);
      char in[1] = {static_cast<char>(b)};
      char out[8];
      char* pin = in;
      char* pout = out;
      std::size_t inLeft = 1, outLeft = sizeof out;
      bool mapped = iconv(cd, &pin, &inLeft, &pout, &outLeft) != static_cast<std::size_t>(-1);
      iconv_close(cd);
      // CP1252 leaves a few bytes undefined, such as 0x81; these need no row.
      if (!mapped) continue;
      // Three bytes are enough, since no code point exceeds 0x10FFFF and the fourth is zero.
      uint32_t code = static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
                      static_cast<unsigned char>(out[2]) << 16;
      EXPECT_TRUE(seen.count(code)) << charset << " " << b;
    }
  }
}

TEST(UnicodeTable, Lookups) {
  // The cast matters where char is signed: 0xE9 would otherwise compare as -23. Selector 0 gives
  // the Windows byte from version 372 on, and 1 the Mac byte from 585 on.
  EXPECT_EQ(static_cast<unsigned char>(CMlEntities::GetAsciiFromUnicode(0x00E9, 0, 372)), 0xE9);
  EXPECT_EQ(static_cast<unsigned char>(CMlEntities::GetAsciiFromUnicode(0x00E9, 1, 585)), 0x8E);
  EXPECT_EQ(CMlEntities::GetAsciiFromUnicode(0x00E9, 0, 371), 0);
  EXPECT_EQ(CMlEntities::GetAsciiFromUnicode(0x00E9, 1, 584), 0);
  // CP1252 has no not-equal sign, so the answer is 0 at any version, while Mac OS Roman has it at
  // 0xAD.
  EXPECT_EQ(CMlEntities::GetAsciiFromUnicode(0x2260, 0, 900), 0);
  EXPECT_EQ(static_cast<unsigned char>(CMlEntities::GetAsciiFromUnicode(0x2260, 1, 900)), 0xAD);
  EXPECT_EQ(CMlEntities::GetAsciiFromUnicode(0x0160, 1, 900), 0);
  EXPECT_EQ(static_cast<unsigned char>(CMlEntities::GetAsciiFromUnicode(0x2026, 1, 900)), 0xC9);
  EXPECT_EQ(static_cast<unsigned char>(CMlEntities::GetAsciiFromUnicode(0x00A3, 1, 900)), 0xA3);
  EXPECT_EQ(CMlEntities::GetAsciiFromUnicode(0x00E9, 2, 900), 0);
  EXPECT_EQ(CMlEntities::GetAsciiFromUnicode(0x100E9, 0, 900), 0);  // no cut to 16 bits

  EXPECT_EQ(CMlEntities::GetMathMLEntityFromUnicode(0x201E, 1), "#x201e");
  EXPECT_EQ(CMlEntities::GetMathMLEntityFromUnicode(0x201E, 2), "bdquo");
  EXPECT_EQ(CMlEntities::GetMathMLEntityFromUnicode(0x0041, 2), "?");
  EXPECT_EQ(CMlEntities::GetMathMLEntityFromUnicode(0x2206, 2), "#x2206");

  unsigned long needed = 0;
  EXPECT_EQ(CMlEntities::GetLatexSymbolFromUnicode(0x20AC, 0, needed), "?");
  // The refused call names the missing package bit, 1024, and the next call succeeds by passing
  // it.
  EXPECT_EQ(needed, 1024u);
  EXPECT_EQ(CMlEntities::GetLatexSymbolFromUnicode(0x20AC, 1024, needed), "\\text{\\texteuro}");
  EXPECT_EQ(CMlEntities::GetLatexSymbolFromUnicode(0x00C4, 0, needed), "\\text{\\\"{A}}");
  EXPECT_EQ(CMlEntities::GetUnicodeFromLatex("\\pounds", 0, 372), 0xA3u);
  EXPECT_EQ(CMlEntities::GetUnicodeFromLatex("\\pounds", 0, 371), 0u);
  EXPECT_EQ(CMlEntities::GetUnicodeFromLatex("\\text{\\texteuro}", 1, 585), 0x20ACu);
  EXPECT_EQ(CMlEntities::GetAsciiMathSymbolFromUnicode(0x2260), "!=");
  // The trailing blank keeps a letter that follows from running into the word; "!=" needs none.
  EXPECT_EQ(CMlEntities::GetAsciiMathSymbolFromUnicode(0x2265), "ge ");
  EXPECT_EQ(CMlEntities::GetAsciiMathSymbolFromUnicode(0x00E9), "?");
  EXPECT_EQ(CMlEntities::GetAsciiMathSymbolFromUnicode(0x41), "?");
}

TEST(LetterTables, EntitiesAndSubstitutes) {
  // Unicode put a few of these capitals, such as C, in the 16-bit range before the others, so C
  // and A come from different blocks.
  EXPECT_EQ(CMlEntities::GetBBEntity('C', 0), "#x2102");
  EXPECT_EQ(CMlEntities::GetBBEntity('A', 0), "#x1d538");
  EXPECT_EQ(CMlEntities::GetBBEntity('A', 1), "Aopf");
  EXPECT_EQ(CMlEntities::GetBBEntity('a', 1), "?");
  EXPECT_EQ(CMlEntities::GetCalEntity('Z', 2), "Zscr");
  // "@" comes just before "A" in ASCII, so it tests the lower bound as "a" tests the far side.
  EXPECT_EQ(CMlEntities::GetFrakEntity('@', 2), "?");
  EXPECT_EQ(CMlEntities::GetFrakCharacter(0xEF5D, 1, 585), 'A');
  EXPECT_EQ(CMlEntities::GetFrakCharacter(0x212D, 0, 372), 'C');
  EXPECT_EQ(CMlEntities::GetFrakCharacter(0xEF5D, 1, 584), 0);
  EXPECT_EQ(CMlEntities::GetFrakCharacter(0xEF71, 0, 900), 'Y');
  EXPECT_EQ(CMlEntities::GetBBCharacter(0xEF9E, 0, 900), 'Y');
  EXPECT_EQ(CMlEntities::GetCalCharacter(0xEF46, 0, 900), 'Z');
  EXPECT_EQ(CMlEntities::GetCalCharacter(0x41, 0, 900), 0);
  // Private-use stand-ins run on without gaps.
  for (const auto& [table, first, count] : {std::tuple{astEntityBB, 0xEF8Cu, 19}, std::tuple{astEntityCal, 0xEF35u, 18},
                                            std::tuple{astEntityFrak, 0xEF5Du, 21}}) {
    unsigned next = first;
    int privateUse = 0;
    for (int i = 0; i < 26; ++i) {
      if (table[i].unicode < 0x10000) {
        EXPECT_EQ(table[i].substitute, table[i].unicode);
        continue;
      }
      EXPECT_EQ(table[i].substitute, next++);
      ++privateUse;
    }
    EXPECT_EQ(privateUse, count);
  }
}
