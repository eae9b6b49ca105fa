// The EPS export: the document's text, header, prolog and body, read back
// by Ghostscript.
#include <zlib.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include "ExportTestSupport.h"
#include "export/eps/EpsColor.h"
#include "export/eps/EpsMarkWriter.h"
#include "export/eps/EpsWriter.h"
#include "export/eps/PsText.h"
#include "model/kvf/KvfState.h"
#include "platform/alerts/Alerts.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"

using namespace extest;

namespace {

// Takes over the block: its bytes are copied into a vector and the handle is disposed here, so a
// caller must not use it again. A null handle gives an empty text without a failure. The last byte
// must be a NUL and is cut off, so tests that look at the end of the text see the trailer itself.
std::string EpsText(Handle block) {
  if (block == nullptr) return {};
  const Bytes bytes = BytesOf(block);
  DisposeHandle(block);
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), 0) << "the block ends in one NUL";
  return std::string(bytes.begin(), bytes.end() - 1);
}

// Puts the text under eps/ in the output folder with .eps added to the name. The tests hand the
// returned string to Ghostscript as the file's path.
std::string WriteEps(const std::string& name, const std::string& text) {
  return WriteOutput("eps/" + name + ".eps", Bytes(text.begin(), text.end()));
}

// Gives the first line that begins with start, or an empty string when there is none. Tests use
// both answers: comparing with a full line checks its wording, comparing with "" checks that no
// line begins that way.
std::string LineStarting(const std::string& text, const std::string& start) {
  for (const std::string& line : Lines(text))
    if (line.rfind(start, 0) == 0) return line;
  return {};
}

class EpsExportTest : public EpsTest {
 protected:
  // A null title stands for a document without a window, in which case the header has no %%Title
  // line. The handle from ExportEpsf goes straight into EpsText, which disposes it.
  std::string Export(const char* title = "Untitled") { return EpsText(ExportEpsf(&Doc(), title)); }
};

}  // namespace

// ---- Text written into PostScript ----

TEST(PsTextTest, StringsNamesAndCommentValuesCannotEndEarly) {
  // One input with its three written forms. A string escapes parentheses and backslashes, and
  // writes control and high bytes as three octal digits: a tab before a 5 becomes \0115, which
  // reads back as \011 and then 5. A name takes the short /abc form for plain text and otherwise
  // goes through a string and cvn. A comment value stays bare unless it starts with a parenthesis
  // or holds such bytes, when it is written as a string.
  struct Case {
    std::string in, string, name, dsc;
  } cases[] = {
      {"abc", "(abc)", "/abc", "abc"},
      {"a(b)c\\", "(a\\(b\\)c\\\\)", "(a\\(b\\)c\\\\) cvn", "a(b)c\\"},
      {std::string("\t5", 2), "(\\0115)", "(\\0115) cvn", "(\\0115)"},
      {"\x8E\xFF", "(\\216\\377)", "(\\216\\377) cvn", "(\\216\\377)"},
      {"Times Roman", "(Times Roman)", "(Times Roman) cvn", "Times Roman"},
      {"a/b%c", "(a/b%c)", "(a/b%c) cvn", "a/b%c"},
      {"X) pop (..) print flush (X", "(X\\) pop \\(..\\) print flush \\(X)",
       "(X\\) pop \\(..\\) print flush \\(X) cvn", "X) pop (..) print flush (X"},
      {"(starts", "(\\(starts)", "(\\(starts) cvn", "(\\(starts)"},
      {"", "()", "() cvn", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ps::String(c.in), c.string);
    EXPECT_EQ(ps::Name(c.in), c.name);
    EXPECT_EQ(ps::DscText(c.in), c.dsc);
  }
  // DscValue drops CR and LF, because a line end inside a value would start a new line, and with
  // it a new comment. In the second check the %%EOF that stood on a line of its own ends up in the
  // middle of one, as x%%EOFy.
  EXPECT_EQ(ps::DscValue("a\rb\nc\r\n"), "abc");
  EXPECT_EQ(ps::DscText(ps::DscValue("x\r%%EOF\ny")), "x%%EOFy");
}

// PostScript has no token for infinity or NaN, so both are written as zero. A value that rounds to
// zero loses its minus sign: -0.0001 with three decimals gives 0.000. 1e300 without decimals needs
// 301 digits and must come out whole, not cut to a buffer's length. Short rounds to three decimals
// here and then drops trailing zeros, so 1.0 becomes 1.
TEST(PsTextTest, NumbersAreLocaleFreeAndAlwaysFinite) {
  EXPECT_EQ(ps::Fixed(1.5, 3), "1.500");
  EXPECT_EQ(ps::Fixed(-0.0001, 3), "0.000");
  EXPECT_EQ(ps::Fixed(-2.25, 4), "-2.2500");
  EXPECT_EQ(ps::Fixed(INFINITY, 3), "0.000");
  EXPECT_EQ(ps::Fixed(NAN, 2), "0.00");
  EXPECT_EQ(ps::Fixed(1e300, 0).size(), 301u);
  EXPECT_EQ(ps::Short(0.5), "0.5");
  EXPECT_EQ(ps::Short(1.0), "1");
  EXPECT_EQ(ps::Short(1.0 / 3), "0.333");
  EXPECT_EQ(ps::Short(0.0), "0");
}

// ---- The KVF block ----

TEST(EpsKvfBlockTest, LinesHoldAtMostAHundredCharacters) {
  // An empty text gives the two markers with no data line between them. The limit of 100 counts
  // the text alone, without the leading "%% ", so a full line is 103 characters long, the bound
  // that CheckEpsText applies. 101 characters split into a line of 100 and a line of 1.
  EXPECT_EQ(eps_kvf_block(""), "%%KVFDataBegin\r%%KVFDataEnd\r");
  const std::string hundred(100, 'a');
  EXPECT_EQ(eps_kvf_block(hundred), "%%KVFDataBegin\r%% " + hundred + "\r%%KVFDataEnd\r");
  EXPECT_EQ(eps_kvf_block(hundred + "b"), "%%KVFDataBegin\r%% " + hundred + "\r%% b\r%%KVFDataEnd\r");
}

TEST(EpsRateTest, TheRateFallsByHundredsUntilTheEquationFits) {
  // The expected rates fit if the argument is read as a size at rate 3200 that must not pass 32767
  // at the chosen rate. 32768 is one too many, and at 3100 it shrinks to 31744. 64000 gives 34000
  // at 1700 but 32000 at 1600, so 1600 is taken. The last case shows the floor: 1e9 is still far
  // too large at 100, and the rate stops there.
  EXPECT_EQ(eps_export_rate(1000), 3200);
  EXPECT_EQ(eps_export_rate(32767), 3200);
  EXPECT_EQ(eps_export_rate(32768), 3100);
  EXPECT_EQ(eps_export_rate(64000), 1600);
  EXPECT_EQ(eps_export_rate(1e9), 100);
}

// ---- Marks against pixels ----

