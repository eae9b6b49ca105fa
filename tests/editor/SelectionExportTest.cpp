// Exporting the selection: the part of one box between its anchors, the
// pieces of consecutive lines of a multibox, and the sections around them.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/CEqEdit.h"
#include "model/EqTree.h"
#include "model/kvf/ContentObjects.h"
#include "tests/support/EditorSelection.h"
#include "tests/support/KvfTestSupport.h"

using namespace eqtest;

namespace {

class SelectionExport : public kvftest::KvfTest {
 protected:
  void TearDown() override {
    doc.SetContent(nullptr, 0);
    kvftest::KvfTest::TearDown();
  }
  // The box "abcd" as the document's content, selected whole.
  CEq* OneBox() {
    CEq* box = Box();
    Text(box, "abcd");
    doc.SetContent(box, 0);
    Select(box, nullptr, box, nullptr);
    return box;
  }
  // Four lines "ab", "cd", "ef", "gh"; the first and the third have
  // attributes of their own.
  CEq* FourLines() {
    CEq* lines = eq_create_node(EQALIGN_H_EQUAL, EQALIGN_V_BASELINE);
    for (const char* text : {"ab", "cd", "ef", "gh"}) {
      CEq* box = Box();
      Text(box, text);
      Append(lines, box);
    }
    Child(lines, 0)->m_nudge = {3, 0};
    Child(lines, 2)->m_color = 130;
    Child(lines, 2)->m_back_color = 131;
    Child(lines, 2)->m_flags |= EQFLAG_BACK_COLOR;
    doc.SetContent(lines, 0);
    return lines;
  }
  void Select(CEq* first, CEq* first_anchor, CEq* last, CEq* last_anchor) {
    KvfSelection s;
    s.active = 1;
    s.current = first_anchor != nullptr ? first_anchor : first;
    s.first_box = first;
    s.last_box = last;
    s.first_anchor = first_anchor;
    s.last_anchor = last_anchor;
    s.first_order = Order(first);
    s.last_order = Order(last);
    eqtest::SetSelection(doc, s);
  }
  static SInt32 Order(const CEq* box) {
    SInt32 n = 0;
    for (const CEq* b = box; b->m_prev != nullptr; b = b->m_prev) ++n;
    return n;
  }
  // The content section of the export, or "refused".
  std::string Content() {
    HString out;
    if (!doc.ed_block_to_export(out)) return out.is_empty() ? "refused" : "refused, yet written";
    const std::string text = Str(out);
    const size_t at = text.find("\\CONTENT\r{\r");
    if (at == std::string::npos) return "no content";
    return text.substr(at + 11, text.size() - at - 11 - 3);
  }
  CEqEdit doc;
};

TEST_F(SelectionExport, PartOfOneBoxBetweenItsAnchors) {
  CEq* box = OneBox();
  CEq* a = Child(box, 0);
  CEq* c = Child(box, 2);
  struct Case {
    CEq* first_anchor;
    SInt32 first_position;
    CEq* last_anchor;
    SInt32 last_position;
    const char* content;
  };
  const Case cases[] = {
      {nullptr, 0, nullptr, 0, "\\B{\\C(abcd)}"},
      {nullptr, 0, c, 3, "\\B{\\C(abc)}"},
      {a, 1, nullptr, 0, "\\B{\\C(a)}"},
      {a, 1, c, 3, "\\B{\\C(bc)}"},
      {c, 3, a, 1, "\\B{\\C(bc)}"},  // dragged backwards
      {c, 3, c, 3, "\\B{}"},         // an insertion point
  };
  for (const Case& k : cases) {
    Select(box, k.first_anchor, box, k.last_anchor);
    doc.m_Selection.start.nodeIndex = k.first_position;
    doc.m_Selection.end.nodeIndex = k.last_position;
    EXPECT_EQ(Content(), k.content) << k.first_position << "-" << k.last_position;
  }
}

TEST_F(SelectionExport, LinesOfAMultiboxAreCutIntoPieces) {
  CEq* lines = FourLines();
  CEq* line1 = Child(lines, 0);
  CEq* line3 = Child(lines, 2);
  // From the middle of line 1 to the middle of line 3, either way round: the
  // last piece keeps line 3's own attributes.
  const std::string three = "\\M(3,0){\\B[3,,,,,,,,,,]{\\C(b)}\\B{\\C(cd)}\\B[,,,,,,,,130,,131]{\\C(e)}}";
  Select(line1, Child(line1, 0), line3, Child(line3, 0));
  EXPECT_EQ(Content(), three);
  Select(line3, Child(line3, 0), line1, Child(line1, 0));
  EXPECT_EQ(Content(), three);
  // From the end of line 1 to the start of line 2: one piece, no multibox.
  Select(line1, Child(line1, 1), Child(lines, 1), nullptr);
  EXPECT_EQ(Content(), "\\B[3,,,,,,,,,,]{}");
  // A multibox chosen as the first box is written whole.
  Select(lines, nullptr, lines, nullptr);
  EXPECT_EQ(Content().substr(0, 11), "\\M(3,0){\\B[");
}

TEST_F(SelectionExport, TextAroundTheContent) {
  CEq* box = OneBox();
  Child(box, 1)->m_flags |= EQFLAG_FONT;
  Child(box, 1)->m_char_info.m_name = "Times";
  doc.m_back_color = 130;
  HString out;
  ASSERT_TRUE(doc.ed_block_to_export(out));
  const std::string text = Str(out);
  EXPECT_EQ(text.rfind("\\INFORMATION\r{\r", 0), 0u);
  EXPECT_NE(text.find("\\FONT(0,Times)\r"), std::string::npos);
  EXPECT_NE(text.find("\\BKCLR(130)\r"), std::string::npos);
  EXPECT_EQ(text.find("\\CLR("), std::string::npos);  // the background colour only
  EXPECT_NE(text.find("\\C(a)\\C[,,,,,0,,,,](b)\\C(cd)"), std::string::npos);
  // What was exported reads back as an equation.
  CEqn other;
  CEq* root = eq_load(other, text.c_str(), EQSIZE_FULL);
  ASSERT_NE(root, nullptr);
  eq_dispose_all(root);
}

TEST_F(SelectionExport, NothingIsWrittenForSelectionsThatCannotStandAlone) {
  CEq* box = OneBox();
  doc.m_Selection.active = 0;
  EXPECT_EQ(Content(), "refused");

  Select(box, nullptr, box, nullptr);
  CEq* slot = Box();
  CEq* fraction = Template(EQTEMP_VERTICAL_FRACTION, {slot});
  Append(box, fraction);
  doc.m_Caret.node = slot;
  EXPECT_EQ(Content(), "refused");

  // Only the break after an empty first line.
  CEq* lines = eq_create_node(EQALIGN_H_EQUAL, EQALIGN_V_BASELINE);
  Append(lines, Box());
  Append(lines, Box({Char('a')}));
  doc.SetContent(lines, 0);
  Select(Child(lines, 0), nullptr, Child(lines, 1), nullptr);
  EXPECT_EQ(Content(), "refused");

  CEq* empty = Box();
  doc.SetContent(empty, 0);
  Select(empty, nullptr, empty, nullptr);
  EXPECT_EQ(Content(), "refused");

  doc.m_Selection.end.box = nullptr;
  HString out;
  EXPECT_THROW(doc.ed_block_to_export(out), InternalAssertError);
}

}  // namespace
