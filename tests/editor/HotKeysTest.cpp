// The shortcut lists shared by all editors: parallel lists kept in step,
// found by modifiers and key code.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/core/CEqEdit.h"
#include "foundation/memory.h"

namespace {

Handle Block(const char* text, bool terminated = true) {
  const SInt32 size = SInt32(std::strlen(text) + (terminated ? 1 : 0));
  Handle h = new_handle(size);
  std::memcpy(*h, text, size_t(size));
  return h;
}

TEST(HotKeys, UserItemsAreFoundByModifiersAndKeyCode) {
  CHotKey& items = CEqEdit::m_EqButtonHotKey;
  items.RemoveAll();
  ASSERT_TRUE(items.Append(HOTKEY{0x0100, 0x11, 't'}, Block("pict"), {3, 7}));
  ASSERT_TRUE(items.Append(HOTKEY{0x0300, 0x11, 'T'}, nullptr, {20, 2}));
  EXPECT_EQ(items.GetCount(), 2u);
  EXPECT_EQ(items.m_pictures.GetCount(), 2u);
  UInt32 index = 99;
  const HOTKEY shifted{0x0300, 0x11, 'x'};  // the character is not compared
  ASSERT_TRUE(items.Search(&shifted, index));
  EXPECT_EQ(index, 1u);
  CHotKey::Item item;
  ASSERT_TRUE(items.GetItem(index, item));
  EXPECT_EQ(item.row, 20);
  EXPECT_EQ(item.item, 2);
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
  const unsigned char name[] = {3, 'o', 'n', 'e'};
  ASSERT_TRUE(macros.Append(&key, Block("\\CONTENT{x}"), nullptr, name));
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

}  // namespace
