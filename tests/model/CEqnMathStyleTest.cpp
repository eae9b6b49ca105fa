// The automatic math style: the function-name table, the full pass over a
// box and the incremental pass around a character as it is typed.
#include <cstring>
#include <string>
#include <string_view>

#include "tests/support/EqnTestSupport.h"

namespace {

using namespace eqtest;

class EqnMathStyle : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    doc_ = std::make_unique<CEqn>();
    box_ = doc_->m_root;
  }
  void TearDown() override {
    doc_.reset();
    DocumentTest::TearDown();
  }
  static long FunctionIndex(const char* name) {
    for (UInt32 i = 0; i < CEqn::m_EqFunctionMgr.GetCount(); ++i)
      if ((*CEqn::m_EqFunctionMgr.Element(i))->view() == name) return long(i);
    return -2;
  }
  std::string Styles() const {
    std::string out;
    for (CEq* n = box_->m_child; n != nullptr; n = n->m_next) out += char('0' + n->m_style);
    return out;
  }
  // Types one letter at the end of the box, as the editor does: a new node
  // with the creator's style, marked added, then the incremental pass.
  CEq* Type(char c) {
    CEq* n = Char(UInt8(c), EQSTYLE_VARIABLE);
    n->m_flags = kEqStateNew;
    Append(box_, n);
    doc_->eq_check_math_style(box_, n);
    return n;
  }
  // What layout does to the row afterwards.
  void LayOut() {
    for (CEq* n = box_->m_child; n != nullptr; n = n->m_next) n->m_flags = kEqStateCalced;
  }
  std::unique_ptr<CEqn> doc_;
  CEq* box_ = nullptr;
};

TEST_F(EqnMathStyle, FunctionTable) {
  EXPECT_EQ(CEqn::m_EqFunctionMgr.GetCount(), 59u);
  EXPECT_EQ(CEqn::m_Max_FuncLen, 10);
  for (UInt32 i = 1; i < CEqn::m_EqFunctionMgr.GetCount(); ++i)
    EXPECT_LT((*CEqn::m_EqFunctionMgr.Element(i - 1))->view(), (*CEqn::m_EqFunctionMgr.Element(i))->view());
  EXPECT_EQ(CEqn::m_FunctionTblHash[UInt8('I')], 0);
  EXPECT_EQ(CEqn::m_FunctionTblHash[UInt8('s')], FunctionIndex("sec"));
  EXPECT_EQ(CEqn::m_FunctionTblHash[UInt8('z')], 0);
  EXPECT_EQ(CEqn::m_UGreek_Tbl.GetCount(), 25u);
  EXPECT_EQ(CEqn::m_LGreek_Tbl.GetCount(), 31u);

  struct Case {
    const char* text;
    const char* name;  // null: no function name
  };
  for (const Case& c : {Case{"sin", "sin"}, Case{"sinh", "sinh"}, Case{"sinx", "sin"}, Case{"sinhx", "sinh"},
                        Case{"liminfy", "liminf"}, Case{"varprojlim", "varprojlim"}, Case{"Im", "Im"},
                        Case{"ImZ", "Im"}, Case{"Image", nullptr}, Case{"si", nullptr}, Case{"x", nullptr},
                        Case{"zeta", nullptr}, Case{"", nullptr}, Case{"\xC0sin", nullptr}}) {
    long index = -5, length = -5;
    const bool found = CEqn::eq_is_function_str(c.text, index, length);
    EXPECT_EQ(found, c.name != nullptr) << c.text;
    // The text as the start of a longer one: the view ends the text, what
    // follows (a longer name, a small letter after "Im") is not read.
    const std::string longer = std::string(c.text) + "hage";
    long view_index = -5, view_length = -5;
    EXPECT_EQ(CEqn::eq_is_function_str(std::string_view(longer).substr(0, std::strlen(c.text)), view_index, view_length),
              found)
        << c.text;
    EXPECT_EQ(view_index, index) << c.text;
    EXPECT_EQ(view_length, length) << c.text;
    if (c.name == nullptr) continue;
    EXPECT_EQ(index, FunctionIndex(c.name)) << c.text;
    EXPECT_EQ(length, long(std::strlen(c.name))) << c.text;
  }
  long index, length;
  EXPECT_FALSE(CEqn::eq_is_function_str(nullptr, index, length));
  // Every name is found, whatever its first two letters.
  for (const char* name : CEqn::m_FunctionTbl) {
    ASSERT_TRUE(CEqn::eq_is_function_str(name, index, length)) << name;
    EXPECT_EQ(length, long(std::strlen(name))) << name;
  }
}

