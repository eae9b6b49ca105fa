// The command line's export writes what Save As writes: the same guarded
// save, at the same scale, with the same options. Every 20th equation
// fixture goes through both into every type the command line names. The
// files differ only in the information block of the equation text they
// carry (the window's title and place, the date of the save) and in the
// minute a writer stamps, so those are set aside; PNG is compared by its
// header, resolution and pixels, the other pictures by their pixels, PDF by
// its page size and the page Poppler draws, SVG and the text forms by
// their text.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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

// Any other picture: its size and pixels as ImageMagick reads them, without
// the comment that carries the equation text.
std::string ComparablePixels(const fs::path& file, const std::string&) {
  std::string pixels;
  EXPECT_EQ(dztest::RunProgramWithOutput({"convert", file.string(), "-strip", "-depth", "8", "ppm:-"}, &pixels), 0)
      << file;
  return pixels;
}

// A text form, or EPS: the packed equation text unpacked without its
// information, and the minute or day the writer stamps set aside.
std::string ComparableText(const fs::path&, const std::string& bytes) {
  static const std::regex packed("KVF\\.[!-~]*?\\.kvf"), epsBlock("%%KVFDataBegin[\\s\\S]*?%%KVFDataEnd"),
      stamp("[0-9]{4}\\.[0-9]{2}\\.[0-9]{2} [0-9]{2}:[0-9]{2}|%%CreationDate:[^\r\n]*");
  std::string out, text = std::regex_replace(std::regex_replace(bytes, epsBlock, "(EPS equation text)"), stamp, "(date)");
  std::smatch match;
  while (std::regex_search(text, match, packed)) {
    out += match.prefix().str() + WithoutInformation(dztest::UnpackedKvfText(match.str()));
    text = match.suffix().str();
  }
  return out + text;
}

struct SavedType {
  const char* name;
  std::string (*comparable)(const fs::path& file, const std::string& bytes);
};

const SavedType kTypes[] = {
    {"png", ComparablePng},
    {"pdf", [](const fs::path& file, const std::string&) { return ComparablePdf(file); }},
    {"svg", [](const fs::path&, const std::string& bytes) { return ComparableSvg(bytes); }},
    {"kvf", [](const fs::path&, const std::string& bytes) { return WithoutInformation(bytes); }},
    {"jpeg", ComparablePixels},
    {"gif", ComparablePixels},
    {"tiff", ComparablePixels},
    {"pict", ComparablePixels},
    {"pict-gray", ComparablePixels},
    {"eps", ComparableText},
    {"eps-gray", ComparableText},
    {"tex", ComparableText},
    {"mathml", ComparableText},
    {"latex", ComparableText},
    {"amslatex", ComparableText},
    {"wiki", ComparableText},
    {"asciimath", ComparableText},
    {"speech", ComparableText},
};

class ExportLikeSaveAs : public AppTest, public ::testing::WithParamInterface<SavedType> {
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

  // Save As from the document's window into `to`, the type chosen in the
  // panel: the alert that said why nothing was written, or "".
  std::string SaveAs(const fs::path& source, const fs::path& to, OSType type, int epsMode) {
    CEqDocument* document = Open(source);
    EXPECT_NE(document, nullptr) << source;
    if (document == nullptr) return "not opened";
    SavePanelValues values;
    values.popupItem = FileTypeToMenu(type, epsMode) - kSaveAsFirstItem;
    ScriptSaveFile({{{SavePanelControl::kPopup, values}}, to.filename().string(), to.parent_path().string(), true});
    document->ProcessCommand(cmd_SaveAs);
    const std::string refusal = fs::is_regular_file(to) ? "" : LastAlertText();
    document->Close();
    return refusal;
  }
};

TEST_P(ExportLikeSaveAs, EveryTypeIsWhatSaveAsWrites) {
  std::vector<fs::path> sources;
  const std::vector<eqtest::EquationFixture> all = eqtest::ReadEquationIndex();
  for (size_t i = 0; i < all.size(); i += 20) sources.push_back(CopyFixture(all[i].file, all[i].file));
  const SavedType& picture = GetParam();
  const ExportTypeName& type = *FindExportType(picture.name);
  const fs::path saved = folder / picture.name / "saved", exported = folder / picture.name / "exported";
  fs::create_directories(saved);
  fs::create_directories(exported);
  std::map<fs::path, std::string> refusals;
  for (const fs::path& source : sources)
    refusals[source] = SaveAs(source, saved / source.stem().concat(type.extension), type.type, type.epsMode);

  std::vector<std::string> args = {DZ_PROGRAM, "--export", picture.name, "-o", exported.string()};
  for (const fs::path& source : sources) args.push_back(source.string());
  // 1: an input was not exported, 3: one was exported with a loss said.
  std::string err;
  const int status = dztest::RunProgram(args, &err);
  ASSERT_TRUE(status == 0 || status == 1 || status == 3) << status << ": " << err;
  for (const fs::path& source : sources) {
    SCOPED_TRACE(source.filename().string());
    const fs::path a = saved / source.stem().concat(type.extension);
    const fs::path b = exported / source.stem().concat(type.extension);
    // What Save As refuses (a spoken text with nothing to say), the
    // export refuses with the same reason.
    if (!refusals[source].empty()) {
      EXPECT_FALSE(fs::exists(b)) << b;
      EXPECT_NE(err.find(source.string() + ": not saved as " + b.string() + ": " + refusals[source]),
                std::string::npos)
          << refusals[source] << " not in " << err;
      continue;
    }
    EXPECT_EQ(eqtest::FirstDifference(picture.comparable(a, ReadFile(a)), picture.comparable(b, ReadFile(b))), "")
        << a << " and " << b << " differ";
  }
}

// Each type a test of its own, so that the types run side by side.
INSTANTIATE_TEST_SUITE_P(Shards, ExportLikeSaveAs, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<SavedType>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
