// END-TO-END: every equation fixture written as MathML, LaTeX, AsciiMath and
// the TeX dialect, read back into the fixture's own settings and drawn
// again. Each comes back identical (the same KVF content) or draws the same
// (the same pixels on the screen, at 100 % and magnified), and its writer
// records no warning; or it
// is a listed loss: a row of the committed table of what the format cannot
// carry, with the warning the writer records for it. A loss not listed or
// not warned of fails, and so does a listed one that comes back or whose
// warning changed, and a warning where nothing was lost.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlLatexText.h"
#include "model/kvf/KvfWriter.h"
#include "tests/export/ExportTestSupport.h"
#include "tests/MathMLConvert/MathMLImportSupport.h"
#include "tests/support/TestOutput.h"
#include "texdialect/TexDialect.h"
#include "texdialect/TexImport.h"
#include "texdialect/TexReader.h"

namespace {

struct ListedLoss {
  const char* file;
  const char* format;
  const char* warning;
};
#include "tests/export/TextRoundTripLosses.inc"

using mathmltest::ImportParams;

// The warnings of the engine's last conversion, as the table lists them.
std::string RecordedWarnings() {
  std::string out;
  for (const CMlWarning::Entry& e : MlLastReport().warnings.Entries())
    out += (out.empty() ? "" : "; ") + e.message + ": " + e.detail;
  return out.empty() ? "silent" : out;
}

// One format's way out of KVF and back: the text written, the warnings the
// writer recorded and the KVF content read back (empty when the reader
// refuses the text).
struct Trip {
  std::string text, warnings, content;
};

// The "\CONTENT" part of a KVF text; empty without one.
std::string ContentOf(const std::string& kvf) {
  const std::size_t at = kvf.find("\\CONTENT");
  return at == std::string::npos ? std::string() : kvf.substr(at);
}

// The colour and font lines of a KVF text as a settings group of their
// own, as a paste takes them in: it merges a text's colours into the
// document's table (a colour the document has is its record there), so the
// records a reader numbers for itself come back as the colours they name,
// and an item font a reader names is drawn in that font.
std::string PastedSettingsOf(const std::string& kvf) {
  std::string lines;
  for (const char* command : {"\\CLR(", "\\FONT("}) {
    for (std::size_t at = kvf.find(command); at != std::string::npos; at = kvf.find(command, at)) {
      const std::size_t end = kvf.find(')', at);
      if (end == std::string::npos) break;
      lines += kvf.substr(at, end + 1 - at);
      at = end;
    }
  }
  return lines.empty() ? lines : "\\SETTING{" + lines + "}";
}

Trip ThroughEngine(const std::string& kvf, bool (*write)(const std::string&, std::string&),
                   bool (*read)(const std::string&, std::string&)) {
  Trip trip;
  if (!write(kvf, trip.text)) return trip;
  trip.warnings = RecordedWarnings();
  std::string back;
  if (read(trip.text, back) && !ContentOf(back).empty()) trip.content = PastedSettingsOf(back) + ContentOf(back);
  return trip;
}

bool WriteMathML(const std::string& kvf, std::string& out) {
  st_export_param p{};
  p.nNamespace = 2;
  p.nMinimizeAttr = 1;  // the option's default
  return ExportToMathML(kvf, out, p, "", "", "");
}
bool ReadMathML(const std::string& text, std::string& kvf) { return ImportFromMathML(text, kvf, ImportParams()); }

// The bare formula with the packages. The table's LaTeX has every package
// the writer may use but mathdesign, which cannot go with amsmath: asked
// for together, the writer drops it with a warning, which would then stand
// for every fixture instead of what it lost.
template <uint32_t Packages>
bool WriteLatex(const std::string& kvf, std::string& out) {
  st_export_param_ltx p{};
  p.nMode = 4;
  p.ulPackages = Packages;
  std::strncpy(p.szLineEnd, "\n", sizeof p.szLineEnd - 1);
  return ExportToLatex(kvf, out, p, "", "", "");
}
constexpr uint32_t kEveryPackage = ~uint32_t(kMlMathDesignPackage);
bool ReadLatex(const std::string& text, std::string& kvf) {
  bool more = false;
  std::string rest;
  return ImportFromLatex("$" + text + "$", kvf, ImportParams(), more, rest) && !more;
}

bool WriteAsciiMath(const std::string& kvf, std::string& out) { return ExportToAsciiMath(kvf, out, {0, 0}); }
bool ReadAsciiMath(const std::string& text, std::string& kvf) { return ImportFromAsciiMath(text, kvf, ImportParams()); }

const char* const kFormats[] = {"MathML", "LaTeX", "AsciiMath", "TeX dialect"};

enum class Outcome { kIdentical, kDrawsTheSame, kLost };

class TextRoundTripDrawing : public extest::ExportTest {
 protected:
  // The TeX dialect of the open document, read back as KVF content.
  Trip ThroughTexDialect() {
    Trip trip;
    std::vector<TexLoss> losses;
    Handle text = ExportTex(&Doc(), Doc().m_root, 0, &losses);
    if (text == nullptr) return trip;
    trip.text.assign(*text, std::size_t(GetHandleSize(text)));
    DisposeHandle(text);
    if (!trip.text.empty() && trip.text.back() == '\0') trip.text.pop_back();
    for (const TexLoss& loss : losses)
      trip.warnings += (trip.warnings.empty() ? "" : "; ") + loss.message + ": " + loss.detail;
    if (trip.warnings.empty()) trip.warnings = "silent";
    TexReadResult read = tex_to_eq(trip.text);
    if (!read) return trip;
    HString box;
    CKvfWriter writer(Doc());
    writer.eq_save_box(box, read.tree);
    TexParser::dispose_tree(read.tree);
    // The items name the document's fonts by their numbers in its table,
    // which a paste into the document keeps.
    trip.content = PastedSettingsOf(Kvf()) + "\\CONTENT{" + std::string(box.view()) + "}";
    return trip;
  }

