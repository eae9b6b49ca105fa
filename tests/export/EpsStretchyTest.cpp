// Stretchy symbols and frames in EPS where the screen's drawing alone does
// not show the fault: the line-fence switch, degenerate documents (every file
// still renders, with no infinite or undefined number in it), a placeholder's
// colour, and filled frames whose fill must stay inside a slanted outline.
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "ExportTestSupport.h"
#include "export/marks/Marks.h"
#include "export/eps/EpsWriter.h"
#include "model/ColorTable.h"
#include "model/kvf/KvfState.h"
#include "platform/framework/core/UDrawingState.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestOutput.h"
#include "view/EqPictureSetting.h"

using namespace extest;

namespace {

// What each node draws on the screen, caught as the EPS export catches it.
std::vector<NodeMarks> ScreenMarks(CEqEdit& doc, SInt16 size = 4000) {
  const Rect bounds{0, 0, size, size};
  CGrafPtr port = QDNewRecordingPort(&bounds);
  std::vector<NodeMarks> out;
  {
    StGrafPortSaver saved(port);
    StColorPenState colours;
    StColorPenState::Normalize();
    CEqPortDraw drawer(&doc);
    MarkRecorder recorder(port, drawer);
    drawer.__eq_draw_all(doc.m_root, HRect{20, 20, 20, 20}, HRect{0, 0, size, size});
    out = recorder.nodes();
  }
  DisposePort(port);
  return out;
}

const NodeMarks* MarksOf(const std::vector<NodeMarks>& all, const CEq* node) {
  for (const NodeMarks& n : all)
    if (n.node == node) return &n;
  return nullptr;
}

class EpsStretchyTest : public EpsTest {
 public:
  void Relayout() {
    Doc().eq_set_all_flag(Doc().m_root, kEqStateRecalc, 1);
    Doc().eq_calc_all(Doc().m_root);
  }
  void SetSpacing(Sp slot, float value) { extest::SetSpacing(Doc(), slot, value); }
  std::string Export() {
    Handle block = ExportEpsf(&Doc(), "Untitled");
    if (block == nullptr) return {};
    std::string eps(*block, size_t(GetHandleSize(block)) - 1);
    DisposeHandle(block);
    return eps;
  }
};

// Ghostscript's complaint about EPS files, empty when they render cleanly;
// the renderings go to `png` (numbered for several files). Shapes are
// anti-aliased, so that a pixel shows how much of it a shape covers (a
// region's staircase may pass an outline's ideal edge by a layout unit, a
// sixteenth of a pixel here).
std::string GsComplaint(const std::vector<std::string>& paths, const std::string& png, const std::string& device) {
  std::vector<std::string> args = {"-sDEVICE=" + device, "-r144", "-dGraphicsAlphaBits=4", "-dEPSCrop", "-o", png};
  args.insert(args.end(), paths.begin(), paths.end());
  const GsRun gs = RunGs(args);
  return gs.status == 0 && gs.output.empty() ? std::string() : "status " + std::to_string(gs.status) + ": " + gs.output;
}

// The same for each file, its rendering going to its path + ".png", all
// in one Ghostscript run unless it complains.
std::string GsComplaints(const std::vector<std::string>& paths, const std::string& device = "pngalpha") {
  return OneRunThenEach(
      paths.size(),
      [&](size_t first, size_t end) {
        if (end - first == 1) return GsComplaint({paths[first]}, paths[first] + ".png", device);
        const std::string pages = paths[first] + ".page-";
        const std::vector<std::string> some(paths.begin() + long(first), paths.begin() + long(end));
        std::vector<std::string> pngs;
        for (const std::string& path : some) pngs.push_back(path + ".png");
        const std::string said = GsComplaint(some, pages + "%03d.png", device);
        return said.empty() ? MovePages(pages, pngs) : said;
      },
      [&](size_t i) { return paths[i]; });
}

// A number token that is not finite, as a printf of one would spell it.
bool HasNonFinite(const std::string& eps) {
  std::string word;
  for (const char c : eps + " ") {
    if (std::isspace(static_cast<unsigned char>(c)) || c == '[' || c == ']') {
      if (!word.empty() && word[0] == '-') word.erase(0, 1);
      if (word == "inf" || word == "nan" || word == "infinity") return true;
      word.clear();
    } else {
      word += char(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return false;
}

}  // namespace

// The twelve kinds with a line form are strokes exactly when spacing entry
// 133 is 1.0; otherwise glyphs: one ready-made glyph when the layout chose
// one, pieces when it did not.
TEST_F(EpsStretchyTest, TheLineFenceSwitchIsExactlyOne) {
  for (const int kind : {5, 6, 11, 12, 13, 14, 17, 18, 33, 34, 39, 40}) {
    const std::string file = StretchyFixture(kind);
    ASSERT_FALSE(file.empty()) << kind;
    for (const float value : {1.0f, 0.999f, 1.001f}) {
      ASSERT_TRUE(Open(file)) << file;
      SetSpacing(Sp::kDrawBracketsAsLines, value);
      Relayout();
      CEq* node = FindVariable(Doc().m_root, kind);
      ASSERT_NE(node, nullptr) << file;
      const std::vector<NodeMarks> all = ScreenMarks(Doc());
      const NodeMarks* marks = MarksOf(all, node);
      ASSERT_NE(marks, nullptr) << file << " " << value;
      size_t lines = 0, characters = 0;
      for (const Mark& m : marks->marks) {
        if (m.kind == QDDrawOp::kLine) ++lines;
        if (m.kind == QDDrawOp::kText) characters += m.text.size();
      }
      if (value == 1.0f) {
        EXPECT_GT(lines, 0u) << file;
        EXPECT_EQ(characters, 0u) << file;
      } else if (node->GetStretchGlyph() != 0) {
        EXPECT_EQ(characters, 1u) << file << " " << value << ": one ready-made glyph";
        EXPECT_EQ(lines, 0u) << file << " " << value;
      } else {
        EXPECT_GT(characters, 1u) << file << " " << value << ": pieces";
        EXPECT_EQ(lines, 0u) << file << " " << value;
      }
    }
  }
}

// Documents whose settings or kinds leave a drawing nothing sensible to
// divide by: each still gives a file Ghostscript renders without a word,
// holding no infinite or undefined number, with the sanitizers quiet.
TEST_F(EpsStretchyTest, DegenerateDocumentsStillGiveCleanFiles) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  std::vector<std::string> paths;
  for (const DegenerateDocument& c : DegenerateDocuments()) {
    ASSERT_TRUE(Open(c.fixture)) << c.name;
    c.change(Doc());
    Relayout();
    const std::string eps = Export();
    ASSERT_FALSE(eps.empty()) << c.name;
    EXPECT_FALSE(HasNonFinite(eps)) << c.name;
    paths.push_back(WriteOutput("eps/degenerate/" + c.name + ".eps", Bytes(eps.begin(), eps.end())));
  }
  EXPECT_EQ(GsComplaints(paths), "");
}

// Kinds without a drawing: 59 draws nothing; 95-97 the placeholder, a red
// diagonal and the kind's number, whose colour and pen do not outlive it;
// kinds past the table, and negative ones, nothing. (A document holding
// 96-98 or a negative kind cannot be exported: its KVF text cannot be
// written, so the export refuses it whole.)
TEST_F(EpsStretchyTest, KindsWithoutADrawing) {
  struct Case {
    SInt32 kind;
    bool placeholder;
  };
  for (const Case c : {Case{59, false}, Case{95, true}, Case{96, true}, Case{97, true}, Case{98, false},
                       Case{-1, false}, Case{0x7FFFFFFF, false}}) {
    ASSERT_TRUE(Open("frame-lines.kvf"));
    CEq* first = FindVariable(Doc().m_root, EQVARIABLE_BOX);
    ASSERT_NE(first, nullptr);
    first->m_subtype = c.kind;
    const std::vector<NodeMarks> all = ScreenMarks(Doc());
    const NodeMarks* own = MarksOf(all, first);
    if (!c.placeholder) {
      EXPECT_TRUE(own == nullptr || own->marks.empty()) << c.kind;
      continue;
    }
    ASSERT_NE(own, nullptr) << c.kind;
    bool line = false, number = false;
    for (const Mark& m : own->marks) {
      EXPECT_EQ(m.fore.red, 0xFFFF) << c.kind;
      line = line || m.kind == QDDrawOp::kLine;
      number = number || (m.kind == QDDrawOp::kText && m.text == std::to_string(c.kind));
    }
    EXPECT_TRUE(line && number) << c.kind;
    // The frames after it: black, each with its own pen.
    bool after = false;
    for (const NodeMarks& n : all) {
      if (n.node == first || n.node->m_type != EQTYPE_VARIABLE) continue;
      for (const Mark& m : n.marks) {
        after = true;
        EXPECT_EQ(m.fore.red, 0) << c.kind;
        EXPECT_EQ(m.pen.h, n.node->m_value) << c.kind;
      }
    }
    EXPECT_TRUE(after) << c.kind;
  }
}

// What lies outside every line of a picture: the near-white pixels reached
// from its border without crossing ink.
std::vector<bool> Outside(const PngFile& png) {
  const int w = png.width, h = png.height;
  std::vector<bool> out(size_t(w) * h, false);
  const auto white = [&](int x, int y) {
    const UInt8* p = &png.pixels[(size_t(y) * w + x) * 3];
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  };
  std::vector<std::pair<int, int>> todo;
  for (int x = 0; x < w; ++x) todo.insert(todo.end(), {{x, 0}, {x, h - 1}});
  for (int y = 0; y < h; ++y) todo.insert(todo.end(), {{0, y}, {w - 1, y}});
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= w || y >= h || out[size_t(y) * w + x] || !white(x, y)) continue;
    out[size_t(y) * w + x] = true;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return out;
}

// Filled frames with slanted sides around a narrow, tall box: the fill,
// yellow, lies inside the red outline, and the outline is drawn over it.
TEST_F(EpsStretchyTest, SlantedFillsStayInsideTheirOutline) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  constexpr UInt32 kRed = 2, kYellow = 7;
  StEpsMode colour(2, false);
  const SInt32 styles[] = {25, 26, 27, 28, 31, 32, 33, 34};
  std::vector<std::string> paths;  // each style's outline alone, then filled
  for (const SInt32 style : styles) {
    for (const bool filled : {false, true}) {
      // Three letters in a pile: narrower than the slant its height asks for.
      CEq* lines = laytest::Node(EQTYPE_MULTIBOX);
      for (int i = 0; i < 3; ++i) laytest::With(lines, {laytest::Box({eqtest::Char('i')})});
      CEq* framed = laytest::Framed(laytest::Box({lines}), style);
      CEq* frame = framed->m_child->m_next;
      Doc().SetContent(laytest::Box({framed}), 1);
      for (const UInt32 id : {kRed, kYellow}) Doc().m_colors->appendWithFixedUID(gFactoryDefineColorTbl[id]);
      frame->m_color = kRed;
      if (filled) frame->m_back_color = kYellow;
      Relayout();
      const std::string eps = Export();
      paths.push_back(WriteOutput("eps/slanted-fill-" + std::to_string(style) + (filled ? "-filled" : "") + ".eps",
                                  Bytes(eps.begin(), eps.end())));
    }
  }
  ASSERT_EQ(GsComplaints(paths, "png16m"), "");
  const auto read = [](const std::string& path) {
    std::ifstream in(path + ".png", std::ios::binary);
    return ReadPng(Bytes(std::istreambuf_iterator<char>(in), {}));
  };
  for (size_t i = 0; i < std::size(styles); ++i) {
    const SInt32 style = styles[i];
    const PngFile plain = read(paths[2 * i]), png = read(paths[2 * i + 1]);
    ASSERT_TRUE(plain.ok && plain.channels == 3 && png.ok && png.channels == 3) << style;
    ASSERT_TRUE(png.width == plain.width && png.height == plain.height) << style;
    const std::vector<bool> outside = Outside(plain);
    const auto count = [](const PngFile& p, auto is, const std::vector<bool>* where) {
      int n = 0;
      for (size_t i = 0; i < size_t(p.width) * p.height; ++i)
        if (is(&p.pixels[i * 3]) && (where == nullptr || (*where)[i])) ++n;
      return n;
    };
    const auto red = [](const UInt8* p) { return p[0] > 200 && p[1] < 90 && p[2] < 90; };
    const auto yellow = [](const UInt8* p) { return p[0] > 200 && p[1] > 200 && p[2] < 90; };
    EXPECT_GT(count(png, yellow, nullptr), 0) << style << ": the fill is yellow";
    EXPECT_EQ(count(png, yellow, &outside), 0) << style << ": yellow outside the outline";
    const int redPlain = count(plain, red, nullptr), redFilled = count(png, red, nullptr);
    EXPECT_GE(redFilled, redPlain * 9 / 10) << style << ": the fill covers the outline";
  }
}

