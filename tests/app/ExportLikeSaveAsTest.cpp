// The command line's export writes what Save As writes: the same guarded
// save, at the same scale, with the same options. Every 20th equation
// fixture goes through both into PNG, PDF and SVG. The files differ only in
// the information block of the equation text they carry (the window's
// title and place, the date of the save), so that block is set aside; PNG
// is compared by its header, resolution and pixels, PDF by its page size
// and the page Poppler draws, SVG by its text.
#include <gtest/gtest.h>

#include <regex>

#include "DocumentTestSupport.h"
#include "app/BatchExport.h"
#include "app/document/SaveAsNaming.h"
#include "platform/framework/core/LCommander.h"
#include "platform/nav/FileChooser.h"
#include "preferences/CEqPref.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;

// The equation text without its information block.
std::string WithoutInformation(const std::string& kvf) {
  static const std::regex information("\\\\INFORMATION\r\\{[^}]*\\}\r\r");
  return std::regex_replace(kvf, information, "");
}

// PNG: the chunks that say what the picture is, and its pixels as
// ImageMagick reads them.
std::string ComparablePng(const fs::path& file, const std::string& bytes) {
  std::string out;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const size_t length = (UInt8(bytes[at]) << 24) | (UInt8(bytes[at + 1]) << 16) | (UInt8(bytes[at + 2]) << 8) |
                          UInt8(bytes[at + 3]);
    const std::string type = bytes.substr(at + 4, 4);
    if (type == "IHDR" || type == "pHYs") out += type + bytes.substr(at + 8, length);
    at += 12 + length;
  }
  std::string pixels;
  EXPECT_EQ(dztest::RunProgramWithOutput({"convert", file.string(), "rgba:-"}, &pixels), 0) << file;
  return out + pixels;
}

// PDF: the page's size and the page drawn at 144 dpi.
std::string ComparablePdf(const fs::path& file) {
  std::string info, page;
  EXPECT_EQ(dztest::RunProgramWithOutput({"pdfinfo", file.string()}, &info), 0) << file;
  std::smatch size;
  std::regex_search(info, size, std::regex("Page size:[^\n]*"));
  EXPECT_EQ(dztest::RunProgramWithOutput({"pdftoppm", "-r", "144", "-png", file.string()}, &page), 0) << file;
  return size.str() + "\n" + page;
}

// SVG: the text, its equation comment unpacked and without the information,
// and its ids without their prefix (a hash of that comment).
std::string ComparableSvg(const std::string& text) {
  const std::string open = "<!--KVFDATA";
  const size_t from = text.find(open);
  const size_t to = text.find("-->", from);
  if (from == std::string::npos || to == std::string::npos) return text;
  const std::string packed = text.substr(from + open.size(), to - from - open.size());
  static const std::regex idPrefix("dz[0-9a-f]{8}-");
  return std::regex_replace(text.substr(0, from), idPrefix, "dz-") +
         WithoutInformation(dztest::UnpackedKvfText(packed)) + std::regex_replace(text.substr(to), idPrefix, "dz-");
}

struct PictureType {
  const char* name;
  std::string (*comparable)(const fs::path& file, const std::string& bytes);
};

const PictureType kTypes[] = {
    {"png", ComparablePng},
    {"pdf", [](const fs::path& file, const std::string&) { return ComparablePdf(file); }},
    {"svg", [](const fs::path&, const std::string& bytes) { return ComparableSvg(bytes); }},
};

class ExportLikeSaveAs : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dztest::RunProgramsWithoutDisplay();
    // Both sides with the settings of a fresh user (the other application
    // tests zero them): the program started again on an empty home.
    shell.reset();
    bInstanceFlag = false;
    fs::remove_all(HomeFolder());
    PointEnvironmentInto(HomeFolder());
    CEqPref::ResetStatics();
    shell = std::make_unique<CEqApp>();
    ASSERT_TRUE(shell->Prepare());
  }

  // Save As from the document's window into `to`, the type chosen in the panel.
  void SaveAs(const fs::path& source, const fs::path& to, OSType type, int epsMode) {
    CEqDocument* document = Open(source);
    ASSERT_NE(document, nullptr) << source;
    SavePanelValues values;
    values.popupItem = FileTypeToMenu(type, epsMode) - kSaveAsFirstItem;
    ScriptSaveFile({{{SavePanelControl::kPopup, values}}, to.filename().string(), to.parent_path().string(), true});
    document->ProcessCommand(cmd_SaveAs);
    EXPECT_TRUE(fs::is_regular_file(to)) << to << ": " << LastAlertText();
    document->Close();
  }
};

TEST_F(ExportLikeSaveAs, PngPdfAndSvgAreWhatSaveAsWrites) {
  std::vector<fs::path> sources;
  const std::vector<eqtest::EquationFixture> all = eqtest::ReadEquationIndex();
  for (size_t i = 0; i < all.size(); i += 20) sources.push_back(CopyFixture(all[i].file, all[i].file));
  for (const PictureType& picture : kTypes) {
    SCOPED_TRACE(picture.name);
    const ExportTypeName& type = *FindExportType(picture.name);
    const fs::path saved = folder / picture.name / "saved", exported = folder / picture.name / "exported";
    fs::create_directories(saved);
    fs::create_directories(exported);
    for (const fs::path& source : sources)
      SaveAs(source, saved / source.stem().concat(type.extension), type.type, type.epsMode);

    std::vector<std::string> args = {DZ_PROGRAM, "--export", picture.name, "-o", exported.string()};
    for (const fs::path& source : sources) args.push_back(source.string());
    std::string err;
    ASSERT_EQ(dztest::RunProgram(args, &err), 0) << err;
    for (const fs::path& source : sources) {
      SCOPED_TRACE(source.filename().string());
      const fs::path a = saved / source.stem().concat(type.extension);
      const fs::path b = exported / source.stem().concat(type.extension);
      EXPECT_EQ(eqtest::FirstDifference(picture.comparable(a, ReadFile(a)), picture.comparable(b, ReadFile(b))), "")
          << a << " and " << b << " differ";
    }
  }
}

}  // namespace
