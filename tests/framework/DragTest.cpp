// Drags tracked without a display: the drop areas under a scripted pointer
// learn of the drag entering, moving and leaving, the one under the release
// receives it, and promised flavours are made only when a receiver reads them.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "platform/framework/core/LDragTask.h"
#include "platform/framework/core/LDropArea.h"

namespace fwtest {
namespace {

constexpr FlavorType kText = FourCC("TEXT");
constexpr FlavorType kPdf = FourCC("PDF ");

// A pane that takes items holding `wanted` and logs what reaches it.
class DropPane : public LPane, public LDropArea {
 public:
  DropPane(Log& log, const SPaneInfo& info, FlavorType wanted) : LPane(info), LDropArea(this), mLog(log), mWanted(wanted) {}
  bool ItemIsAcceptable(DragRef drag, DragItemRef item) override {
    FlavorFlags flags = 0;
    return GetFlavorFlags(drag, item, mWanted, &flags) == noErr;
  }
  void EnterDropArea(DragRef drag, bool left) override {
    LDropArea::EnterDropArea(drag, left);
    mLog.push_back("enter " + Id(GetPaneID()));
  }
  void InsideDropArea(DragRef) override {
    if (mLog.back() != "inside " + Id(GetPaneID())) mLog.push_back("inside " + Id(GetPaneID()));
  }
  void LeaveDropArea(DragRef drag) override {
    LDropArea::LeaveDropArea(drag);
    mLog.push_back("leave " + Id(GetPaneID()));
  }
  bool ReceiveDragItem(DragRef drag, DragAttributes attributes, DragItemRef item, Rect&) override {
    SInt16 down = 0, up = 0;
    GetDragModifiers(drag, nullptr, &down, &up);
    char line[96];
    std::snprintf(line, sizeof line, "receive %s item %u attributes %u down %x up %x", Id(GetPaneID()).c_str(),
                  unsigned(item), unsigned(attributes), unsigned(UInt16(down)), unsigned(UInt16(up)));
    mLog.push_back(line);
    received = drag;
    const DragImage* image = GetDragImage(drag);
    imageWidth = image->width;
    imageHeight = image->height;
    Size size = 0;
    pdfErr = GetFlavorDataSize(drag, item, kPdf, &size);
    pdfErr = GetFlavorDataSize(drag, item, kPdf, &size);
    return true;
  }

  DragRef received = nullptr;
  int imageWidth = 0, imageHeight = 0;
  OSErr pdfErr = 1;

 private:
  Log& mLog;
  FlavorType mWanted;
};

// Text at once, a PDF promised, an image of 20 x 10.
class TestTask : public LDragTask {
 public:
  TestTask(const EventRecord& down, int& pdfMade, bool pdfFails, bool takesTrash = false)
      : LDragTask(down), mPdfMade(pdfMade), mPdfFails(pdfFails), mTakesTrash(takesTrash) {}

 protected:
  void AddFlavors(DragRef drag) override {
    AddDragItemFlavor(drag, 1, kText, "hello", 5, 0);
    AddDragItemFlavorPromise(drag, 1, kPdf, 0, [this](std::string* bytes) {
      ++mPdfMade;
      *bytes = "%PDF-";
      return !mPdfFails;
    });
    GWorldPtr world = nullptr;
    const Rect bounds{0, 0, 10, 20};
    NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0);
    SetDragImage(drag, world, Point{0, 0});
    DisposeGWorld(world);
    SetDragTakesTrash(drag, mTakesTrash);
  }

 private:
  int& mPdfMade;
  bool mPdfFails;
  bool mTakesTrash;
};

class DragTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    windowA = new LWindow(WindowAt(100, 50, 200, 150), app);
    windowB = new LWindow(WindowAt(400, 50, 200, 150), app);
    a = new DropPane(log, PaneAt(FourCC("dpA "), windowA, 10, 10, 100, 100), kText);
    b = new DropPane(log, PaneAt(FourCC("dpB "), windowB, 10, 10, 100, 100), kText);
    windowA->Show();
    windowB->Show();
  }
  // Drags from a point of A along the path; the result of TrackDrag.
  OSErr DragAlong(std::initializer_list<Point> path, EventModifiers downModifiers, EventModifiers upModifiers,
                  bool pdfFails = false, bool takesTrash = false) {
    const Point start{70, 130};
    EventRecord down;
    down.what = mouseDown;
    down.where = start;
    down.modifiers = downModifiers;
    PostDrag(start, path, upModifiers);
    GetNextEvent(mDownMask, &down);  // the press itself, as the click handler took it
    down.modifiers = downModifiers;
    TestTask task(down, pdfMade, pdfFails, takesTrash);
    const OSErr err = task.DoDrag();
    droppedOnTrash = DragDroppedOnTrash(task.GetDragReference());
    GetDragOrigin(task.GetDragReference(), &origin);
    return err;
  }

  LWindow* windowA = nullptr;
  LWindow* windowB = nullptr;
  DropPane* a = nullptr;
  DropPane* b = nullptr;
  int pdfMade = 0;
  bool droppedOnTrash = false;
  Point origin{};
};