namespace {

// The side of one square of the test sheet, in pixels. The shapes and strokes keep a margin inside
// it, so that ink from one case does not run into its neighbour and a stray pixel can be traced to
// its case by division.
constexpr int kCell = 40;

// Draws an L-shaped region inside r.
void InL(const Rect& r, void (*draw)(RgnHandle)) {
  // The L is the union of a column 14 pixels wide at the left and a foot 8 pixels high at the
  // bottom. Both regions belong to this function and are disposed after the call, so draw must be
  // finished with the region when it returns.
  RgnHandle rgn = NewRgn(), foot = NewRgn();
  SetRectRgn(rgn, r.left, r.top, SInt16(r.left + 14), r.bottom);
  SetRectRgn(foot, r.left, SInt16(r.bottom - 8), r.right, r.bottom);
  UnionRgn(rgn, foot, rgn);
  draw(rgn);
  DisposeRgn(rgn);
  DisposeRgn(foot);
}

// One case per cell: every pen in eight directions, and every shape
// painted, framed (with a thin and a thick pen), filled in a pattern and
// erased out of black.
std::vector<std::function<void(int, int)>> InkCases() {
  // Each closure takes the top left corner of its cell and draws there in the current port. There
  // are 34 of them: four pens, then five uses of each of six shapes. Closures that change the pen
  // end with PenNormal, because the pen belongs to the port and would otherwise carry over into
  // the next case.
  std::vector<std::function<void(int, int)>> cases;
  for (Point pen : {Point{1, 1}, Point{1, 3}, Point{3, 1}, Point{5, 5}})
    cases.push_back([pen](int x, int y) {
      PenSize(pen.h, pen.v);
      const int cx = x + 18, cy = y + 18;
      // Even directions run along an axis and odd ones run diagonally. Each stroke starts 3 pixels
      // from the centre, so the eight do not merge into one blot there. The vertical length is 2
      // shorter than the horizontal one, which keeps the diagonals off an exact 45 degrees:
      // direction 1 goes from (cx + 3, cy + 3) to (cx + 10, cy + 8).
      for (int dir = 0; dir < 8; ++dir) {
        static const int dx[] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[] = {0, 1, 1, 1, 0, -1, -1, -1};
        const int len = dir % 2 ? 10 : 13;
        MoveTo(SInt16(cx + dx[dir] * 3), SInt16(cy + dy[dir] * 3));
        LineTo(SInt16(cx + dx[dir] * len), SInt16(cy + dy[dir] * (len - 2)));
      }
      PenNormal();
    });
  using ShapeCall = std::function<void(const Rect&)>;
  // The ways to draw one shape, each taking the rectangle to draw it in. The closures below copy
  // the whole struct, so they stay valid after the local table of shapes is gone.
  struct Shape {
    ShapeCall paint, frame, erase;
  };
  const Shape shapes[] = {
      {[](const Rect& r) { PaintRect(&r); }, [](const Rect& r) { FrameRect(&r); }, [](const Rect& r) { EraseRect(&r); }},
      {[](const Rect& r) { PaintOval(&r); }, [](const Rect& r) { FrameOval(&r); }, [](const Rect& r) { EraseOval(&r); }},
      {[](const Rect& r) { PaintRoundRect(&r, 12, 8); }, [](const Rect& r) { FrameRoundRect(&r, 12, 8); },
       [](const Rect& r) { EraseRoundRect(&r, 12, 8); }},
      {[](const Rect& r) { PaintArc(&r, 30, 120); }, [](const Rect& r) { FrameArc(&r, 200, -100); },
       [](const Rect& r) { EraseArc(&r, 0, 90); }},
      {[](const Rect& r) {
         // Between OpenPoly and ClosePoly the moves and lines are collected and not drawn. The
         // last line returns to the starting point because FramePoly draws just the sides it was
         // given and would leave the outline open. This paint entry also frames the polygon, so
         // fill and outline are tested together. KillPoly frees the polygon, which is built anew
         // on every call.
         PolyHandle p = OpenPoly();
         MoveTo(r.left, r.bottom);
         LineTo(SInt16((r.left + r.right) / 2), r.top);
         LineTo(r.right, SInt16(r.bottom - 5));
         LineTo(r.left, r.bottom);
         ClosePoly();
         PaintPoly(p);
         FramePoly(p);
         KillPoly(p);
       },
       [](const Rect& r) {
         PolyHandle p = OpenPoly();
         MoveTo(r.left, r.top);
         LineTo(r.right, r.top);
         LineTo(SInt16((r.left + r.right) / 2), r.bottom);
         LineTo(r.left, r.top);
         ClosePoly();
         FramePoly(p);
         KillPoly(p);
       },
       [](const Rect& r) {
         PolyHandle p = OpenPoly();
         MoveTo(r.left, r.top);
         LineTo(r.right, r.bottom);
         LineTo(r.left, r.bottom);
         LineTo(r.left, r.top);
         ClosePoly();
         ErasePoly(p);
         KillPoly(p);
       }},
      {[](const Rect& r) { InL(r, PaintRgn); }, [](const Rect& r) { InL(r, FrameRgn); },
       [](const Rect& r) {
         RgnHandle rgn = NewRgn();
         SetRectRgn(rgn, r.left, r.top, SInt16(r.left + 14), r.bottom);
         EraseRgn(rgn);
         DisposeRgn(rgn);
       }},
  };
  for (const Shape& shape : shapes) {
    const Rect inner{6, 4, 30, 34};  // top, left, bottom, right
    // Moves the inner rectangle to a cell. For the cell at (40, 80) it gives left 44, top 86,
    // right 74 and bottom 110.
    auto at = [inner](int x, int y) {
      Rect r = inner;
      OffsetRect(&r, SInt16(x), SInt16(y));
      return r;
    };
    cases.push_back([shape, at](int x, int y) { shape.paint(at(x, y)); });
    cases.push_back([shape, at](int x, int y) { shape.frame(at(x, y)); });
    // Frames the shape with a pen 3 wide and 2 high. Unequal sides show an exchange of the two,
    // which a square pen would hide.
    cases.push_back([shape, at](int x, int y) {
      PenSize(3, 2);
      shape.frame(at(x, y));
      PenNormal();
    });
    cases.push_back([shape, at](int x, int y) {
      Pattern gray;
      GetQDGlobalsGray(&gray);
      PenPat(&gray);
      shape.paint(at(x, y));
      PenNormal();
    });
    // Erasing white paper leaves no trace, so the cell is first painted black up to 2 pixels from
    // its edges. The erased shape then shows as a white hole, and both renderings can be compared
    // on it.
    cases.push_back([shape, at](int x, int y) {
      const Rect all{SInt16(y + 2), SInt16(x + 2), SInt16(y + 38), SInt16(x + 38)};
      PaintRect(&all);
      shape.erase(at(x, y));
    });
  }
  return cases;
}

// Fills the grid row by row in the current port: with 8 columns, case 10 is drawn with its corner
// at (80, 40). The test below calls this once for pixels and once for the recording, so both get
// the same drawing at the same places.
void DrawInkCases(int columns) {
  const auto cases = InkCases();
  for (size_t i = 0; i < cases.size(); ++i) cases[i](int(i % columns) * kCell, int(i / columns) * kCell);
}

}  // namespace

