// The fence dialogs as a person meets them: opened from their layouts over
// an editor whose caret stands in or after a fence, driven by clicks, read
// through their panes; and the palette items that open them and the matrix
// dialog, with scripted stand-ins for the dialogs of the libraries above.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/EqFenceDialogs.h"
#include "editor/EqInsertionRecord.h"
#include "editor/EqPaletteTable.h"
#include "model/EqBuilders.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/core/LPeriodical.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/resources/Resources.h"
#include "platform/windows/MacWindows.h"
#include "tests/editor/EditorTest.h"
#include "tests/support/DialogDriver.h"

namespace edtest {
namespace {

constexpr const char* kFixture = "equation-aligned-derivation.kvf";
constexpr const char* kParens = "\\B[,,,,,,,,,1,]{\\T(0,1){\\B[,,,,,,,,,1,]{\\C(x)}\\V(3)\\V(4)}}";

CEqEdit* g_front = nullptr;
SInt16 g_height_answer = 0;

// Someone in front of the dialog a palette item opens: one step per pass
// of its loop, once the dialog is the front window.
struct Person : LPeriodical {
  explicit Person(std::vector<DialogDriver::Step> steps) : steps(std::move(steps)) { StartRepeating(); }
  void SpendTime(const EventRecord&) override {
    LWindow* front = LWindow::FetchWindowObject(FrontWindow());
    if (front == nullptr || next >= steps.size()) return;
    DialogDriver driver(front);
    steps[next++](driver);
  }
  std::vector<DialogDriver::Step> steps;
  size_t next = 0;
};

class FenceDialogs : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    QDResetState();
    ResetEventState();
    SetManualTickCount(1000);
    UDesktop::Resume();
    ResetResourceChain();
    URegistrar::Reset();
    RegisterFrameworkClasses();
    RegisterFenceDialogClasses();
    ResetAlerts();
    g_front = edit.get();
    eq_editor_services().front_document = [] { return g_front; };
  }
  void TearDown() override {
    handler.reset();
    URegistrar::Reset();
    QDResetWindows();
    ResetEventState();
    g_front = nullptr;
    EditorTest::TearDown();
  }

  // The content with the caret after its first character c, or right after
  // the first template.
  void Load(const std::string& content, char c, bool after_template = false) {
    std::string text = eqtest::ReadEquationFixture({kFixture, ""});
    text = text.substr(0, text.find("\\CONTENT")) + "\\CONTENT{" + content + "}";
    ASSERT_TRUE(eqtest::LoadEquation(*edit, text, true));
    CEq* temp = Fence();
    if (after_template) {
      edit->ed_place_caret(temp->m_parent, temp);
    } else {
      CEq* node = temp->m_child->m_child;
      while (node != nullptr && !(node->m_type == EQTYPE_CHAR && node->m_value == c)) node = node->m_next;
      ASSERT_NE(node, nullptr);
      edit->ed_place_caret(node->m_parent, node);
    }
    Settle();
  }
  CEq* Fence() {
    for (CEq* n = edit->m_root->m_child; n != nullptr; n = n->m_next)
      if (n->m_type == EQTYPE_TEMPLATE) return n;
    return nullptr;
  }
  template <class Dialog>
  Dialog* Open(ResIDT layout) {
    handler = std::make_unique<StDialogHandler>(layout, nullptr);
    auto* dialog = dynamic_cast<Dialog*>(handler->GetDialog());
    EXPECT_NE(dialog, nullptr);
    dialog->Set_Values(false);
    driver = DialogDriver(dialog);
    return dialog;
  }
  MessageT Run(const std::vector<DialogDriver::Step>& steps) { return driver.Run(*handler, steps); }
  ResIDT Picture(PaneIDT id) { return dynamic_cast<LPicture*>(driver.Find(id))->GetPictureID(); }
  std::string Title(PaneIDT id) {
    Str255 title;
    return ToText(driver.Find(id)->GetDescriptor(title));
  }

