// The content reader: object forms, runs and their automatic styles, the
// per-kind parameter lists, matrices, untrusted input, and write -> read ->
// write round trips of every stretchy and template kind.
#include <pthread.h>

#include <functional>
#include <string>

#include "model/EqBuilders.h"
#include "model/EqTree.h"
#include "model/kvf/ContentKinds.h"
#include "model/kvf/ContentObjects.h"
#include "model/kvf/ContentReader.h"
#include "model/kvf/ContentText.h"
#include "model/kvf/KvfTokenizer.h"
#include "platform/memory/MacMemory.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/KvfTestSupport.h"

using namespace eqtest;

namespace {

class KvfContentReaderTest : public kvftest::KvfTest {
 protected:
  void TearDown() override {
    eq_dispose_all(m_root);
    kvftest::KvfTest::TearDown();
  }
  // The tree of a content section holding object (owned by the test).
  CEq* Read(const std::string& object, const std::string& version = "7, 3, 0") {
    eq_dispose_all(m_root);
    const std::string text = Info(version) + Settings("") + "\\CONTENT\r{\r" + object + "\r}\r";
    m_root = LoadTree(doc, text);
    return m_root;
  }
  // The first node of the box that object is read in.
  CEq* ReadIn(const std::string& object, const std::string& version = "7, 3, 0") {
    CEq* box = Read("\\B{\\MS" + object + "}", version);
    return box == nullptr || box->m_child == nullptr ? nullptr : box->m_child->m_next;
  }
  std::string Write(CEq* root) {
    CKvfWriter w(doc);
    HString out;
    w.eq_save_box(out, root);
    return Str(out);
  }
  static std::vector<CEq*> Nodes(CEq* first) {
    std::vector<CEq*> v;
    for (CEq* n = first; n != nullptr; n = n->m_next) v.push_back(n);
    return v;
  }
  CEqn doc;
  CEq* m_root = nullptr;
};

TEST_F(KvfContentReaderTest, RunsComeBackNodeByNode) {
  CEq* box = Read("\\B{\\C(x=y)}");
  ASSERT_NE(box, nullptr);
  auto n = Nodes(box->m_child);
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[0]->m_value, 'x');
  EXPECT_EQ(n[1]->m_subtype, EQCHAR_SYMBOL);
  EXPECT_EQ(n[1]->m_value, kSymbolEqual);
  EXPECT_EQ(n[2]->m_parent, box);

  n = Nodes(Read("\\B{\\u(233,232)}")->m_child);
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0]->m_value, 0x8E);
  EXPECT_EQ(n[1]->m_value, 0x8F);
  EXPECT_EQ(n[0]->m_style, EQSTYLE_TEXT);

  n = Nodes(Read("\\B{\\S(800)}")->m_child);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0]->m_subtype, EQCHAR_ONEBYTE);
  EXPECT_EQ(n[0]->m_value, '?');

  n = Nodes(Read("\\B{\\C(a\\,b\\(\x01\x2D)}")->m_child);
  ASSERT_EQ(n.size(), 5u);
  EXPECT_EQ(n[1]->m_value, ',');
  EXPECT_EQ(n[3]->m_value, '(');
  EXPECT_EQ(n[4]->m_value, 301);
  EXPECT_EQ(n[4]->m_style, EQSTYLE_TEXT);

  n = Nodes(Read("\\B{\\W(\x83\\\x83\x40)}")->m_child);
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0]->m_value, 0x835C);
  EXPECT_EQ(n[1]->m_value, 0x8340);
}

// Upper-half bytes read from a one-byte run get automatic styles (a letter,
// a dash) that a Unicode run does not carry: written, they form one run.
TEST_F(KvfContentReaderTest, UnicodeRunsAreNotCutByStylesTheyDoNotCarry) {
  const std::string first = Write(Read("\\B{\\C(\xEE\xEE\xD1)}"));
  EXPECT_EQ(first, "\\B{\\u(211,211,8212)}");
  EXPECT_EQ(Write(Read(first)), first);
  // A style set by hand is written, so it still cuts the run.
  CEq* box = Read("\\B{\\u(211)\\u[,,,5,,,,,,](211)}");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Write(box), "\\B{\\u(211)\\u[,,,5,,,,,,](211)}");
}

TEST_F(KvfContentReaderTest, AutomaticStyleOfOneByteRuns) {
  eqtest::Settings().autoApplyStyle = kAutoStyleVariables | kAutoStyleNumbers;
  auto n = Nodes(Read("\\B{\\C(a1)}")->m_child);
  EXPECT_EQ(n[0]->m_style, EQSTYLE_VARIABLE);
  EXPECT_EQ(n[1]->m_style, EQSTYLE_NUMBER);
  n = Nodes(Read("\\B{\\C[,,1,,,,,,,](a1)}")->m_child);
  EXPECT_EQ(n[0]->m_style, EQSTYLE_MATH);
  EXPECT_EQ(n[1]->m_style, EQSTYLE_MATH);

  const std::string uc = Settings("\\NOUCVAR(1)\r");
  for (const auto& [text, style] : {std::pair{"Abc", EQSTYLE_MATH}, std::pair{"abc", EQSTYLE_VARIABLE}}) {
    const std::string all = Info("7, 3, 0") + uc + "\\CONTENT\r{\r\\B{\\C(" + text + ")}\r}\r";
    eq_dispose_all(m_root);
    m_root = eq_load(doc, all.c_str(), EQSIZE_FULL);
    for (CEq* c : Nodes(m_root->m_child)) EXPECT_EQ(c->m_style, style) << text;
  }
  // A capital after a digit starts a word.
  const std::string digit = Info("7, 3, 0") + uc + "\\CONTENT\r{\r\\B{\\C(9Bc)}\r}\r";
  eq_dispose_all(m_root);
  m_root = eq_load(doc, digit.c_str(), EQSIZE_FULL);
  n = Nodes(m_root->m_child);
  EXPECT_EQ(n[1]->m_style, EQSTYLE_MATH);
  EXPECT_EQ(n[2]->m_style, EQSTYLE_MATH);
  // Words end at anything but a letter, and go on across runs.
  const std::string words =
      Info("7, 3, 0") + uc + "\\CONTENT\r{\r\\B{\\C(Ab1cd)\\C[,,,,,,,,3,](eF)\\C[,,,,,,,,4,](g)}\r}\r";
  eq_dispose_all(m_root);
  m_root = eq_load(doc, words.c_str(), EQSIZE_FULL);
  std::string styles;
  for (CEq* c : Nodes(m_root->m_child)) styles += char('0' + c->m_style);
  EXPECT_EQ(styles, "00622222");
  n = Nodes(Read("\\B{\\C(Abc+)}")->m_child);
  EXPECT_EQ(n[0]->m_style, EQSTYLE_VARIABLE);
  EXPECT_EQ(n[3]->m_style, EQSTYLE_OPERATOR);

  // A font of its own gives the plain style, whatever the automatic rules say.
  eq_dispose_all(m_root);
  m_root = eq_load(doc, (Info("7, 3, 0") + Settings("\\FONT(0,Times)\r") +
                         "\\CONTENT\r{\r\\B{\\C[,,,,,0,,,,](b1)}\r}\r").c_str(),
                   EQSIZE_FULL);
  for (CEq* c : Nodes(m_root->m_child)) EXPECT_EQ(c->m_style, EQSTYLE_MATH);

  eqtest::Settings().autoApplyStyle = kAutoStyleFunctions;
  CEqn::Only_One_Initilize();
  n = Nodes(Read("\\B{\\C(sinx)}")->m_child);
  EXPECT_EQ(n[0]->m_style, EQSTYLE_FUNCTION);
  EXPECT_EQ(n[2]->m_style, EQSTYLE_FUNCTION);
  EXPECT_GE(n[2]->GetFunctionIndex(), 0);
  EXPECT_EQ(n[3]->m_style, EQSTYLE_MATH);
}

