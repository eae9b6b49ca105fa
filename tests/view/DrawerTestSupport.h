// The drawer tests' fixture: a port drawer with no window, drawing an
// editor's equation into an off-screen sheet, with what reaches the sheet
// recorded, and the contact sheets and golden pictures the tests compare.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/QDRecording.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/LayoutTestSupport.h"
#include "view/CEqPortDraw.h"

namespace viewtest {

// What one drawing operation was, kept past the call.
struct DrawnOp {
  QDDrawOp::Kind kind;
  Point from, to;
  Rect rect;
  std::string text;
  SInt16 font = 0;  // the port's font family when text was drawn
  SInt16 commentKind = 0;
  std::vector<UInt8> commentData;
};

class OpRecorder : public QDPortObserver {
 public:
  explicit OpRecorder(CGrafPtr port);
  ~OpRecorder() override;
  OpRecorder(const OpRecorder&) = delete;
  OpRecorder& operator=(const OpRecorder&) = delete;
  void OnDraw(CGrafPtr port, const QDDrawOp& op) override;
  std::vector<DrawnOp> Of(QDDrawOp::Kind kind) const;

  std::vector<DrawnOp> ops;

 private:
  CGrafPtr m_port;
};

class DrawerTest : public laytest::LayoutTest {
 public:
  void SetUp() override;
  void TearDown() override;

  CEqEdit& Doc() { return *doc; }
  // Makes a root box of children the equation and lays it out.
  CEq* Show(std::initializer_list<CEq*> children);
  // Reads an equation fixture (of the equation fixtures, or of another
  // folder) into the editor and lays it out; false when its templates
  // cannot be laid out yet.
  bool Open(const std::string& file, const std::filesystem::path& folder = eqtest::EquationFixtureFolder());
  // A white sheet of that size, made the current port.
  void NewSheet(SInt16 width, SInt16 height);
  // Draws the equation with its top-left corner at (h, v) of the sheet.
  void DrawEquationAt(SInt32 h, SInt32 v);
  // The width and height the equation takes.
  SInt32 EquationWidth() const;
  SInt32 EquationHeight() const;
  UInt32 Pixel(SInt32 h, SInt32 v) const;
  // Whether some pixel of the rectangle is not white.
  bool InkIn(const HRect& r) const;
  // Writes the sheet to sheets/<name>.png in the build folder.
  void SaveSheet(const std::string& name) const;
  // Compares the sheet with tests/fixtures/view/<name>.png.
  void ExpectGolden(const std::string& name) const;
  // A small label in the sheet.
  void Label(SInt32 h, SInt32 v, const std::string& text);

  std::unique_ptr<CEqEdit> doc;
  std::unique_ptr<CEqPortDraw> draw;
  GWorldPtr sheet = nullptr;
};

}  // namespace viewtest