  std::unique_ptr<StDialogHandler> handler;
  DialogDriver driver;
};

DialogDriver::Step click(PaneIDT id) {
  return [id](DialogDriver& d) { d.Click(id); };
}

// ---- Side fences: the starting state and the clicks ----

TEST_F(FenceDialogs, SideFenceDialogStartsFromTheFenceAtTheCaret) {
  struct Case {
    const char* name;
    const char* content;
    bool after;  // the caret right after the fence
    SInt32 change, pair, left, right;  // boxes 2010, 2011; buttons on
    bool changeEnabled, rightEnabled;
  };
  const Case cases[] = {
      {"inside parentheses", kParens, false, 1, 1, 1000, 1514, true, true},
      {"right after them", kParens, true, 0, 1, 1000, 1514, true, true},
      {"a left-only bracket", "\\B[,,,,,,,,,1,]{\\T(1,1){\\B[,,,,,,,,,1,]{\\C(x)}\\V(5)}}", false, 1, 0, 1001, 1528,
       true, false},
      {"a floor, not offered", "\\B[,,,,,,,,,1,]{\\T(0,1){\\B[,,,,,,,,,1,]{\\C(x)}\\V(11)\\V(12)}}", false, 1, 1, 1007,
       1521, true, true},
      {"no fence: parentheses", "\\B[,,,,,,,,,1,]{\\T(46){\\B[,,,,,,,,,1,]{\\C(x)}\\V(15)}}", false, 0, 1, 1000, 1514,
       false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load(k.content, 'x', k.after);
    auto* dialog = Open<CEqChangeFenceType>(1119);
    EXPECT_EQ(driver.Value(2010), k.change);
    EXPECT_EQ(driver.IsEnabled(2010), k.changeEnabled);
    EXPECT_EQ(driver.Value(2011), k.pair);
    EXPECT_EQ(driver.Value(k.left), 1);
    EXPECT_EQ(driver.Value(k.right), 1);
    EXPECT_EQ(Picture(2000), 3100 + k.left - 1000);
    EXPECT_EQ(Picture(2001), 3100 + k.right - 1500);
    EXPECT_EQ(driver.IsEnabled(1500), k.rightEnabled);
    EQVARIABLE left{}, right{};
    int offset = 9;
    dialog->Get_Values(left, right, offset);
    EXPECT_EQ(left, CEqChangeFenceType::KindAt(k.left - 1000));
    EXPECT_EQ(right, CEqChangeFenceType::KindAt(k.right - 1500));
    EXPECT_EQ(offset, 0);
    handler.reset();
  }
}

TEST_F(FenceDialogs, MatchingPairFollowsTheLeftColumn) {
  Load("\\B[,,,,,,,,,1,]{\\T(1,1){\\B[,,,,,,,,,1,]{\\C(x)}\\V(5)}}", 'x');
  Open<CEqChangeFenceType>(1119);
  EXPECT_FALSE(driver.IsEnabled(1505));
  Run({click(2011)});  // the right column opens up, its offered kinds only
  EXPECT_TRUE(driver.IsEnabled(1505));
  EXPECT_TRUE(driver.IsEnabled(1528));
  EXPECT_FALSE(driver.IsEnabled(1506));
  EXPECT_EQ(driver.Value(2011), 1);
  Run({click(1002)});  // {
  EXPECT_EQ(driver.Value(1516), 1);
  EXPECT_EQ(Picture(2000), 3102);
  EXPECT_EQ(Picture(2001), 3116);
  Run({click(1016)});  // } on the left pairs with { on the right
  EXPECT_EQ(driver.Value(1502), 1);
  EXPECT_EQ(CEqChangeFenceType::PairPartner(11), 11);  // the bar pairs with itself
  Run({click(2011), click(1003)});  // unpaired: the right side stays
  EXPECT_EQ(driver.Value(1502), 1);
}

// ---- The height offset ----

TEST_F(FenceDialogs, HeightButtonShowsTheOffsetAndOkAppliesItFirst) {
  Load(kParens, 'x');
  EXPECT_EQ(Open<CEqChangeFenceType>(1119) != nullptr, true);
  EXPECT_FALSE(driver.IsEnabled(2012));  // no height dialog
  handler.reset();

  eq_editor_services().run_fence_height_dialog = [](CEqEdit&, CEq*, SInt16& height) {
    height = g_height_answer;
    return true;
  };
  Fence()->SetTemplateOption(2);
  Open<CEqChangeFenceType>(1119);
  const std::string plain = "Fence Height";
  EXPECT_EQ(Title(2012), plain + " (+2)");
  g_height_answer = -1;
  Run({click(2012)});
  EXPECT_EQ(Title(2012), plain + " (-1)");
  g_height_answer = 0;
  Run({click(2012)});
  EXPECT_EQ(Title(2012), plain);
  g_height_answer = 3;
  EXPECT_EQ(Run({click(2012), click(1001), click(900)}), msg_OK);
  EXPECT_EQ(Fence()->GetTemplateOption(), 3);
  EXPECT_EQ(Undos(), 1u);
  EQVARIABLE left{}, right{};
  int offset = 0;
  ASSERT_TRUE(handler->GetDialog() != nullptr);
  EXPECT_TRUE(dynamic_cast<CEqChangeFenceType*>(handler->GetDialog())->Get_Values(left, right, offset));
  EXPECT_EQ(offset, 3);
  ASSERT_EQ(edit->EChange_Fence_Type(left, right), 1);
  EXPECT_EQ(Undos(), 2u);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);  // the kinds go back first
  EXPECT_EQ(Fence()->GetTemplateOption(), 3);
}

