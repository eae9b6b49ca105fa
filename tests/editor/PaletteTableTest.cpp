// Every item of the palette insertion table, against the expected results
// that tools/palette_items.py writes from the item tables: on one character
// with the caret after it, each item gives its record and node (or the
// not-supported note, or nothing), one Undo gives the text back byte for
// byte and Redo the inserted text.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editor/typing/EqInsertionRecord.h"
#include "editor/palette/EqPaletteActions.h"
#include "editor/palette/EqPaletteTable.h"
#include "foundation/alerts.h"
#include "model/CEqn.h"
#include "platform/alerts/Alerts.h"
#include "tests/editor/EditingTest.h"
#include "tests/support/TestPaths.h"

namespace edtest {
namespace {

// Checks the palette items one by one against a tab-separated fixture. Each line becomes an Item
// whose expected text is either one of the words dialog, empty and none, or a list of key=value
// fields. For a list, the test inserts the item next to a fresh "x", splits the text with Fields
// and Numbers, and has Mismatch compare the recorded insertion with it before undoing and redoing.
// Items with stretchy symbols are then made a second time directly through their table entry,
// because their starting values have to be read before layout.
struct Item {
  int row = 0;
  int item = 0;
  std::string entry;
  std::string expected;
};

// Blank lines and lines starting with # are skipped. The fourth field is read without a delimiter,
// so it takes the rest of the line, spaces and tabs included. A file that does not open gives an
// empty list, which the item count in the test catches.
std::vector<Item> ReadItems() {
  std::ifstream in(std::string(DZ_FIXTURES_DIR) + "/editor/palette-items.tsv");
  std::vector<Item> items;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Item it;
    std::string row, item;
    std::getline(fields, row, '\t');
    std::getline(fields, item, '\t');
    std::getline(fields, it.entry, '\t');
    std::getline(fields, it.expected);
    it.row = std::stoi(row);
    it.item = std::stoi(item);
    items.push_back(it);
  }
  return items;
}

// "kind=1 temp=3 stretchy=1:3,2:4" as fields; a word without "=" maps to "".
std::map<std::string, std::string> Fields(const std::string& text) {
  std::map<std::string, std::string> out;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const size_t eq = word.find('=');
    // Without "=", eq is npos, so substr(0, eq) is the whole word. A key given twice keeps its
    // last value.
    out[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
  }
  return out;
}

// Splits at ":", "," and "x", so "1:3" gives {1, 3} and "3x2" gives {3, 2}. A piece with other
// characters is dropped without leaving a gap: "left" gives an empty list, so callers may index
// the result only for keys whose values are numbers.
std::vector<int> Numbers(const std::string& text) {
  std::vector<int> out;
  std::string number;
  // The added ":" closes the last number, which would otherwise never be pushed.
  for (const char c : text + ":") {
    if (c == ':' || c == ',' || c == 'x') {
      if (!number.empty() && number.find_first_not_of("-0123456789") == std::string::npos)
        out.push_back(std::stoi(number));
      number.clear();
    } else {
      number += c;
    }
  }
  return out;
}

// Counts from 0 and gives null when the node has fewer than i + 1 children.
CEq* Child(CEq* node, int i) {
  CEq* child = node->m_child;
  while (child != nullptr && i-- > 0) child = child->m_next;
  return child;
}

CEq* LastChild(CEq* node) {
  CEq* child = node->m_child;
  while (child != nullptr && child->m_next != nullptr) child = child->m_next;
  return child;
}

int ChildCount(const CEq* node) {
  int n = 0;
  for (const CEq* c = node->m_child; c != nullptr; c = c->m_next) ++n;
  return n;
}

// Kinds 0 to 2 have types of their own; every other number falls to the H strut.
EQTYPE StrutType(int kind) {
  switch (kind) {
    case 0: return EQTYPE_MATHSTRUCT;
    case 1: return EQTYPE_MATHSTRUCT_ASCENT;
    case 2: return EQTYPE_MATHSTRUCT_DESCENT;
    default: return EQTYPE_MATHSTRUCT_H;
  }
}

// Any word but the first three, "through" included, means the through position.
int Position(const std::string& at) {
  if (at == "left") return EQACCENT_LEFT;
  if (at == "right") return EQACCENT_RIGHT;
  if (at == "upper") return EQACCENT_UPPER;
  return EQACCENT_THROUGH;
}

// What differs between the record the last action kept and the expected
// fields; empty when they agree.
std::string Mismatch(const CPaletteInsertion& a, const std::map<std::string, std::string>& want) {
  std::ostringstream out;
  // A failed check adds its name and goes on, so one run reports all the differences of an item
  // together.
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) out << what << " ";
  };
  CEq* node = a.m_Node;
  // The kind is the one field every list must have: at() throws when it is absent, while the other
  // keys are checked only when present.
  check(a.m_Kind == std::stoi(want.at("kind")), "kind " + std::to_string(a.m_Kind));
  if (node == nullptr) return out.str() + "no node";
  for (const auto& [key, value] : want) {
    // Worked out for every key, even those with words as values; v[0] and v[1] are read only under
    // a key that carries numbers.
    const std::vector<int> v = Numbers(value);
    if (key == "temp") check(node->m_type == EQTYPE_TEMPLATE && node->m_subtype == v[0], "template kind");
    // slots=0 asks for no particular count.
    if (key == "slots") check(v[0] == 0 || ChildCount(node) == v[0], "slot count");
    // For "1:3,2:4", child 1 must be a variable symbol of subtype 3 and child 2 one of subtype 4.
    // A third number in a mark is left to StretchyValues.
    if (key == "stretchy") {
      std::istringstream marks(value);
      std::string mark;
      while (std::getline(marks, mark, ',')) {
        const std::vector<int> m = Numbers(mark);
        const CEq* slot = Child(node, m[0]);
        // The value a stretchy symbol is made with is layout's to use
        // afterwards: StretchyValues checks it before layout.
        check(slot != nullptr && slot->m_type == EQTYPE_VARIABLE && slot->m_subtype == m[1],
              "stretchy slot " + mark);
      }
    }
    if (key == "int") {
      // In integral, operator and frame templates the sign or frame is the last child, after the
      // slots.
      CEq* sign = LastChild(node);
      check(sign->m_type == EQTYPE_INTEGRAL && sign->m_subtype == v[0] && sign->GetSignCount() == v[1], "sign");
    }
    if (key == "op") {
      CEq* sign = LastChild(node);
      check(sign->m_type == EQTYPE_LARGEOP && sign->m_subtype == v[0] && sign->GetSignCount() == v[1], "operator");
    }
    if (key == "frame") check(LastChild(node)->GetParamLong(0) == v[0], "frame style");
    if (key == "matrix") {
      const CEqMatrixRecord* m = node->FindMatrixInfo();
      check(m != nullptr && m->m_columns == v[0] && m->m_rows == v[1], "matrix record size");
      // The node's children are the columns and their children the cells, so 3x2 needs three
      // children with two cells in the first; the other columns are not counted.
      check(ChildCount(node) == v[0] && ChildCount(node->m_child) == v[1], "matrix cells");
    }
    // The key align has two meanings: with numbers it is the alignment of a matrix, and without a
    // value it is an alignment mark, checked further down.
    if (key == "align" && !value.empty()) {
      const CEqMatrixRecord* m = node->FindMatrixInfo();
      check(m != nullptr && m->m_halign == v[0] && m->m_valign == v[1], "matrix alignment");
    }
    if (key == "symbol")
      check(node->m_type == EQTYPE_CHAR && node->m_subtype == EQCHAR_SYMBOL && node->m_value == v[0], "symbol");
    if (key == "through") {
      const CEq* stroke = node->GetAccentInfo()->position[EQACCENT_THROUGH];
      check(stroke != nullptr && stroke->GetParamLong(0) == v[0], "stroke");
    }
    if (key == "space") check(node->m_type == EQTYPE_SPACE && node->m_subtype == v[0], "space kind");
    if (key == "run") {
      int n = 0;
      // Counts from the first node after the insertion point up to the recorded node, so that node
      // must be the last of the run: run=3 needs it third after m_Prev. A null m_Prev means the
      // run starts the box.
      for (CEq* c = a.m_Prev != nullptr ? a.m_Prev->m_next : a.m_Box->m_child; c != nullptr; c = c->m_next) {
        ++n;
        if (c == node) break;
      }
      check(n == v[0], "run length " + std::to_string(n));
    }
    if (key == "strut") check(node->m_type == StrutType(v[0]), "strut type");
    if (key == "align" && value.empty()) check(node->m_type == EQTYPE_ALIGN, "alignment mark");
    if (key == "char")
      check(node->m_type == EQTYPE_CHAR && node->m_subtype == EQCHAR_ONEBYTE && node->m_value == v[0], "character");
    // The style number counts only together with its flag, so both are required.
    if (key == "style") check(node->m_style == v[0] && (node->m_flags & EQFLAG_STYLE) != 0, "letter style");
    if (key == "accent") check(node->m_type == EQTYPE_ACCENT && node->GetParamLong(0) == v[0], "accent kind");
    if (key == "at") check(node->m_subtype == Position(value), "accent position");
  }
  return out.str();
}