TEST_F(DragTest, TheAreaUnderTheReleaseReceivesTheDrag) {
  const OSErr err = DragAlong({{70, 430}, {80, 440}, {300, 300}, {80, 440}}, 0, optionKey);
  EXPECT_EQ(err, noErr);
  EXPECT_EQ(log, (Log{"enter dpA ", "inside dpA ", "leave dpA ", "enter dpB ", "inside dpB ", "leave dpB ",
                      "enter dpB ", "inside dpB ", "leave dpB ",
                      "receive dpB  item 1 attributes 3 down 0 up 800"}));
  EXPECT_EQ(b->imageWidth, 20);
  EXPECT_EQ(b->imageHeight, 10);
  EXPECT_EQ(b->pdfErr, noErr);
  EXPECT_EQ(pdfMade, 1);  // asked twice, made once
  EXPECT_FALSE(b->IsHilited());
}

TEST_F(DragTest, ADropInTheSendersWindowSaysSo) {
  EXPECT_EQ(DragAlong({{75, 135}}, optionKey, 0), noErr);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "receive dpA  item 1 attributes 6 down 800 up 0");
}

TEST_F(DragTest, NothingUnderTheReleaseCancelsTheDrag) {
  EXPECT_EQ(DragAlong({{70, 430}, {20, 20}}, 0, 0), kDragCanceledErr);
  EXPECT_EQ(log, (Log{"enter dpA ", "inside dpA ", "leave dpA ", "enter dpB ", "inside dpB ", "leave dpB "}));
  EXPECT_EQ(pdfMade, 0);  // nobody asked for the promise
}

// Released where no window is, a drag that takes the trash lands there; in a
// window that takes nothing, or for another drag, nothing took it.
TEST_F(DragTest, OnlyADragThatTakesTheTrashLandsThereOutsideEveryWindow) {
  struct Case {
    const char* what;
    Point release;
    bool takesTrash;
    OSErr result;
    bool onTrash;
  };
  const Case cases[] = {
      {"outside every window", {20, 20}, true, noErr, true},
      {"in a window, on no area", {190, 280}, true, kDragCanceledErr, false},
      {"a drag without the trash", {20, 20}, false, kDragCanceledErr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DragAlong({c.release}, 0, 0, false, c.takesTrash), c.result) << c.what;
    EXPECT_EQ(droppedOnTrash, c.onTrash) << c.what;
    EXPECT_EQ(origin, (Point{70, 130})) << c.what;
  }
}

TEST_F(DragTest, AreasThatTakeNothingOfTheDragArePassedOver) {
  auto* pdfOnly = new DropPane(log, PaneAt(FourCC("dpP "), windowB, 120, 10, 60, 60), FourCC("JPEG"));
  (void)pdfOnly;
  EXPECT_EQ(DragAlong({{70, 540}}, 0, 0), kDragCanceledErr);
  EXPECT_EQ(log, (Log{"enter dpA ", "inside dpA ", "leave dpA "}));
}

TEST_F(DragTest, ABrokenPromiseReadsAsNoData) {
  DragAlong({{70, 430}}, 0, 0, true);
  EXPECT_EQ(b->pdfErr, cantGetFlavorErr);
  EXPECT_EQ(pdfMade, 1);
}

// The readers' bounds: sizes and offsets past the end, unknown items and
// flavours, and a drag that is gone.
TEST(DragReaders, ReadsStayInsideTheFlavour) {
  DragRef drag = nullptr;
  ASSERT_EQ(NewDrag(&drag), noErr);
  ASSERT_EQ(AddDragItemFlavor(drag, 7, kText, "hello", 5, flavorSenderOnly), noErr);
  EXPECT_EQ(AddDragItemFlavor(drag, 7, kText, "x", 1, 0), duplicateFlavorErr);
  char buffer[8] = {};
  struct Case {
    Size size;
    UInt32 offset;
    Size copied;
    const char* bytes;
  };
  for (const Case& c : {Case{8, 0, 5, "hello"}, Case{3, 0, 3, "hel"}, Case{8, 3, 2, "lo"}, Case{8, 9, 0, ""}}) {
    std::fill(std::begin(buffer), std::end(buffer), 0);
    Size size = c.size;
    EXPECT_EQ(GetFlavorData(drag, 7, kText, buffer, &size, c.offset), noErr);
    EXPECT_EQ(size, c.copied);
    EXPECT_EQ(std::string(buffer, size_t(size)), c.bytes);
  }
  Size size = 8;
  EXPECT_EQ(GetFlavorData(drag, 7, kPdf, buffer, &size, 0), badDragFlavorErr);
  EXPECT_EQ(GetFlavorData(drag, 8, kText, buffer, &size, 0), badDragItemErr);
  size = -1;
  EXPECT_EQ(GetFlavorData(drag, 7, kText, buffer, &size, 0), paramErr);
  FlavorFlags flags = 0;
  EXPECT_EQ(GetFlavorFlags(drag, 7, kText, &flags), noErr);
  EXPECT_EQ(flags, FlavorFlags(flavorSenderOnly));
  FlavorType type = 0;
  EXPECT_EQ(GetFlavorType(drag, 7, 2, &type), badDragFlavorErr);
  EXPECT_EQ(DisposeDrag(drag), noErr);
  size = 8;
  EXPECT_EQ(GetFlavorData(drag, 7, kText, buffer, &size, 0), badDragRefErr);
  EXPECT_EQ(DisposeDrag(drag), badDragRefErr);
}

}  // namespace
}  // namespace fwtest