// ---- Fences above and below ----

TEST_F(FenceDialogs, HorizontalDialogShowsTheChosenSide) {
  Load("\\B[,,,,,,,,,1,]{\\T(3){\\B[,,,,,,,,,1,]{\\C(x)}\\B[,,,,,,,,,1,]{\\C(n)}\\V(15)}}", 'x');
  auto* dialog = Open<CEqChangeHorizontalFence>(1120);
  EXPECT_EQ(driver.Value(2010), 1);
  EXPECT_EQ(driver.Value(2011), 1);
  EXPECT_EQ(driver.Value(1020), 1);  // the brace above
  EXPECT_EQ(Picture(2000), 3220);
  EXPECT_EQ(Picture(2001), 3199);
  EXPECT_TRUE(driver.IsVisible(2002));
  EXPECT_FALSE(driver.IsVisible(2003));
  Run({click(1501)});  // the bracket below
  EXPECT_EQ(driver.Value(1020), 0);
  EXPECT_EQ(Picture(2001), 3201);
  EXPECT_TRUE(driver.IsVisible(2003));
  EXPECT_FALSE(driver.IsVisible(2002));
  EQVARIABLE top{}, bottom{};
  bool label = false;
  int offset = 0;
  EXPECT_TRUE(dialog->Get_Values(top, bottom, label, offset));
  EXPECT_EQ(top, -1);
  EXPECT_EQ(bottom, EQVARIABLE(18));
  EXPECT_TRUE(label);
  EXPECT_EQ(CEqChangeHorizontalFence::Get_Index_from_FenceType(EQVARIABLE(15)), 20);
  EXPECT_EQ(CEqChangeHorizontalFence::Get_Index_from_FenceType(EQVARIABLE(3)), -1);
}

// ---- The palette items ----