// A row of one-letter runs (the writer cuts a run wherever the style
// changes) is read in work that grows with its length: each run takes what
// its row found of the word so far instead of walking back to the word's
// start, across an accent's box and a run with a style of its own too.
TEST_F(KvfContentReaderTest, ARowOfShortRunsIsReadInLinearWork) {
  struct Case {
    const char* what;
    const char* first;  // the row's first object, then piece over and over
    const char* piece;
    EQSTYLE last;  // the style of the row's last letter
  };
  const Case cases[] = {
      {"lower-case word", "\\C(x)", "\\C(x)", EQSTYLE_VARIABLE},
      {"word with a capital first", "\\C(B)", "\\C(x)", EQSTYLE_MATH},
      {"accents and a listed run in the word", "\\C(B)", "\\C(x)\\A(2,3){\\C(y)}\\C[,,,,,,,,2,](a)\\C(z)",
       EQSTYLE_MATH},
  };
  const std::string head = Info("7, 3, 0") + Settings("\\NOUCVAR(1)\r") + "\\CONTENT\r{\r\\B{";
  for (const Case& c : cases) {
    long walked[2] = {};
    for (const int pieces : {2000, 8000}) {
      std::string text = head + c.first;
      for (int i = 0; i < pieces; ++i) text += c.piece;
      text += "}\r}\r";
      eq_dispose_all(m_root);
      const long before = CEqWordCase::links_walked();
      m_root = eq_load(doc, text.c_str(), EQSIZE_FULL);
      walked[pieces == 8000] = CEqWordCase::links_walked() - before;
      ASSERT_NE(m_root, nullptr) << c.what;
      EXPECT_EQ(Nodes(m_root->m_child).back()->m_style, c.last) << c.what;
    }
    EXPECT_LE(walked[1], 5 * walked[0]) << c.what;
  }
}

TEST_F(KvfContentReaderTest, AttributeListsAndTheirMasks) {
  CEq* n = ReadIn("\\C[3,-4,1,7,4,,10.5,6,130,](x)");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->m_nudge, (HPoint{3, -4}));
  EXPECT_EQ(n->m_size, EQSIZE_SUBSCRIPT);
  EXPECT_EQ(n->m_style, EQSTYLE_TEXT);
  EXPECT_EQ(n->m_part, 4);
  EXPECT_EQ(n->m_char_info.m_face, 3);
  EXPECT_FLOAT_EQ(n->m_char_info.m_size, 10.5f);
  EXPECT_EQ(n->m_color, 130u);
  EXPECT_EQ(n->m_flags & 0xFE, 0xEEu);

  // Nudges are kept within 2048 points, however deeply they nest.
  CEq* far = Read("\\B[99999999,-99999999,,,,,,,,,]{}");
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->m_child->m_nudge, (HPoint{kKvfMaxNudge, -kKvfMaxNudge}));

  // Box bits belong to boxes: a run's list does not give them.
  CEq* underlined = ReadIn("\\C[,,,,,,,,,4](x)");
  ASSERT_NE(underlined, nullptr);
  EXPECT_EQ(underlined->m_flags & EQFLAG_UNDERLINE4, 0u);

  CEq* plain = ReadIn("\\C[,,,,,,,1,,](x)");
  EXPECT_EQ(plain->m_char_info.m_face, 0);
  EXPECT_TRUE(plain->m_flags & EQFLAG_FACE);

  CEq* box = Read("\\B[,,,,,,,,2,9,7]{\\C(x)}");
  EXPECT_EQ(box->m_flags & 0x7C0000, UInt32(EQFLAG_MIN_ASCENT | EQFLAG_UNDERLINE8 | EQFLAG_BACK_COLOR));
  EXPECT_EQ(box->m_back_color, 7u);

  // A template takes its colour, but no flag bit for it, from its list.
  CEq* temp = ReadIn("\\T[,,,,,,,,5,](51){\\B{}}");
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->m_color, 5u);
  EXPECT_EQ(temp->m_flags & EQFLAG_COLOR, 0u);
}

// A size command gives boxes, multiboxes, matrix columns and templates a
// point size of their own: each reads it back and writes it again.
TEST_F(KvfContentReaderTest, ThePointSizesOfBoxesAndTemplatesComeBack) {
  const std::string body =
      "\\B[,,,,,,30,,,,]{\\T[,,,,,,30,,,](6){\\B[,,,,,,30,,,,]{}\\B{}\\V[,,,,,,30,,,](23)}"
      "\\M[,,,,,,30,,,](3,0){\\B{}}\\T(47,1,1,0,1){\\R[,,,,,,30,,,](0,1){\\B{}}}}";
  ASSERT_NE(Read(body), nullptr);
  const auto own = [](const CEq* n) { return (n->m_flags & EQFLAG_FONT_SIZE) ? n->m_char_info.m_size : 0.0f; };
  const auto n = Nodes(m_root->m_child);
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(own(m_root), 30);
  EXPECT_EQ(own(n[0]), 30);
  EXPECT_EQ(own(n[0]->m_child), 30);
  EXPECT_EQ(own(n[0]->m_child->m_next), 0);
  EXPECT_EQ(own(n[1]), 30);
  EXPECT_EQ(own(n[2]->m_child), 30);
  EXPECT_EQ(Write(m_root), body);
}

