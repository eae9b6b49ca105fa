// The export tests' fixture (an editor whose equation is pictured as the
// clipboard pictures it) and the readers that take the files apart again:
// libpng, libjpeg and libtiff, and a walk over the GIF blocks written here
// from the format's own rules.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/EqSpacingSlots.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/LayoutTestSupport.h"
#include "view/CEqPortDraw.h"

namespace extest {

using Bytes = std::vector<UInt8>;

struct HandleDeleter {
  void operator()(Handle h) const {
    if (h != nullptr) DisposeHandle(h);
  }
};
using Block = std::unique_ptr<char*, HandleDeleter>;
struct PictureDeleter {
  void operator()(PicHandle p) const { KillPicture(p); }
};
using Picture = std::unique_ptr<::Picture*, PictureDeleter>;

Bytes BytesOf(Handle h);
Block BlockOf(const std::string& bytes);
// Writes bytes into the test's output folder; the path.
std::string WriteOutput(const std::string& name, const Bytes& bytes);
// A picture of that frame recorded from what draw does on a world.
Picture RecordPicture(SInt16 width, SInt16 height, const std::function<void()>& draw);

// A fixture of the equation set or of the drawing set; the drawing set's
// outputs go to a folder of their own ("drawings/").
struct ScreenFixture {
  std::filesystem::path folder;
  std::string file, outputs;
};
// Every equation fixture, then every drawing fixture.
std::vector<ScreenFixture> AllScreenFixtures();

// The stretchy fixture of a kind ("stretchy-NN-..."); empty when there is none.
std::string StretchyFixture(int kind);
// The first stretchy node of a kind under node, depth first.
CEq* FindVariable(CEq* node, SInt32 kind);
// A spacing entry set to value in the unit it has.
void SetSpacing(CEqEdit& doc, Sp slot, float value);

// Documents whose settings, records or values leave a drawing nothing
// sensible to divide by or to count to: each must still export to a clean
// file. change is made to the fixture before it is laid out again.
struct DegenerateDocument {
  std::string name, fixture;
  std::function<void(CEqEdit&)> change;
};
const std::vector<DegenerateDocument>& DegenerateDocuments();

// Pixels of white around the equation on the screen's picture.
inline constexpr int kScreenPad = 8;

struct ScreenShot {
  int width = 0, height = 0;
  Bytes rgb;
};

class ExportTest : public laytest::LayoutTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  CEqEdit& Doc() { return *edit; }
  static ImportExportOption& Options() { return *CEqPref::sImpExpOptions; }
  // Reads an equation fixture (of the drawing set, given its folder) into
  // the editor and lays it out; false when it cannot be laid out.
  bool Open(const std::string& file, const std::filesystem::path& folder = eqtest::EquationFixtureFolder());
  // The document as the given KVF text, laid out; false when it does not open.
  bool Show(const std::string& kvf);
  // The content section of a KVF text (after a settings group of the lines a
  // paste takes in, such as its colours), read as a text of no version into
  // the document as it stands (its settings kept) and laid out.
  bool ShowContent(const std::string& content);
  // The equation as the screen draws it at rate, kScreenPad pixels of white
  // around, with (ox, oy) the layout point at its top-left pixel.
  ScreenShot Screen(int rate, SInt32& ox, SInt32& oy);
  // "x+y" as the equation.
  void ShowSum();
  // The editor's equation pictured as the clipboard pictures it.
  Picture PictureOfEquation();
  // The equation's KVF text, and that text packed as the exports get it.
  std::string Kvf();
  static Block WebData(const std::string& kvf);

  std::unique_ptr<CEqEdit> edit;

 private:
  ImportExportOption m_saved{};
  SInt16 m_savedCopyRate = 100;
};

// The EPS tests' fixture: the export's services at their defaults with a
// fixed date, and the fixed KVF environment, so that a file is the same on
// every run.
class EpsTest : public ExportTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// ---- Readers ----

struct PngFile {
  bool ok = false;
  int width = 0, height = 0, colour_type = -1, channels = 0;  // the file's colour type; the pixels' channels
  std::vector<std::pair<std::string, std::string>> texts;  // keyword, text
  bool has_phys = false;
  UInt32 phys_x = 0, phys_y = 0;
  int phys_unit = -1;
  bool has_trns = false;
  Bytes pixels;                     // `channels` bytes a pixel: a palette's colours and opacities expanded
  std::vector<std::string> chunks;  // chunk types in file order
};
PngFile ReadPng(const Bytes& png);
// The first three channels of each pixel of a part of a PNG's picture (all
// of it when width is 0); empty when the part is not inside the picture.
Bytes RgbOf(const PngFile& png, int left = 0, int top = 0, int width = 0, int height = 0);

