// The shortcut lists shared by all editors: parallel lists kept in step,
// found by modifiers and key code; the shortcut of a key event, shown by
// the character of the key-code map.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "editor/core/CEqEdit.h"
#include "foundation/memory.h"
#include "platform/events/Events.h"

namespace {

// Copies the text into a new handle whose size is the length of the contents. With terminated the
// closing zero is counted, so "pict" takes 5 bytes; without it the block ends on its last letter.
Handle Block(const char* text, bool terminated = true) {
  const SInt32 size = SInt32(std::strlen(text) + (terminated ? 1 : 0));
  Handle h = new_handle(size);
  std::memcpy(*h, text, size_t(size));
  return h;
}

TEST(HotKeys, UserItemsAreFoundByModifiersAndKeyCode) {
  CHotKey& items = CEqEdit::m_EqButtonHotKey;
  // The list is a static of CEqEdit, and a failed ASSERT leaves a test before its closing
  // RemoveAll, so items from an earlier test could otherwise shift the counts and indexes below.
  items.RemoveAll();
  ASSERT_TRUE(items.Append(HOTKEY{0x0100, 0x11, 't'}, Block("pict"), {3, 7}));
  ASSERT_TRUE(items.Append(HOTKEY{0x0300, 0x11, 'T'}, nullptr, {20, 2}));
  EXPECT_EQ(items.GetCount(), 2u);
  // The second item has no picture, yet its null takes a place in the picture list, so that one
  // index means the same item in each list.
  EXPECT_EQ(items.m_pictures.GetCount(), 2u);
  UInt32 index = 99;
  const HOTKEY shifted{0x0300, 0x11, 'x'};  // the character is not compared
  ASSERT_TRUE(items.Search(&shifted, index));
  EXPECT_EQ(index, 1u);
  CHotKey::Item item;
  ASSERT_TRUE(items.GetItem(index, item));
  EXPECT_EQ(item.row, 20);
  EXPECT_EQ(item.item, 2);
  // The modifiers are those of the first item and only the key code differs, 0x12 against 0x11, so
  // a match on modifiers alone would show here.
  const HOTKEY other{0x0100, 0x12, 't'};
  EXPECT_FALSE(items.Search(&other, index));
  EXPECT_FALSE(items.Search(nullptr, index));
  EXPECT_FALSE(items.GetItem(2, item));
  items.RemoveAll();
  EXPECT_EQ(items.GetCount(), 0u);
}

TEST(HotKeys, MacrosKeepTextPictureAndNameInStep) {
  MacroHotKey& macros = CEqEdit::m_EqMacroHotKey;
  macros.RemoveAll();
  const HOTKEY key{0x1100, 0x00, 'a'};
  // A name is a Pascal string: the leading 3 is its length and no zero closes it.
  const unsigned char name[] = {3, 'o', 'n', 'e'};
  ASSERT_TRUE(macros.Append(&key, Block("\\CONTENT{x}"), nullptr, name));
  // Append accepts a text without a closing zero, and the macro keeps its place in the lists; the
  // missing zero only shows when GetText reads it as empty.
  ASSERT_TRUE(macros.Append(&key, Block("unterminated", false), nullptr, name));
  EXPECT_EQ(macros.m_names.GetCount(), 2u);
  UInt32 index = 99;
  ASSERT_TRUE(macros.Search(&key, index));
  EXPECT_EQ(index, 0u);  // the first of equal keys
  EXPECT_STREQ(macros.GetText(0), "\\CONTENT{x}");
  EXPECT_STREQ(macros.GetText(1), "");  // a text that does not end in its block is none
  EXPECT_STREQ(macros.GetText(5), "");
  MacroHotKey::Name stored;
  ASSERT_TRUE(macros.m_names.Get(0, &stored));
  EXPECT_EQ(std::memcmp(stored.text, name, sizeof name), 0);
  macros.RemoveAll();
}

// ---- The shortcut of a key ----

EventRecord KeyDown(UInt32 modifiers, UInt8 keyCode, UInt8 typed) {
  EventRecord event{};
  event.what = keyDown;
  // The key code goes into bits 8 to 15 and the typed character into the low byte, so code 0x28
  // with character 0xFB gives 0x28FB.
  event.message = UInt32(keyCode) << 8 | typed;
  event.modifiers = EventModifiers(modifiers);
  return event;
}

TEST(HotKeys, AKeyWithAModifierIsAShortcutShownByTheMapsCharacter) {
  // For a key the map lacks, the modifiers and key code are stored but the character keeps its old
  // byte, so after a false return the record may be half filled.
  constexpr UInt8 kA = 0x00, kNoMapEntry = 0x34, kUntouched = 0xEE;
  // Neither bit belongs to a shortcut. Caps Lock alone makes none, and the 0x0D80 of the
  // Command-Option-K case is stored as 0x0900, which keeps it equal to a listed key when modifiers
  // are compared.
  constexpr UInt32 kCapsLock = 0x0400, kButtonUp = 0x0080;
  struct Case {
    const char* what;
    UInt32 modifiers;
    UInt8 code, typed;
    bool shortcut;
    HOTKEY expected;  // what the record holds afterwards
  };
  // No case expects these values from a write, so finding them afterwards proves that get_hotkey
  // left the record alone.
  const HOTKEY untouched{0x7777, 0x77, kUntouched};
  const Case cases[] = {
      {"Shift-A", shiftKey, kA, 'A', true, {shiftKey, kA, 'A'}},
      {"A with Caps Lock alone", kCapsLock, kA, 'A', false, untouched},
      {"bare A", 0, kA, 'a', false, untouched},
      {"Control-A types 0x01 yet shows A", controlKey, kA, 0x01, true, {controlKey, kA, 'A'}},
      {"Command-Shift-A", cmdKey | shiftKey, kA, 'A', true, {cmdKey | shiftKey, kA, 'A'}},
      {"Command-Option-K, the button and Caps Lock dropped", cmdKey | optionKey | kCapsLock | kButtonUp, 0x28, 0xFB,
       true, {cmdKey | optionKey, 0x28, 'K'}},
      {"Option-F1", optionKey, 0x7A, 0x10, true, {optionKey, 0x7A, 0x10}},
      {"a key the map lacks", cmdKey, kNoMapEntry, 0, false, {cmdKey, kNoMapEntry, kUntouched}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HOTKEY key = untouched;
    const EventRecord event = KeyDown(c.modifiers, c.code, c.typed);
    EXPECT_EQ(get_hotkey(&event, &key), c.shortcut);
    EXPECT_EQ(key.modifiers, c.expected.modifiers);
    EXPECT_EQ(key.key, c.expected.key);
    EXPECT_EQ(key.character, c.expected.character);
  }
  // Command-A is a shortcut by itself, so the false below comes from the null record alone.
  const EventRecord event = KeyDown(cmdKey, kA, 'a');
  EXPECT_FALSE(get_hotkey(&event, nullptr));
}

TEST(HotKeys, ShortcutsAreTheSameByModifiersAndKeyCodeAndTheFirstIsFound) {
  // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
  EXPECT_FALSE((HOTKEY{cmdKey | shiftKey, 0, 'A'}.SameKey(HOTKEY{cmdKey, 0, 'A'})));
  EXPECT_TRUE((HOTKEY{cmdKey, 0, 'A'}.SameKey(HOTKEY{cmdKey, 0, 'x'})));
  CHotKey& items = CEqEdit::m_EqButtonHotKey;
  items.RemoveAll();
  // Row 1 gets key code 5 and rows 2 and 3 both get 9, since Append takes duplicates. The search
  // for 9 must stop at index 1, which is row 2.
  for (const SInt32 row : {1, 2, 3}) ASSERT_TRUE(items.Append(HOTKEY{cmdKey, UInt8(row == 1 ? 5 : 9), 'A'}, nullptr, {row, 0}));
  UInt32 index = 0;
  const HOTKEY typed{cmdKey, 9, 0};
  ASSERT_TRUE(items.Search(&typed, index));
  EXPECT_EQ(index, 1u);
  items.RemoveAll();
}

TEST(HotKeys, WithoutAnEventTheNextKeyDownIsTaken) {
  ResetEventState();
  EventRecord click;
  click.what = mouseUp;
  const EventRecord key = KeyDown(cmdKey, 0x0B, 'b');
  // The mouse-up stands ahead of the key and is passed over, while the mouse-down queued further
  // down makes the call fail although a key waits behind it.
  QueueEventRecord(click);
  QueueEventRecord(key);
  HOTKEY taken;
  ASSERT_TRUE(get_hotkey(nullptr, &taken));
  EXPECT_EQ(taken.key, 0x0B);
  EXPECT_EQ(taken.character, 'B');
  click.what = mouseDown;
  QueueEventRecord(click);
  QueueEventRecord(key);
  EXPECT_FALSE(get_hotkey(nullptr, &taken)) << "a click ends the wait";
  // The key behind the click may still be queued, and the last call must find nothing.
  ResetEventState();
  EXPECT_FALSE(get_hotkey(nullptr, &taken)) << "headless, nothing will come";
}

// The map shows each key of the layout as its capital, the keys that type
// no printing character as the control character they type.
TEST(HotKeys, TheKeyMapShowsEveryKeyOfTheKeyboard) {
  const CKeyCodeMap& map = CHotKey::KeyMap();
  for (UInt8 code = 0; code <= 0x35; ++code) {
    const UInt8 typed = KeyCharacterOfKeyCode(code);
    UInt8 shown = 0;
    EXPECT_EQ(map.CharacterOf(code, &shown), typed != 0) << int(code);
    // toupper changes letters only, so digits, punctuation and control characters are compared as
    // typed.
    if (typed != 0) EXPECT_EQ(shown, std::toupper(typed)) << int(code);
  }
  struct Case {
    UInt8 code, shown;
  };
  // Function keys share the character 0x10, as 0x7A and 0x6A do here, so only the key code tells
  // them apart.
  for (const Case& c : {Case{0x7A, 0x10}, Case{0x6A, 0x10}, Case{kVK_LeftArrow, 0x1C}, Case{kVK_UpArrow, 0x1E},
                        Case{kVK_ForwardDelete, 0x7F}, Case{0x52, '0'}, Case{kVK_ANSI_KeypadEnter, 0x03}}) {
    UInt8 shown = 0;
    EXPECT_TRUE(map.CharacterOf(c.code, &shown)) << int(c.code);
    EXPECT_EQ(shown, c.shown) << int(c.code);
  }
  UInt8 shown = 0;
  EXPECT_FALSE(map.CharacterOf(kVK_Shift, &shown)) << "a modifier carries no shortcut";
}

// ---- Changing the lists ----

std::string TextOf(Handle h) { return h ? std::string(*h, size_t(GetHandleSize(h))) : "(none)"; }

TEST(HotKeys, ItemsAreInsertedDeletedAndCopiedInAllListsOrNone) {
  CHotKey& items = CEqEdit::m_EqButtonHotKey;
  items.RemoveAll();
  ASSERT_TRUE(items.Append(HOTKEY{cmdKey, 1, 'S'}, Block("first"), {0, 1}));
  ASSERT_TRUE(items.Append(HOTKEY{cmdKey, 2, 'D'}, Block("third"), {18, 3}));
  ASSERT_TRUE(items.Insert(1, HOTKEY{cmdKey, 3, 'F'}, Block("second"), {5, 2}));
  EXPECT_FALSE(items.Insert(4, HOTKEY{}, nullptr, {}));
  ASSERT_EQ(items.GetCount(), 3u);
  // The length 7 is six letters and the closing zero that Block copied; a plain literal would stop
  // before that zero.
  EXPECT_EQ(TextOf(*items.m_pictures.Element(1)), std::string("second\0", 7));
  EXPECT_TRUE(items.searchWithTopAndSubIndex(18, 3));
  EXPECT_FALSE(items.searchWithTopAndSubIndex(3, 18));

  CHotKey copy;
  ASSERT_TRUE(copy.Copy(items));
  ASSERT_TRUE(items.Delete(0));
  // Two items remain after the deletion, so index 2, valid a moment ago, is now one past the end.
  EXPECT_FALSE(items.Delete(2));
  EXPECT_EQ(items.GetCount(), 2u);
  EXPECT_FALSE(items.searchWithTopAndSubIndex(0, 1));
  // The copy holds blocks of its own, untouched by the original's change.
  ASSERT_EQ(copy.GetCount(), 3u);
  // Deleting the first item moved "second" from index 1 to 0 in the original, so these are the
  // same picture in both lists and must be different handles.
  EXPECT_NE(*copy.m_pictures.Element(1), *items.m_pictures.Element(0));
  EXPECT_EQ(TextOf(*copy.m_pictures.Element(0)), std::string("first\0", 6));
  EXPECT_TRUE(copy.searchWithTopAndSubIndex(0, 1));

  // Lists out of step (a damaged file) take no change by index.
  HOTKEY extra{};
  // Only the key list grows, giving three keys against two pictures.
  items.m_keys.Append(&extra, 1);
  EXPECT_FALSE(items.InStep());
  EXPECT_FALSE(items.Append(HOTKEY{}, nullptr, {}));
  EXPECT_FALSE(items.Delete(0));
  EXPECT_EQ(items.m_pictures.GetCount(), 2u);
  items.RemoveAll();
}

TEST(HotKeys, MacrosAreFoundByExactNameDeletedAndSwappedInStep) {
  MacroHotKey& macros = CEqEdit::m_EqMacroHotKey;
  macros.RemoveAll();
  const HOTKEY none{};
  const unsigned char sum[] = {3, 'S', 'u', 'm'}, root[] = {4, 'R', 'o', 'o', 't'}, lower[] = {3, 's', 'u', 'm'};
  // The prefix agrees with "Sum" in both its letters, so only a comparison that includes the
  // length tells them apart.
  const unsigned char prefix[] = {2, 'S', 'u'};
  ASSERT_TRUE(macros.Append(&none, Block("sum text"), Block("sum picture"), sum));
  ASSERT_TRUE(macros.Append(&none, Block("root text"), nullptr, root));
  EXPECT_EQ(macros.GetSameNameIndex(root), 1);
  EXPECT_TRUE(macros.hasSameName(sum));
  EXPECT_FALSE(macros.hasSameName(lower)) << "letter case counts";
  EXPECT_EQ(macros.GetSameNameIndex(prefix), -1);
  ASSERT_TRUE(macros.Swap(0, 1));
  EXPECT_FALSE(macros.Swap(0, 2));
  EXPECT_EQ(macros.GetSameNameIndex(root), 0);
  EXPECT_STREQ(macros.GetText(0), "root text");
  // The null picture of "Root" moved along with its text and name; Element gives the place in the
  // list, which exists and holds null.
  EXPECT_EQ(*macros.m_pictures.Element(0), nullptr);
  // This removes "Root", and "Sum" slides back to index 0 with its text and name.
  ASSERT_TRUE(macros.Delete(0));
  EXPECT_EQ(macros.GetCount(), 1u);
  EXPECT_STREQ(macros.GetText(0), "sum text");
  EXPECT_EQ(macros.GetSameNameIndex(sum), 0);
  EXPECT_FALSE(macros.Delete(1));
  macros.RemoveAll();
}

}  // namespace