// A derivation taller than 1023 points, at the rate the export lays it out
// at: every dot, square dot and wave of its lines and every stroke of its
// fences lies inside its own node's box (give or take its pen), where a
// coordinate that wrapped at 16 bits would throw it far outside.
TEST_F(EpsStretchyTest, ATallDerivationsLinesStayInTheirBoxesAtTheExportRate) {
  ASSERT_TRUE(Open("derivation-40-lines.kvf", eqtest::DrawingFixtureFolder()));
  const HRect at100 = Doc().m_root->m_bounds;
  ASSERT_GT(at100.bottom - at100.top, 1023 * Doc().m_view_rate / 100) << "taller than 1023 points";
  const int rate = eps_export_rate(double(at100.bottom - at100.top) * 3200 / Doc().m_view_rate + 64);
  ASSERT_LT(rate, 3200);
  eqview::StPictureSetting setting(Doc(), Doc(), SInt16(rate));
  const std::vector<NodeMarks> all = ScreenMarks(Doc(), 32767);
  int checked = 0;
  for (const NodeMarks& n : all) {
    const SInt32 kind = n.node->m_type == EQTYPE_VARIABLE ? n.node->m_subtype : -1;
    if (kind != EQVARIABLE_DOTTED_LINE && kind != EQVARIABLE_SQUAREDOTTED_LINE && kind != EQVARIABLE_WAVELINE &&
        kind != EQVARIABLE_LBRACKET && kind != EQVARIABLE_RBRACE)
      continue;
    const HRect& b = n.bounds;
    for (const Mark& m : n.marks) {
      ++checked;
      // Text is placed at its baseline; strokes hang right of and below their pen.
      const SInt32 slack = m.kind == QDDrawOp::kText ? m.size : std::max<SInt32>(m.pen.h, m.pen.v);
      if (m.kind != QDDrawOp::kLine && m.kind != QDDrawOp::kText) continue;
      for (const Point p : {m.from, m.kind == QDDrawOp::kLine ? m.to : m.from}) {
        EXPECT_TRUE(p.h >= b.left - slack && p.h <= b.right + slack && p.v >= b.top - slack &&
                    p.v <= b.bottom + slack)
            << "kind " << kind << " at (" << p.h << ", " << p.v << ") outside " << b.left << "," << b.top << ","
            << b.right << "," << b.bottom;
      }
    }
  }
  EXPECT_GT(checked, 40 * 3);
}

