// The keyboard layout as the desktop has it: under each of a few X layouts,
// the character the program reads for every letter place is the first
// keysym the X server's own keymap lists for that key.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "platform/display/gtk/KeyTable.h"
#include "tests/support/DesktopSession.h"

namespace {

using dztest::kPatience;

// The virtual key codes of the letter places of a US keyboard.
constexpr UInt8 kLetterPlaces[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0B, 0x0C, 0x0D,
                                   0x0E, 0x0F, 0x10, 0x11, 0x1F, 0x20, 0x22, 0x23, 0x25, 0x26, 0x28, 0x2D, 0x2E};

// The X keymap as xkbcomp writes it: the key name of each X key code and the
// first keysym of group 1 of each key name.
struct Keymap {
  std::map<int, std::string> names;
  std::map<std::string, std::string> firstKeysyms;
};

Keymap ParseKeymap(const std::string& text) {
  Keymap keymap;
  static const std::regex code(R"(<(\w+)>\s*=\s*(\d+)\s*;)");
  for (std::sregex_iterator it(text.begin(), text.end(), code), end; it != end; ++it)
    keymap.names.emplace(std::stoi((*it)[2].str()), (*it)[1].str());
  // "key <AC01> { [ a, A ] };" or "key <AB01> { type= ..., symbols[Group1]= [ y, Y, ... ] };"
  static const std::regex key(R"(key\s+<(\w+)>\s*\{([^}]*)\})");
  static const std::regex first(R"((?:\{|symbols\[Group1\]\s*=)\s*\[\s*([^,\s\]]+))");
  for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it) {
    const std::string body = "{" + (*it)[2].str();
    std::smatch m;
    if (std::regex_search(body, m, first)) keymap.firstKeysyms.emplace((*it)[1].str(), m[1].str());
  }
  return keymap;
}

// The character of a keysym the letter places of these layouts give: a
// letter names itself; -1 for one this table does not know.
int CharacterOfKeysym(const std::string& keysym) {
  if (keysym.size() == 1) return UInt8(keysym[0]);
  static const std::map<std::string, char> kNamed = {{"comma", ','}, {"semicolon", ';'}, {"colon", ':'}};
  const auto it = kNamed.find(keysym);
  return it == kNamed.end() ? -1 : it->second;
}

class DesktopKeyLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(session.Error(), "");
    for (const char* tool : {"setxkbmap", "xkbcomp"}) {
      std::string why;
      ASSERT_FALSE(dztest::FindTool(tool, &why).empty()) << why;
    }
  }
  // The character the program reads for each key code under the layout.
  std::map<int, int> ProgramCharacters() {
    std::string out;
    EXPECT_EQ(session.Run({DZ_PROBE, "keys"}, &out, kPatience, {"ASAN_OPTIONS=detect_leaks=0"}), 0) << out;
    std::map<int, int> characters;
    std::istringstream lines(out);
    for (std::string word; lines >> word;) {
      int code = 0, character = 0;
      if (word == "key" && lines >> code >> character) characters[code] = character;
    }
    return characters;
  }

  dztest::DesktopSession session;
};

TEST_F(DesktopKeyLayout, EveryLetterPlaceReadsTheLayoutsCharacter) {
  struct Case {
    const char* layout;
    UInt8 place;
    char expected;  // one place the layout moves
  };
  const Case cases[] = {{"us", 0x10, 'y'}, {"de", 0x10, 'z'}, {"fr", 0x00, 'q'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    std::string out;
    ASSERT_EQ(session.Run({"setxkbmap", c.layout}, &out), 0) << out;
    std::string dump;
    ASSERT_EQ(session.Run({"sh", "-c", "xkbcomp \"$DISPLAY\" - 2>/dev/null"}, &dump), 0);
    const Keymap keymap = ParseKeymap(dump);
    const std::map<int, int> program = ProgramCharacters();
    ASSERT_EQ(program.size(), 128u);
    for (const UInt8 place : kLetterPlaces) {
      const int x = XKeycodeOfMacKeyCode(place);
      ASSERT_TRUE(keymap.names.count(x)) << "no key name for X code " << x;
      const std::string& name = keymap.names.at(x);
      ASSERT_TRUE(keymap.firstKeysyms.count(name)) << "no symbols for " << name;
      EXPECT_EQ(program.at(place), CharacterOfKeysym(keymap.firstKeysyms.at(name)))
          << "place " << int(place) << " (" << name << ", " << keymap.firstKeysyms.at(name) << ")";
    }
    EXPECT_EQ(program.at(c.place), c.expected);
  }
}

}  // namespace