  Trip TripOf(const std::string& format, const std::string& kvf) {
    if (format == "MathML") return ThroughEngine(kvf, WriteMathML, ReadMathML);
    if (format == "LaTeX") return ThroughEngine(kvf, WriteLatex<kEveryPackage>, ReadLatex);
    // LaTeX as the options first ask for it, and AMS LaTeX so (amsmath alone).
    if (format == "LaTeX without packages") return ThroughEngine(kvf, WriteLatex<0>, ReadLatex);
    if (format == "LaTeX with amsmath") return ThroughEngine(kvf, WriteLatex<kMlAmsPackage>, ReadLatex);
    if (format == "AsciiMath") return ThroughEngine(kvf, WriteAsciiMath, ReadAsciiMath);
    return ThroughTexDialect();
  }

  static bool SamePixels(const extest::ScreenShot& a, const extest::ScreenShot& b) {
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
  }

  // The open document on the screen at 100 % and magnified, where a size
  // or a nudge that 100 % rounds away shows.
  std::pair<extest::ScreenShot, extest::ScreenShot> Screens() {
    SInt32 ox, oy;
    return {Screen(100, ox, oy), Screen(kMagnified, ox, oy)};
  }
  static constexpr int kMagnified = 400;

  struct Before {
    std::string content;
    std::pair<extest::ScreenShot, extest::ScreenShot> screens;
  };

  // The open document's content and drawings.
  Before Drawn() { return {ContentOf(Kvf()), Screens()}; }

