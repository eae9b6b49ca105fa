// The panes dialog layouts are made of, in a dialog built from a layout:
// the picture panes (which picture's pixels fill each pane) and the panel
// view that announces its switches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/CMultiPanelView.h"
#include "dialogs/PicturePanes.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/picture/Pictures.h"
#include "platform/resources/Resources.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/TestResources.h"

namespace dlgtest {
namespace {

// An 'HPIC' pane 60 points square in the row of panes: its id, its place
// from the left and its base picture.
std::string PictureViewObject(PaneIDT id, int left, int base) {
  return "object 'HPIC' { int32 " + std::to_string(id) +
         " int16 60 int16 60 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 " + std::to_string(left) +
         " int32 10 int32 0 int32 60 int32 60 int32 0 int32 0 int32 1 int32 1 int8 0 int32 0 int16 " +
         std::to_string(base) + " }\n";
}

// A dialog (layout 9200) of picture panes in a row, and a 'PicR' pane
// below them.
std::string PictureDialog(const std::vector<std::pair<PaneIDT, int>>& bases) {
  std::string text =
      "resource 'PPob' 9200 \"Pictures\" {\n"
      "object 'dlog' { int32 4 int32 0 rect 100 100 240 560 \"Picture Panes\" int32 0 int32 0 int32 0 }\n"
      "begin\n";
  int left = 10;
  for (const auto& [id, base] : bases) {
    text += PictureViewObject(id, left, base);
    left += 70;
  }
  text +=
      "object 'PicR' { int32 2100 int16 120 int16 60 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 10 "
      "int32 80 int32 0 int32 120 int32 60 int32 0 int32 0 int32 1 int32 1 }\n"
      "end\n}\n";
  return text;
}

// The pixel at a point of the window's port, as 0xRRGGBB.
UInt32 PixelAt(LWindow* window, SInt16 h, SInt16 v) {
  Rect bounds;
  GetPortBounds(window->GetMacPort(), &bounds);
  return QDGetPixel(window->GetMacPort(), SInt16(bounds.left + h), SInt16(bounds.top + v));
}

// The pane's pixels, as 0xRRGGBB rows.
std::vector<UInt32> PanePixels(LWindow* window, PaneIDT id) {
  LPane* pane = window->FindPaneByID(id);
  Rect frame;
  pane->CalcPortFrameRect(frame);
  std::vector<UInt32> pixels;
  for (SInt16 v = frame.top; v < frame.bottom; ++v)
    for (SInt16 h = frame.left; h < frame.right; ++h) pixels.push_back(PixelAt(window, h, v));
  return pixels;
}

// What a pane of that size shows of a picture drawn into it over the
// background colour (no picture: the background alone).
std::vector<UInt32> PicturePixels(PicHandle picture, SInt16 width, SInt16 height, UInt32 background) {
  const Rect frame{0, 0, height, width};
  GWorldPtr world = nullptr;
  NewGWorld(&world, 32, &frame, nullptr, nullptr, 0);
  CGrafPtr savedPort = nullptr;
  GDHandle savedDevice = nullptr;
  GetGWorld(&savedPort, &savedDevice);
  SetGWorld(world, nullptr);
  const RGBColor colour{UInt16((background >> 16 & 0xFF) * 0x101), UInt16((background >> 8 & 0xFF) * 0x101),
                        UInt16((background & 0xFF) * 0x101)};
  RGBForeColor(&colour);
  PaintRect(&frame);
  if (picture) DrawPicture(picture, &frame);
  std::vector<UInt32> pixels;
  for (SInt16 v = 0; v < height; ++v)
    for (SInt16 h = 0; h < width; ++h) pixels.push_back(QDGetPixel(world, h, v));
  SetGWorld(savedPort, savedDevice);
  DisposeGWorld(world);
  return pixels;
}

PicHandle ApplicationPicture(ResID id) {
  const ResFileRefNum current = CurResFile();
  UseResFile(kApplicationResFile);
  auto picture = reinterpret_cast<PicHandle>(Get1Resource(FourCC("PICT"), id));
  UseResFile(current);
  return picture;
}

// A 20 x 10 picture: red on the left, blue on the right.
PicHandle RedAndBlue() {
  OpenCPicParams params;
  params.srcRect = Rect{0, 0, 10, 20};
  GWorldPtr world = nullptr;
  NewGWorld(&world, 32, &params.srcRect, nullptr, nullptr, 0);
  SetGWorld(world, nullptr);
  PicHandle picture = OpenCPicture(&params);
  const RGBColor red{0xFFFF, 0, 0}, blue{0, 0, 0xFFFF};
  const Rect left{0, 0, 10, 10}, right{0, 10, 10, 20};
  RGBForeColor(&red);
  PaintRect(&left);
  RGBForeColor(&blue);
  PaintRect(&right);
  ClosePicture();
  DisposeGWorld(world);
  return picture;
}

class Panes : public DialogsTest {
 protected:
  void Open(const std::string& resourceText, ResIDT layout) {
    resources = std::make_unique<dztest::TestResources>(resourceText);
    handler = std::make_unique<StDialogHandler>(layout, nullptr);
    dialog = handler->GetDialog();
    driver = DialogDriver(dialog);
    dialog->Show();
    driver.Run(*handler);
  }
  void TearDown() override {
    handler.reset();
    resources.reset();
    DialogsTest::TearDown();
  }
  // The dialog's own colour, beside the first pane.
  UInt32 Background() const { return PixelAt(dialog, 4, 4); }

