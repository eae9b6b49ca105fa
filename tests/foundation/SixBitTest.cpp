#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/sixbit.h"
#include "foundation/zip.h"

namespace {

std::string Pack(const std::string& bytes) {
  std::string out((4 * bytes.size() + 2) / 3 + 1, '?');
  const SInt32 n = make6BitData(reinterpret_cast<const unsigned char*>(bytes.data()), out.data(), SInt32(bytes.size()));
  return out.substr(0, size_t(n));
}

std::string Web(const std::string& bytes) {
  std::string out((4 * bytes.size() + 2) / 3 + 9, '?');
  const SInt32 n =
      make6BitWebData(reinterpret_cast<const unsigned char*>(bytes.data()), out.data(), SInt32(bytes.size()));
  EXPECT_EQ(out[size_t(n)], '\0');
  return out.substr(0, size_t(n));
}

std::string Unpack(const std::string& text) {
  std::vector<unsigned char> out(6 * text.size() / 8 + 1, 0xEE);
  const SInt32 n = make8BitData(text.data(), out.data(), SInt32(text.size()));
  EXPECT_EQ(out[size_t(n)], 0);
  return std::string(out.begin(), out.begin() + n);
}

TEST(SixBit, PackingVectors) {
  struct Case {
    std::string bytes, packed;
  };
  for (const Case& c : {Case{"abc", "HF9S"}, Case{"a", "H@"}, Case{"ab", "HF8"}, Case{"\xFF\xFF\xFF", "oooo"},
                        Case{std::string(3, '\0'), "0000"}, Case{"", ""}}) {
    EXPECT_EQ(Pack(c.bytes), c.packed);
    EXPECT_EQ(Unpack(c.packed), c.bytes);
  }
  EXPECT_EQ(make6BitData(nullptr, nullptr, 3), 0);
}

TEST(SixBit, WebForm) {
  EXPECT_EQ(Web("a"), "KVF.H*.kvf");
  // The values written < > @ \ (12, 14, 16 and 44): each has its own stand-in.
  EXPECT_EQ(Pack("\x30\xE4\x2C"), "<>@\\");
  EXPECT_EQ(Web("\x30\xE4\x2C"), "KVF.()*|.kvf");
  EXPECT_EQ(Web(""), "KVF..kvf");
  EXPECT_EQ(make6BitWebData(nullptr, nullptr, 1), 0);
  struct Case {
    const char* text;
    std::string bytes;
  };
  for (const Case& c : {
           Case{"KVF.H*.kvf", "a"},
           Case{"KVF.H\r\n% *.kvf", "a"},     // a carrier's line break, comment mark and indent
           Case{"KVF.HF9S", "abc"},           // no end mark: every character after the prefix
           Case{"KVF.  HF\t9S .k v f", "abc"},
           Case{"HF9S", "abc"},
           Case{"HF9", "ab"},
       }) {
    EXPECT_EQ(Unpack(c.text), c.bytes) << c.text;
  }
  // The plain form drops nothing: a space inside changes the bytes.
  EXPECT_NE(Unpack("HF 9S"), "abc");
  EXPECT_EQ(Unpack("HF9SH").size(), 3u);  // a single last value gives no byte
  EXPECT_EQ(Unpack("HF9SH@").size(), 4u);
  EXPECT_EQ(make8BitData(nullptr, nullptr, 4), 0);
}

TEST(SixBit, EveryByteSurvivesTheWebForm) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  const std::string web = Web(all);
  for (char c : web.substr(4, web.size() - 8)) {
    EXPECT_TRUE(c != '<' && c != '>' && c != '@' && c != '\\') << c;
  }
  EXPECT_EQ(Unpack(web), all);
}

// A settings-like text of about n bytes: lines alike but for their numbers,
// as an equation's text mostly is.
std::string SettingsText(size_t n) {
  std::string text = "\\SETTING{";
  for (int i = 0; text.size() < n; ++i)
    text += "\\sz(" + std::to_string(i) + ", " + std::to_string(i * 37 % 101) + "pt)\r";
  return text + "}";
}

TEST(SixBit, KvfWebDataIsTheWebFormOfTheCompressedText) {
  // Empty, short, an equation's usual length, and one past the length packed
  // at the faster level.
  const std::string texts[] = {"", "\\B{\\C(x=y)}", SettingsText(4000), SettingsText(70000)};
  for (const std::string& text : texts) {
    Handle web = MakeKVFWebData(HString(text.c_str()));
    ASSERT_NE(web, nullptr);
    const std::string form(*web, size_t(GetHandleSize(web)));
    DisposeHandle(web);
    EXPECT_EQ(KVFWebText(text), form) << "the text and the block are one form";
    ASSERT_EQ(form.substr(0, 4), "KVF.");
    const std::string packed = Unpack(form);
    Handle h = unzip(packed.data(), UInt32(packed.size()));
    ASSERT_NE(h, nullptr) << text.size();
    EXPECT_EQ(*h, text);  // the zero tail ends the text
    DisposeHandle(h);
  }
}

std::string UnzippedWebText(const std::string& text) {
  const std::string packed = Unpack(KVFWebText(text));
  Handle h = unzip(packed.data(), UInt32(packed.size()));
  if (h == nullptr) return "<null>";
  std::string back(*h);
  DisposeHandle(h);
  return back;
}

// Texts of one program share their settings section byte for byte, which
// is packed once and reused: every form of the section, and texts whose
// settings change between others, read back as they were.
TEST(SixBit, KvfWebTextOfTextsSharingSettingsReadsBack) {
  const std::string settings = "\\SETTING\r{\r" + SettingsText(4000).substr(9) + "\r";
  auto document = [&](const std::string& date, const std::string& section) {
    return "\\INFORMATION\r{\r\\DATE(" + date + ")\r}\r\r" + section + "\r\r\\CONTENT\r{\r\\B{\\C(" + date +
           ")}\r}\r";
  };
  const std::string texts[] = {
      document("1", settings),
      document("2", settings),                          // the same settings again
      document("3", "\\SETTING{\\sz(0,1,12)}"),       // others, then the first again
      document("4", settings),
      document("5", settings.substr(0, settings.size() - 2)),  // settings that never close
      document("6", "\\SETTING\\sz(0,1,12)}"),        // no opening brace
      document("7", ""),                                // none
      settings,                                         // the settings alone
      "\\SETTING{}",
  };
  for (const std::string& text : texts) EXPECT_EQ(UnzippedWebText(text), text) << text.substr(0, 40);
  const std::string big = document("8", "\\SETTING{" + SettingsText(70000) + "}");
  EXPECT_EQ(UnzippedWebText(big), big) << "past the small-text length";
}

}  // namespace