// The Greek tables are sorted and searched by halves; a table changed after
// its sort, or never sorted, is still searched whole.
TEST_F(EqnMathStyle, CodeTablesAnswerAsAWalkOverThem) {
  const auto walk = [](const CEqCodeArray& table, UInt32 code) {
    for (UInt32 i = 0; i < table.GetCount(); ++i)
      if (*table.Element(i) == code) return true;
    return false;
  };
  CEqCodeArray unsorted, sorted_then_grown, empty;
  for (UInt32 code : {700u, 3u, 64u, 0u, 65u}) unsorted.Append(&code, 1);
  for (UInt32 code : {9u, 2u, 40u}) sorted_then_grown.Append(&code, 1);
  sorted_then_grown.Sort();
  const UInt32 smaller = 1;
  sorted_then_grown.Append(&smaller, 1);
  ASSERT_TRUE(CEqn::m_LGreek_Tbl.IsSorted());
  ASSERT_TRUE(CEqn::m_UGreek_Tbl.IsSorted());
  for (const CEqCodeArray* table : {&CEqn::m_LGreek_Tbl, &CEqn::m_UGreek_Tbl, &unsorted, &sorted_then_grown, &empty})
    for (UInt32 code = 0; code <= kEqSymbolCount; ++code) ASSERT_EQ(table->Contains(code), walk(*table, code)) << code;
  EXPECT_TRUE(sorted_then_grown.Contains(1));
}

TEST_F(EqnMathStyle, FullPassOverARow) {
  Text(box_, "sinx2");
  for (CEq* n : {Char('+'), Char('<'), Char('-'), Symbol(kSymbolEqual), Symbol(63 /* \alpha */),
                 Symbol(0 /* \Alpha */), Symbol(kSymbolSum), Node(EQTYPE_CHAR, EQCHAR_TWOBYTE), Char('.', EQSTYLE(33)),
                 Node(EQTYPE_SPACE)})
    Append(box_, n);
  Child(box_, 14)->m_style = EQSTYLE_TEXT;  // the space
  for (CEq* n = box_->m_child; n != nullptr; n = n->m_next) n->m_flags = kEqStateCalced;
  EXPECT_EQ(doc_->eq_check_all_math_style(box_), box_->m_child);
  // s i n x 2, + < - = (operators), alpha Alpha sum, two-byte, ". " kept, space
  EXPECT_EQ(Styles(), std::string("11126") + "0:7:340" + "7" + char('0' + 33) + "0");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Child(box_, i)->GetFunctionIndex(), FunctionIndex("sin")) << i;
    EXPECT_NE(Child(box_, i)->m_flags & kEqStateRecalc, 0u) << i;
  }
  EXPECT_EQ(Child(box_, 3)->GetFunctionIndex(), -1);
  EXPECT_EQ(doc_->eq_check_all_math_style(nullptr), nullptr);
  CEqn other;
  EXPECT_EQ(other.eq_check_all_math_style(other.m_root), nullptr);
}

TEST_F(EqnMathStyle, NodesWithAttributesAreNeverTouched) {
  Text(box_, "abc");
  for (UInt32 bit : {UInt32(EQFLAG_SIZE), UInt32(EQFLAG_STYLE), UInt32(EQFLAG_PART), UInt32(EQFLAG_FONT),
                     UInt32(EQFLAG_FONT_SIZE), UInt32(EQFLAG_FACE), UInt32(EQFLAG_ATTRIBUTE),
                     UInt32(EQFLAG_UNDERLINE4), UInt32(EQFLAG_UNDERLINE8)}) {
    CEq* b = Child(box_, 1);
    b->m_flags = bit;
    b->m_style = EQSTYLE_USER1;
    doc_->eq_check_all_math_style(box_);
    EXPECT_EQ(b->m_style, EQSTYLE_USER1) << bit;
    doc_->eq_check_math_style(box_, b);
    EXPECT_EQ(b->m_style, EQSTYLE_USER1) << bit;
  }
  // The colour override is no attribute here.
  Child(box_, 1)->m_flags = EQFLAG_COLOR;
  doc_->eq_check_all_math_style(box_);
  EXPECT_EQ(Child(box_, 1)->m_style, EQSTYLE_VARIABLE);
}