// A list read again with the same bytes gives what its own object takes, and
// only when the whole of it lies in the group being read.
TEST_F(KvfContentReaderTest, RepeatedAttributeListsReadAsTheirObjectTakesThem) {
  const CEq* box = Read("\\B[,,,,,,,,,4,]{\\C[,,,,,,,,,4,](x)\\B[,,,,,,,,,4,]{\\C[,,,,,,,,,4,](y)}}");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->m_flags & EQFLAG_UNDERLINE4);
  const auto row = Nodes(box->m_child);
  ASSERT_EQ(row.size(), 2u);
  EXPECT_FALSE(row[0]->m_flags & EQFLAG_UNDERLINE4);
  EXPECT_TRUE(row[1]->m_flags & EQFLAG_UNDERLINE4);
  ASSERT_NE(row[1]->m_child, nullptr);
  EXPECT_FALSE(row[1]->m_child->m_flags & EQFLAG_UNDERLINE4);

  // The second list's close lies past its box: that run is not read.
  CEq* cut = Read("\\B{\\B{\\C[1,2](x)\\C[1,2}](y)}");
  ASSERT_NE(cut, nullptr);
  const CEq* inner = cut->m_child;
  ASSERT_NE(inner, nullptr);
  const auto kept = Nodes(inner->m_child);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->m_value, 'x');
  EXPECT_EQ(kept[0]->m_nudge, (HPoint{1, 2}));
}

// A load that read no nudge spares the document the search for nudged
// nodes: its list must come out as the search would make it, wherever a
// nudge stands (a run, a box, a template, an attribute list read again)
// and after a reader's earlier load that had one.
TEST_F(KvfContentReaderTest, ALoadWithoutNudgesLeavesTheNudgeListAsTheSearchMakesIt) {
  const struct {
    const char* object;
    CEqn::Nudges nudges;
  } cases[] = {
      {"\\B{\\C(x=y)}", CEqn::Nudges::kNone},
      {"\\B{\\C[0,0,1](x)\\C[,,2](y)}", CEqn::Nudges::kNone},
      {"\\B{\\MS\\C[3,-4](x)}", CEqn::Nudges::kToFind},
      {"\\B{\\B[0,7]{\\C(x)}}", CEqn::Nudges::kToFind},
      {"\\B{\\MS\\T[2,,,,,,,,5,](51){\\B{}}}", CEqn::Nudges::kToFind},
      {"\\B{\\C[1,2](x)\\C(+)\\C[1,2](y)}", CEqn::Nudges::kToFind},
  };
  const auto text_of = [](const std::string& object) {
    return Info("7, 3, 0") + Settings("") + "\\CONTENT\r{\r" + object + "\r}\r";
  };
  CEqn loaded;
  CKvfReader reader(loaded);
  for (const bool after_nudged_load : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.object) + (after_nudged_load ? " after a nudged load" : ""));
      if (after_nudged_load) eq_dispose_all(reader.eq_load(text_of("\\B[1,1]{}").c_str(), EQSIZE_FULL));
      CEq* root = reader.eq_load(text_of(c.object).c_str(), EQSIZE_FULL);
      ASSERT_NE(root, nullptr);
      EXPECT_EQ(reader.nudges(), c.nudges);
      loaded.SetContent(root, 0, CEqn::ChildArrays::kListed, reader.nudges());
      std::vector<CEq*> listed, searched;
      loaded.m_nudge_list.ForEach([&](CEq* n) { listed.push_back(n); });
      loaded.eq_register_all_nudge(loaded.m_root);
      loaded.m_nudge_list.ForEach([&](CEq* n) { searched.push_back(n); });
      EXPECT_EQ(listed, searched);
      EXPECT_EQ(searched.empty(), c.nudges == CEqn::Nudges::kNone);
    }
  }
}

TEST_F(KvfContentReaderTest, BoxesMultiboxesAndEmptyContent) {
  CEq* lines = Read("\\M(,){\\B{\\C(a)}\\B{\\C(b)}}");
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->m_type, EQTYPE_MULTIBOX);
  EXPECT_EQ(lines->GetAlignH(), 3);
  EXPECT_EQ(lines->GetAlignV(), 0);
  EXPECT_EQ(lines->m_array.GetCount(), 2u);

  CEq* wrapped = Read("\\B{}");
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(wrapped->m_type, EQTYPE_MULTIBOX);
  ASSERT_NE(wrapped->m_child, nullptr);
  EXPECT_EQ(wrapped->m_child->m_parent, wrapped);
  EXPECT_EQ(wrapped->m_array.GetCount(), 1u);

  CEq* spaced = Read("\\B{\\LS(1,2,12)\\LS(3,1,1)\\C(a)}");
  EXPECT_EQ(spaced->GetLineSpacing(1).unit(), 2);
  EXPECT_FLOAT_EQ(spaced->GetLineSpacing(1).value(), 12.0f);

  // A multibox whose body starts with white space, or whose first line cannot
  // be read, yields nothing; what follows it is read. A matrix column likewise.
  for (const char* lines : {"\\M(3,0){\r\\B{}}", "\\M(3,0){\\B;}",
                            "\\T(47,1,2,0,3){\\R(0,3){\\B{}}\\R(0,3){\\B;}}"}) {
    CEq* box = Read(std::string("\\B{") + lines + "\\C(z)}");
    ASSERT_NE(box, nullptr) << lines;
    auto n = Nodes(box->m_child);
    ASSERT_EQ(n.size(), 1u) << lines;
    EXPECT_EQ(n[0]->m_value, 'z') << lines;
  }
  // Lines after the first that cannot be read end the multibox.
  CEq* cut = Read("\\M(3,0){\\B{\\C(a)}\\B;\\B{\\C(b)}}");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->m_array.GetCount(), 1u);
}

