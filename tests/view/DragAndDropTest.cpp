// Drops on the view and the drag of its selection: which flavour of an item
// a drop takes, what it does at the caret, that the user's clipboard stays
// as it was, and that a paste or a drop looks as a full redraw.
#include <functional>
#include <string>

#include "editor/clipboard/EqClipboard.h"
#include "editor/core/EqEditorServices.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/scrap/Scrap.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/view/ViewTestSupport.h"
#include "view/EqDragAndDrop.h"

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
    e.m_Caret.box = e.m_root;
    e.m_Caret.node = e.m_root->m_child;
    Draw();
  }
  void SelectB() {
    CEqEdit& e = Doc();
    e.ed_select(e.m_root, e.m_root->m_child, e.m_root, e.m_root->m_child->m_next);
    e.m_Caret.node = nullptr;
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

std::string TokenBytes(UInt32 token) {
  return {char(token >> 24), char(token >> 16), char(token >> 8), char(token)};
}

// What the seam's drag does while it runs (a drop, say).
std::function<void(KVFlavorData&)>& WhileDragging() {
  static std::function<void(KVFlavorData&)> during;
  return during;
}

// The drag of the selection carries its picture and names itself by number;
// the selection's text waits in the drag scrap, not on the clipboard. Only a
// 'kvap' of the drag running now is taken: one of another number (another
// process's) or of a drag that ended gives way to the item's other flavours.
TEST_F(DragAndDrop, TheSelectionDraggedAndDroppedBack) {
  eq_editor_services().run_drag = [](const EventRecord&, KVFlavorData& record, CEqEdit&) {
    WhileDragging()(record);
    return true;
  };
  struct Case {
    const char* name;
    DropInfo drop;
    SInt32 tokenOffset;  // from the drag's own number
    const char* after;
  };
  const Case cases[] = {
      {"own window without Option", {true, 0, 0}, 0, "abc"},
      {"own window, Option at the drop", {true, 0, optionKey}, 0, "abbc"},
      {"another document", {false, 0, 0}, 0, "abbc"},
      {"another process's drag", {false, 0, 0}, 1, "axbc"},
  };
  UInt32 lastToken = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowAbc();
    SelectB();
    Draw();
    WhileDragging() = [&](KVFlavorData& record) {
      EXPECT_NE(record.picture, nullptr);
      EXPECT_EQ(CEqView::LiveDragToken(), record.token);
      lastToken = record.token;
      DragItem item;
      item.Add(FourCC("kvap"), TokenBytes(record.token + UInt32(c.tokenOffset)));
      item.Add(kFlavorText, "x");
      ShowAbc();
      view->ReceiveDragItem(item, c.drop);
    };
    EventRecord down;
    ASSERT_TRUE(view->CreateDragEvent(down));
    EXPECT_EQ(Characters(Doc()), c.after);
    EXPECT_EQ(ClipboardText(), "theirs");
  }
  EXPECT_EQ(CEqView::LiveDragToken(), 0u);
  DragItem stale;
  stale.Add(FourCC("kvap"), TokenBytes(lastToken));
  stale.Add(kFlavorText, "y");
  ShowAbc();
  view->ReceiveDragItem(stale, {false, 0, 0});
  EXPECT_EQ(Characters(Doc()), "aybc");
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

// A palette button's data: row, item, source kind 0, palette selector.
std::string ButtonData(SInt32 row, SInt32 item, SInt32 palette) {
  return PaletteButtonDrag{row, item, PaletteButtonDrag::kFromPalette, palette}.Encode();
}

// The one layout of a button's drag item: row, item, source, palette, each
// 32-bit big-endian.
TEST(PaletteButtonDragItem, FourBigEndianNumbers) {
  const PaletteButtonDrag symbol{20, 5, PaletteButtonDrag::kFromPalette, 0};
  EXPECT_EQ(symbol.Encode(), std::string("\0\0\0\x14\0\0\0\x05\0\0\0\0\0\0\0\0", 16));
  PaletteButtonDrag back;
  ASSERT_TRUE(PaletteButtonDrag::Decode(PaletteButtonDrag{35, 300, 1, 1}.Encode(), &back));
  EXPECT_EQ(back.row, 35);
  EXPECT_EQ(back.item, 300);
  EXPECT_EQ(back.source, 1);
  EXPECT_EQ(back.palette, 1);
  EXPECT_FALSE(PaletteButtonDrag::Decode(symbol.Encode().substr(0, 14), &back)) << "the old 14-byte form";
}

TEST_F(DragAndDrop, PaletteButtonsActThroughTheirPalette) {
  static std::string acted;
  acted.clear();
  eq_editor_services().run_palette_item = [](bool templates, SInt16 row, SInt16 item) {
    acted += (templates ? "template " : "symbol ") + std::to_string(row) + "," + std::to_string(item) + ";";
  };
  struct Case {
    const char* name;
    std::string data;
    bool sameWindow;
    const char* acted;
  };
  const Case cases[] = {
      {"template palette", ButtonData(3, 2, 1), false, "template 3,2;"},
      {"symbol palette: its rows follow the templates' 18", ButtonData(20, 5, 0), false, "symbol 2,5;"},
      {"dropped in its own window", ButtonData(3, 2, 1), true, ""},
      {"short of its palette field", ButtonData(3, 2, 1).substr(0, 12), false, ""},
      {"longer than four numbers", ButtonData(3, 2, 1) + std::string(4, '\0'), false, ""},
  };
  ShowAbc();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    acted.clear();
    DragItem button;
    button.Add(FourCC("kvbt"), c.data);
    EXPECT_TRUE(view->ReceiveDragItem(button, {c.sameWindow, 0, 0}));
    EXPECT_EQ(acted, c.acted);
    EXPECT_EQ(Characters(Doc()), "abc");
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