TEST_F(EpsExportTest, EveryOperationInksWhatThePixelsInkWithinAPixel) {
  const int columns = 8;
  // Rounded up so that a partly filled last row still counts: 34 cases in 8 columns give (34 + 7)
  // / 8 = 5 rows, a sheet of 320 by 200 pixels.
  const int rows = int((InkCases().size() + columns - 1) / columns);
  const int width = columns * kCell, height = rows * kCell;
  const Rect bounds{0, 0, SInt16(height), SInt16(width)};

  GWorldPtr world = nullptr;
  ASSERT_EQ(NewGWorld(&world, 0, &bounds, nullptr, nullptr, 0), noErr);
  QDSetPortSmoothShapes(world, false);  // the exact rules, which the marks follow
  CGrafPtr saved;
  GetPort(&saved);
  SetGWorld(world, nullptr);
  DrawInkCases(columns);
  // The ink is taken out of the world before the world is disposed; everything after this works on
  // the copy.
  const Ink pixels = InkOf(WorldRgb(world), width, height);
  DisposeGWorld(world);

  // The second pass draws the same cases into a port that records them. The bounds are those of
  // the pixel world, so recorded coordinates and pixel coordinates agree without any shift.
  CGrafPtr recording = QDNewRecordingPort(&bounds);
  QDSetPortSmoothShapes(recording, false);  // as the world above
  SetPort(recording);
  CEqPortDraw drawer(&Doc());
  CEq node;
  std::string body;
  EpsPrologFlags flags;
  {
    // Marks are gathered per equation node, so the drawing is put between the begin and end of a
    // stand-alone node and read back as the first entry. The writer works at scale 1.0 with origin
    // 0, 0, which leaves the coordinates as drawn. The block ends the recorder's life before its
    // port is disposed.
    MarkRecorder recorder(recording, drawer);
    recorder.eq_node_begins(&node);
    DrawInkCases(columns);
    recorder.eq_node_ends(&node);
    EpsMarkWriter writer(body, flags, 1.0, 0, 0);
    for (const Mark& mark : recorder.nodes().at(0).marks) writer.Write(mark);
  }
  SetPort(saved);
  DisposePort(recording);

  const std::string size = std::to_string(width) + " " + std::to_string(height);
  // The prolog is asked for once the body is complete, since the writer was given the same flags
  // while writing the marks. PostScript counts y upwards and the marks count it downwards; the
  // translate and scale turn the sheet over, so that y = 0 lands at 200, the top edge of the box.
  const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 0 0 " + size + "\r%%EndComments\r" + flags.prolog() +
                          "0 " + std::to_string(height) + " translate 1 -1 scale\r" + body;
  const std::string path = WriteEps("ink-table", eps);
  // At 72 dots per inch one PostScript unit is one pixel, and the page is cropped to the bounding
  // box, so the PNG must have exactly the size of the pixel world.
  const GsRun gs = RunGs({"-sDEVICE=png16m", "-r72", "-dEPSCrop", "-o", path + ".png", path});
  ASSERT_EQ(gs.status, 0) << gs.output;
  EXPECT_EQ(gs.output, "");
  std::ifstream in(path + ".png", std::ios::binary);
  const PngFile png = ReadPng(Bytes(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(png.ok);
  ASSERT_EQ(png.width, width);
  ASSERT_EQ(png.height, height);
  const Ink paper = InkOf(png.pixels, width, height);
  // The comparison runs both ways, because one direction alone would pass a drawing with too much
  // ink or one with too little. The message turns the first stray pixel into a case number: one at
  // (90, 50) lies in row 1 and column 2, so it belongs to case 1 * 8 + 2 = 10.
  for (const auto& [name, strays] : {std::pair{"pixels without EPS ink", Strays(pixels, paper)},
                                     std::pair{"EPS ink without pixels", Strays(paper, pixels)}}) {
    EXPECT_TRUE(strays.empty()) << strays.size() << " " << name << ", first at cell "
                                << (strays.empty() ? 0 : strays[0].second / kCell * columns + strays[0].first / kCell)
                                << " (" << (strays.empty() ? 0 : strays[0].first) << ", "
                                << (strays.empty() ? 0 : strays[0].second) << ")";
  }
}

// ---- Whole documents ----

namespace {

// A bounding box in points, with its lower left and upper right corners. The numbers count for
// something just when found is true.
struct Box {
  bool found = false;
  double llx = 0, lly = 0, urx = 0, ury = 0;
};

// Reads the four numbers after the first %%HiResBoundingBox comment; 20 is the length of that key
// with its colon and space. The classic locale makes the decimal sign a point whatever the machine
// uses. found stays false if the comment is absent or any of the four numbers does not parse, and
// it serves for both EPS files and the output of Ghostscript.
Box HiResBox(const std::string& text) {
  Box b;
  const size_t at = text.find("%%HiResBoundingBox: ");
  if (at == std::string::npos) return b;
  std::istringstream in(text.substr(at + 20));
  in.imbue(std::locale::classic());
  b.found = bool(in >> b.llx >> b.lly >> b.urx >> b.ury);
  return b;
}

// Ghostscript's bbox device over the files, one page each: where each
// one's ink lies (not found for a file without ink), and whatever it printed.
struct InkRun {
  GsRun run;
  std::vector<Box> ink;
};

InkRun InkBoxes(const std::vector<std::string>& paths) {
  // Each moved well into the page, so that ink left of or below the origin
  // is measured too; Ghostscript ends each EPS file's page itself.
  constexpr double kShift = 3000;
  std::vector<std::string> args = {"-sDEVICE=bbox", "-dDEVICEWIDTHPOINTS=6000", "-dDEVICEHEIGHTPOINTS=6000",
                                   "-dFIXEDMEDIA"};
  // Each file is wrapped in its own gsave and grestore, so that the shift applies to it once and
  // does not add up from file to file.
  for (const std::string& path : paths)
    args.insert(args.end(), {"-c", "gsave 3000 3000 translate", "-f", path, "-c", "grestore"});
  InkRun r;
  r.run = RunGs(args);
  // Boxes come out in the order the files were given, and callers pair them by index. Stepping on
  // by one character after a match is enough to make the next search find the following box and
  // not the same one again.
  for (size_t at = 0; (at = r.run.output.find("%%HiResBoundingBox: ", at)) != std::string::npos; ++at) {
    Box b = HiResBox(r.run.output.substr(at));
    // The device reports an empty page as a box at the origin.
    b.found = b.found && b.urx > b.llx;
    // Undoes the shift, so that the box is in the file's own coordinates: ink measured at 2995 was
    // drawn at -5. kShift has to equal the number written out in the translate above.
    b.llx -= kShift;
    b.urx -= kShift;
    b.lly -= kShift;
    b.ury -= kShift;
    r.ink.push_back(b);
  }
  return r;
}

// Every byte is widened to 32 unsigned bits before it is shifted; a top byte of 0x80 or more would
// otherwise be shifted into the sign of an int.
UInt32 LittleEndian32(const UInt8* p) { return UInt32(p[0]) | UInt32(p[1]) << 8 | UInt32(p[2]) << 16 | UInt32(p[3]) << 24; }

// The text of the comment block's characters, read by the format's rules
// with zlib alone: six bits a character (value + 0x30), most significant
// first; then 1F 8B, the text's length + 10 (little-endian), raw deflate and
// the CRC-32. A text in parentheses says what is wrong.
std::string KvfOfBlock(const std::string& packed) {
  std::vector<UInt8> bytes;
  UInt32 bits = 0;
  int count = 0;
  // Six bits are pushed in at the low end for each character, and a byte is taken off as soon as
  // count reaches 8. The characters 7 and h stand for 7 and 56; together they give twelve bits, of
  // which the upper eight are 1F and four stay for the next byte. Bits already used move up and
  // fall out of the 32-bit word. Fewer than eight bits left at the end are padding and are
  // dropped.
  for (char c : packed) {
    const int v = c - 0x30;
    if (v < 0 || v > 63) return "(a character outside the packing)";
    bits = (bits << 6) | UInt32(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(UInt8(bits >> count));
    }
  }
  // Ten bytes are the least a block can have: two of signature, four of length and four of CRC.
  // The check also keeps the reads below, at both ends of the vector, within bounds.
  if (bytes.size() < 10 || bytes[0] != 0x1F || bytes[1] != 0x8B) return "(no compressed block)";
  // The subtraction is unsigned, so a stored length below 10 wraps to a huge number. The limit in
  // the next check catches that case too, before any memory is asked for.
  const UInt32 length = LittleEndian32(&bytes[2]) - 10;
  if (length > (1u << 24)) return "(a length past any text)";
  std::string text(length, '\0');
  z_stream z{};
  // Negative window bits tell zlib to expect raw deflate data, with no zlib or gzip header and no
  // checksum of its own. That is why the CRC is compared by hand further down.
  if (inflateInit2(&z, -15) != Z_OK) return "(zlib)";
  z.next_in = bytes.data() + 6;
  // The compressed data lies between the 6 bytes of signature and length and the 4 bytes of CRC,
  // hence 10 less than the whole.
  z.avail_in = uInt(bytes.size() - 10);
  z.next_out = reinterpret_cast<Bytef*>(text.data());
  z.avail_out = uInt(length);
  const int status = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  // Both conditions are needed. A text longer than the stated length fills the buffer before the
  // stream ends, and a shorter one ends the stream with room left over.
  if (status != Z_STREAM_END || z.avail_out != 0) return "(a damaged stream)";
  const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(text.data()), uInt(length));
  if (crc != LittleEndian32(&bytes[bytes.size() - 4])) return "(a wrong CRC)";
  return text;
}

// What a document's EPS must be by itself: the trailer, and a comment block
// of lines of at most 100 characters that holds the equation's text.
std::string CheckEpsText(const std::string& eps, const std::string& kvf) {
  // Faults are collected and not reported at once, so one call can name several. The result is
  // empty when all checks hold, which is what the callers compare with.
  std::ostringstream wrong;
  const std::string trailer = "end KVDEF restore\r";
  if (eps.size() < trailer.size() || eps.substr(eps.size() - trailer.size()) != trailer) wrong << " no trailer;";
  std::string packed;
  bool inside = false;
  // The end marker is tested before the data check and the begin marker after it, so neither
  // marker line is itself read as data. 103 is the three characters of "%% " plus the 100 of text,
  // and those three are cut off before the rest is joined for unpacking.
  for (const std::string& line : Lines(eps)) {
    if (line == "%%KVFDataEnd") inside = false;
    if (inside) {
      if (line.rfind("%% ", 0) != 0 || line.size() > 103) wrong << " bad data line " << line.substr(0, 20) << ";";
      packed += line.substr(3);
    }
    if (line == "%%KVFDataBegin") inside = true;
  }
  const std::string text = KvfOfBlock(packed);
  if (text != kvf) wrong << " the comment block is not the text: " << text.substr(0, 60) << ";";
  if (!HiResBox(eps).found) wrong << " no HiResBoundingBox;";
  return wrong.str();
}

// What Ghostscript makes of the files: each renders without a word, and
// its ink lies inside the box it states. One line per fault. One run draws
// all the files; when it says anything, each is drawn again alone so that
// the line names the file.
std::vector<std::string> CheckWithGhostscript(const std::vector<std::string>& paths,
                                              const std::vector<std::string>& texts) {
  std::vector<std::string> wrong;
  // Draws the files from first up to but not including end in one Ghostscript run. Any printed
  // word counts as a fault, even when the exit status is 0, because Ghostscript can report trouble
  // in a file and still finish. The message is cut at 2000 characters to keep a long error dump
  // readable.
  const auto draw = [&](size_t first, size_t end) {
    std::vector<std::string> args = {"-sDEVICE=png16m", "-r36", "-dEPSCrop", "-o",
                                     dztest::TestOutputPath("exports/eps/pages/page-%03d.png")};
    args.insert(args.end(), paths.begin() + long(first), paths.begin() + long(end));
    const GsRun png = RunGs(args);
    return png.status != 0 || !png.output.empty() ? "png16m: " + png.output.substr(0, 2000) : std::string();
  };
  if (const std::string said = OneRunThenEach(paths.size(), draw, [&](size_t i) { return paths[i]; }); !said.empty())
    wrong.push_back(said);
  const InkRun ink = InkBoxes(paths);
  // With one box per file the index ties box and file together. A different count means that a
  // page is lost or extra, and the pairs below can no longer be relied on, so it is reported as a
  // fault of its own.
  if (ink.run.status != 0 || ink.ink.size() != paths.size())
    wrong.push_back("bbox: " + ink.run.output.substr(0, 2000));
  // The device measures in whole device pixels of its own.
  constexpr double kSlack = 0.02;
  // paths and texts must run in parallel: the ink of file i is held against the box stated in text
  // i. A file without ink has nothing that could lie outside and passes. Stated boxes larger than
  // the ink pass as well, as this checks containment and not a tight fit.
  for (size_t i = 0; i < std::min(paths.size(), ink.ink.size()); ++i) {
    const Box& k = ink.ink[i];
    const Box stated = HiResBox(texts[i]);
    if (k.found && (k.llx < stated.llx - kSlack || k.lly < stated.lly - kSlack || k.urx > stated.urx + kSlack ||
                    k.ury > stated.ury + kSlack)) {
      std::ostringstream line;
      line << paths[i] << ": ink " << k.llx << " " << k.lly << " " << k.urx << " " << k.ury << " outside "
           << stated.llx << " " << stated.lly << " " << stated.urx << " " << stated.ury;
      wrong.push_back(line.str());
    }
  }
  return wrong;
}

}  // namespace

TEST_F(EpsExportTest, EveryFixtureGivesAValidEpsThatCarriesItsText) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  std::vector<std::string> failures, paths, texts;
  for (const eqtest::EquationFixture& fixture : eqtest::ReadEquationIndex()) {
    if (!Open(fixture.file)) continue;
    // The text, the view rate and the root's bounds are taken before the export. The text is what
    // the comment block must hold, and the other two show whether the export put the document back
    // as it found it.
    const std::string kvf = Kvf();
    const SInt16 rate = Doc().m_view_rate;
    const HRect bounds = Doc().m_root->m_bounds;
    const std::string eps = Export();
    const std::string wrong = CheckEpsText(eps, kvf);
    if (!wrong.empty()) failures.push_back(fixture.file + ":" + wrong);
    if (Doc().m_view_rate != rate || Doc().m_root->m_bounds != bounds) failures.push_back(fixture.file + ": not restored");
    paths.push_back(WriteEps(fixture.file, eps));
    texts.push_back(eps);
  }
  // Fixtures that do not open are passed over above, so without this count the test could succeed
  // after checking hardly anything.
  EXPECT_GT(paths.size(), 250u);
  for (const std::string& line : CheckWithGhostscript(paths, texts)) failures.push_back(line);
  // Just the first ten faults are printed, so that one common cause does not flood the log; the
  // check after it fails with the full number.
  for (size_t i = 0; i < std::min<size_t>(failures.size(), 10); ++i) ADD_FAILURE() << failures[i];
  EXPECT_EQ(failures.size(), 0u);
}