TEST_F(FenceDialogs, FenceItemInsertsOrChangesAndSaysSoFirst) {
  Load(kParens, 'x');
  const std::string before = Text();
  {
    Person person({click(901)});
    do_info_t info;
    EXPECT_FALSE(eqpalette::Do_Fence_24(edit.get(), &info));
  }
  EXPECT_EQ(Text(), before);
  EXPECT_TRUE(AlertsShown().empty());
  {
    // The change box on: the fence at the caret becomes brackets by its own step.
    Person person({click(1001), click(900)});
    do_info_t info;
    EXPECT_FALSE(eqpalette::Do_Fence_24(edit.get(), &info));
  }
  EXPECT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(Fence()->m_child->m_next->m_subtype, 5);
  EXPECT_EQ(Undos(), 1u);
  {
    // Off: a new fence of the chosen kinds.
    Person person({click(2010), click(1002), click(900)});
    do_info_t info;
    EXPECT_TRUE(eqpalette::Do_Fence_24(edit.get(), &info));
    ASSERT_NE(info.node, nullptr);
    EXPECT_EQ(info.node->m_subtype, EQTEMP_LEFT_RIGHT);
    EXPECT_EQ(info.node->m_child->m_next->m_subtype, 7);
  }
  {
    // Neither side: nothing, after the message.
    Person person({click(2010), click(1028), click(1528), click(900)});
    do_info_t info;
    EXPECT_FALSE(eqpalette::Do_Fence_24(edit.get(), &info));
    EXPECT_EQ(info.node, nullptr);
  }
  EXPECT_EQ(AlertsShown().size(), 3u);
}

TEST_F(FenceDialogs, BarItemInsertsTheLabelledOrPlainForm) {
  Load(kParens, 'x');
  {
    Person person({click(1020), click(2011), click(900)});
    do_info_t info;
    ASSERT_TRUE(eqpalette::Do_Bar_28(edit.get(), &info));
    EXPECT_EQ(info.node->m_subtype, EQTEMP_UPPER_HORIZONTAL);
  }
  {
    // The caret now stands in the new labelled fence: the change and label
    // boxes start ticked.
    Person person({click(2010), click(2011), click(1020), click(900)});
    do_info_t info;
    ASSERT_TRUE(eqpalette::Do_Bar_28(edit.get(), &info));
    EXPECT_EQ(info.node->m_subtype, EQTEMP_OVER);
    EXPECT_EQ(info.node->m_child->m_next->m_subtype, 15);
    EXPECT_EQ(info.node->m_child->m_next->m_value, 471);
  }
}

// The matrix items open the dialog with their shape; OK over a selection
// takes it away in the same undo step as the matrix.
TEST_F(FenceDialogs, MatrixItemsOpenWithTheirShape) {
  static SInt32 asked[2];
  static bool cancel = false;
  eq_editor_services().run_matrix_dialog = [](CEqEdit&, SInt32 rows, SInt32 columns) -> CEq* {
    asked[0] = rows;
    asked[1] = columns;
    return cancel ? nullptr : eq_make_matrix(int(columns), int(rows), EQALIGN_H(1), EQALIGN_V(0));
  };
  const struct {
    SInt16 item;
    SInt32 rows, columns;
  } items[] = {{12, 1, 4}, {13, 4, 1}, {14, 4, 4}};
  for (const auto& item : items) {
    Load(kParens, 'x');
    EXPECT_EQ(edit->ETemplate(13, item.item), 1);
    EXPECT_EQ(asked[0], item.rows);
    EXPECT_EQ(asked[1], item.columns);
  }
  Load(kParens, 'x');
  edit->ed_select_all();
  const std::string before = Text();
  ASSERT_EQ(edit->ETemplate(13, 14), 1);
  ASSERT_NE(Fence(), nullptr);  // the selection went, a matrix stands
  EXPECT_EQ(Fence()->m_subtype, EQTEMP_MATRIX);
  EXPECT_EQ(Fence()->m_next, nullptr);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
  cancel = true;
  const UInt32 steps = Undos();
  edit->ed_select_all();
  EXPECT_EQ(edit->ETemplate(13, 14), 0);
  EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
  EXPECT_EQ(Undos(), steps);
  cancel = false;
  eq_editor_services().run_matrix_dialog = nullptr;
  EXPECT_EQ(edit->ETemplate(13, 14), 0);
}

}  // namespace
}  // namespace edtest