  std::unique_ptr<dztest::TestResources> resources;
  std::unique_ptr<StDialogHandler> handler;
  LDialogBox* dialog = nullptr;
  DialogDriver driver;
};

// Picture base + index of the application's resources, scaled to the pane;
// base - 1 when the index is negative or the picture is missing; nothing
// for base 0 or when base - 1 is missing too. A document's file above the
// application's resources never lends its pictures.
TEST_F(Panes, APictureViewShowsItsPictureOfTheApplicationsResources) {
  struct Case {
    PaneIDT pane;
    int base;
    SInt16 index;
    ResID shown;  // 0: nothing
  } cases[] = {
      {2001, 3101, 0, 3101},  {2002, 3101, 1, 3102}, {2003, 3101, -1, 3100},
      {2004, 3101, 500, 3100}, {2005, 0, 0, 0},       {2006, 3000, 0, 0},
  };
  std::vector<std::pair<PaneIDT, int>> bases;
  for (const Case& c : cases) bases.emplace_back(c.pane, c.base);
  Open(PictureDialog(bases), 9200);
  // A picture of the same id in the file now current: not the one shown.
  PicHandle stranger = RedAndBlue();
  Str255 noName = {0};
  AddResource(reinterpret_cast<Handle>(stranger), FourCC("PICT"), 3101, noName);
  for (const Case& c : cases) {
    auto* pane = dynamic_cast<HPictureView*>(dialog->FindPaneByID(c.pane));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetBaseID(), c.base);
    pane->SetViewIndex(c.index);
  }
  driver.Run(*handler);
  SavePicture(dialog, "picture_views");
  const UInt32 background = Background();
  for (const Case& c : cases) {
    SCOPED_TRACE("pane " + std::to_string(c.pane));
    const std::vector<UInt32> shown = PanePixels(dialog, c.pane);
    const PicHandle picture = c.shown ? ApplicationPicture(c.shown) : nullptr;
    const std::vector<UInt32> expected = PicturePixels(picture, 60, 60, background);
    EXPECT_TRUE(shown == expected) << "pane " << c.pane << " does not show picture " << c.shown;
  }
}

// The pane owns the picture it is handed and draws it to its frame's size;
// handing it the same one keeps it, null disposes of it and shows nothing.
TEST_F(Panes, APictureHandedToThePaneFillsItsFrame) {
  Open(PictureDialog({}), 9200);
  auto* pane = dynamic_cast<HPictureRsrcView*>(dialog->FindPaneByID(2100));
  ASSERT_NE(pane, nullptr);
  PicHandle picture = RedAndBlue();
  pane->SetPictureHandle(picture);
  pane->SetPictureHandle(picture);
  EXPECT_EQ(pane->GetPictureHandle(), picture);
  pane->Refresh();
  driver.Run(*handler);
  SavePicture(dialog, "picture_handed");
  EXPECT_TRUE(PanePixels(dialog, 2100) == PicturePixels(picture, 120, 60, Background()));
  std::vector<UInt32> halves = PanePixels(dialog, 2100);
  EXPECT_EQ(halves[30 * 120 + 2], 0xFF0000u);
  EXPECT_EQ(halves[30 * 120 + 117], 0x0000FFu);

  pane->SetPictureHandle(nullptr);  // the sanitizer tells when the picture is not freed, or freed twice
  pane->Refresh();
  driver.Run(*handler);
  SavePicture(dialog, "picture_handed_none");
  EXPECT_TRUE(PanePixels(dialog, 2100) == PicturePixels(nullptr, 120, 60, Background()));
  pane->SetPictureHandle(RedAndBlue());  // freed with the pane
}

// A panel's layout: a view holding caption `caption` with that text.
std::string PanelLayout(ResIDT id, PaneIDT caption, const std::string& text) {
  const std::string pane = " bool true bool true int8 0 int8 0 int8 0 int8 0 ";
  return "resource 'PPob' " + std::to_string(id) + " \"Panel\" {\n" +
         "object 'view' { int32 0 int16 320 int16 110" + pane +
         "int32 0 int32 0 int32 0 int32 320 int32 110 int32 0 int32 0 int32 1 int32 1 }\n" +
         "begin\nobject 'capt' { int32 " + std::to_string(caption) + " int16 200 int16 16" + pane +
         "int32 16 int32 16 int32 0 \"" + text + "\" int16 0 }\nend\n}\n";
}

// A dialog (layout 9300) of three tabs over a panel view of three panels
// (layouts 9301-9303), each a caption (101-103).
std::string PanelDialog() {
  return R"(
resource 'PPob' 9300 "Panels" {
  object 'dlog' { int32 4 int32 0 rect 100 100 260 440 "Panels" int32 0 int32 0 int32 0 }
  begin
    object 'tabs' {
      int32 10000 int16 320 int16 24 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 10 int32 10 int32 0
      int32 10000 int32 1 int32 1 int32 3 int16 3 "One" "Two" "Three"
    }
    object 'mpvw' {
      int32 10001 int16 320 int16 110 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 10 int32 40 int32 0
      int32 320 int32 110 int32 0 int32 0 int32 1 int32 1 int32 10000 int16 3 int16 9301 int16 9302 int16 9303
    }
  end
}
)" + PanelLayout(9301, 101, "The first panel") +
         PanelLayout(9302, 102, "The second panel") + PanelLayout(9303, 103, "The third panel");
}