TEST_F(EqnMathStyle, StylesApplyAtScriptSizesOnlyWhenAsked) {
  struct Case {
    SInt16 settings;
    EQSIZE size;
    const char* styles;  // "sin", "x", "7"
  };
  for (const Case& c : {Case{0x9F, EQSIZE_SUBSCRIPT, "11126"}, Case{0x97, EQSIZE_SUBSCRIPT, "00000"},
                        Case{0x9F, EQSIZE_SUBSUBSCRIPT, "11126"}, Case{0x8F, EQSIZE_SUBSUBSCRIPT, "00000"},
                        Case{0x87, EQSIZE_SYMBOL, "00000"}, Case{0xA7, EQSIZE_SYMBOL, "11126"},
                        Case{0x07, EQSIZE_SUBSUBSUBSCRIPT, "11126"}, Case{0x06, EQSIZE_FULL, "22226"},
                        Case{0x05, EQSIZE_FULL, "11106"}, Case{0x03, EQSIZE_FULL, "11120"}}) {
    Settings().autoApplyStyle = c.settings;
    Settings().autoApplyStyle &= ~kAutoStyleNoUCVariable;
    CEqn doc;
    Text(doc.m_root, "sinx7");
    for (CEq* n = doc.m_root->m_child; n != nullptr; n = n->m_next) n->m_size = c.size;
    doc.eq_check_all_math_style(doc.m_root);
    std::string styles;
    for (CEq* n = doc.m_root->m_child; n != nullptr; n = n->m_next) styles += char('0' + n->m_style);
    EXPECT_EQ(styles, c.styles) << std::hex << c.settings << " size " << c.size;
    EXPECT_EQ(doc.m_root->m_child->GetFunctionIndex(), c.styles[0] == '1' ? FunctionIndex("sin") : -1);
  }
}

TEST_F(EqnMathStyle, CapitalWordsWithTheNoUprightVariableSwitch) {
  struct Case {
    UInt8 switch_on;
    const char* text;
    const char* styles;
  };
  for (const Case& c : {Case{1, "Ab", "00"}, Case{1, "aB", "22"}, Case{1, "Ab+cD", "000" "22"},
                        Case{0, "Ab", "22"}}) {
    doc_->m_no_uc_variable = c.switch_on;
    while (box_->m_child != nullptr) {  // a fresh row
      CEq* next = box_->m_child->m_next;
      delete box_->m_child;
      box_->m_child = next;
    }
    Text(box_, c.text);
    doc_->eq_check_all_math_style(box_);
    EXPECT_EQ(Styles(), c.styles) << c.text << " switch " << int(c.switch_on);
  }
  EXPECT_TRUE(CEqn::isFirstCharUpperForWord(Child(box_, 1)));
  EXPECT_FALSE(CEqn::isFirstCharUpperForWord(nullptr));
}

// A word of thousands of letters (a paste, a file read) is styled in work
// that grows with its length: each letter asks whether its word begins with
// a capital, which must not walk back to the word's start every time.
TEST_F(EqnMathStyle, LongWordsAreStyledInLinearWork) {
  struct Case {
    const char* what;
    std::string (*text)(size_t);
    char last_style;
  };
  const Case cases[] = {
      {"lower-case word", [](size_t n) { return std::string(n, 'a'); }, '2'},
      {"word with a capital first", [](size_t n) { return "B" + std::string(n - 1, 'a'); }, '0'},
      {"function names within the word", [](size_t n) {
         std::string t;
         while (t.size() < n) t += "Xsin";
         return t;
       }, '1'},
  };
  for (const Case& c : cases) {
    long walked[2] = {};
    for (const size_t n : {5000u, 40000u}) {
      CEqn doc;
      doc.m_no_uc_variable = 1;
      Text(doc.m_root, c.text(n).c_str());
      const long before = CEqWordCase::links_walked();
      doc.eq_check_all_math_style(doc.m_root);
      walked[n == 40000u] = CEqWordCase::links_walked() - before;
      CEq* last = doc.m_root->m_child;
      while (last->m_next != nullptr) last = last->m_next;
      EXPECT_EQ(char('0' + last->m_style), c.last_style) << c.what;
    }
    EXPECT_LE(walked[1], 9 * walked[0]) << c.what;
  }
}