// The dots of a round-dotted line are set in a font the document names; a
// name that is PostScript code reaches the file only as the name of the
// font the dots were drawn in.
TEST_F(EpsStretchyTest, TheDotsFontNameNeverReachesTheCode) {
  if (dztest::InstalledProgram("gs").empty()) GTEST_SKIP() << "Ghostscript is not installed";
  const std::string hostile = "Dot{(pwned)print}exec";
  ASSERT_TRUE(Open(StretchyFixture(EQVARIABLE_DOTTED_LINE)));
  for (Str63& font : Doc().m_font) {
    font[0] = UInt8(hostile.size());
    std::memcpy(font + 1, hostile.data(), hostile.size());
  }
  Relayout();
  const std::string eps = Export();
  EXPECT_EQ(eps.find(hostile), std::string::npos);
  const std::string path = WriteOutput("eps/hostile-dot-font.eps", Bytes(eps.begin(), eps.end()));
  const GsRun gs = RunGs({"-sDEVICE=pngalpha", "-r72", "-dEPSCrop", "-o", path + ".png", path});
  EXPECT_EQ(gs.status, 0) << gs.output;
  EXPECT_EQ(gs.output.find("pwned"), std::string::npos) << gs.output;
}

// A frame whose line is 0 draws nothing at all: neither its outline nor any
// of its extra lines.
TEST_F(EpsStretchyTest, AFrameOfNoLineDrawsNothingNotEvenItsExtraLines) {
  ASSERT_TRUE(Open("frame-lines.kvf"));
  SetSpacing(Sp::kFrameLineThickness, 0);
  Relayout();
  const std::vector<NodeMarks> all = ScreenMarks(Doc());
  int frames = 0;
  for (const NodeMarks& n : all) {
    if (n.node->m_type != EQTYPE_VARIABLE || n.node->m_subtype != EQVARIABLE_BOX) continue;
    ++frames;
    EXPECT_EQ(n.node->m_value, 0);
    for (const Mark& m : n.marks) EXPECT_TRUE(m.pen.h <= 0 || m.pen.v <= 0) << "a mark the export would write";
  }
  EXPECT_EQ(frames, 9);
}