TEST_F(KvfContentReaderTest, SpacesMarksStrutsAndPhantoms) {
  CEq* box = Read("\\B{\\SP(27,120)\\SP(27)\\SP(40)\\SP(5)\\& &#|\\MSH(4)\\HF\\VP\\B{\\C(q)}\\HP{\\C(r)}}");
  auto n = Nodes(box->m_child);
  ASSERT_EQ(n.size(), 10u);
  EXPECT_EQ(n[0]->m_value, 120);
  EXPECT_EQ(n[0]->m_subtype, 27);
  EXPECT_EQ(n[1]->m_subtype, 5);
  EXPECT_EQ(n[2]->m_type, EQTYPE_ALIGN);
  EXPECT_EQ(n[2]->m_subtype, 0);
  EXPECT_EQ(n[3]->m_type, EQTYPE_ALIGN);
  EXPECT_EQ(n[4]->m_type, EQTYPE_TAB);
  EXPECT_EQ(n[5]->m_type, EQTYPE_MATHSTRUCT);
  EXPECT_EQ(n[6]->m_value, 4);
  EXPECT_EQ(n[7]->m_type, EQTYPE_HFILL);
  ASSERT_EQ(n[8]->m_type, EQTYPE_VPHANTOM);
  ASSERT_NE(n[8]->m_phantom_box, nullptr);
  EXPECT_EQ(n[8]->m_phantom_box->m_child->m_value, 'q');
  // The phantom's box comes back in the form it was written.
  EXPECT_EQ(Write(box), "\\B{\\SP(27,120)\\SP(5)&&#\\MS\\MSH(4)\\HF\\VP\\B{\\C(q)}\\HP\\B{\\C(r)}}");
}

// The reader links each child to its parent and lists it in the parent's
// arrays as it goes: every node of a text of every object form must end up
// as a full reset of its arrays would leave it.
// Checks that every node of the tree knows its parent and lists its
// children, tabs and alignment marks as making its arrays again would
// (which opening a document relies on, not making them again); the number
// of nodes with children.
int ExpectListedAsRead(CEqn& doc, CEq* node) {
  const auto listed = [](const CEqArray& array) {
    std::vector<CEq*> v;
    for (UInt32 i = 0; i < array.GetCount(); ++i) v.push_back(*array.Element(i));
    return v;
  };
  const std::vector<CEq*> children = listed(node->m_array), tabs = listed(node->Tabs()),
                          aligns = listed(node->Aligns());
  doc.eq_reset_array(node);
  EXPECT_EQ(children, listed(node->m_array));
  EXPECT_EQ(tabs, listed(node->Tabs()));
  EXPECT_EQ(aligns, listed(node->Aligns()));
  int parents = node->m_child != nullptr ? 1 : 0;
  for (CEq* c = node->m_child; c != nullptr; c = c->m_next) {
    EXPECT_EQ(c->m_parent, node);
    parents += ExpectListedAsRead(doc, c);
  }
  if (node->m_phantom_box != nullptr) parents += ExpectListedAsRead(doc, node->m_phantom_box);
  return parents;
}

TEST_F(KvfContentReaderTest, EveryChildKnowsItsParentAndIsListed) {
  CEq* root = Read(
      "\\M(0,0){\\B{\\C(ab)#\\C(c)&\\T(16){\\B{\\C(x)&}}\\VP\\B{\\C(q)#}}"
      "\\B{\\A(1,5){\\C(y)}\\T(47,2,2,0,3,1){\\HL(23,0,0,1)\\R(0,3){\\B{\\C(1)}\\B{&}}\\R(0,3){\\B{}\\B{#}}}}"
      "\\M(0,0){\\B{\\S(43)}}}");
  ASSERT_NE(root, nullptr);
  // The text's boxes, lines, templates and columns were all walked.
  EXPECT_GE(ExpectListedAsRead(doc, root), 14);
}

TEST_F(KvfContentReaderTest, EveryFixtureIsListedAsRead) {
  for (const EquationFixture& fixture : ReadEquationIndex()) {
    SCOPED_TRACE(fixture.file);
    CEq* root = LoadTree(doc, ReadEquationFixture(fixture));
    ASSERT_NE(root, nullptr);
    ExpectListedAsRead(doc, root);
    eq_dispose_all(root);
  }
}

TEST_F(KvfContentReaderTest, BareCommandsStayApartFromAlignmentMarks) {
  CEq* box = Box({Node(EQTYPE_MATHSTRUCT), Node(EQTYPE_ALIGN), Node(EQTYPE_ALIGN, 1), Node(EQTYPE_ALIGN)});
  const std::string text = Write(box);
  EXPECT_EQ(text, "\\B{\\MS &\\& &}");
  CEq* read = Read(text);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Nodes(read->m_child).size(), 4u);
  eq_dispose_all(box);
}

TEST_F(KvfContentReaderTest, AccentsAttachInOrder) {
  CEq* box = Read("\\B{\\A(1,5){\\A(2,12){\\C(xy)}}}");
  ASSERT_NE(box, nullptr);
  CEq* x = box->m_child;
  ASSERT_NE(x, nullptr);
  const CEq* first = x->GetAccentInfo()->first;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_subtype, EQACCENT_UPPER);
  ASSERT_NE(first->m_accent_next, nullptr);
  EXPECT_EQ(first->m_accent_next->m_subtype, EQACCENT_RIGHT);
  EXPECT_EQ(Write(box), "\\B{\\A(1,5){\\A(2,12){\\C(xy)}}}");
  // Lower accents read as upper ones.
  EXPECT_EQ(Read("\\B{\\A(3,2){\\C(x)}}")->m_child->GetAccentInfo()->first->m_subtype, EQACCENT_UPPER);
}

TEST_F(KvfContentReaderTest, StretchyParameterListsRead) {
  struct Case {
    const char* text;
    SInt32 kind, value, style, lines;
  };
  const Case cases[] = {{"(1,2)", 1, 2, 0, 0},  {"(1,)", 1, 1, 0, 0},      {"(38,5)", 38, 0, 5, 0},
                        {"(38,5,3)", 38, 0, 5, 3}, {"(38,5,)", 38, 0, 5, 0}, {"(5,7)", 5, 0, 0, 0},
                        {"(95)", 95, 0, 0, 0}};
  for (const Case& c : cases) {
    CEq* n = ReadIn(std::string("\\V") + c.text);
    ASSERT_NE(n, nullptr) << c.text;
    EXPECT_EQ(n->m_subtype, c.kind);
    EXPECT_EQ(n->m_value, c.value);
    EXPECT_EQ(n->GetParamLong(0), c.style);
    EXPECT_EQ(n->GetParamLong(1), c.lines);
  }
  for (const char* bad : {"(1)", "(96)", "(-1)", "()", "(x)"})
    EXPECT_EQ(ReadIn(std::string("\\V") + bad), nullptr) << bad;
}