struct JpegFile {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<std::string> comments;  // COM segments' data
  bool full_chroma = false;           // every component sampled at full resolution
  bool quality_100 = false;           // every quantisation step 1
  int dots_per_inch = 0;              // the JFIF density in dots per inch, alike both ways; else 0
  Bytes rgb;
};
JpegFile ReadJpeg(const Bytes& jpeg);

struct TiffFile {
  bool ok = false;
  int width = 0, height = 0;
  UInt16 compression = 0, bits = 0, samples = 0;
  int dots_per_inch = 0;  // the resolution in dots per inch, alike both ways; else 0
  Bytes rgb;
};
TiffFile ReadTiff(const Bytes& tiff);

struct GifFile {
  bool ok = false;  // every block where the format puts it, ending in the trailer
  std::string error;
  int width = 0, height = 0;
  UInt8 packed = 0;
  Bytes global_table;
  int minimum_code_size = 0;
  Bytes image_data;  // the sub-blocks' bytes joined
  struct Application {
    std::string id;  // identifier and code, 11 bytes
    std::string data;  // the sub-blocks' bytes joined
  };
  std::vector<Application> applications;
  size_t image_data_end = 0;  // offset of the image data's closing 0x00
};
GifFile ReadGif(const Bytes& gif);
// A reader of the extension's first form: everything from 12 bytes after
// "Kestrovi" up to the first NUL, unpacked (spaces are skipped).
std::string GifTextRead12AfterId(const Bytes& gif);

// The packed text with padding and framing left as it is, unpacked into
// KVF text (tests/support/OutsideReaders.h).
std::string Unpacked(const std::string& packed);

// The pixels of a world as 8-bit RGB.
Bytes WorldRgb(GWorldPtr world);

// ---- Ghostscript and pictures compared by their ink ----

struct GsRun {
  int status = -1;
  std::string output;  // standard and error output together
};
// gs -q -dSAFER -dNOPAUSE -dBATCH with the arguments.
GsRun RunGs(std::vector<std::string> args);

// What an outside program says of `count` items checked in one run (a start
// costs more than an item); when that run complains, each item is checked
// alone so that the complaint names it. check(first, end) checks the items
// [first, end), empty when they pass; name(i) names item i.
std::string OneRunThenEach(size_t count, const std::function<std::string(size_t, size_t)>& check,
                           const std::function<std::string(size_t)>& name);
// Moves a run's numbered pages (stem + "001.png", ...) to their files, one
// a page in order; empty, or the first page that is missing.
std::string MovePages(const std::string& stem, const std::vector<std::string>& files);

// Ink: the dark pixels of an RGB picture (darker than middle gray), and
// the faint ones (darker than three quarters white).
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> dark, faint;
  bool at(int h, int v) const { return h >= 0 && v >= 0 && h < width && v < height && dark[size_t(v) * width + h]; }
  bool faint_at(int h, int v) const {
    return h >= 0 && v >= 0 && h < width && v < height && faint[size_t(v) * width + h];
  }
  // Ink at the pixel or one of its eight neighbours; with faint, faint ink.
  bool near(int h, int v, bool faint = false) const;
  size_t count() const;
  // The rightmost column with ink; -1 without any.
  int rightmost() const;
};
Ink InkOf(const Bytes& rgb, int width, int height);
// Ink pixels of a that have no ink of b within one pixel. Two anti-aliasing
// rasterisers put a pixel of a thin stroke on either side of the threshold:
// with faint, faint ink of b counts.
std::vector<std::pair<int, int>> Strays(const Ink& a, const Ink& b, bool faint = false);

// ---- EPS text ----

// The lines of the text, split at carriage returns.
std::vector<std::string> Lines(const std::string& text);
// The font names the body's font lines (BUZ0sf, BUZ0vsf) set.
std::set<std::string> FontsSet(const std::string& eps);
// The values of a DSC comment and its "%%+" lines, each without the prefix
// it must start with ("font "); values without it are left out.
std::set<std::string> DscNames(const std::string& eps, const std::string& comment, const std::string& prefix = "");

// The largest rate up to rate at which the equation's picture fits the
// drawing layer's 16-bit range, as the exports fall to one.
int FittingRate(CEqEdit& doc, int rate);
// Screen | export | difference sheet of two pictures' ink (a quarter of the
// size above 400 %).
void WriteSheet(const std::string& path, const Ink& screen, const Ink& other, int rate);

// A fontconfig file for outside programs that draw text (rsvg-convert,
// Chromium; FONTCONFIG_FILE names it): the machine's fonts, with the
// program's own fonts added, or hidden wherever they are installed. Made
// once a run in the build folder.
std::string FontsConfig(bool programFonts);

// A PNG of 8-bit RGB pixels, written whole or not at all; false when it cannot be.
bool WriteRgbPng(const std::string& path, int width, int height, const Bytes& rgb);

}  // namespace extest