  // Whether the trip's content, taken in as the program takes a reader's
  // text (one of no version, whose boxes get the minimum heights of the
  // preferences as typed ones do; in a text of the program's own a box has
  // only the heights its attribute list names), is the content before or
  // draws it; back is its drawing at 100 %.
  Outcome OutcomeOf(const Trip& trip, const Before& before, extest::ScreenShot& back) {
    if (trip.content.empty() || !ShowContent(trip.content)) return Outcome::kLost;
    if (ContentOf(Kvf()) == before.content) return Outcome::kIdentical;
    const auto [screen, magnified] = Screens();
    back = screen;
    return SamePixels(screen, before.screens.first) && SamePixels(magnified, before.screens.second)
               ? Outcome::kDrawsTheSame
               : Outcome::kLost;
  }
};



// A text as a C++ string literal, for a row of the table.
std::string Literal(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The drawing of a lost fixture before and after its trip, for a person to
// look at beside its row ("after" is missing where nothing came back), and
// the text written with the content before and after.
void WriteBeforeAndAfter(const std::string& file, const std::string& format, const extest::ScreenShot& before,
                         const extest::ScreenShot& after, const std::string& texts) {
  const std::string stem = dztest::TestOutputPath("text-round-trip/" + format + "/" + file.substr(0, file.rfind('.')));
  std::filesystem::create_directories(std::filesystem::path(stem).parent_path());
  extest::WriteRgbPng(stem + "-before.png", before.width, before.height, before.rgb);
  if (!after.rgb.empty()) extest::WriteRgbPng(stem + "-after.png", after.width, after.height, after.rgb);
  std::ofstream(stem + ".txt") << texts;
}

}  // namespace

TEST_F(TextRoundTripDrawing, EveryFixtureComesBackOrIsAListedLoss) {
  std::map<std::pair<std::string, std::string>, const ListedLoss*> listed;
  for (const ListedLoss& row : kListedLosses) listed[{row.file, row.format}] = &row;
  std::map<std::string, int[3]> counts;
  std::string unlisted, warnedWithoutLoss;
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    SCOPED_TRACE(fixture.file);
    const std::string original = eqtest::ReadEquationFixture(fixture);
    ASSERT_TRUE(Show(original));
    const Before before = Drawn();
    const std::string& content = before.content;
    const extest::ScreenShot& screen = before.screens.first;
    for (const char* format : kFormats) {
      ASSERT_TRUE(Show(original));
      const Trip trip = TripOf(format, Kvf());
      extest::ScreenShot back;
      const Outcome outcome = OutcomeOf(trip, before, back);
      ++counts[format][int(outcome)];
      const auto row = listed.find({fixture.file, format});
      if (outcome != Outcome::kLost) {
        EXPECT_TRUE(row == listed.end()) << format << " comes back now: take it off the table";
        // Nothing the user sees is lost: nothing to warn about.
        EXPECT_EQ(trip.warnings, "silent") << format << " comes back, yet its writer warns";
        if (trip.warnings != "silent") warnedWithoutLoss += "    " + fixture.file + " " + format + ": " + trip.warnings + "\n";
        continue;
      }
      WriteBeforeAndAfter(fixture.file, format, screen, back, trip.text + "\n\nbefore: " + content + "\nafter: " + trip.content + "\n");
      const std::string warning = trip.content.empty() && trip.warnings == "silent" ? "not read back" : trip.warnings;
      EXPECT_NE(warning, "silent") << format << " loses something its writer does not warn of";
      if (row == listed.end()) {
        unlisted += "    {" + Literal(fixture.file) + ", " + Literal(format) + ", " + Literal(warning) + "},\n";
        ADD_FAILURE() << format << " does not come back and is not listed:\n" << trip.text;
      } else {
        EXPECT_EQ(warning, row->second->warning) << format << ": the writer's warning changed";
      }
      listed.erase({fixture.file, format});
    }
  }
  for (const auto& [key, row] : listed) ADD_FAILURE() << row->file << " " << row->format << " is listed for no fixture";
  // What each format keeps, for a person to read beside the table.
  std::ofstream summary(dztest::TestOutputPath("text-round-trip.txt"));
  for (const auto& [format, n] : counts)
    summary << format << ": identical " << n[0] << ", draws the same " << n[1] << ", listed loss " << n[2] << "\n";
  if (!unlisted.empty()) summary << "\nNot listed:\n" << unlisted;
  if (!warnedWithoutLoss.empty()) summary << "\nWarned without a loss:\n" << warnedWithoutLoss;
}

// LaTeX as the program's options first ask for it (no package) and AMS
// LaTeX so (amsmath alone), which have their own losses: a writer warns
// exactly where the trip loses something.
TEST_F(TextRoundTripDrawing, LatexOfTheFirstOptionsWarnsExactlyOfWhatIsLost) {
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    SCOPED_TRACE(fixture.file);
    const std::string original = eqtest::ReadEquationFixture(fixture);
    ASSERT_TRUE(Show(original));
    const Before before = Drawn();
    for (const char* format : {"LaTeX without packages", "LaTeX with amsmath"}) {
      ASSERT_TRUE(Show(original));
      const Trip trip = TripOf(format, Kvf());
      extest::ScreenShot back;
      if (OutcomeOf(trip, before, back) == Outcome::kLost)
        EXPECT_NE(trip.warnings, "silent") << format << " loses something its writer does not warn of:\n" << trip.text;
      else
        EXPECT_EQ(trip.warnings, "silent") << format << " comes back, yet its writer warns";
    }
  }
}