// What the panel view announced: the index each switch carried, and
// whether that panel was shown by then.
struct Switches : LListener {
  explicit Switches(CMultiPanelView* panels) : panels(panels) { panels->AddListener(this); }
  void ListenToMessage(MessageT message, void* ioParam) override {
    if (message != CMultiPanelView::msg_PanelSwitched) return;
    const UInt16 index = *static_cast<UInt16*>(ioParam);
    indexes.push_back(index);
    shown.push_back(panels->GetPanel(SInt16(index))->IsVisible());
  }
  CMultiPanelView* panels;
  std::vector<UInt16> indexes;
  std::vector<bool> shown;
};

// Once per switch, once the panel is shown, whoever switched: a click on a
// tab or the program. A panel that is not there switches nothing.
TEST_F(Panes, EverySwitchOfPanelIsAnnouncedWithTheNewIndex) {
  Open(PanelDialog(), 9300);
  auto* panels = dynamic_cast<CMultiPanelView*>(dialog->FindPaneByID(10001));
  ASSERT_NE(panels, nullptr);
  ASSERT_EQ(panels->CountPanels(), 3);
  Switches heard(panels);
  SavePicture(dialog, "panels_first");

  driver.Run(*handler, {[](DialogDriver& d) { d.ChooseTab(10000, 2); }});
  EXPECT_EQ(heard.indexes, (std::vector<UInt16>{2}));
  EXPECT_EQ(heard.shown, (std::vector<bool>{true}));
  EXPECT_TRUE(driver.IsVisible(102));
  SavePicture(dialog, "panels_second_by_tab");

  panels->SwitchToPanel(3);
  driver.Run(*handler);
  EXPECT_EQ(heard.indexes, (std::vector<UInt16>{2, 3}));
  EXPECT_EQ(heard.shown, (std::vector<bool>{true, true}));
  EXPECT_TRUE(driver.IsVisible(103));
  EXPECT_FALSE(driver.IsVisible(102));
  SavePicture(dialog, "panels_third_by_program");

  panels->SwitchToPanel(4);
  EXPECT_EQ(heard.indexes.size(), 2u);
  EXPECT_EQ(panels->GetCurrentIndex(), 3);
}

}  // namespace
}  // namespace dlgtest
