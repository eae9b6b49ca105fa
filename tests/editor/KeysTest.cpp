// Keys: the shortcut tables against the values tools/palette_items.py
// writes from the documentation's tables, the prefix state machine, the
// taken combinations, and the key handler's movement, Shift extension,
// zoom, script rule and typed TeX selection.
#include <map>
#include <tuple>

#include "editor/core/EqEditorServices.h"
#include "editor/typing/EqKeyEntry.h"
#include "editor/typing/EqShortcuts.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/framework/core/LMenuBar.h"
#include "preferences/CEqPref.h"
#include "tests/editor/EditingTest.h"

namespace edtest {
namespace {

struct ShortcutCase {
  int state;
  char character;
  int shift, caps, prefixShift, option, control;
  int row, item;
};
constexpr ShortcutCase kShortcutCases[] = {
#include "tests/editor/ShortcutCases.inc"
};

TEST(Shortcuts, EveryKeyOfEveryStateAsTheTablesSay) {
  using Key = std::tuple<int, int, int, int, int, int, int>;
  std::map<Key, std::pair<int, int>> expected;
  for (const ShortcutCase& c : kShortcutCases)
    expected[{c.state, UInt8(c.character), c.shift, c.caps, c.prefixShift, c.option, c.control}] = {c.row, c.item};
  int checked = 0;
  for (int state = 0; state <= 3; ++state) {
    for (int ch = 9; ch < 127; ch = ch == 9 ? 32 : ch + 1) {
      for (int bits = 0; bits < 32; ++bits) {
        const int shift = bits & 1, caps = (bits >> 1) & 1, prefix = (bits >> 2) & 1, option = (bits >> 3) & 1,
                  control = (bits >> 4) & 1;
        // The generator tries Option and Control in state 0 only, and the
        // prefix Shift in the prefix states only.
        if (state == 0 ? prefix != 0 : option != 0 || control != 0) continue;
        ShortcutKey key;
        key.character = UInt8(ch);
        key.shift = shift != 0;
        key.capsLock = caps != 0;
        key.prefixShift = prefix != 0;
        key.option = option != 0;
        key.control = control != 0;
        const ShortcutCommand got = shortcut_command(ShortcutState(state), key);
        const auto it = expected.find({state, ch, shift, caps, prefix, option, control});
        ShortcutCommand want;
        if (it != expected.end()) {
          const auto [row, item] = it->second;
          want = row == -2 ? ShortcutCommand{ShortcutCommand::kPrefix, SInt16(item), 0}
                           : ShortcutCommand{row < 18 ? ShortcutCommand::kTemplate : ShortcutCommand::kSymbol,
                                             SInt16(row), SInt16(item)};
        }
        EXPECT_EQ(got, want) << "state " << state << " '" << char(ch) << "' shift " << shift << " caps " << caps
                             << " prefix shift " << prefix << " option " << option << " control " << control;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

EventRecord KeyEvent(UInt8 code, UInt8 character, EventModifiers modifiers = 0) {
  EventRecord e;
  e.what = keyDown;
  e.message = (UInt32(code) << 8) | character;
  e.modifiers = modifiers;
  return e;
}

class Keys : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    ResetEventState();
    saved_script_ = CEqPref::sScriptBoxKeyON;
  }
  void TearDown() override {
    CEqPref::sScriptBoxKeyON = saved_script_;
    ResetEventState();
    EditingTest::TearDown();
  }
  void Key(UInt8 code, UInt8 character = 0, EventModifiers modifiers = 0) {
    EventRecord e = KeyEvent(code, character, modifiers);
    ed_do_key(*edit, &e);
  }

 private:
  UInt8 saved_script_ = 0;
};

TEST_F(Keys, APrefixLastsForOneKey) {
  Set("ab");
  const EventRecord commandT = KeyEvent(0x11, 'T', cmdKey);
  EXPECT_TRUE(do_default_hotkey(*edit, &commandT));
  EXPECT_EQ(edit->m_HotKeyPrefix, 1);
  const EventRecord x = KeyEvent(0x07, 'x');
  EXPECT_FALSE(do_default_hotkey(*edit, &x));  // not listed: the key goes on
  EXPECT_EQ(edit->m_HotKeyPrefix, 0);
  const EventRecord f = KeyEvent(0x03, 'f');
  EXPECT_FALSE(do_default_hotkey(*edit, &f));  // no Command, no prefix
  const EventRecord commandShiftK = KeyEvent(0x28, 'K', cmdKey | shiftKey);
  EXPECT_TRUE(do_default_hotkey(*edit, &commandShiftK));
  EXPECT_EQ(edit->m_HotKeyPrefix, 2);
  EXPECT_EQ(gShiftShortcutKey, 1);
  const EventRecord a = KeyEvent(0x00, 'a');
  EXPECT_TRUE(do_default_hotkey(*edit, &a));  // a listed second stroke
  EXPECT_EQ(edit->m_HotKeyPrefix, 0);
  edit->m_HotKeyPrefix = 7;  // any other state ends like a second stroke
  EXPECT_FALSE(do_default_hotkey(*edit, &commandT));
  EXPECT_EQ(edit->m_HotKeyPrefix, 0);
  const EventRecord optionTab = KeyEvent(kVK_Tab, '\t', cmdKey | optionKey);
  EXPECT_TRUE(do_default_hotkey(*edit, &optionTab));
}

TEST_F(Keys, TakenCombinations) {
  LMenuBar bar;
  auto edit_menu = std::make_unique<LMenu>(ResIDT(130), "Edit");
  SMenuItem undo;
  undo.text = "Undo";
  undo.key = 'Z';
  undo.command = 10212;
  edit_menu->AppendItem(undo);
  bar.InstallMenu(std::move(edit_menu), 0);
  HOTKEY commandZ{cmdKey, 0x06, 'z'};
  EXPECT_EQ(is_hotkey(&commandZ), 2);
  HOTKEY home{0, kVK_Home, 0};
  EXPECT_EQ(is_hotkey(&home), 1);
  HOTKEY commandF{cmdKey, 0x03, 'f'};
  EXPECT_EQ(is_hotkey(&commandF), 1);
  HOTKEY commandShiftT{cmdKey | shiftKey, 0x11, 'T'};
  EXPECT_EQ(is_hotkey(&commandShiftT), 2);
  HOTKEY controlQ{controlKey, 0x0C, 'q'};
  EXPECT_EQ(is_hotkey(&controlQ), 0);
  EXPECT_EQ(is_hotkey(nullptr), 0);
}

// What the built-in shortcuts run is taken, whatever Option and Control add
// (the key handler reads the character and Shift alone), and nothing else.
TEST_F(Keys, WhatTheBuiltInShortcutsRunIsTaken) {
  struct Case {
    const char* what;
    EventModifiers modifiers;
    UInt8 key;
    char character;
    bool taken;
  };
  const Case cases[] = {
      {"Command-Option-H, a superscript", cmdKey | optionKey, 0x04, 'h', true},
      {"Command-Control-H", cmdKey | controlKey, 0x04, 'h', true},
      {"Command-Option-Shift-F, a fraction", cmdKey | optionKey | shiftKey, 0x03, 'f', true},
      {"Command-Option-K, the symbol prefix", cmdKey | optionKey, 0x28, 'k', true},
      {"Command-Option-B", cmdKey | optionKey, 0x0B, 'b', true},
      {"Command-Option-Q", cmdKey | optionKey, 0x0C, 'q', false},
      {"Command-Option-1", cmdKey | optionKey, 0x12, '1', false},
      {"Option-H", optionKey, 0x04, 'h', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HOTKEY key{c.modifiers, c.key, UInt8(c.character)};
    EXPECT_EQ(is_default_hotkey(&key), c.taken);
    const EventRecord event = KeyEvent(c.key, c.character, c.modifiers);
    edit->m_HotKeyPrefix = 0;
    EXPECT_EQ(do_default_hotkey(*edit, &event), c.taken);
  }
  edit->m_HotKeyPrefix = 0;
}

TEST_F(Keys, ShiftMovementSelectsWholeNodes) {
  Set("abR(x)cd");
  for (int i = 0; i < 3; ++i) Key(kVK_RightArrow, 0, shiftKey);
  EXPECT_EQ(edit->m_Selection.active, 1);
  EXPECT_EQ(edit->m_Selection.start.node, nullptr);
  EXPECT_EQ(edit->m_Selection.end.node, NodeAt(edit->m_root, 2));  // the root template taken whole
  EXPECT_EQ(edit->m_Selection.extending, 0);
  EXPECT_EQ(edit->m_Status & CEqEdit::kStatusSkip, 0);
  Key(kVK_LeftArrow);  // a plain arrow collapses to the start
  EXPECT_EQ(edit->m_Selection.active, 0);
  EXPECT_EQ(edit->m_Caret.node, nullptr);
}

// A click on a part selects it by itself and anchors there; a Shift arrow
// that selects nothing from that anchor leaves the caret in a box, not on
// the part.
TEST_F(Keys, AShiftArrowFromAPartSelectedByItselfKeepsTheCaretInItsBox) {
  for (const UInt8 arrow : {kVK_RightArrow, kVK_LeftArrow}) {
    SCOPED_TRACE(int(arrow));
    Set("aR(b)c", 0, 0);
    CEq* root = edit->m_Caret.node->m_next;
    CEq* sign = root->m_child->m_next;
    ASSERT_EQ(sign->m_type, EQTYPE_VARIABLE);
    edit->ed_select(edit->m_root, sign, edit->m_root, sign);
    edit->m_Caret.box = edit->m_Selection.anchorBox = edit->m_root;
    edit->m_Caret.node = edit->m_Selection.anchorNode = sign;
    Key(arrow, 0, shiftKey);
    if (!edit->ed_is_single_part_selected() && edit->m_Caret.node != nullptr) {
      EXPECT_EQ(edit->m_Caret.node->m_parent, edit->m_Caret.box);
    }
  }
}

TEST_F(Keys, AnExceptionInAShiftMovementEndsTheExtension) {
  Set("ab", 0, 1);
  edit->m_Caret.box = nullptr;  // End then finds no box and throws
  Key(kVK_End, 0, shiftKey);
  EXPECT_EQ(edit->m_Selection.extending, 0);
  EXPECT_EQ(edit->m_Status & CEqEdit::kStatusSkip, 0);
}

TEST_F(Keys, CommandArrowsAndOptionArrows) {
  Set("{abc|de}", 0, 0);
  Key(kVK_RightArrow, 0, cmdKey);
  EXPECT_EQ(edit->m_Caret.node, NodeAt(Line(*edit, 0), 2));
  const SInt32 reference = edit->m_Caret.refX;
  Key(kVK_DownArrow, 0, cmdKey);
  EXPECT_EQ(edit->m_Caret.box, Line(*edit, 1));
  EXPECT_EQ(edit->m_Caret.node, NodeAt(Line(*edit, 1), 1));
  EXPECT_EQ(edit->m_Caret.refX, reference);
  SetKeyDown(kVK_RightOption, true);
  Key(kVK_LeftArrow);
  EXPECT_EQ(edit->m_Caret.node, NodeAt(Line(*edit, 1), 1));
}

TEST_F(Keys, ShiftPageKeysZoomWithinTheWindowsBounds) {
  static std::vector<SInt32> obeyed;
  obeyed.clear();
  eq_editor_services().obey_front_window_command = [](SInt32 command) { obeyed.push_back(command); };
  Set("ab");
  edit->eq_set_view_rate(400);
  Key(kVK_PageUp, 0, shiftKey);
  edit->eq_set_view_rate(300);
  Key(kVK_PageUp, 0, shiftKey);
  edit->eq_set_view_rate(100);
  Key(kVK_PageDown, 0, shiftKey);
  edit->eq_set_view_rate(150);
  Key(kVK_PageDown, 0, shiftKey);
  EXPECT_EQ(obeyed, (std::vector<SInt32>{10209, 10208}));
}

TEST_F(Keys, TheScriptRuleAndTypedCharacters) {
  CEqPref::sScriptBoxKeyON = 1;
  Set("x", 0, 0);
  Key(0x16, '^', shiftKey);  // a superscript template, not a character
  EXPECT_EQ(Shown(), "xT17()");
  Set("$a", 0, 1);  // TeX text: the character is typed
  Key(0x16, '^', shiftKey);
  Key(0x07, 'x');
  EXPECT_EQ(Shown(), "$a^x");
}

TEST_F(Keys, ShiftReturnSelectsTheTypedTex) {
  CEqPref::sScriptBoxKeyON = 0;
  Set("a", 0, 0);
  for (const UInt8 c : {'x', '^', '2'}) Key(0x07, c);
  Key(kVK_Return, '\r', shiftKey);
  EXPECT_EQ(edit->m_Selection.active, 1);
  EXPECT_EQ(edit->m_Selection.start.node, NodeAt(edit->m_root, 0));  // from the x before the ^
  EXPECT_EQ(edit->m_Selection.end.node, NodeAt(edit->m_root, 3));
  EXPECT_EQ(g_convert_TeX, 0);
  Set("a\\plusb", 0, 2);
  Key(kVK_Return, '\r', shiftKey);
  EXPECT_EQ(edit->m_Selection.active, 0);
  EXPECT_EQ(Shown(), "a\\plusb");
}

// ---- The automatic style of a long word ----

class WordKeys : public Keys {
 protected:
  void SetUp() override {
    Keys::SetUp();
    saved_style_ = CEqPref::sAutoApplyStyle;
    CEqPref::sAutoApplyStyle = 0x9F;  // functions, letters, digits; capital words upright
  }
  void TearDown() override {
    CEqPref::sAutoApplyStyle = saved_style_;
    Keys::TearDown();
  }
  void Type(const std::string& text) {
    for (const char c : text) Key(0x07, UInt8(c));
  }
  // The styles of the equation's characters, one digit each.
  std::string Styles() const {
    std::string out;
    for (const CEq* n = edit->m_root->m_child; n != nullptr; n = n->m_next) out += char('0' + n->m_style);
    return out;
  }

 private:
  SInt16 saved_style_ = 0;
};

// A row typed one key at a time is styled in work that grows with its
// length: each key starts from what the keys before it found of the word
// (whether it begins with a capital) instead of walking back to its start.
TEST_F(WordKeys, ARowTypedKeyByKeyIsStyledInLinearWork) {
  struct Case {
    const char* what;
    const char* first;  // then piece over and over
    const char* piece;
    char letters;  // the style of each letter outside a function name
  };
  const Case cases[] = {
      {"lower-case word", "x", "x", '0' + EQSTYLE_VARIABLE},
      {"word with a capital first", "B", "x", '0' + EQSTYLE_MATH},
      {"function names in a capital word", "B", "xsin", '0' + EQSTYLE_MATH},
  };
  for (const Case& c : cases) {
    long walked[2] = {};
    for (const size_t letters : {200u, 800u}) {
      edit = std::make_unique<CEqEdit>();
      edit->eq_set_view_rate(100);
      Set("");
      edit->m_no_uc_variable = 1;
      std::string text = c.first;
      while (text.size() < letters) text += c.piece;
      const long before = CEqWordCase::links_walked();
      Type(text);
      walked[letters == 800u] = CEqWordCase::links_walked() - before;
      const std::string styles = Styles();
      ASSERT_EQ(styles.size(), text.size()) << c.what;
      for (size_t i = 0; i < text.size(); ++i) {
        if (styles[i] != '0' + EQSTYLE_FUNCTION) ASSERT_EQ(styles[i], c.letters) << c.what << " at " << i;
      }
    }
    EXPECT_LE(walked[1], 5 * walked[0]) << c.what;
  }
}

// What a key keeps of the word stands at or before it, where the next key
// goes in: a letter typed after a digit joins the capital word behind it,
// which then begins with a small letter.
TEST_F(WordKeys, ALetterTypedBeforeACapitalWordJoinsIt) {
  Set("Abc", 0, -1);
  edit->m_no_uc_variable = 1;
  Type("5x");
  const std::string variable(4, '0' + EQSTYLE_VARIABLE);
  EXPECT_EQ(Styles(), std::string(1, '0' + EQSTYLE_NUMBER) + variable);
}

TEST_F(Keys, AKeyThatTypesNoCharacterInsertsNothing) {
  Set("ab", 0, 1);
  Key(0x27, 0);  // a dead key held down repeats with no character
  EXPECT_EQ(Shown(), "ab");
  EXPECT_EQ(Undos(), 0u);
}

// A character Mac OS Roman lacks comes with byte 0 and its code point; the
// editor puts in the node the typed-character reader's KVF text gives. The
// reader here is a table of the texts the conversion engine writes.
struct TypedCharacterCase {
  const char* name;
  UInt32 unicode;
  const char* after;  // typed between "a" and "b"
  long beeps;
};
constexpr TypedCharacterCase kTypedCharacterCases[] = {
    {"a Greek letter is its symbol", 0x03B1, "a\\alphab", 0},
    {"a relation is its symbol", 0x2266, "a\\leqqb", 0},
    {"a CJK character is two-byte text", 0x4E2D, "a<9286>b", 0},
    {"a double integral sign is an integral", 0x222C, "aT30()b", 0},
    {"one the readers place nowhere beeps", 0x0436, "ab", 1},
    {"one the model reads as '?' beeps", 0x2A0C, "ab", 1},
    {"one that makes two nodes beeps", 0x2A74, "ab", 1},
};

// The settings the engine writes before the content.
constexpr char kEngineSettings[] =
    "\\SETTING\r{\r\\SSNAME(Default Setting)\r\\CLR(0,Normal Text,1,1,0,0,0,0,1.0)\r\\BKCLR(0)\r\\SUM(2)\r"
    "\\INT(1)\r\\SHOWBASE(0)\r}\r";

class TypedCharacters : public Keys {
 protected:
  void SetUp() override {
    Keys::SetUp();
    eq_editor_services().read_typed_character = [](UInt32 codePoint, std::string& kvf) {
      static const std::map<UInt32, std::string> kContents = {
          {0x03B1, "\\S(57)"},          {0x2266, "\\S(258)"},
          {0x4E2D, "\\W(\x92\x86)"},    {0x222C, "\\T(30){\\B{}\\I(0,2)}"},
          {0x2A0C, "\\S(9999)"},        {0x2A74, "\\C(::)\\S(233)"},
      };
      const auto it = kContents.find(codePoint);
      if (it == kContents.end()) return false;
      kvf = std::string(kEngineSettings) + "\\CONTENT\r{\r\\B{" + it->second + "}\r}\r";
      return true;
    };
  }
  void Unicode(UInt32 codePoint) {
    EventRecord e = KeyEvent(0x00, 0);
    e.unicode = codePoint;
    ed_do_key(*edit, &e);
  }
};

TEST_F(TypedCharacters, ACharacterMacOSRomanLacksIsTheNodeItsReaderGives) {
  for (const TypedCharacterCase& c : kTypedCharacterCases) {
    SCOPED_TRACE(c.name);
    Set("");
    ResetAlerts();
    Key(0x00, 'a');
    Unicode(c.unicode);
    Key(0x0B, 'b');
    EXPECT_EQ(Shown(), c.after);
    EXPECT_EQ(BeepCount(), c.beeps);
    EXPECT_TRUE(AlertsShown().empty());
  }
}

TEST_F(TypedCharacters, ATypedSymbolJoinsTheTypingRunAtTheCaretsSizeAndColour) {
  Set("");
  edit->m_current_color = 5;
  Key(0x00, 'a');
  Unicode(0x03B1);
  Key(0x0B, 'b');
  const CEq* alpha = NodeAt(edit->m_root, 1);
  EXPECT_EQ(alpha->m_size, edit->m_Style.size);
  EXPECT_EQ(alpha->m_color, 5u);
  EXPECT_EQ(Undos(), 1u) << "one typing run";
  edit->m_ActionMgr.Undo();
  EXPECT_EQ(Shown(), "");
  edit->m_ActionMgr.Redo();
  EXPECT_EQ(Shown(), "a\\alphab");
}

TEST_F(TypedCharacters, ATypedCharacterReplacesTheSelection) {
  Set("xyz", 0, 2);
  Select(0, 0, 0, 1);  // "y"
  Unicode(0x03B1);
  EXPECT_EQ(Shown(), "x\\alphaz");
  edit->m_ActionMgr.Undo();
  EXPECT_EQ(Shown(), "xyz");
}

}  // namespace
}  // namespace edtest