// ---- The header ----

TEST_F(EpsExportTest, HeaderLinesByCase) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  ASSERT_TRUE(Open("template-06-vertical-fraction.kvf"));
  // The unscaled export is the measure for every case: its width and height times the case's scale
  // must come out within 0.01 point.
  const Box plain = HiResBox(Export());
  // set changes the document or a preference just before the export. An entry of present must be
  // followed directly by a line end, so it checks the end of a line, while an entry of absent may
  // not occur anywhere in the text.
  struct Case {
    const char* name;
    std::function<void(CEqEdit&)> set;
    const char* title;  // null: no window
    std::vector<std::string> present, absent;
    double scale;       // of the box against the plain export's
  } cases[] = {
      {"plain", [](CEqEdit&) {}, "Untitled",
       {"%%Title: Untitled", "%%CreationDate: 9.3.2026", "%%LanguageLevel: 2", "%%EndComments"},
       {" scale   %% Rate", "%%StyleSetName"}, 1},
      {"no window", [](CEqEdit&) {}, nullptr, {"%%CreationDate: 9.3.2026", "%%KVFDataBegin", "%%EndComments"},
       {"%%Title"}, 1},
      {"PDF at 150 %", [](CEqEdit&) { CEqPref::sCopyRateStatus = 150; }, "Untitled",
       {"1.500 1.500 scale   %% Rate = 150 %"}, {}, 1.5},
      {"PDF at 100 %", [](CEqEdit&) { CEqPref::sCopyRateStatus = 100; }, "Untitled", {}, {" scale   %% Rate"}, 1},
      {"PDF at a damaged rate 0", [](CEqEdit&) { CEqPref::sCopyRateStatus = 0; }, "Untitled",
       {"0.500 0.500 scale   %% Rate = 50 %"}, {"0.000 0.000 scale"}, 0.5},
      {"the show-base switch", [](CEqEdit& d) { d.m_show_base = 1; }, "Untitled", {"/SHOWBSLINE 1 def"},
       {"/SHOWBSLINE 0 def"}, 1},
  };
  std::vector<std::string> paths, texts;  // for one Ghostscript check of all
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool forPdf = c.scale != 1 || std::string(c.name).rfind("PDF", 0) == 0;
    // The mode lasts for one round of the loop. Once the loop is over, the checks at the end of
    // the test expect the mode to read -1 and the call from PDF to read false, so the guard has to
    // restore both.
    StEpsMode mode(2, forPdf);
    c.set(Doc());
    const std::string eps = Export(c.title);
    // The copy rate is static and outlives the document, so it goes back to 100 right after the
    // export, ahead of any check. The show-base switch is cleared too, since all cases share one
    // document.
    CEqPref::sCopyRateStatus = 100;
    Doc().m_show_base = 0;
    for (const std::string& line : c.present) EXPECT_NE(eps.find(line + "\r"), std::string::npos) << line;
    for (const std::string& text : c.absent) EXPECT_EQ(eps.find(text), std::string::npos) << text;
    const Box box = HiResBox(eps);
    // A copy rate of 150 makes the box 1.5 times as wide and high. The rate of 0 is exported as 50
    // %, so its box is half the size and not empty.
    EXPECT_NEAR(box.urx - box.llx, (plain.urx - plain.llx) * c.scale, 0.01);
    EXPECT_NEAR(box.ury - box.lly, (plain.ury - plain.lly) * c.scale, 0.01);
    paths.push_back(WriteEps(std::string("header-") + c.name, eps));
    texts.push_back(eps);
  }
  EXPECT_EQ(CheckWithGhostscript(paths, texts), std::vector<std::string>());
  EXPECT_EQ(ExportEpsf_getEPSMode(), -1);
  EXPECT_FALSE(eps_call_from_pdf());
}

