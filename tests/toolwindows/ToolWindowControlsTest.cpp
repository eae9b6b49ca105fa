// The tool windows' small controls, driven as a person would: the clip
// window's shortcut field taking key combinations for the selected macro,
// its name field telling of clicks and confirming keys, the delete button
// taking macros dropped from its own window, and the count buttons' faces.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolWindowTest.h"
#include "editor/core/CEqEdit.h"
#include "foundation/alerts.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LTabGroup.h"
#include "platform/framework/controls/LTableView.h"
#include "platform/framework/controls/UTextTraits.h"
#include "platform/framework/core/LDragTask.h"
#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/resources/Resources.h"
#include "platform/windows/MacWindows.h"
#include "tests/support/TestOutput.h"
#include "toolwindows/ToolWindowControls.h"
#include "view/EqDragAndDrop.h"
#include "tests/support/UsKeys.h"

namespace twtest {
namespace {

using dztest::kKey1;
using dztest::kKeyH;
using dztest::kKeyK;
using dztest::kKeyM;
using dztest::kKeyX;


// Every message heard, with the pointer it came with (and a dropped macro's
// index, which lives only as long as the message).
struct Heard : LListener {
  struct Message {
    MessageT message;
    void* param;
    UInt32 index = 0;
  };
  void ListenToMessage(MessageT message, void* param) override {
    heard.push_back({message, param, message == msg_MacroDropped ? *static_cast<UInt32*>(param) : 0});
  }
  std::vector<Message> Of(MessageT message) const {
    std::vector<Message> of;
    for (const Message& m : heard)
      if (m.message == message) of.push_back(m);
    return of;
  }
  std::vector<Message> heard;
};

// A commander that takes every key passed up to it.
struct KeyCatcher : LCommander {
  explicit KeyCatcher(LCommander* super) : LCommander(super) {}
  bool HandleKeyPress(const EventRecord& event) override {
    keys.push_back(UInt8(event.message >> 8));
    return true;
  }
  std::vector<UInt8> keys;
};

std::string MessageText(SInt16 index) {
  Str255 text;
  GetIndString(text, kMessageStrings, index);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The note refusing a shortcut, naming what has it.
std::string TakenBy(const std::string& owner) {
  std::string text = MessageText(14);
  return text.replace(text.find("%s"), 2, owner);
}

// ---- The shortcut field ---------------------------------------------------------------------

// A floating stand-in for the clip window: table 6001 of three macros in a
// row and the shortcut field, whose passed-up keys a catcher takes.
class ShortcutField : public ToolWindowTest {
 protected:
  void SetUp() override {
    ToolWindowTest::SetUp();
    ResetAlerts();
    SWindowInfo info = dztest::WindowAt(400, 60, 360, 200, kFloatingWindowClass);
    floater = new LWindow(info, app);
    floater->Show();
    table = new LTableView(PaneAt(kClipTableID, floater, 10, 10, 330, 100), kClipTableID, msg_Nothing, 1, 3, 110,
                           100);
    catcher = new KeyCatcher(floater);
    caption = new CCaption(PaneAt(3001, floater, 10, 120, 200, 22), 3001);
    caption->SetSuperCommander(catcher);
    for (const char* name : {"\x05" "first", "\x06" "second", "\x05" "third"}) {
      const HOTKEY none{};
      ASSERT_TRUE(CEqEdit::m_EqMacroHotKey.Append(&none, NewHandle(0), NewHandle(0),
                                                  reinterpret_cast<ConstStr255Param>(name)));
    }
    driver = DialogDriver(floater);
    // No document is open to give the keys back to: the field keeps them.
    LCommander::SwitchTarget(caption);
  }
  void TearDown() override {
    CEqEdit::m_EqMacroHotKey.RemoveAll();
    ToolWindowTest::TearDown();
  }
  HOTKEY KeyOf(UInt32 macro) const { return *CEqEdit::m_EqMacroHotKey.m_keys.Element(macro); }
  void Press(UInt8 key, UInt8 character, EventModifiers modifiers) {
    Run({[&](DialogDriver& d) { d.Key(key, character, modifiers); }});
  }

  LWindow* floater = nullptr;
  LTableView* table = nullptr;
  CCaption* caption = nullptr;
  KeyCatcher* catcher = nullptr;  // the floater's, as its sub commander
};

TEST_F(ShortcutField, AKeyCombinationBecomesTheSelectedMacrosShortcut) {
  table->SelectCell({1, 2});
  Press(kKeyM, 'm', cmdKey | optionKey);
  const HOTKEY k = KeyOf(1);
  EXPECT_EQ(k.modifiers, UInt32(cmdKey | optionKey));
  EXPECT_EQ(k.key, kKeyM);
  EXPECT_EQ(k.character, 'M');
  EXPECT_EQ(caption->GetText(), "Ctrl+Alt+M");
  EXPECT_EQ(caption->GetTextTraitsID(), kShortcutTextTraits);
  EXPECT_TRUE(AlertsShown().empty());
  SavePicture("shortcut-field");  // the window behind; the floater's shortcut is below
  EXPECT_TRUE(dztest::WritePortPng(floater->GetMacPort(), dztest::TestOutputPath("toolwindows/shortcut-text.png")));
  // Its own shortcut again: nothing said, nothing changed.
  Press(kKeyM, 'm', cmdKey | optionKey);
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_TRUE(KeyOf(1).SameKey(k));
  // Another macro's shortcut is refused with the note naming that macro.
  table->SelectCell({1, 1});
  Press(kKeyM, 'm', cmdKey | optionKey);
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].params[0], TakenBy("the macro \xD2second\xD3"));
  EXPECT_EQ(KeyOf(0).modifiers, 0u);
  EXPECT_TRUE(catcher->keys.empty());
}

TEST_F(ShortcutField, PaletteKeysAreRefusedDeleteClearsAndOtherKeysPassOn) {
  table->SelectCell({1, 3});
  struct Refused {
    const char* what;
    UInt8 key, character;
    const char* owner;
  };
  for (const Refused& r : {Refused{"Option-1", kKey1, '1', "the palette keys"},
                           Refused{"Option-Tab", kVK_Tab, '\t', "one of the editor's own keys"}}) {
    SCOPED_TRACE(r.what);
    ResetAlerts();
    Press(r.key, r.character, optionKey);
    ASSERT_EQ(AlertsShown().size(), 1u);
    EXPECT_EQ(AlertsShown()[0].params[0], TakenBy(r.owner));
    EXPECT_EQ(KeyOf(2).modifiers, 0u);
  }
  ResetAlerts();
  Press(kKeyX, 'x', cmdKey | shiftKey);
  EXPECT_EQ(KeyOf(2).key, kKeyX);
  Press(kVK_Delete, 8, alphaLock);  // Caps Lock does not count as a modifier
  EXPECT_EQ(KeyOf(2).modifiers, 0u);
  EXPECT_EQ(KeyOf(2).key, 0);
  // Return and Enter go on to the next commander, and so does every key while no macro is selected.
  Press(kVK_Return, '\r', 0);
  Press(kVK_ANSI_KeypadEnter, 3, 0);
  table->UnselectAllCells();
  Press(kKeyX, 'x', cmdKey | shiftKey);
  EXPECT_EQ(catcher->keys, (std::vector<UInt8>{kVK_Return, kVK_ANSI_KeypadEnter, kKeyX}));
  EXPECT_EQ(KeyOf(2).modifiers, 0u);
  EXPECT_TRUE(AlertsShown().empty());
}

// With the main and the user toolbar floating above the clip window, the
// field still finds its own window's table; a combination the editor runs
// (Command-Option-H, a superscript) is refused as a taken one is.
TEST_F(ShortcutField, WorksUnderOtherFloatingWindowsAndRefusesTheEditorsOwnKeys) {
  for (const SInt16 left : {20, 300}) {
    auto* toolbar = new LWindow(dztest::WindowAt(left, 20, 200, 30, kFloatingWindowClass), app);
    toolbar->Show();
  }
  ASSERT_NE(UDesktop::FetchTopFloater(), floater);
  table->SelectCell({1, 2});
  Press(kKeyM, 'm', cmdKey | optionKey);
  EXPECT_EQ(KeyOf(1).key, kKeyM);
  EXPECT_TRUE(AlertsShown().empty());
  for (const EventModifiers modifiers : {cmdKey | optionKey, cmdKey | controlKey, cmdKey | optionKey | shiftKey}) {
    ResetAlerts();
    Press(kKeyH, 'h', modifiers);
    ASSERT_EQ(AlertsShown().size(), 1u) << modifiers;
    EXPECT_EQ(AlertsShown()[0].params[0], TakenBy("one of the editor's own keys"));
    EXPECT_EQ(KeyOf(1).key, kKeyM);
  }
}

TEST_F(ShortcutField, WithoutTheClipTableAKeyRaisesNilP) {
  table->SelectCell({1, 1});
  delete table;
  EventRecord key;
  key.what = keyDown;
  key.message = UInt32(kKeyK) << 8 | 'k';
  key.modifiers = cmdKey;
  try {
    caption->HandleKeyPress(key);
    ADD_FAILURE() << "no exception";
  } catch (const LException& e) {
    EXPECT_EQ(e.GetErrorCode(), kNilPointerError);
  }
}

// In the desktop's words and order, as its menus show keys.
TEST(ShortcutText, ModifiersInTheDesktopsWordsThenTheCharacter) {
  EXPECT_EQ(ShortcutText(HOTKEY{controlKey | optionKey | shiftKey | cmdKey, 0, 'A'}), "Shift+Ctrl+Alt+Super+A");
  EXPECT_EQ(ShortcutText(HOTKEY{cmdKey, 0, 'k'}), "Ctrl+K");
  EXPECT_EQ(ShortcutText(HOTKEY{controlKey, 0, '1'}), "Super+1");
  EXPECT_EQ(ShortcutText(HOTKEY{0, 0x28, 'K'}), "") << "no modifier, no shortcut";
}

// ---- The name field -------------------------------------------------------------------------

TEST_F(ToolWindowTest, TheNameFieldTellsOfClicksAndConfirmingKeysThenActsAsAField) {
  auto* group = new LTabGroupView(PaneAt(500, window, 0, 0, 320, 200), ImageOf(320, 200));
  LPane::SetDefaultView(nullptr);
  auto* name = new CEditText(PaneAt(501, group, 20, 20, 150, 22), 501, "macro", 31);
  auto* other = new CEditText(PaneAt(502, group, 20, 60, 150, 22), 502, "", 31);
  name->SetSuperCommander(group);
  other->SetSuperCommander(group);
  Heard heard;
  name->AddListener(&heard);
  // The first click takes the keys with the insertion point at the start.
  Run({[](DialogDriver& d) { d.ClickAt(501, Point{11, 140}); }});
  EXPECT_TRUE(name->IsTarget());
  EXPECT_EQ(name->GetSelectionStart(), 0);
  EXPECT_EQ(name->GetSelectionEnd(), 0);
  ASSERT_EQ(heard.Of(msg_NameFieldClicked).size(), 1u);
  EXPECT_EQ(heard.Of(msg_NameFieldClicked)[0].param, name);
  // A second click places the insertion point where it falls.
  Run({[](DialogDriver& d) { d.ClickAt(501, Point{11, 140}); }});
  EXPECT_EQ(name->GetSelectionStart(), 5);
  EXPECT_EQ(heard.Of(msg_NameFieldClicked).size(), 2u);
  Run({[](DialogDriver& d) { d.Key(kVK_Return, '\r'); }, [](DialogDriver& d) { d.Key(kVK_ANSI_KeypadEnter, 3); }});
  EXPECT_EQ(heard.Of(msg_NameFieldConfirmed).size(), 2u);
  EXPECT_TRUE(name->IsTarget());
  // Tab confirms, then moves on to the next field as Tab does.
  Run({[](DialogDriver& d) { d.Key(kVK_Tab, '\t'); }});
  ASSERT_EQ(heard.Of(msg_NameFieldConfirmed).size(), 3u);
  EXPECT_EQ(heard.Of(msg_NameFieldConfirmed)[2].param, name);
  EXPECT_TRUE(other->IsTarget());
  Run({[](DialogDriver& d) { d.Key(0x07, 'x'); }});  // other keys say nothing
  EXPECT_EQ(heard.Of(msg_NameFieldConfirmed).size(), 3u);
}

// ---- The delete button ----------------------------------------------------------------------

// A pane that starts a drag of one item carrying `flavor` when pressed.
class DragSource : public LPane {
 public:
  DragSource(const SPaneInfo& info, FlavorType flavor, std::string bytes)
      : LPane(info), mFlavor(flavor), mBytes(std::move(bytes)) {}
  void ClickSelf(const SMouseDownEvent& event) override {
    struct Task : LDragTask {
      Task(const EventRecord& down, DragSource& source) : LDragTask(down), mSource(source) {}
      void AddFlavors(DragRef drag) override {
        AddDragItemFlavor(drag, 1, mSource.mFlavor, mSource.mBytes.data(), Size(mSource.mBytes.size()), 0);
      }
      DragSource& mSource;
    };
    Task(event.macEvent, *this).DoDrag();
  }