TEST_F(KvfContentReaderTest, TemplateParameterListsRead) {
  struct Case {
    const char* text;
    SInt32 align, option;  // -1: no node
  };
  const Case cases[] = {
      {"(0,2){\\B{}\\V(3)\\V(4)}", 2, 0},     {"(0,2,-1,7){\\B{}\\V(3)\\V(4)}", 2, 0},
      {"(0){\\B{}\\V(3)\\V(4)}", -1, 0},      {"(5){\\B{}\\B{}\\V(22)}", 0, 0},
      {"(6,3,1){\\B{}\\B{}\\V(23)}", 0, 0},    {"(6,3){\\B{}\\B{}\\V(23)}", 3, 0},
      {"(3,1,-2){\\B{}\\B{}\\V(15)}", 1, -2},  {"(15,5){\\B{}\\B{}}", -1, 0},
      {"(15,5,20){\\B{}\\B{}}", 5, 20},        {"(15,261,3){\\B{}\\B{}}", 5, 3},
      {"(30,1){\\B{}\\I(0,1)}", 1, 0},         {"(30,1,2){\\B{}\\I(0,1)}", 0, 0},
      {"(0,2){\\B{}\\V(3)}", -1, 0},           {"(64){\\B{}}", -1, 0},
      {"(6){\\B{}\\M(3,0){\r}\\V(23)}", -1, 0}, {"(0,2){\\B{}\\V(3)\\V(4)\\V(5)}", 2, 0},
  };
  for (const Case& c : cases) {
    CEq* n = ReadIn(std::string("\\T") + c.text);
    if (c.align < 0) {
      EXPECT_EQ(n, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(n, nullptr) << c.text;
    EXPECT_EQ(n->GetTemplateAlign(), c.align) << c.text;
    EXPECT_EQ(n->GetTemplateOption(), c.option) << c.text;
  }
  // Slots take their size classes from the template's box.
  CEq* sub = ReadIn("\\T(16){\\M(3,0){\\B{}}}");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->m_child->m_size, CEqn::eq_size_script(EQSIZE_FULL));
  CEq* op = ReadIn("\\T(24){\\B{}\\B{}\\B{}}");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->m_child->m_subtype, EQBOX_OPERATOR);
  EXPECT_EQ(op->m_child->m_size, CEqn::eq_size_symbol(EQSIZE_FULL));
}

// A colour whose id the document already gives to another colour is merged
// under a new id; the background, templates and multiboxes follow it there.
TEST_F(KvfContentReaderTest, ColoursOfFramesAndBackgroundFollowTheirMapping) {
  const std::string colors = "\\CLR(130,Teal,1,1,0,32768,32768,0,1.0,1)\r\\BKCLR(130)\r";
  eq_dispose_all(eq_load(doc, (Info("7, 3, 0") + Settings("\\CLR(130,Red,1,1,65535,0,0,0,1.0,1)\r") +
                               "\\CONTENT\r{\r\\B{}\r}\r")
                                  .c_str(),
                         EQSIZE_FULL));
  const std::string body =
      "\\B{\\T[,,,,,,,,130](0,2){\\B{}\\V(3)\\V(4)}\\M[,,,,,,,,130](3,0){\\B{}}"
      "\\T(47,1,1,0,3){\\HL(23,0,0,0,130)\\R(0,3){\\B{}}}}";
  eq_dispose_all(m_root);
  m_root = LoadTree(doc, Info("7, 3, 0") + Settings(colors) + "\\CONTENT\r{\r" + body + "\r}\r");
  ASSERT_NE(m_root, nullptr);
  const UInt32 teal = UInt32(doc.m_colors->getTransferedColorIndex(130));
  ASSERT_NE(teal, 130u);
  ASSERT_NE(teal, 0u);
  EXPECT_EQ(Tables().backcolor, teal);
  auto n = Nodes(m_root->m_child);
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[0]->m_color, teal);
  EXPECT_EQ(n[1]->m_color, teal);
  ASSERT_NE(n[2]->FindMatrixInfo()->HRule(0)->rule(), nullptr);
  EXPECT_EQ(n[2]->FindMatrixInfo()->HRule(0)->rule()->m_color, teal);
  // Written again, the lists name the colour by its new id.
  const std::string id = std::to_string(teal);
  EXPECT_EQ(Write(m_root), "\\B{\\T[,,,,,,,," + id + ",](0,2){\\B{}\\V(3)\\V(4)}\\M[,,,,,,,," + id +
                              ",](3,0){\\B{}}\\T(47,1,1,0,3){\\HL(23,0,0,0," + id + ")\\R(0,3){\\B{}}}}");
}

// A colour whose id is taken and that is the document's colour 0 is
// merged into colour 0: what names it is drawn in colour 0, not in the
// colour that holds its id.
TEST_F(KvfContentReaderTest, AColourMergedIntoColourZeroIsMappedToZero) {
  Load(doc, Info("7, 3, 0") + Settings("\\CLR(130,Red,1,1,65535,0,0,0,1.0,1)\r") + "\\CONTENT\r{\r\\B{}\r}\r");
  m_root = LoadTree(doc, Info("7, 3, 0") + Settings("\\CLR(130,Normal Text,3,0,0,0,0,0,1.0,1)\r\\BKCLR(130)\r") +
                             "\\CONTENT\r{\r\\B{\\C[,,,,,,,,130](a)\\M[,,,,,,,,130](3,0){\\B{}}}\r}\r");
  ASSERT_NE(m_root, nullptr);
  ASSERT_EQ(doc.m_colors->getTransferedColorIndex(130), 0);
  auto n = Nodes(m_root->m_child);
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0]->m_color, 0u);
  EXPECT_EQ(n[1]->m_color, 0u);
  EXPECT_EQ(Tables().backcolor, 0u);
}