TEST_F(EpsExportTest, TheBoxHoldsANodeNudgedAboveTheRoot) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  ASSERT_TRUE(Open("template-06-vertical-fraction.kvf"));
  for (UInt8 minimumBox : {1, 0}) {
    SCOPED_TRACE(int(minimumBox));
    Options().useMinimumBoundingBox = minimumBox;
    const Box plain = HiResBox(Export());
    // The fraction, bar and all, 4 pt (128 / 32) above the root.
    CEq* fraction = Doc().m_root->m_child;
    ASSERT_EQ(fraction->m_type, EQTYPE_TEMPLATE);
    // The nudge has to be registered and the equation laid out again before the export can see it.
    // The same two calls after the export take it back, so that the second round of the loop
    // starts from the plain layout.
    fraction->m_nudge = HPoint{0, -128};
    Doc().eq_register_all_nudge(Doc().m_root);
    Doc().eq_calc_all(Doc().m_root);
    const std::string eps = Export();
    fraction->m_nudge = HPoint();
    Doc().eq_register_all_nudge(Doc().m_root);
    Doc().eq_calc_all(Doc().m_root);
    const Box nudged = HiResBox(eps);
    // The fraction moves up by 4 points, and the height must grow by more than 3. A box taken from
    // the root alone would keep its old height, and the Ghostscript check would then find ink
    // above it.
    EXPECT_GT(nudged.ury - nudged.lly, plain.ury - plain.lly + 3);
    EXPECT_EQ(CheckWithGhostscript({WriteEps("nudged-above-the-root", eps)}, {eps}), std::vector<std::string>());
  }
}

TEST_F(EpsExportTest, HostileNamesStayInsideTheirCommentsAndStrings) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  // Holds what could end a comment or a string early: an unpaired parenthesis, line ends, an %%EOF
  // on its own line, a backslash and bytes above 127. It is static so that the lambda below can
  // use it without a capture.
  static const std::string hostile = "X) pop (..) print flush (X\r%%EOF\n(owned) print\\ %\x8E\xFF";
  KvfEnvironment environment = eqtest::FixtureKvfEnvironment();
  // Fills in a Pascal string: the length goes in byte 0 and the characters follow from byte 1.
  environment.style_set_name = [](Str255 name) {
    name[0] = UInt8(hostile.size());
    std::memcpy(name + 1, hostile.data(), hostile.size());
  };
  kvf_set_environment(&environment);
  ASSERT_TRUE(Open("template-11-square-root.kvf"));
  const std::string eps = Export(hostile.c_str());
  // The CR and LF are gone, which pulls %%EOF and (owned) into the middle of the line. The high
  // bytes force the string form, so the parentheses and the backslash are escaped as well.
  const std::string escaped = "(X\\) pop \\(..\\) print flush \\(X%%EOF\\(owned\\) print\\\\ %\\216\\377)";
  EXPECT_EQ(LineStarting(eps, "%%Title: "), "%%Title: " + escaped);
  EXPECT_EQ(LineStarting(eps, "%%StyleSetName: "), "%%StyleSetName: " + escaped);
  EXPECT_EQ(LineStarting(eps, "(owned)"), "");
  EXPECT_EQ(LineStarting(eps, "%%EOF"), "");
  EXPECT_EQ(CheckWithGhostscript({WriteEps("hostile", eps)}, {eps}), std::vector<std::string>());
}

TEST_F(EpsExportTest, AnEmptyEquationGivesAValidFile) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  // A root box with nothing in it leaves no ink, so Ghostscript has no box to compare; what counts
  // here is that the file renders silently and still states its bounds.
  Doc().SetContent(eqtest::Box({}), 1);
  const std::string eps = Export();
  EXPECT_EQ(CheckEpsText(eps, Kvf()), "");
  EXPECT_NE(eps.find("%%BoundingBox: "), std::string::npos);
  EXPECT_EQ(CheckWithGhostscript({WriteEps("empty", eps)}, {eps}), std::vector<std::string>());
}

TEST_F(EpsExportTest, ColourCommentsNameTheInksAndCustomColoursInColourModeOnly) {
  ASSERT_TRUE(Open("attribute-colors.kvf"));
  // A custom colour whose name would close its string and run as code.
  COLOR_UNIT teal{};
  // Colour 128 is read out, renamed and stored back under the same id, so the colour's components
  // stay those of the fixture while the name becomes the awkward one.
  ASSERT_GE(Doc().m_colors->getByUID(128, &teal), 0);
  const std::string hostile = "X) pop (%%EOF\r";
  teal.name[0] = UInt8(hostile.size());
  std::memcpy(teal.name + 1, hostile.data(), hostile.size());
  ASSERT_GE(Doc().m_colors->update(teal), 0);
  {
    StEpsMode colour(2, false);
    const std::string eps = Export();
    // The CR in a colour name is kept and written as \015, unlike the line ends in a title, which
    // are dropped. Either way the comment stays on one line.
    EXPECT_EQ(LineStarting(eps, "%%DocumentCustomColors: "), "%%DocumentCustomColors: (X\\) pop \\(%%EOF\\015)");
    EXPECT_EQ(LineStarting(eps, "%%CMYKCustomColor: "), "%%CMYKCustomColor: 1 0 0.5 0 (X\\) pop \\(%%EOF\\015)");
    EXPECT_EQ(LineStarting(eps, "%%DocumentProcessColors:"), "%%DocumentProcessColors: Cyan Magenta Yellow Black");
    EXPECT_NE(eps.find("%%EndComments\r/KVDEF save def"), std::string::npos);
    EXPECT_NE(eps.find("/bdef {bind def} bind def"), std::string::npos) << "the spot-colour procedures";
    if (!dztest::InstalledProgram("gs").empty()) {
      EXPECT_EQ(CheckWithGhostscript({WriteEps("custom-colour", eps)}, {eps}), std::vector<std::string>());
    }
  }
  // Mode 1 is gray, and -1 is the value that stands when no mode is set. Neither may name inks or
  // bring in the spot-colour procedures.
  for (int mode : {1, -1}) {
    StEpsMode gray(mode, false);
    const std::string eps = Export();
    EXPECT_EQ(eps.find("%%DocumentCustomColors"), std::string::npos) << mode;
    EXPECT_EQ(eps.find("%%DocumentProcessColors"), std::string::npos) << mode;
    EXPECT_EQ(eps.find("/bdef"), std::string::npos) << mode;
  }
  // A document shown in gray overrules colour mode: mode 2 is set again here, yet the header must
  // not list any process colours.
  Doc().m_gray_display = 1;
  StEpsMode colourButGray(2, false);
  EXPECT_EQ(Export().find("%%DocumentProcessColors"), std::string::npos);
}

