#include "FrameworkTestSupport.h"

#include <cairo.h>

#include "platform/draw/Quickdraw.h"
#include "platform/framework/core/LView.h"
#include "platform/framework/core/UDesktop.h"
#include "tests/support/TestOutput.h"

namespace fwtest {

std::string Id(PaneIDT id) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += char((UInt32(id) >> shift) & 0xFF);
  return s;
}

std::string PointText(Point p) { return std::to_string(p.h) + "," + std::to_string(p.v); }

bool TestApp::ObeyCommand(CommandT command, void* ioParam) {
  mLog.push_back("app command " + std::to_string(command));
  return command == kAppCommand;
}

bool TestApp::HandleKeyPress(const EventRecord& event) {
  mLog.push_back(std::string("app key ") + char(event.message & charCodeMask));
  return false;
}

void TestApp::RunUntilIdle() {
  EventRecord pending;
  for (int pass = 0; pass < 1000 && EventAvail(everyEvent, &pending); ++pass) ProcessNextEvent();
  ASSERT_FALSE(EventAvail(everyEvent, &pending)) << "the event loop does not settle";
}

namespace {

EventRecord MouseEvent(EventKind what, Point where, EventModifiers modifiers) {
  EventRecord e;
  e.what = what;
  e.when = TickCount();
  e.where = where;
  e.modifiers = modifiers;
  return e;
}

}  // namespace

void PostClick(Point global, EventModifiers modifiers) { PostDrag(global, {}, modifiers); }

void PostDrag(Point from, std::initializer_list<Point> path, EventModifiers modifiers) {
  QueueEventRecord(MouseEvent(mouseDown, from, modifiers));
  Point at = from;
  for (Point p : path) {
    EventRecord move = MouseEvent(osEvt, p, modifiers);
    move.message = UInt32(mouseMovedMessage) << 24;
    QueueEventRecord(move);
    at = p;
  }
  QueueEventRecord(MouseEvent(mouseUp, at, modifiers));
}

void PostKey(char character, UInt8 keyCode, EventModifiers modifiers, EventKind kind) {
  EventRecord e;
  e.what = kind;
  e.message = (UInt32(keyCode) << 8) | UInt8(character);
  e.when = TickCount();
  e.modifiers = modifiers;
  QueueEventRecord(e);
}

void FrameworkTest::SetUp() {
  QDResetState();
  ResetEventState();
  SetManualTickCount(1000);
  UDesktop::Resume();
  LCommander::SetUpdateCommandStatus(false);
  LPane::SetDefaultView(nullptr);
  app = new TestApp(log);
  LCommander::SetDefaultCommander(app);
  LCommander::SwitchTarget(app);
}

void FrameworkTest::TearDown() {
  delete app;
  LCommander::SwitchTarget(nullptr);
  QDResetWindows();
  ResetEventState();
  QDResetState();
}

void NestedWindowTest::SetUp() {
  FrameworkTest::SetUp();
  window = new LWindow(WindowAt(100, 50, 200, 150), app);
  outer = new ProbeView(log, 0xCCCCCC, PaneAt(FourCC("outr"), window, 10, 10, 120, 100), ImageOf(300, 300));
  inner = new ProbePane(log, 0xFF0000, PaneAt(FourCC("innr"), outer, 20, 30, 40, 20));
  deep = new ProbeView(log, 0x00FF00, PaneAt(FourCC("deep"), outer, 50, 50, 60, 40), ImageOf(60, 40));
  leaf = new ProbePane(log, 0x0000FF, PaneAt(FourCC("leaf"), deep, 5, 5, 10, 10));
}

UInt32 PixelAt(LWindow* window, SInt16 h, SInt16 v) {
  Rect bounds;
  GetPortBounds(window->GetMacPort(), &bounds);
  return QDGetPixel(window->GetMacPort(), SInt16(bounds.left + h), SInt16(bounds.top + v));
}

void SavePicture(LWindow* window, const std::string& name) {
  Rect bounds;
  window->GetGlobalBounds(bounds);
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  auto* data = reinterpret_cast<UInt32*>(cairo_image_surface_get_data(image));
  const int stride = cairo_image_surface_get_stride(image) / 4;
  cairo_surface_flush(image);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) data[y * stride + x] = PixelAt(window, SInt16(x), SInt16(y));
  cairo_surface_mark_dirty(image);
  cairo_surface_write_to_png(image, dztest::TestOutputPath(name + ".png").c_str());
  cairo_surface_destroy(image);
}

}  // namespace fwtest