// The values the stretchy symbols of a new template were made with, as the
// entry leaves them (layout reuses the field).
std::string StretchyValues(CEq* node, const std::map<std::string, std::string>& want) {
  const auto found = want.find("stretchy");
  if (found == want.end()) return "";
  std::istringstream marks(found->second);
  std::string mark, out;
  while (std::getline(marks, mark, ',')) {
    const std::vector<int> m = Numbers(mark);
    const CEq* slot = Child(node, m[0]);
    // Only a mark of three numbers names a value: "1:3:2" wants 2 in child 1, while "1:3" asks
    // nothing here.
    if (m.size() == 3 && (slot == nullptr || slot->m_value != m[2])) out += "value of " + mark + " ";
  }
  return out;
}

class PaletteTable : public EditingTest {
 protected:
  // Templates and symbols share one row numbering; symbol rows are passed on unshifted.
  UInt8 Insert(int row, int item) {
    return row < kSymbolPaletteFirstRow ? edit->ETemplate(short(row), short(item))
                                        : edit->ESymbol(short(row), short(item));
  }
};

TEST_F(PaletteTable, EveryItemInsertsWhatItsTableSaysAndUndoesExactly) {
  const std::vector<Item> items = ReadItems();
  // Without this count, a missing or shortened fixture would let the loop pass with little or
  // nothing checked.
  ASSERT_EQ(items.size(), 989u);
  int empty = 0, dialogs = 0;
  for (const Item& it : items) {
    SCOPED_TRACE(std::to_string(it.row) + "/" + std::to_string(it.item) + " " + it.entry + ": " + it.expected);
    if (it.expected == "dialog") {
      ++dialogs;
      continue;
    }
    Set("x", 0, 0);
    const std::string before = Text();
    // Clears what earlier items showed, so the alert counts below belong to this item alone.
    ResetAlerts();
    const UInt8 done = Insert(it.row, it.item);
    Settle();
    // Both words mean that the document and the undo list stay untouched; "empty" also wants
    // exactly one notice, "none" wants silence.
    if (it.expected == "empty" || it.expected == "none") {
      EXPECT_EQ(done, 0);
      EXPECT_EQ(Text(), before);
      EXPECT_EQ(Undos(), 0u);
      EXPECT_EQ(BeepCount(), 0);
      if (it.expected == "empty") {
        ++empty;
        ASSERT_EQ(AlertsShown().size(), 1u);
        EXPECT_EQ(AlertsShown()[0].alertID, kSayNotifyID);
      } else {
        EXPECT_TRUE(AlertsShown().empty());
      }
      continue;
    }
    // A failed ASSERT leaves the whole test, not just this item, since the later steps need a
    // recorded insertion; the trace names the item.
    ASSERT_EQ(done, 1);
    ASSERT_EQ(Undos(), 1u);
    const auto* action = dynamic_cast<const CPaletteInsertion*>(edit->m_ActionMgr.GetLastUndoAction());
    ASSERT_NE(action, nullptr);
    // The record has to be compared before Undo, while its node is still in the document.
    EXPECT_EQ(Mismatch(*action, Fields(it.expected)), "");
    const auto links = eqtest::TreeLinksHold(edit->m_root, eqtest::kCheckArrays);
    EXPECT_TRUE(links) << links.message();
    const std::string after = Text();
    EXPECT_NE(after, before);
    ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
    EXPECT_EQ(Text(), before);
    ASSERT_EQ(edit->m_ActionMgr.Redo(), 1);
    EXPECT_EQ(Text(), after);
    if (it.expected.find("stretchy") != std::string::npos) {
      // Once more, straight through the entry, to see the values before layout.
      Set("x", 0, 0);
      do_info_t info;
      // Calls the entry without Insert and Settle, so the node is read as the entry made it.
      ASSERT_TRUE(palette_entry(it.row, it.item)(edit.get(), &info));
      EXPECT_EQ(StretchyValues(info.node, Fields(it.expected)), "");
    }
  }
  EXPECT_EQ(empty, 262);
  std::cout << "palette items: " << dialogs << " dialog items skipped until their dialogs come\n";
}

}  // namespace
}  // namespace edtest