TEST_F(EpsExportTest, AnEquationWithoutColoursNamesOnlyBlack) {
  ASSERT_TRUE(Open("template-06-vertical-fraction.kvf"));
  StEpsMode colour(2, false);
  EXPECT_EQ(LineStarting(Export(), "%%DocumentProcessColors:"), "%%DocumentProcessColors: Black");
}

// ---- The document stays as it was ----

TEST_F(EpsExportTest, RunningOutOfMemoryAnywhereLeavesTheDocumentAsItWas) {
  ASSERT_TRUE(Open("frame-07-oval.kvf"));
  // A rate set here, so that the loop below can tell whether an export broken off halfway still
  // puts it back.
  Doc().eq_set_view_rate(150);
  const HRect bounds = Doc().m_root->m_bounds;
  const std::vector<UInt8> switches = {Doc().m_show_control, Doc().m_show_bounds, Doc().m_show_base};
  auto picture = [&] {
    extest::Picture p = PictureOfEquation();
    return BytesOf(reinterpret_cast<Handle>(p.get()));
  };
  const Bytes before = picture();
  const std::string whole = Export();
  int failed = 0;
  // Makes the first allocation fail, then the second, and so on, which breaks the export off at
  // each point where it asks for memory. The first run that does not throw ends the loop, as the
  // failure then no longer stops the export; 5000 is merely an upper bound.
  for (long nth = 1; nth < 5000; ++nth) {
    MemTestFailAllocation(nth);
    bool threw = false;
    try {
      Handle h = ExportEpsf(&Doc(), "Untitled");
      if (h != nullptr) DisposeHandle(h);
    } catch (const MemoryFullError&) {
      threw = true;
    }
    // The failure is switched off before the checks, because building the vectors and messages
    // they use may need memory too.
    MemTestFailAllocation(0);
    ASSERT_EQ(Doc().m_view_rate, 150) << nth;
    ASSERT_EQ(Doc().m_root->m_bounds, bounds) << nth;
    ASSERT_EQ((std::vector<UInt8>{Doc().m_show_control, Doc().m_show_bounds, Doc().m_show_base}), switches) << nth;
    if (!threw) break;
    ++failed;
  }
  // Proves that the loop did break off at least one export. The two checks after it compare the
  // drawing and the full EPS text with those from before, which would show damage that the fields
  // checked in the loop do not.
  EXPECT_GT(failed, 0);
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(Export(), whole);
}

TEST_F(EpsExportTest, TwoExportsAreByteForByteTheSame) {
  ASSERT_TRUE(Open("equation-augmented-matrix.kvf"));
  EXPECT_EQ(Export(), Export());
}