TEST_F(KvfContentReaderTest, MatrixListRulesAndSwappedVersions) {
  const std::string cols = "\\R(0,3){\\B{}}\\R(0,3){\\B{}}";
  CEq* m = ReadIn("\\T(47,2,2,0,3,1){\\HL(81,0,0,1,9)\\VL(22,1,0,1)\\HL(23,0,1,1)" + cols + "}");
  ASSERT_NE(m, nullptr);
  const CEqMatrixRecord* r = m->FindMatrixInfo();
  EXPECT_EQ(r->m_second_switch, 1);
  EXPECT_EQ(r->m_equal_widths, 0);
  ASSERT_NE(r->HRule(0)->rule(), nullptr);
  EXPECT_EQ(r->HRule(0)->rule()->m_subtype, 23);
  EXPECT_EQ(r->HRule(0)->last, 1);
  EXPECT_EQ(r->HRule(0)->first, 1);  // the second rule for index 0 replaced the first
  EXPECT_EQ(r->HRule(0)->rule()->m_color, 0u);
  EXPECT_EQ(r->VRule(1)->rule()->m_subtype, 22);
  EXPECT_EQ(m->m_array.GetCount(), 2u);

  for (const char* list : {"(47,2,2,0,3,7)", "(47,2,2,0,3)"}) {
    CEq* n = ReadIn(std::string("\\T") + list + "{" + cols + "}");
    ASSERT_NE(n, nullptr) << list;
    EXPECT_EQ(n->FindMatrixInfo()->m_second_switch, 0);
    EXPECT_EQ(n->FindMatrixInfo()->m_equal_widths, 0);
  }
  for (const std::string& bad :
       {"(47,2,2,0){" + cols + "}", std::string("(47,2,2,0,3){\\R(0,3){\\B{}}}"), "(47,2,2,0,3){" + cols + "\\R(0,3){\\B{}}}",
        "(47,2,33,0,3){" + cols + "}", "(47,2,2,0,3){\\HL(23,32,0,1)" + cols + "}",
        "(47,2,2,0,3){\\HL(23,-1,0,1)" + cols + "}"})
    EXPECT_EQ(ReadIn("\\T" + bad), nullptr) << bad;

  struct Version {
    const char* text;
    bool swapped;
  };
  for (const Version& v : {Version{"2, 0, 9", true}, Version{"3, 0, 0", true}, Version{"2, 0, 8", false},
                           Version{"3, 8, 0", false}, Version{"7, 3, 0", false}}) {
    CEq* n = ReadIn("\\T(47,2,2,0,3){\\HL(23,1,0,2)\\VL(22,0,0,1)" + cols + "}", v.text);
    ASSERT_NE(n, nullptr) << v.text;
    const CEqMatrixRecord* rec = n->FindMatrixInfo();
    EXPECT_EQ(rec->VRule(1)->rule() != nullptr, v.swapped) << v.text;
    EXPECT_EQ(rec->HRule(0)->rule() != nullptr, v.swapped) << v.text;
    EXPECT_EQ(rec->HRule(1)->rule() != nullptr, !v.swapped) << v.text;
  }
}

TEST_F(KvfContentReaderTest, UntrustedInputIsRefusedObjectByObject) {
  const char* bad[] = {"\\L(716,1)", "\\L(-1,1)", "\\VS(9999)", "\\C(a\x02)", "\\I(7,1)", "\\I(0,100000)",
                       "\\A(2,30){\\C(x)}", "\\u(x)", "\\S(1,)", "\\T(47,1,1,0,3){\\VL(22,40,0,0)\\R(0,3){\\B{}}}",
                       // accents sit on characters only; counts of signs are bounded
                       "\\A(2,1){\\V(4)}", "\\A(2,1){\\B{}\\C(a)}", "\\L(187,256)", "\\L(187,0)", "\\V(1,256)",
                       "\\V(43,-1)",
                       // names of no object, of one byte or near a known one
                       "\\Z(1)", "\\c(a)", "\\CC(a)", "\\SPX(1)", "\\MSAX"};
  for (const char* object : bad) {
    CEq* box = Read(std::string("\\B{") + object + "\\C(z)}");
    ASSERT_NE(box, nullptr) << object;
    auto n = Nodes(box->m_child);
    ASSERT_EQ(n.size(), 1u) << object;
    EXPECT_EQ(n[0]->m_value, 'z') << object;
  }
  // An accent wrapped around a box does not make the root a chain.
  EXPECT_EQ(Read("\\A(2,1){\\B{\\C(a)}\\V(4)}"), nullptr);

  // Nesting deeper than the limit is refused without recursing further.
  std::string deep;
  for (int i = 0; i < 2 * kKvfMaxDepth; ++i) deep += "\\B{";
  deep += std::string(2 * kKvfMaxDepth, '}');
  CEq* root = Read("\\B{" + deep + "\\C(z)}");
  ASSERT_NE(root, nullptr);
}

// ---- Nesting ----

// x inside n templates of a kind, each in the slot box of the one around it.
CEq* NestedTemplates(int n, CEq* (*make)()) {
  CEq* inner = Char('x');
  for (int i = 0; i < n; ++i) {
    CEq* temp = make();
    Append(temp->m_child, inner);
    inner = temp;
  }
  return Box({inner});
}

// x inside n phantoms, each holding the one inside in its box.
CEq* NestedPhantoms(int n) {
  CEq* inner = Char('x');
  for (int i = 0; i < n; ++i) {
    CEq* phantom = Node(i % 2 == 0 ? EQTYPE_VPHANTOM : EQTYPE_HPHANTOM);
    CEq* box = Box({inner});
    phantom->m_phantom_box = box;
    box->m_parent = phantom;
    inner = phantom;
  }
  return Box({inner});
}

// The nodes of a tree, phantoms' boxes included.
long AllNodes(const CEq* n) {
  long count = 0;
  for (; n != nullptr; n = n->m_next) {
    count += 1 + AllNodes(n->m_child);
    if (n->m_type == EQTYPE_VPHANTOM || n->m_type == EQTYPE_HPHANTOM) count += AllNodes(n->m_phantom_box);
  }
  return count;
}

// Runs work on a thread with the given stack, so that what a test shows of
// the stack does not depend on the limits of the shell that runs it.
void OnThreadWithStack(size_t bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, bytes);
  pthread_t thread;
  const auto run = [](void* w) -> void* {
    (*static_cast<const std::function<void()>*>(w))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// What the program writes reads back whole, however deeply editing nests it,
// up to the limit: a template and its box are two levels, a phantom with its
// box one. The deepest texts are written, read and freed on a thread of 8 MB
// of stack (what a thread gets by default), sanitizers and all.
TEST_F(KvfContentReaderTest, DeeplyNestedDocumentsReadBackWhole) {
  struct Case {
    const char* what;
    CEq* tree;
    bool write_again;  // the deepest texts are long to write with the sanitizers
  };
  const Case cases[] = {
      {"100 subscripts", NestedTemplates(100, eq_make_subscript), true},
      {"150 phantoms", NestedPhantoms(150), true},
      {"subscripts to the limit", NestedTemplates((kKvfMaxDepth - 1) / 2, eq_make_subscript), false},
      {"phantoms to the limit", NestedPhantoms(kKvfMaxDepth - 1), false},
  };
  OnThreadWithStack(size_t(8) << 20, [&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const std::string written = Write(c.tree);
      CEq* read = Read(written);
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(AllNodes(read), AllNodes(c.tree));
      if (c.write_again) {
        EXPECT_TRUE(Write(read) == written);
      }
      EXPECT_EQ(AlertCount(129), 0u);
      eq_dispose_all(c.tree);
    }
  });
}

