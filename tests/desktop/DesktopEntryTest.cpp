// The desktop's view of the program: its .desktop entry is valid, and an
// equation file is known as application/x-dezodavov-kvf by its extension and,
// without one, by its first bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/DesktopSession.h"

namespace {

namespace fs = std::filesystem;

const std::string kDesktopFolder = std::string(DZ_SOURCE_DIR) + "/resources/desktop";
const std::string kFixture = std::string(DZ_FIXTURES_DIR) + "/equations/accent-03-vec.kvf";

void Require(const char* tool) {
  std::string why;
  ASSERT_FALSE(dztest::FindTool(tool, &why).empty()) << why;
}

TEST(DesktopEntry, ValidatesSilently) {
  Require("desktop-file-validate");
  dztest::DesktopSession session;
  ASSERT_EQ(session.Error(), "");
  std::string output;
  EXPECT_EQ(session.Run({"desktop-file-validate", kDesktopFolder + "/dezodavov.desktop"}, &output), 0);
  EXPECT_EQ(output, "");
}

class MimeType : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"update-mime-database", "gio", "xdg-mime"}) Require(tool);
    ASSERT_EQ(session.Error(), "");
    fs::copy_file(kFixture, session.Folder() + "/x.kvf");
    fs::copy_file(kFixture, session.Folder() + "/equation");
  }

  // Installs the type (its XML with `magic` as the value) into the session's
  // data folder, as the program's installation does.
  void Install(const std::string& magic) {
    std::ifstream in(kDesktopFolder + "/dezodavov-kvf.xml");
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string shipped = "value=\"\\\\INFORMATION\"";
    ASSERT_NE(xml.find(shipped), std::string::npos);
    xml.replace(xml.find(shipped), shipped.size(), "value=\"" + magic + "\"");
    const std::string mime = session.Folder() + "/data/mime";
    fs::create_directories(mime + "/packages");
    std::ofstream(mime + "/packages/dezodavov-kvf.xml") << xml;
    ASSERT_EQ(session.Run({"update-mime-database", mime}), 0);
  }

  std::string GioType(const std::string& file) {
    std::string out;
    session.Run({"gio", "info", "-a", "standard::content-type", session.Folder() + "/" + file}, &out);
    const std::string key = "standard::content-type: ";
    const size_t at = out.find(key);
    return at == std::string::npos ? out : out.substr(at + key.size(), out.find('\n', at) - at - key.size());
  }

  std::string XdgType(const std::string& file) {
    std::string out;
    session.Run({"xdg-mime", "query", "filetype", session.Folder() + "/" + file}, &out, std::chrono::seconds(20),
                {"XDG_CURRENT_DESKTOP=GNOME"});
    return out.substr(0, out.find('\n'));
  }

  dztest::DesktopSession session;
};

TEST_F(MimeType, IsFoundByExtensionAndByFirstBytes) {
  Install("\\\\INFORMATION");
  for (const char* file : {"x.kvf", "equation"}) {
    EXPECT_EQ(GioType(file), "application/x-dezodavov-kvf") << file;
    EXPECT_EQ(XdgType(file), "application/x-dezodavov-kvf") << file;
  }
}

// The file goes on with a line break before its brace: a value with the
// brace would never match.
TEST_F(MimeType, TheBraceIsNotPartOfTheMagic) {
  Install("\\\\INFORMATION{");
  EXPECT_EQ(GioType("x.kvf"), "application/x-dezodavov-kvf");
  EXPECT_NE(GioType("equation"), "application/x-dezodavov-kvf");
}

}  // namespace