 private:
  FlavorType mFlavor;
  std::string mBytes;
};

TEST_F(ToolWindowTest, TheDeleteButtonTakesAMacroDraggedInItsOwnWindow) {
  constexpr PaneIDT kSource = 10, kButton = FourCC("delL");
  auto* button = new CBevelButton(PaneAt(kButton, window, 200, 20, 60, 40), SControlInfo{kButton}, reinterpret_cast<ConstStr255Param>("\x03" "Del"));
  Heard heard;
  button->AddListener(&heard);
  struct Case {
    const char* what;
    FlavorType flavor;
    std::string bytes;
    bool taken;
  };
  const Case cases[] = {
      {"a macro's index", kFlavorMacroClip, MacroClipFlavor(0x01020304), true},
      {"an index of five bytes", kFlavorMacroClip, std::string(5, '\1'), false},
      {"another flavour", FourCC("TEXT"), "text", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.heard.clear();
    auto* source = new DragSource(PaneAt(kSource, window, 20, 20, 60, 40), c.flavor, c.bytes);
    // From the source's middle to the button's, 180 pixels to the right.
    Run({[](DialogDriver& d) { d.DragThrough(kSource, Point{20, 30}, {Point{20, 100}, Point{20, 210}}); }});
    const auto dropped = heard.Of(msg_MacroDropped);
    ASSERT_EQ(dropped.size(), c.taken ? 1u : 0u);
    if (c.taken) EXPECT_EQ(dropped[0].index, 0x01020304u);
    EXPECT_FALSE(button->IsHilited());
    delete source;
  }
}

// ---- The count buttons ----------------------------------------------------------------------

// Text traits 139 of a face, for as long as it lives (a file above the
// program's resources).
class CountTraits {
 public:
  explicit CountTraits(Style face) {
    const std::filesystem::path file = dztest::TestOutputPath("toolwindows/count-traits.rsrc");
    std::filesystem::remove(file);
    CreateResFile(file);
    mRef = OpenResFile(file, fsRdWrPerm);
    const UInt8 traits[] = {0, 12, 0, face, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 6, 'G', 'e', 'n', 'e', 'v', 'a'};
    Handle data = NewHandle(sizeof traits);
    std::memcpy(*data, traits, sizeof traits);
    const unsigned char noName[] = {0};
    AddResource(data, UTextTraits::kResourceType, CTextButton::kTextTraits, noName);
  }
  ~CountTraits() { CloseResFile(mRef); }

 private:
  ResFileRefNum mRef = -1;
};

TEST_F(ToolWindowTest, ACountButtonFlipsItsSelectedStyleAgainstItsTraitsWhileItsValueIsSet) {
  constexpr PaneIDT kCount = 700;
  auto* button = MadeFromLayout<CTextButton>(window, [](LStream& s) {
    s << PaneAt(kCount, nullptr, 20, 20, 80, 40) << SControlInfo{kCount, 0, 0, 9}
      << static_cast<ConstStringPtr>(reinterpret_cast<const unsigned char*>("\x04Undo")) << SInt16(0) << SInt16(7)
      << SInt16(bold);
  });
  Str255 title;
  button->GetDescriptor(title);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "\r0");
  button->SetDescriptor(reinterpret_cast<const unsigned char*>("\x04\r888"));
  const auto ink = [&] {
    Run();
    SInt32 dark = 0;
    for (SInt16 v = 20; v < 60; ++v)
      for (SInt16 h = 20; h < 100; ++h) dark += (PixelAt(h, v) & 0xFF) < 0x80;
    return dark;
  };
  struct Case {
    const char* what;
    Style traitsFace;
    bool boldWhenSet;
  };
  for (const Case& c : {Case{"plain traits", normal, true}, Case{"bold traits", bold, false}}) {
    SCOPED_TRACE(c.what);
    CountTraits traits(c.traitsFace);
    button->SetValue(0);
    button->Refresh();
    const SInt32 unset = ink();
    button->SetValue(1);
    button->Refresh();
    const SInt32 set = ink();
    SavePicture(std::string("count-button-set-over-") + (c.traitsFace == bold ? "bold" : "plain"));
    EXPECT_EQ(set > unset, c.boldWhenSet) << "ink " << unset << " then " << set;
  }
  // A click tells with no data and keeps the value.
  Heard heard;
  button->AddListener(&heard);
  Run({[](DialogDriver& d) { d.Click(kCount); }});
  ASSERT_EQ(heard.Of(kCount).size(), 1u);
  EXPECT_EQ(heard.Of(kCount)[0].param, nullptr);
  EXPECT_EQ(button->GetValue(), 1);
}

}  // namespace
}  // namespace twtest