TEST_F(EpsExportTest, AFilledFrameAroundARuledMatrixKeepsItsRules) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  // The augmented matrix inside a frame filled in 50 % gray.
  std::string kvf = eqtest::ReadEquationFixture({"equation-augmented-matrix.kvf", ""});
  // The new kvf is made by editing the fixture's text, so the test first makes sure that the
  // pieces it cuts at are there. A colour entry with id 8 goes in after the Normal Text entry, and
  // the same 8 is used by the \V part of the frame added below.
  const std::string normal = "\\CLR(0,Normal Text,3,0,0,0,0,0,1.0,1)";
  const std::string root = "\\B[,,,,,,,,,1,]{";
  ASSERT_NE(kvf.find(normal), std::string::npos);
  kvf.replace(kvf.find(normal), normal.size(), normal + "\\CLR(8,Gray=50,3,0,32767,0,0,0,1.0,1)");
  ASSERT_NE(kvf.find("\\CONTENT"), std::string::npos);
  // at is the place just behind the root box's opening brace, searched from \CONTENT on, so that
  // an equal piece earlier in the text is not taken. What lies between at and end becomes the
  // content of a new box inside the frame template, and the frame becomes the root's sole content.
  const size_t at = kvf.find(root, kvf.find("\\CONTENT")) + root.size();
  const size_t end = kvf.rfind("}\r}");  // the root box's closing brace
  ASSERT_NE(end, std::string::npos);
  kvf = kvf.substr(0, at) + "\\T(57){\\B[,,,,,,,,,1,]{" + kvf.substr(at, end - at) + "}\\V[,,,,,,,,,,8](38,0)}" +
        kvf.substr(end);
  ASSERT_TRUE(eqtest::LoadEquation(Doc(), kvf, true));
  const std::string eps = Export();
  const std::string path = WriteEps("filled-frame-around-ruled-matrix", eps);
  const GsRun gs = RunGs({"-sDEVICE=png16m", "-r144", "-dEPSCrop", "-o", path + ".png", path});
  ASSERT_EQ(gs.status, 0) << gs.output;
  std::ifstream in(path + ".png", std::ios::binary);
  const PngFile png = ReadPng(Bytes(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(png.ok);
  // Across the middle: the frame's two sides and the rule between them, black
  // on the gray fill.
  int runs = 0;
  // Walks along the middle row and counts each change from light to dark, so a line several pixels
  // thick counts once. Below 64 is a rule, between 96 and 160 is the 50 % fill. One channel is
  // enough to tell black from gray.
  bool dark = false, gray = false;
  const size_t row = size_t(png.height / 2) * size_t(png.width) * 3;
  for (int h = 0; h < png.width; ++h) {
    const int level = png.pixels[row + 3 * size_t(h)];
    if (level < 64 && !dark) ++runs;
    dark = level < 64;
    gray = gray || (level > 96 && level < 160);
  }
  EXPECT_TRUE(gray);
  // Two sides and one rule make three. More is allowed, since characters of the matrix may lie on
  // the same row.
  EXPECT_GE(runs, 3);
}

// ---- Text, fonts and colour ----

namespace {

// Builds a table entry from its parts. The name is a Pascal string cut at 63 characters. The RGB
// value is passed in separately and not worked out from the components, so a test can choose both
// freely.
COLOR_UNIT Colour(UInt32 id, const std::string& name, SInt16 model, SInt16 kind, std::array<UInt16, 4> components,
                  RGBColor rgb, SInt16 overprint = kOverprintAuto) {
  COLOR_UNIT c{};
  c.id = id;
  c.name[0] = UInt8(std::min<size_t>(name.size(), 63));
  std::memcpy(c.name + 1, name.data(), c.name[0]);
  c.rgb = rgb;
  c.model = model;
  c.kind = kind;
  std::copy(components.begin(), components.end(), c.components);
  c.weight = 1.0f;
  c.overprint = overprint;
  return c;
}

// The level is a percentage, though it is kept in the spacing table under the point unit like its
// neighbours. At 0 the expected colour texts below have no overprint line at all.
void SetThreshold(CEqn& doc, float percent) {
  doc.m_spacing[size_t(Sp::kOverprintInkLevel)] = HUnit(HUnit::kPoint, percent);
}

// Every character of the equation in colour id.
void Colour(CEq* node, UInt32 id) {
  // Siblings are handled by the loop and children by the recursion, so the depth of calls follows
  // the nesting and not the length of a row. Nodes of other types keep their colour.
  for (; node != nullptr; node = node->m_next) {
    if (node->m_type == EQTYPE_CHAR) node->m_color = id;
    Colour(node->m_child, id);
  }
}

}  // namespace

TEST_F(EpsExportTest, ColoursByModeKindOverprintAndUnknownIds) {
  ShowSum();
  CColorTable& table = *Doc().m_colors;
  ASSERT_GE(table.appendWithFixedUID(Colour(200, "Red", kColorModelRGB, kColorKindProcess, {65535, 0, 0, 0},
                                            {65535, 0, 0})),
            0);
  ASSERT_GE(table.appendWithFixedUID(Colour(201, "Never", kColorModelRGB, kColorKindProcess, {65535, 0, 0, 0},
                                            {65535, 0, 0}, kOverprintNever)),
            0);
  ASSERT_GE(table.appendWithFixedUID(Colour(202, "Always", kColorModelRGB, kColorKindProcess, {65535, 0, 0, 0},
                                            {65535, 0, 0}, kOverprintAlways)),
            0);
  ASSERT_GE(table.appendWithFixedUID(Colour(203, "Spot (x) \\", kColorModelCMYK, kColorKindCustom,
                                            {0, 65535, 0, 0}, {65535, 0, 65535})),
            0);
  ASSERT_GE(table.appendWithFixedUID(Colour(204, "Gray", kColorModelGray, kColorKindGray, {16384, 0, 0, 0},
                                            {16384, 16384, 16384})),
            0);
  struct Case {
    int mode;
    bool rgb;
    float threshold;
    UInt32 id;
    const char* text;
  };
  // In gray mode full red becomes 0.299, its share in the usual luminance formula. The gray 16384
  // of 65535 is 0.25, which means 75 % black ink; that passes the threshold of 50, so it
  // overprints, while red has no black ink and does not. Overprint settings of Always and Never
  // decide regardless of the threshold. A custom colour keeps its CMYK components even when RGB is
  // asked for.
  const Case cases[] = {
      {1, false, 0, 200, "0.299 setgray\r"},  // gray mode: only a gray level
      {2, false, 0, 200, "0 1 1 0 setcmykcolor\r"},
      {2, true, 0, 200, "1 0 0 setrgbcolor\r"},
      {2, true, 0, 203, "0 1 0 0 (Spot \\(x\\) \\\\) findcmykcustomcolor 1 setcustomcolor\r"},
      {2, false, 0, 204, "0.25 setgray\r"},
      {2, false, 50, 200, "0 1 1 0 setcmykcolor\rfalse setoverprint\r"},  // black ink 0 below the threshold
      {2, false, 50, 201, "0 1 1 0 setcmykcolor\rfalse setoverprint\r"},
      {2, false, 50, 202, "0 1 1 0 setcmykcolor\rtrue setoverprint\r"},
      {2, false, 50, 203, "0 1 0 0 (Spot \\(x\\) \\\\) findcmykcustomcolor 1 setcustomcolor\rfalse setoverprint\r"},
      {2, false, 50, 204, "0.25 setgray\rtrue setoverprint\r"},
      {2, false, 50, 999, "0 setgray\r"},  // no such colour: black, whatever came before
      {1, false, 0, 999, "0 setgray\r"},
  };
  // Mode, RGB option and threshold are set afresh for every row, so the rows do not depend on
  // their order.
  for (const Case& c : cases) {
    StEpsMode mode(c.mode, false);
    Options().epsUseRGB = c.rgb ? 1 : 0;
    SetThreshold(Doc(), c.threshold);
    EXPECT_EQ(epsf_save_color(Doc(), c.id), c.text) << c.mode << " " << c.id << " " << c.threshold;
  }
}

TEST_F(EpsExportTest, TheChainsColourComesBackAfterAMarkOfItsOwn) {
  ShowSum();
  ASSERT_GE(Doc().m_colors->appendWithFixedUID(Colour(200, "Red", kColorModelRGB, kColorKindProcess,
                                                      {65535, 0, 0, 0}, {65535, 0, 0})),
            0);
  std::string body;
  EpsPrologFlags flags;
  EpsMarkWriter writer(body, flags, 1.0, 0, 0);
  Mark red, green;
  red.kind = green.kind = QDDrawOp::kRect;
  red.verb = green.verb = QDDrawOp::kPaint;
  red.rect = green.rect = Rect{0, 0, 10, 10};
  // A pattern with all bits set paints solid, so the colour of each mark is its fore colour alone.
  std::fill(std::begin(red.pattern.pat), std::end(red.pattern.pat), 0xFF);
  green.pattern = red.pattern;
  red.fore = RGBColor{65535, 0, 0};
  green.fore = RGBColor{0, 65535, 0};
  // Ties the text CHAIN to red. The first red mark is drawn under it, green brings its own colour
  // line, and the second red must write CHAIN again, because green is still the current colour at
  // that point. Without the repeat the third rectangle would print green.
  writer.SetChainColour("CHAIN\r", red.fore);
  for (const Mark* m : {&red, &green, &red}) writer.Write(*m);
  EXPECT_EQ(Lines(body), (std::vector<std::string>{"CHAIN", "0.000 0.000 10.000 10.000 BUZ0line", "0 1 0 setrgbcolor",
                                                   "0.000 0.000 10.000 10.000 BUZ0line", "CHAIN",
                                                   "0.000 0.000 10.000 10.000 BUZ0line"}));
}

TEST_F(EpsExportTest, ACustomColourPrintsOnItsOwnSeparation) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  ShowSum();
  ASSERT_GE(Doc().m_colors->appendWithFixedUID(Colour(203, "Gold", kColorModelCMYK, kColorKindCustom,
                                                      {0, 10000, 60000, 10000}, {60000, 50000, 0})),
            0);
  Colour(Doc().m_root, 203);
  StEpsMode mode(2, false);
  const std::string path = WriteEps("custom-colour-separation", Export());
  // The last part, x, is just a placeholder that parent_path() takes off again; the folder is what
  // is needed.
  const std::string folder = dztest::TestOutputPath("exports/eps/tiffsep/x");
  const std::string out = std::filesystem::path(folder).parent_path() / "sum.tif";
  const GsRun gs = RunGs({"-sDEVICE=tiffsep", "-r72", "-dEPSCrop", "-o", out, path});
  ASSERT_EQ(gs.status, 0) << gs.output;
  // The tiffsep device writes a separate file for each ink, with the spot colour's name in
  // parentheses. If Gold had been turned into plain CMYK, no file of that name would appear.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(out).parent_path() / "sum(Gold).tif")) << gs.output;
}

TEST_F(EpsExportTest, FontLinesNameOnlyTheFontsUsedAndSuppliedOnesAreEmbeddedOnce) {
  ASSERT_TRUE(Open("equation-quadratic-formula.kvf"));
  const std::string eps = Export();
  const std::set<std::string> used = FontsSet(eps);
  EXPECT_FALSE(used.empty());
  EXPECT_EQ(DscNames(eps, "%%DocumentFonts: "), used);
  const std::set<std::string> supplied = DscNames(eps, "%%DocumentSuppliedResources: ", "font ");
  std::set<std::string> embedded;
  for (const std::string& line : Lines(eps))
    if (line.rfind("%%BeginResource: font ", 0) == 0) {
      // insert reports false for a name already in the set, so a font embedded twice fails here.
      // 22 is the length of "%%BeginResource: font ", which leaves the bare name.
      EXPECT_TRUE(embedded.insert(line.substr(22)).second) << line;
    }
  EXPECT_EQ(supplied, embedded);
  EXPECT_EQ(supplied, used);  // the program's own fonts only
  EXPECT_EQ(eps.find("%%DocumentNeededResources"), std::string::npos);
  // The fonts come after the save, which takes them away again.
  EXPECT_LT(eps.find("/KVDEF save def"), eps.find("%%BeginResource"));
}