// A text nested deeper than the limit says so: the caution alert, once; what
// lies within the limit is read.
TEST_F(KvfContentReaderTest, NestingPastTheLimitIsShown) {
  CEq* tree = NestedPhantoms(kKvfMaxDepth + 5);
  const std::string written = Write(tree);
  CEq* read = Read(written);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(AlertCount(129), 1u);
  EXPECT_EQ(AllNodes(read), 1 + 2 * long(kKvfMaxDepth - 1));  // the root box, then a phantom and its box a level
  eq_dispose_all(tree);
}

// Running out of memory at any allocation of a load gives no tree and leaves
// nothing behind (LeakSanitizer sees the nodes).
TEST_F(KvfContentReaderTest, RunningOutOfMemoryLeavesNothing) {
  void (*const failers[])(long) = {eq_test_fail_node_allocation, MemTestFailAllocation};
  for (const char* object : {"\\B{}", "\\B{\\T(51){\\B{\\C(a)}}}", "\\M(3,0){\\B{\\C(ab)}\\B{}}"}) {
    for (auto fail : failers) {
      for (long nth = 1;; ++nth) {
        fail(nth);
        CEq* root = Read(object);
        fail(0);
        if (root != nullptr) break;
        ASSERT_LT(nth, 100) << object;
      }
    }
  }
}

// ---- Budget ----

// A text past the budget of its load is refused whole with the caution
// alert: no tree, and a text too long to read changes nothing in the
// document. The nodes made before the budget ran out are freed, however
// deeply they nest (LeakSanitizer sees them). The node budget is tried small.
TEST_F(KvfContentReaderTest, TextsPastTheBudgetAreRefused) {
  const std::string head = Info("7, 3, 0") + Settings("\\CLR(140,Green,1,1,0,65535,0,0,1.0,1)\r");
  const auto content = [&head](const std::string& object) { return head + "\\CONTENT{" + object + "}"; };
  std::string boxes, nested = "\\C(x)";
  for (int i = 0; i < 200; ++i) boxes += "\\B{\\C(ab)}";
  for (int i = 0; i < 200; ++i) nested = "\\T(51){\\B{\\C(a)" + nested + "}}";
  const KvfBudget small{KvfBudget().text_bytes, 500};
  struct Case {
    const char* what;
    std::string text;
    KvfBudget budget;
    bool colours_read;
  };
  const Case cases[] = {
      {"too long", content("\\B{}") + std::string(size_t(KvfBudget().text_bytes), ' '), KvfBudget(), false},
      {"a run too long", content("\\B{\\C(" + std::string(500, 'a') + ")}"), small, true},
      {"too many boxes", content("\\B{" + boxes + "}"), small, true},
      {"too deep", content("\\B{" + nested + "}"), small, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CEqn fresh;
    ResetAlerts();
    EXPECT_EQ(LoadTree(fresh, c.text, c.budget), nullptr);
    EXPECT_EQ(AlertCount(129), 1u);
    EXPECT_EQ(fresh.m_colors->getIndexFromUID(140) >= 0, c.colours_read);
  }
  // Within: a text whose box and characters make the budget exactly.
  m_root = LoadTree(doc, content("\\B{\\C(" + std::string(499, 'a') + ")}"), small);
  ASSERT_NE(m_root, nullptr);
  EXPECT_EQ(AllNodes(m_root), 500);
  // An accented run is charged for the box that carries it in the text, which
  // the tree does not keep: root box, accent, run box, character.
  const std::string accented = content("\\B{\\A(1,5){\\C(x)}}");
  CEqn fresh;
  EXPECT_EQ(LoadTree(fresh, accented, KvfBudget{KvfBudget().text_bytes, 3}), nullptr);
  CEq* within = LoadTree(fresh, accented, KvfBudget{KvfBudget().text_bytes, 4});
  ASSERT_NE(within, nullptr);
  eq_dispose_all(within);
}

// Groups that never close are refused having searched the text to its end
// once, not once for each level the reader descends: the bytes stepped over
// looking for closes grow with the text, not with its square.
TEST_F(KvfContentReaderTest, UnclosedGroupsAreSearchedToTheEndOnce) {
  const auto repeat = [](const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
  };
  const auto scanned = [&](const std::string& text) {
    CEqn fresh;
    const long before = kvf_bytes_scanned();
    EXPECT_EQ(LoadTree(fresh, text), nullptr);
    return kvf_bytes_scanned() - before;
  };
  for (const std::string piece : {"\\B{", "\\B{\\C(x)", "\\B{\xC3\xA9"}) {
    SCOPED_TRACE(piece);
    const std::string head = Info("7, 3, 0") + Settings("") + "\\CONTENT{";
    const std::string small = head + repeat(piece, (1 << 20) / piece.size());
    const std::string large = head + repeat(piece, (4 << 20) / piece.size());
    const long small_scanned = scanned(small), large_scanned = scanned(large);
    EXPECT_LE(small_scanned, 4 * long(small.size()));
    EXPECT_LE(large_scanned, 5 * small_scanned) << small_scanned;
  }
  ResetAlerts();
}

// ---- Round trips ----

// A node and its children at one size class, as the reader gives a slot.
CEq* Sized(CEq* n, EQSIZE size) {
  n->m_size = size;
  for (CEq* c = n->m_child; c != nullptr; c = c->m_next) c->m_size = size;
  return n;
}

// A slot's content as the reader makes it back, with one child in each box.
CEq* RoundTripSlot(const TemplateSlot& slot) {
  const EQSIZE size = eq_slot_size(slot.read_size, EQSIZE_FULL);
  switch (slot.read_role) {
    case SlotRole::kBody:
    case SlotRole::kLower:
    case SlotRole::kUpper:
    case SlotRole::kOperatorBox:
      return Sized(With(Node(EQTYPE_BOX, eq_slot_box_kind(slot.read_role)), {Char('b')}), size);
    case SlotRole::kStretchy: return Sized(Node(EQTYPE_VARIABLE, 23), size);
    case SlotRole::kIntegralSign: {
      CEq* n = Sized(Node(EQTYPE_INTEGRAL, EQINTEGRAL_CONTOUR), size);
      n->SetParamLong(1, 2);
      return n;
    }
    case SlotRole::kLargeOperator: {
      CEq* n = Sized(Node(EQTYPE_LARGEOP, kSymbolSum), size);
      n->SetParamLong(0, 1);
      return n;
    }
    case SlotRole::kAccent: return eq_create_node(EQACCENT_UPPER, ACCENT_HAT);
    case SlotRole::kWideSymbol: {
      CEq* n = Node(EQTYPE_WIDE_SYMBOL);
      n->m_value = kSymbolEqual;
      return n;
    }
  }
  return nullptr;
}

// Nodes equal in what the text carries.
void ExpectSameTree(const CEq* a, const CEq* b, const std::string& where) {
  ASSERT_NE(a, nullptr) << where;
  ASSERT_NE(b, nullptr) << where;
  EXPECT_EQ(a->m_type, b->m_type) << where;
  EXPECT_EQ(a->m_subtype, b->m_subtype) << where;
  EXPECT_EQ(a->m_value, b->m_value) << where;
  EXPECT_EQ(a->m_size, b->m_size) << where;
  EXPECT_EQ(a->m_color, b->m_color) << where;
  if (a->m_type == EQTYPE_TEMPLATE) {
    EXPECT_EQ(a->GetTemplateAlign(), b->GetTemplateAlign()) << where;
    EXPECT_EQ(a->GetTemplateOption(), b->GetTemplateOption()) << where;
  }
  if (a->m_type == EQTYPE_VARIABLE || a->m_type == EQTYPE_INTEGRAL || a->m_type == EQTYPE_LARGEOP) {
    EXPECT_EQ(a->GetParamLong(0), b->GetParamLong(0)) << where;
    EXPECT_EQ(a->GetParamLong(1), b->GetParamLong(1)) << where;
  }
  const CEq* x = a->m_child;
  const CEq* y = b->m_child;
  for (int i = 0; x != nullptr || y != nullptr; ++i, x = x->m_next, y = y->m_next) {
    ExpectSameTree(x, y, where + "/" + std::to_string(i));
    if (x == nullptr || y == nullptr) return;
  }
}

TEST_F(KvfContentReaderTest, EveryStretchyKindRoundTrips) {
  CEq* box = Box();
  for (SInt32 kind = 0; kind < kKvfVariableKindCount; ++kind) {
    CEq* v = Node(EQTYPE_VARIABLE, kind);
    if (kvf_variable_has_value(kind)) v->m_value = 3;
    if (kind == kKvfFrameKind) {
      v->SetParamLong(0, 5);
      v->SetParamLong(1, 3);
    }
    Append(box, v);
  }
  const std::string first = Write(box);
  CEq* read = Read(first);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Write(read), first);
  ExpectSameTree(box, read, "box");
  eq_dispose_all(box);
}

