// Drops on the view and the drag of its selection: which flavour of an item
// a drop takes, what it does at the caret, that the user's clipboard stays
// as it was, and that a paste or a drop looks as a full redraw.
#include <string>

#include "editor/EqClipboard.h"
#include "editor/EqEditorServices.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/scrap/Scrap.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/view/ViewTestSupport.h"

namespace viewtest {
namespace {

using namespace edclip;

std::string ClipboardText() {
  ScrapRef s = nullptr;
  GetCurrentScrap(&s);
  Size size = 0;
  if (GetScrapFlavorSize(s, kFlavorText, &size) != noErr) return "<none>";
  std::string bytes(size_t(size), '\0');
  GetScrapFlavorData(s, kFlavorText, &size, bytes.data());
  return bytes;
}

// The characters of the root box.
std::string Characters(const CEqEdit& e) {
  std::string out;
  for (const CEq* n = e.m_root->m_child; n != nullptr; n = n->m_next)
    out += n->m_type == EQTYPE_CHAR ? char(n->m_value) : '?';
  return out;
}

class DragAndDrop : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    saved_services_ = eq_editor_services();
    eq_editor_services() = EqEditorServices();
    saved_options_ = CPref::GetDefault();
    saved_copy_rate_ = CEqPref::sCopyRateStatus;
    CEqPref::sCopyRateStatus = 100;
    ClearCurrentScrap();
    ScrapRef s = nullptr;
    GetCurrentScrap(&s);
    PutScrapFlavor(s, kFlavorText, 0, 6, "theirs");
    ResetAlerts();
  }
  void TearDown() override {
    static_cast<ImportExportOption&>(CPref::GetDefault()) = saved_options_;
    CEqPref::sCopyRateStatus = saved_copy_rate_;
    eq_editor_services() = saved_services_;
    CEqEdit::m_EqMacroHotKey.RemoveAll();
    ClearCurrentScrap();
    ClearDragScrap();
    ViewTest::TearDown();
  }
  // "abc" with the caret after a and b selected, drawn.
  void ShowAbc() {
    Doc().SetContent(eqtest::Box({eqtest::Char('a'), eqtest::Char('b'), eqtest::Char('c')}), 1);
    ForgetDrawing();
    CEqEdit& e = Doc();
    e.m_CurBox = e.m_root;
    e.m_CurNode = e.m_root->m_child;
    Draw();
  }
  void SelectB() {
    CEqEdit& e = Doc();
    e.ed_select(e.m_root, e.m_root->m_child, e.m_root, e.m_root->m_child->m_next);
    e.m_CurNode = nullptr;
    e.ed_set_current_index();
  }

 private:
  EqEditorServices saved_services_;
  ImportExportOption saved_options_{};
  SInt16 saved_copy_rate_ = 100;
};

TEST_F(DragAndDrop, ItemsWithoutAKnownFlavourAreRefused) {
  DragItem none;
  none.Add(FourCC("XYZW"), "x");
  EXPECT_FALSE(CEqView::ItemIsAcceptable(none));
  DragItem kvlp;
  kvlp.Add(kFlavorKVLP, "x");
  EXPECT_TRUE(CEqView::ItemIsAcceptable(kvlp));
  EXPECT_TRUE(CEqView::CheckForOptionKey({true, optionKey, 0}));
  EXPECT_TRUE(CEqView::CheckForOptionKey({true, 0, optionKey}));
  EXPECT_FALSE(CEqView::CheckForOptionKey({true, shiftKey, 0}));
}

// The drag of the selection carries its picture; its own flavour names the
// drag by number, and the selection's text waits in the drag scrap, not on
// the clipboard.
TEST_F(DragAndDrop, TheSelectionDraggedAndDroppedBack) {
  ShowAbc();
  SelectB();
  Draw();
  KVFlavorData record;
  ASSERT_TRUE(view->GetDragItems(&Doc(), record));
  const DragItem item = CEqView::DragItemOf(record);
  record.Release();
  ASSERT_FALSE(item.flavors.empty());
  EXPECT_EQ(item.flavors[0].type, FourCC("kvap"));
  EXPECT_EQ(item.flavors[0].bytes.size(), 4u);
  EXPECT_NE(item.Find(kFlavorPICT), nullptr);
  EXPECT_EQ(ClipboardText(), "theirs");
  struct Case {
    const char* name;
    DropInfo drop;
    const char* after;
  };
  const Case cases[] = {
      {"own window without Option", {true, 0, 0}, "abc"},
      {"own window, Option at the drop", {true, 0, optionKey}, "abbc"},
      {"another document", {false, 0, 0}, "abbc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowAbc();
    view->ReceiveDragItem(item, c.drop);
    EXPECT_EQ(Characters(Doc()), c.after);
    EXPECT_EQ(ClipboardText(), "theirs");
  }
}

TEST_F(DragAndDrop, EachItemTakesItsFlavour) {
  // A macro of "z".
  {
    CEqEdit source;
    source.SetContent(eqtest::Box({eqtest::Char('z')}), 1);
    source.ed_select_all();
    HString kvf;
    ASSERT_TRUE(source.ed_block_to_export(kvf));
    const HOTKEY none{};
    const unsigned char name[] = "\x01m";
    ASSERT_TRUE(CEqEdit::m_EqMacroHotKey.Append(&none, kvf.detach(), NewHandle(0), name));
  }
  struct Case {
    const char* name;
    DragItem item;
    const char* after;
    size_t alerts;
  };
  DragItem clip, picture, kvlp, own;
  clip.Add(FourCC("kvcp"), std::string(4, '\0'));
  picture.Add(kFlavorPICT, "a picture of some other program");
  picture.Add(kFlavorText, "xy");
  kvlp.Add(kFlavorKVLP, "www.x");
  const Case cases[] = {
      {"a macro button", clip, "azbc", 0},
      {"an unmarked picture with text", picture, "axybc", 0},
      {"KVLP alone", kvlp, "abc", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowAbc();
    ResetAlerts();
    view->ReceiveDragItem(c.item, {false, 0, 0});
    EXPECT_EQ(Characters(Doc()), c.after);
    EXPECT_EQ(AlertsShown().size(), c.alerts);
    EXPECT_EQ(ClipboardText(), "theirs");
  }
}

TEST_F(DragAndDrop, APasteLooksAsAFullRedraw) {
  ShowAbc();
  DragItem text;
  text.Add(kFlavorText, "xyz");
  ASSERT_TRUE(view->ReceiveDragItem(text, {false, 0, 0}));
  ASSERT_EQ(Characters(Doc()), "axyzbc");
  Doc().ed_hide_caret();
  const auto incremental = Pixels();
  SavePicture("drag-and-drop/pasted");
  ForgetDrawing();
  const auto full = Draw();
  EXPECT_TRUE(incremental == full) << Difference(incremental, full);
}

}  // namespace
}  // namespace viewtest