TEST_F(EpsExportTest, SaveStringByCharWritesOneStringPerCharacter) {
  ShowSum();
  // With the option on, no xshow may occur anywhere and x must stand in a string of its own. The
  // BUZ0sh procedure is expected in both rounds.
  for (bool byChar : {false, true}) {
    Options().epsSaveStringByChar = byChar ? 1 : 0;
    const std::string eps = Export();
    if (byChar) {
      EXPECT_EQ(eps.find("xshow"), std::string::npos);
      EXPECT_NE(eps.find("(x) "), std::string::npos);
    }
    EXPECT_NE(eps.find(" BUZ0sh\r"), std::string::npos);
  }
}

TEST_F(EpsExportTest, HostileFontAndColourNamesNeverReachTheCode) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  // If Ghostscript ever ran this name as code, it would print the word pwned; the last check looks
  // for that in its output.
  const std::string hostile = "Foo{(pwned)print}exec";
  ShowSum();
  for (Str63& font : Doc().m_font) {
    font[0] = UInt8(hostile.size());
    std::memcpy(font + 1, hostile.data(), hostile.size());
  }
  ASSERT_GE(Doc().m_colors->appendWithFixedUID(Colour(203, "x) {(pwned) print} exec (", kColorModelCMYK,
                                                      kColorKindCustom, {0, 65535, 0, 0}, {65535, 0, 65535})),
            0);
  Colour(Doc().m_root, 203);
  // Marking all nodes for recalculation comes first, so that the layout call after it works with
  // the replaced font names and does not keep earlier results.
  Doc().eq_set_all_flag(Doc().m_root, kEqStateRecalc, 1);
  Doc().eq_calc_all(Doc().m_root);
  StEpsMode mode(2, false);
  const std::string eps = Export();
  EXPECT_EQ(eps.find(hostile), std::string::npos);
  for (const std::string& name : FontsSet(eps)) EXPECT_EQ(name.find_first_of("{}()"), std::string::npos) << name;
  const std::string path = WriteEps("hostile-font-and-colour", eps);
  const GsRun gs = RunGs({"-sDEVICE=png16m", "-r72", "-dEPSCrop", "-o", path + ".png", path});
  EXPECT_EQ(gs.status, 0) << gs.output;
  EXPECT_EQ(gs.output.find("pwned"), std::string::npos) << gs.output;
}

TEST_F(EpsExportTest, TextOfNoSizeOrScaleWritesNothingAndControlCodesStayThreeDigits) {
  std::string body;
  EpsPrologFlags flags;
  EpsTextSetting text;
  EpsMarkWriter writer(body, flags, 1.0, 0, 0);
  writer.SetText(&text);
  Mark mark;
  mark.kind = QDDrawOp::kText;
  mark.verb = QDDrawOp::kPaint;
  mark.mode = srcOr;
  std::fill(std::begin(mark.pattern.pat), std::end(mark.pattern.pat), 0xFF);
  mark.text = "\t5";
  mark.advances = {Long2Fix(3), Long2Fix(6)};
  Str255 name = {12};
  std::memcpy(name + 1, "KVCenturyNew", 12);
  mark.font = FMGetFontFamilyFromName(name);
  mark.size = 12;
  // Scales with a zero in either direction or a negative part must write nothing at all. They come
  // before the valid scale because the writer appends to one body, which can be compared with the
  // empty string just up to that point.
  for (Point numer : {Point{0, 1}, Point{1, 0}, Point{-1, 1}}) {
    mark.numer = numer;
    writer.Write(mark);
  }
  EXPECT_EQ(body, "");
  mark.numer = Point{1, 1};
  writer.Write(mark);
  // The tab is written with all three octal digits, so the 5 behind it stays a character of its
  // own and the string keeps two characters for its two advances.
  EXPECT_NE(body.find("(\\0115)"), std::string::npos) << body;
  EXPECT_EQ(body.find("nan"), std::string::npos);
  EXPECT_EQ(body.find("inf"), std::string::npos);
}

TEST_F(EpsExportTest, ArrowSetsOfNoneToFivePointsDrawNothingOutsideTheSet) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  std::vector<std::string> paths, texts;  // for one Ghostscript check of all
  for (const char* file : {"stretchy-28-up-down-arrow.kvf", "stretchy-31-left-right-arrow.kvf",
                           "accent-28-rharpoonup.kvf", "accent-29-lharpoonup.kvf"}) {
    for (SInt16 count = 0; count <= kGlyphPieceCount; ++count) {
      // The fixture is opened again for every count, so that each export starts from an untouched
      // document before both arrow sets are given the count.
      ASSERT_TRUE(Open(file));
      Doc().m_right_arrow.count = Doc().m_left_arrow.count = count;
      const std::string eps = Export();
      // Everything up to the last embedded resource is cut off, because font programs may hold the
      // searched words for reasons of their own.
      const std::string body = eps.substr(eps.rfind("%%EndResource"));
      for (const char* word : {" nan", " inf", "-nan", "-inf"})
        EXPECT_EQ(body.find(word), std::string::npos) << file << " " << count << " " << word;
      // Fewer points than a head reads: no polygon of the arrow at all (a set
      // of none is the factory set's, as the layout reads it).
      // (The harpoon accents are glyphs in a document of glyph vector accents.)
      const bool drawn = eps.find("closepath eofill") != std::string::npos;
      const bool stretchy = std::string(file).rfind("stretchy", 0) == 0;
      // One point up to one short of the full set must give no filled polygon. The full set must
      // give one for the stretchy arrows, which shows that the search text does find an arrow when
      // it is drawn. A count of 0 is left to the Ghostscript check.
      if (count > 0 && count < kGlyphPieceCount) { EXPECT_FALSE(drawn) << file << " " << count; }
      if (count == kGlyphPieceCount && stretchy) { EXPECT_TRUE(drawn) << file; }
      paths.push_back(WriteEps(std::string("arrow-points-") + file + "-" + std::to_string(count), eps));
      texts.push_back(eps);
    }
  }
  EXPECT_EQ(CheckWithGhostscript(paths, texts), std::vector<std::string>());
}

TEST_F(EpsExportTest, AMissingStyleIsToldOnceAfterTheDocumentIsBack) {
  ASSERT_TRUE(Open("style-03-lowercase-greek-style.kvf"));
  // Every style bold: the Greek font has no bold member.
  for (STYLE_TABLE& style : Doc().m_style) style.face |= kFMStyleBold;
  Doc().m_spacing[size_t(Sp::kFakeBoldShift)] = HUnit(HUnit::kPoint, 0.25f);
  Doc().eq_set_all_flag(Doc().m_root, kEqStateRecalc, 1);
  Doc().eq_calc_all(Doc().m_root);
  const SInt16 rate = Doc().m_view_rate;
  // Cleared after the new layout and just before the export, so that the single alert expected
  // below is one that the export itself raised.
  ResetAlerts();
  const std::string eps = Export();
  ASSERT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(AlertsShown()[0].kind, AlertKind::kCaution);
  const std::string& message = AlertsShown()[0].params[0];
  EXPECT_NE(message.find("KVCenturyOldGreek"), std::string::npos) << message;
  EXPECT_NE(message.find(" - Bold"), std::string::npos) << message;
  EXPECT_EQ(Doc().m_view_rate, rate);
  // Drawn as the screen draws it: twice, the second copy shifted.
  EXPECT_NE(eps.find(" 0.250 add "), std::string::npos);
}