TEST_F(KvfContentReaderTest, EveryTemplateKindRoundTrips) {
  for (SInt32 kind = 0; kind < kTemplateKindCount; ++kind) {
    const TemplateKind& k = *eq_template_kind(kind);
    CEq* temp = Node(EQTYPE_TEMPLATE, kind);
    if (k.kvf_family == KvfFamily::kMatrix) {
      CEqMatrixRecord* m = temp->GetMatrixInfo();
      m->m_rows = 2;
      m->m_columns = 2;
      m->m_halign = 1;
      m->m_equal_widths = 1;
      CEq* rule = Node(EQTYPE_VARIABLE, 23);
      rule->m_color = 4;
      rule->m_parent = temp;
      m->SetHRule(0, 0, 1, rule);
      for (int i = 0; i < 2; ++i) Append(temp, With(Node(EQTYPE_ROWBOX), {Box({Char('e')}), Box()}));
    } else {
      for (UInt8 i = 0; i < k.slot_count; ++i) Append(temp, RoundTripSlot(k.slots[i]));
      if (k.kvf_family == KvfFamily::kScript) {
        temp->SetTemplateAlign(5);
        temp->SetTemplateOption(-20);
      } else if (k.kvf_family != KvfFamily::kPlain) {
        temp->SetTemplateAlign(2);
        if (k.kvf_family == KvfFamily::kFence || k.kvf_family == KvfFamily::kBar || k.kvf_family == KvfFamily::kMidFence)
          temp->SetTemplateOption(-1);
      }
    }
    CEq* box = Box({temp});
    const std::string first = Write(box);
    CEq* read = Read(first);
    ASSERT_NE(read, nullptr) << kind << " " << first;
    EXPECT_EQ(Write(read), first) << kind;
    ExpectSameTree(box, read, "kind " + std::to_string(kind));
    eq_dispose_all(box);
  }
}

}  // namespace

namespace {

std::string Converted(const std::string& text) {
  Handle h = NewHandle(long(text.size()));
  if (!text.empty()) std::memcpy(*h, text.data(), text.size());
  HString out;
  ConvertTextToContent(h, out);
  DisposeHandle(h);
  return Str(out);
}

TEST_F(KvfContentReaderTest, PlainTextBecomesContent) {
  EXPECT_EQ(Converted("a b"), "\\CONTENT\r{\r\\B{\\C(a)\\SP(5)\\C(b)}\r}\r");
  EXPECT_EQ(Converted("a  b"), "\\CONTENT\r{\r\\B{\\C(a)\\SP(5)\\C()\\SP(5)\\C(b)}\r}\r");
  EXPECT_EQ(Converted(""), "");
  const std::string lines = Converted("x(\r\ny\xE9)");
  EXPECT_EQ(lines, "\\CONTENT\r{\r\\M(0,0){\\B{\\C(x\\()}\\B{\\C(y\\\xE9\\))}}\r}\r");
  eq_dispose_all(m_root);
  const std::string text = Info("7, 3, 0") + Settings("") + lines;
  m_root = eq_load(doc, text.c_str(), EQSIZE_FULL);
  ASSERT_NE(m_root, nullptr);
  EXPECT_EQ(m_root->m_type, EQTYPE_MULTIBOX);
  ASSERT_EQ(Nodes(m_root->m_child).size(), 2u);
  auto second = Nodes(m_root->m_child->m_next->m_child);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[1]->m_value, 0xE9);
  EXPECT_EQ(second[2]->m_value, ')');
}

}  // namespace

namespace {

TEST_F(KvfContentReaderTest, AColumnOutsideAMatrixYieldsNothing) {
  CEq* box = Read("\\B{\\R(0,3){\\B{\\C(a)}}\\C(z)}");
  ASSERT_NE(box, nullptr);
  auto n = Nodes(box->m_child);
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0]->m_value, 'z');
}

}  // namespace