TEST_F(EqnMathStyle, CapitalUnderAVectorArrowBecomesAVector) {
  doc_->m_no_uc_variable = 0;
  CEq* v = Char('V');
  CEq* w = Char('w');
  CEq* body = Box({v, w});
  Append(box_, Template(EQTEMP_OVERARROW, {body, Node(EQTYPE_VARIABLE, EQVARIABLE_RIGHTARROW)}));
  doc_->eq_check_all_math_style(body);
  EXPECT_EQ(v->m_style, EQSTYLE_VECTOR);
  EXPECT_NE(v->m_flags & EQFLAG_STYLE, 0u);
  EXPECT_EQ(w->m_style, EQSTYLE_VARIABLE);
  // The override bit keeps it from every later pass.
  doc_->eq_check_all_math_style(body);
  doc_->eq_check_math_style(body, v);
  EXPECT_EQ(v->m_style, EQSTYLE_VECTOR);
}

// Typing "sinh" one letter at a time, with and without a layout pass after
// each letter (layout clears the added marks).
TEST_F(EqnMathStyle, TypingSinThenSinh) {
  for (bool layout : {false, true}) {
    doc_ = std::make_unique<CEqn>();
    box_ = doc_->m_root;
    CEq* s = Type('s');
    if (layout) LayOut();
    Type('i');
    if (layout) LayOut();
    EXPECT_EQ(Styles(), "22") << layout;
    Type('n');
    EXPECT_EQ(Styles(), "111") << layout;
    for (CEq* n = s; n != nullptr; n = n->m_next) EXPECT_EQ(n->GetFunctionIndex(), FunctionIndex("sin")) << layout;
    if (layout) LayOut();
    Type('h');
    EXPECT_EQ(Styles(), "1111") << layout;
    for (CEq* n = s; n != nullptr; n = n->m_next) EXPECT_EQ(n->GetFunctionIndex(), FunctionIndex("sinh")) << layout;
    if (layout) LayOut();
    Type('x');
    EXPECT_EQ(Styles(), "11112") << layout;
    EXPECT_EQ(Child(box_, 4)->GetFunctionIndex(), -1);
  }
}

TEST_F(EqnMathStyle, TypingImageIsNoFunction) {
  doc_->m_no_uc_variable = 0;  // else the capital word is upright throughout
  Type('I');
  LayOut();
  Type('m');
  EXPECT_EQ(Styles(), "11");  // "Im" alone is the function name
  LayOut();
  for (char c : std::string("age")) {
    Type(c);
    LayOut();
  }
  EXPECT_EQ(Styles(), "22222");
  for (CEq* n = box_->m_child; n != nullptr; n = n->m_next) EXPECT_EQ(n->GetFunctionIndex(), -1);
}

TEST_F(EqnMathStyle, IncrementalPassAroundOtherCharacters) {
  Text(box_, "sin");
  doc_->eq_check_all_math_style(box_);
  LayOut();
  CEq* two = Char('2', EQSTYLE_NUMBER);
  Append(box_, two);
  // Not a letter: the word before it is checked and its start returned.
  EXPECT_EQ(doc_->eq_check_math_style(box_, two), box_->m_child);
  EXPECT_EQ(Styles(), "1116");
  EXPECT_EQ(doc_->eq_check_math_style(box_, nullptr), box_->m_child);
  EXPECT_EQ(doc_->eq_check_math_style(nullptr, two), nullptr);

  // A letter taken out of the name by hand frees the rest of the word.
  CEqn other;
  CEq* row = other.m_root;
  Text(row, "sinh");
  other.eq_check_all_math_style(row);
  CEq* s = row->m_child;
  s->m_flags |= EQFLAG_STYLE;
  s->m_style = EQSTYLE_TEXT;
  other.eq_check_math_style(row, s->m_next->m_next);
  std::string styles;
  for (CEq* n = row->m_child; n != nullptr; n = n->m_next) styles += char('0' + n->m_style);
  EXPECT_EQ(styles, "7222");

  // The same through the worker on the letter itself: the letters after it
  // and before it leave the name.
  CEqn third;
  row = third.m_root;
  Text(row, "sinh");
  third.eq_check_all_math_style(row);
  for (CEq* n = row->m_child; n != nullptr; n = n->m_next) n->m_flags = kEqStateCalced;  // laid out
  CEq* i = row->m_child->m_next;
  i->m_flags |= EQFLAG_STYLE;
  i->m_style = EQSTYLE_TEXT;
  EXPECT_EQ(third.___check_math_style(row, i), row->m_child);
  styles.clear();
  for (CEq* n = row->m_child; n != nullptr; n = n->m_next) {
    styles += char('0' + n->m_style);
    if (n != i) {
      EXPECT_EQ(n->GetFunctionIndex(), -1);
    }
  }
  EXPECT_EQ(styles, "2722");
}

}  // namespace
