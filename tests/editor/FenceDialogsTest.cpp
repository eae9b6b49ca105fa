// The fence dialogs as a person meets them: opened from their layouts over
// an editor whose caret stands in or after a fence, driven by clicks, read
// through their panes; and the palette items that open them and the matrix
// dialog, with scripted stand-ins for the dialogs of the libraries above.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/templates/EqFenceDialogs.h"
#include "editor/typing/EqInsertionRecord.h"
#include "editor/palette/EqPaletteTable.h"
#include "model/EqBuilders.h"
#include "platform/alerts/Alerts.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/core/LPeriodical.h"
#include "platform/framework/core/UDesktop.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/picture/Pictures.h"
#include "platform/resources/Resources.h"
#include "platform/windows/MacWindows.h"
#include "tests/editor/EditorTest.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/PortPicture.h"
#include "tests/support/TestOutput.h"
#include "tests/support/TestPaths.h"

namespace edtest {
namespace fencedialogs {

constexpr const char* kFixture = "equation-aligned-derivation.kvf";
constexpr const char* kParens = "\\B[,,,,,,,,,1,]{\\T(0,1){\\B[,,,,,,,,,1,]{\\C(x)}\\V(3)\\V(4)}}";

CEqEdit* g_front = nullptr;
SInt16 g_height_answer = 0;
EqFenceHeightDialog g_height_dialog;

// Someone in front of the dialog a palette item opens: one step per pass
// of its loop, once the dialog is the front window.
struct Person : LPeriodical {
  explicit Person(std::vector<DialogDriver::Step> steps) : steps(std::move(steps)) { StartRepeating(); }
  void SpendTime(const EventRecord&) override {
    LWindow* front = LWindow::FetchWindowObject(FrontWindow());
    if (front == nullptr || next >= steps.size()) return;
    DialogDriver driver(front);
    steps[next++](driver);
  }
  std::vector<DialogDriver::Step> steps;
  size_t next = 0;
};

class FenceDialogs : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    QDResetState();
    ResetEventState();
    SetManualTickCount(1000);
    UDesktop::Resume();
    ResetResourceChain();
    URegistrar::Reset();
    RegisterFrameworkClasses();
    RegisterFenceDialogClasses();
    ResetAlerts();
    g_front = edit.get();
    eq_editor_services().front_document = [] { return g_front; };
  }
  void TearDown() override {
    handler.reset();
    URegistrar::Reset();
    QDResetWindows();
    ResetEventState();
    g_front = nullptr;
    EditorTest::TearDown();
  }

  // The content with the caret after its first character c, or right after
  // the first template.
  void Load(const std::string& content, char c, bool after_template = false) {
    std::string text = eqtest::ReadEquationFixture({kFixture, ""});
    text = text.substr(0, text.find("\\CONTENT")) + "\\CONTENT{" + content + "}";
    ASSERT_TRUE(eqtest::LoadEquation(*edit, text, true));
    CEq* temp = Fence();
    if (after_template) {
      edit->ed_place_caret(temp->m_parent, temp);
    } else {
      CEq* node = temp->m_child->m_child;
      while (node != nullptr && !(node->m_type == EQTYPE_CHAR && node->m_value == c)) node = node->m_next;
      ASSERT_NE(node, nullptr);
      edit->ed_place_caret(node->m_parent, node);
    }
    Settle();
  }
  CEq* Fence() {
    for (CEq* n = edit->m_root->m_child; n != nullptr; n = n->m_next)
      if (n->m_type == EQTYPE_TEMPLATE) return n;
    return nullptr;
  }
  template <class Dialog>
  Dialog* Open(ResIDT layout) {
    handler = std::make_unique<StDialogHandler>(layout, nullptr);
    auto* dialog = dynamic_cast<Dialog*>(handler->GetDialog());
    EXPECT_NE(dialog, nullptr);
    dialog->Set_Values(false);
    driver = DialogDriver(dialog);
    return dialog;
  }
  MessageT Run(const std::vector<DialogDriver::Step>& steps) { return driver.Run(*handler, steps); }
  ResIDT Picture(PaneIDT id) { return dynamic_cast<LPicture*>(driver.Find(id))->GetPictureID(); }
  std::string Title(PaneIDT id) {
    Str255 title;
    return ToText(driver.Find(id)->GetDescriptor(title));
  }

  std::unique_ptr<StDialogHandler> handler;
  DialogDriver driver;
};

DialogDriver::Step click(PaneIDT id) {
  return [id](DialogDriver& d) { d.Click(id); };
}

// ---- Side fences: the starting state and the clicks ----

TEST_F(FenceDialogs, SideFenceDialogStartsFromTheFenceAtTheCaret) {
  struct Case {
    const char* name;
    const char* content;
    bool after;  // the caret right after the fence
    SInt32 change, pair, left, right;  // boxes 2010, 2011; buttons on
    bool changeEnabled, rightEnabled;
  };
  const Case cases[] = {
      {"inside parentheses", kParens, false, 1, 1, 1000, 1514, true, true},
      {"right after them", kParens, true, 0, 1, 1000, 1514, true, true},
      {"a left-only bracket", "\\B[,,,,,,,,,1,]{\\T(1,1){\\B[,,,,,,,,,1,]{\\C(x)}\\V(5)}}", false, 1, 0, 1001, 1528,
       true, false},
      {"a floor, not offered", "\\B[,,,,,,,,,1,]{\\T(0,1){\\B[,,,,,,,,,1,]{\\C(x)}\\V(11)\\V(12)}}", false, 1, 1, 1007,
       1521, true, true},
      {"no fence: parentheses", "\\B[,,,,,,,,,1,]{\\T(46){\\B[,,,,,,,,,1,]{\\C(x)}\\V(15)}}", false, 0, 1, 1000, 1514,
       false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load(k.content, 'x', k.after);
    auto* dialog = Open<CEqChangeFenceType>(1119);
    Run({});
    EXPECT_TRUE(dztest::WritePortPng(dialog->GetMacPort(), dztest::TestOutputPath(std::string("fence-dialog/") +
                                                                                   k.name + ".png")));
    EXPECT_EQ(driver.Value(2010), k.change);
    EXPECT_EQ(driver.IsEnabled(2010), k.changeEnabled);
    EXPECT_EQ(driver.Value(2011), k.pair);
    EXPECT_EQ(driver.Value(k.left), 1);
    EXPECT_EQ(driver.Value(k.right), 1);
    EXPECT_EQ(Picture(2000), 3100 + k.left - 1000);
    EXPECT_EQ(Picture(2001), 3100 + k.right - 1500);
    EXPECT_EQ(driver.IsEnabled(1500), k.rightEnabled);
    EQVARIABLE left{}, right{};
    int offset = 9;
    dialog->Get_Values(left, right, offset);
    EXPECT_EQ(left, CEqChangeFenceType::KindAt(k.left - 1000));
    EXPECT_EQ(right, CEqChangeFenceType::KindAt(k.right - 1500));
    EXPECT_EQ(offset, 0);
    handler.reset();
  }
}

// Every picture the two dialogs show is a resource of the program that draws
// its fence inside the 48-point preview; the blanks (no fence, the side not
// chosen) draw nothing.
TEST_F(FenceDialogs, EveryFencePictureDrawsItsFenceInThePreview) {
  GWorldPtr world = nullptr;
  const Rect frame{0, 0, 48, 48};
  ASSERT_EQ(NewGWorld(&world, 32, &frame, nullptr, nullptr, 0), noErr);
  StGrafPortSaver port(world);
  std::vector<ResIDT> ids;
  for (ResIDT id = 3100; id <= 3128; ++id) ids.push_back(id);
  for (ResIDT id = 3199; id <= 3235; ++id) ids.push_back(id);
  for (const ResIDT id : ids) {
    SCOPED_TRACE(id);
    Handle picture = GetResource(FourCC("PICT"), id);
    ASSERT_NE(picture, nullptr);
    Rect bounds;
    QDGetPictureBounds(reinterpret_cast<PicHandle>(picture), &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 48);
    EXPECT_EQ(bounds.bottom - bounds.top, 48);
    EraseRect(&frame);
    EXPECT_EQ(DrawPictureData(*picture, size_t(GetHandleSize(picture)), &frame), noErr);
    int inked = 0;
    for (SInt16 v = 0; v < 48; ++v)
      for (SInt16 h = 0; h < 48; ++h) inked += (QDGetPixel(world, h, v) & 0xFF) < 0x80 ? 1 : 0;
    const bool blank = id == 3128 || id == 3199;
    EXPECT_EQ(inked == 0, blank) << inked;
  }
  DisposeGWorld(world);
}

TEST_F(FenceDialogs, MatchingPairFollowsTheLeftColumn) {
  Load("\\B[,,,,,,,,,1,]{\\T(1,1){\\B[,,,,,,,,,1,]{\\C(x)}\\V(5)}}", 'x');
  Open<CEqChangeFenceType>(1119);
  EXPECT_FALSE(driver.IsEnabled(1505));
  Run({click(2011)});  // the right column opens up, its offered kinds only
  EXPECT_TRUE(driver.IsEnabled(1505));
  EXPECT_TRUE(driver.IsEnabled(1528));
  EXPECT_FALSE(driver.IsEnabled(1506));
  EXPECT_EQ(driver.Value(2011), 1);
  Run({click(1002)});  // {
  EXPECT_EQ(driver.Value(1516), 1);
  EXPECT_EQ(Picture(2000), 3102);
  EXPECT_EQ(Picture(2001), 3116);
  Run({click(1016)});  // } on the left pairs with { on the right
  EXPECT_EQ(driver.Value(1502), 1);
  EXPECT_EQ(CEqChangeFenceType::PairPartner(11), 11);  // the bar pairs with itself
  Run({click(2011), click(1003)});  // unpaired: the right side stays
  EXPECT_EQ(driver.Value(1502), 1);
}

// ---- The height offset ----

TEST_F(FenceDialogs, HeightButtonShowsTheOffsetAndOkAppliesItFirst) {
  Load(kParens, 'x');
  EXPECT_EQ(Open<CEqChangeFenceType>(1119) != nullptr, true);
  EXPECT_FALSE(driver.IsEnabled(2012));  // no height dialog
  handler.reset();

  eq_editor_services().run_fence_height_dialog = [](CEqEdit&, CEq*, const EqFenceHeightDialog& dialog,
                                                    SInt16& height) {
    g_height_dialog = dialog;
    height = g_height_answer;
    return true;
  };
  Fence()->SetTemplateOption(2);
  Open<CEqChangeFenceType>(1119);
  const std::string plain = "Fence Height";
  EXPECT_EQ(Title(2012), plain + " (+2)");
  g_height_answer = -1;
  Run({click(2012)});
  EXPECT_EQ(Title(2012), plain + " (-1)");
  EXPECT_EQ(g_height_dialog.layout, 1107);  // side fences step in spacing entry 84
  EXPECT_EQ(g_height_dialog.step_entry, 84);
  g_height_answer = 0;
  Run({click(2012)});
  EXPECT_EQ(Title(2012), plain);
  g_height_answer = 3;
  EXPECT_EQ(Run({click(2012), click(1001), click(900)}), msg_OK);
  EXPECT_EQ(Fence()->GetTemplateOption(), 3);
  EXPECT_EQ(Undos(), 1u);
  EQVARIABLE left{}, right{};
  int offset = 0;
  ASSERT_TRUE(handler->GetDialog() != nullptr);
  EXPECT_TRUE(dynamic_cast<CEqChangeFenceType*>(handler->GetDialog())->Get_Values(left, right, offset));
  EXPECT_EQ(offset, 3);
  ASSERT_EQ(edit->EChange_Fence_Type(left, right), 1);
  EXPECT_EQ(Undos(), 2u);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);  // the kinds go back first
  EXPECT_EQ(Fence()->GetTemplateOption(), 3);
  handler.reset();

  // Fences above and below have their own height dialog, also with no fence
  // at the caret.
  Open<CEqChangeHorizontalFence>(1120);
  Run({click(2012)});
  EXPECT_EQ(g_height_dialog.layout, 1121);
  EXPECT_EQ(g_height_dialog.step_entry, 142);
}

// ---- Fences above and below ----

TEST_F(FenceDialogs, HorizontalDialogShowsTheChosenSide) {
  Load("\\B[,,,,,,,,,1,]{\\T(3){\\B[,,,,,,,,,1,]{\\C(x)}\\B[,,,,,,,,,1,]{\\C(n)}\\V(15)}}", 'x');
  auto* dialog = Open<CEqChangeHorizontalFence>(1120);
  EXPECT_EQ(driver.Value(2010), 1);
  EXPECT_EQ(driver.Value(2011), 1);
  EXPECT_EQ(driver.Value(1020), 1);  // the brace above
  EXPECT_EQ(Picture(2000), 3220);
  EXPECT_EQ(Picture(2001), 3199);
  EXPECT_TRUE(driver.IsVisible(2002));
  EXPECT_FALSE(driver.IsVisible(2003));
  Run({click(1501)});  // the bracket below
  EXPECT_EQ(driver.Value(1020), 0);
  EXPECT_EQ(Picture(2001), 3201);
  EXPECT_TRUE(driver.IsVisible(2003));
  EXPECT_FALSE(driver.IsVisible(2002));
  EQVARIABLE top{}, bottom{};
  bool label = false;
  int offset = 0;
  EXPECT_TRUE(dialog->Get_Values(top, bottom, label, offset));
  EXPECT_EQ(top, -1);
  EXPECT_EQ(bottom, EQVARIABLE(18));
  EXPECT_TRUE(label);
  EXPECT_EQ(CEqChangeHorizontalFence::Get_Index_from_FenceType(EQVARIABLE(15)), 20);
  EXPECT_EQ(CEqChangeHorizontalFence::Get_Index_from_FenceType(EQVARIABLE(3)), -1);
}

// ---- The palette items ----

TEST_F(FenceDialogs, FenceItemInsertsOrChangesAndSaysSoFirst) {
  Load(kParens, 'x');
  const std::string before = Text();
  {
    Person person({click(901)});
    do_info_t info;
    EXPECT_FALSE(eqpalette::Do_Fence_24(edit.get(), &info));
  }
  EXPECT_EQ(Text(), before);
  EXPECT_TRUE(AlertsShown().empty());
  {
    // The change box on: the fence at the caret becomes brackets by its own step.
    Person person({click(1001), click(900)});
    do_info_t info;
    EXPECT_FALSE(eqpalette::Do_Fence_24(edit.get(), &info));
  }
  EXPECT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(Fence()->m_child->m_next->m_subtype, 5);
  EXPECT_EQ(Undos(), 1u);
  {
    // Off: a new fence of the chosen kinds.
    Person person({click(2010), click(1002), click(900)});
    do_info_t info;
    EXPECT_TRUE(eqpalette::Do_Fence_24(edit.get(), &info));
    ASSERT_NE(info.node, nullptr);
    EXPECT_EQ(info.node->m_subtype, EQTEMP_LEFT_RIGHT);
    EXPECT_EQ(info.node->m_child->m_next->m_subtype, 7);
  }
  {
    // Neither side: nothing, after the message.
    Person person({click(2010), click(1028), click(1528), click(900)});
    do_info_t info;
    EXPECT_FALSE(eqpalette::Do_Fence_24(edit.get(), &info));
    EXPECT_EQ(info.node, nullptr);
  }
  EXPECT_EQ(AlertsShown().size(), 3u);
}

TEST_F(FenceDialogs, BarItemInsertsTheLabelledOrPlainForm) {
  Load(kParens, 'x');
  {
    Person person({click(1020), click(2011), click(900)});
    do_info_t info;
    ASSERT_TRUE(eqpalette::Do_Bar_28(edit.get(), &info));
    EXPECT_EQ(info.node->m_subtype, EQTEMP_UPPER_HORIZONTAL);
  }
  {
    // The caret now stands in the new labelled fence: the change and label
    // boxes start ticked.
    Person person({click(2010), click(2011), click(1020), click(900)});
    do_info_t info;
    ASSERT_TRUE(eqpalette::Do_Bar_28(edit.get(), &info));
    EXPECT_EQ(info.node->m_subtype, EQTEMP_OVER);
    EXPECT_EQ(info.node->m_child->m_next->m_subtype, 15);
    EXPECT_EQ(info.node->m_child->m_next->m_value, 471);
  }
}

// The matrix items open the dialog with their shape; OK over a selection
// takes it away in the same undo step as the matrix.
TEST_F(FenceDialogs, MatrixItemsOpenWithTheirShape) {
  static SInt32 asked[2];
  static bool cancel = false;
  eq_editor_services().run_matrix_dialog = [](CEqEdit&, SInt32 rows, SInt32 columns) -> CEq* {
    asked[0] = rows;
    asked[1] = columns;
    return cancel ? nullptr : eq_make_matrix(int(columns), int(rows), EQALIGN_H(1), EQALIGN_V(0));
  };
  const struct {
    SInt16 item;
    SInt32 rows, columns;
  } items[] = {{12, 1, 4}, {13, 4, 1}, {14, 4, 4}};
  for (const auto& item : items) {
    Load(kParens, 'x');
    EXPECT_EQ(edit->ETemplate(13, item.item), 1);
    EXPECT_EQ(asked[0], item.rows);
    EXPECT_EQ(asked[1], item.columns);
  }
  Load(kParens, 'x');
  edit->ed_select_all();
  const std::string before = Text();
  ASSERT_EQ(edit->ETemplate(13, 14), 1);
  ASSERT_NE(Fence(), nullptr);  // the selection went, a matrix stands
  EXPECT_EQ(Fence()->m_subtype, EQTEMP_MATRIX);
  EXPECT_EQ(Fence()->m_next, nullptr);
  ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
  EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
  cancel = true;
  const UInt32 steps = Undos();
  edit->ed_select_all();
  EXPECT_EQ(edit->ETemplate(13, 14), 0);
  EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
  EXPECT_EQ(Undos(), steps);
  cancel = false;
  eq_editor_services().run_matrix_dialog = nullptr;
  EXPECT_EQ(edit->ETemplate(13, 14), 0);
}

// ---- The frame dialog ----

// A frame of style 3 (left and bottom) with its top and bottom lines.
constexpr const char* kFrame = "\\B[,,,,,,,,,1,]{\\T(57){\\B[,,,,,,,,,1,]{\\C(x)}\\V(38,3,48)}}";

CEq* frame_outline(CEq* frame) { return frame->m_child->m_next; }

// Whether the preview shows a line at (h, v) of its square: the lines'
// dark grey (smoothed along the diagonals), not the white inside or the
// light grey edge.
bool preview_line_at(CGrafPtr port, const SPoint32& at, SInt16 h, SInt16 v) {
  Rect bounds;
  GetPortBounds(port, &bounds);
  return (QDGetPixel(port, SInt16(bounds.left + at.h + h), SInt16(bounds.top + at.v + v)) & 0xFF) < 0x70;
}

// A point on each line of the preview, by bit from 0x01 up, away from
// where lines cross.
constexpr struct {
  SInt16 h, v;
} kLineSamples[8] = {{10, 24}, {24, 10}, {35, 13}, {12, 13}, {10, 1}, {10, 47}, {1, 10}, {47, 10}};

TEST_F(FenceDialogs, FrameLinePreviewDrawsEachLineInItsSquare) {
  GWorldPtr world = nullptr;
  const Rect bounds{0, 0, 80, 80};
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  StGrafPortSaver port(world);
  const SPoint32 at{10, 20};
  const RGBColor red{65535, 0, 0};
  RGBForeColor(&red);
  PenSize(2, 1);
  for (unsigned lines : {0x01u, 0x02u, 0x04u, 0x08u, 0x10u, 0x20u, 0x40u, 0x80u, 0xFFu, 0x00u}) {
    SCOPED_TRACE(lines);
    eqpalette::DrawFrameLinePreview(at, lines);
    for (unsigned n = 0; n < 8; ++n)
      EXPECT_EQ(preview_line_at(world, at, kLineSamples[n].h, kLineSamples[n].v), (lines >> n & 1) != 0) << n;
    EXPECT_EQ(QDGetPixel(world, 10 + 30, 20 + 40), 0xFFFFFFu);  // between the lines
    EXPECT_EQ(QDGetPixel(world, 10 + 1, 20 + 30), (lines & 0x40) != 0 ? 0x606060u : 0xD2D2D2u);  // the edge
  }
  // Nothing outside the square; the caller's pen and colour stay.
  EXPECT_EQ(QDGetPixel(world, 10 + 49, 20 + 10), 0xFFFFFFu);
  EXPECT_EQ(QDGetPixel(world, 10 + 10, 20 + 49), 0xFFFFFFu);
  EXPECT_EQ(QDGetPixel(world, 9, 19), 0xFFFFFFu);
  RGBColor fore;
  GetForeColor(&fore);
  EXPECT_EQ(fore.red, 65535);
  EXPECT_EQ(fore.green, 0);
  PenState pen;
  GetPenState(&pen);
  EXPECT_EQ(pen.pnSize.h, 2);
  EXPECT_EQ(pen.pnSize.v, 1);
  DisposeGWorld(world);
}

// What the frame dialog showed when it opened.
struct FrameDialogState {
  SInt32 style = -1;  // the style button on
  SInt32 apply = -1;
  bool applyEnabled = false;
  SInt32 ownLines = -1;
  SInt32 lines = 0;  // the ticked line boxes
  bool linesEnabled = false;
  bool laterStylesEnabled = true;
  SInt32 previewLines = 0;  // the lines the preview shows
};

// Also writes the dialog's window into the build folder as picture.
DialogDriver::Step look_at_frame_dialog(FrameDialogState& seen, const std::string& picture) {
  return [&seen, picture](DialogDriver& d) {
    EXPECT_TRUE(dztest::WritePortPng(d.Find(11710)->GetMacPort(), dztest::TestOutputPath(picture + ".png")));
    for (PaneIDT id = 1000; id <= 1038; ++id)
      if (d.Value(id) != 0) seen.style = id - 1000;
    seen.apply = d.Value(1100);
    seen.applyEnabled = d.IsEnabled(1100);
    seen.ownLines = d.Value(11810);
    seen.linesEnabled = d.IsEnabled(11811);
    seen.laterStylesEnabled = d.IsEnabled(1013) || d.IsEnabled(1038);
    SPoint32 at;
    d.Find(11710)->GetFrameLocation(at);
    for (SInt32 n = 0; n < 8; ++n) {
      if (d.Value(11811 + n) != 0) seen.lines |= 1 << n;
      if (preview_line_at(d.Find(11710)->GetMacPort(), at, kLineSamples[n].h, kLineSamples[n].v))
        seen.previewLines |= 1 << n;
    }
  };
}

TEST_F(FenceDialogs, FrameDialogStartsFromTheFrameAtTheCaret) {
  struct Case {
    const char* name;
    const char* content;
    bool after;
    FrameDialogState expected;
    const char* picture;
  } const cases[] = {
      {"inside a frame", kFrame, false, {3, 1, true, 1, 0x30, true, false, 0x30}, "inside"},
      {"right after it", kFrame, true, {3, 0, true, 1, 0x30, true, false, 0x30}, "after"},
      {"no frame", kParens, false, {10, 0, false, 0, 0, false, false, 0}, "none"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load(k.content, 'x', k.after);
    FrameDialogState seen;
    Person person({look_at_frame_dialog(seen, std::string("frame-dialog/") + k.picture), click(901)});
    do_info_t info;
    EXPECT_FALSE(eqpalette::Do_Box_15(edit.get(), &info));
    const FrameDialogState& e = k.expected;
    EXPECT_EQ(seen.style, e.style);
    EXPECT_EQ(seen.apply, e.apply);
    EXPECT_EQ(seen.applyEnabled, e.applyEnabled);
    EXPECT_EQ(seen.ownLines, e.ownLines);
    EXPECT_EQ(seen.lines, e.lines);
    EXPECT_EQ(seen.linesEnabled, e.linesEnabled);
    EXPECT_EQ(seen.laterStylesEnabled, e.laterStylesEnabled);
    EXPECT_EQ(seen.previewLines, e.previewLines);
    EXPECT_EQ(Undos(), 0u);
  }
}

TEST_F(FenceDialogs, FrameDialogChangesOrInsertsWhatWasChosen) {
  struct Case {
    const char* name;
    const char* content;
    bool after;
    std::vector<DialogDriver::Step> clicks;
    bool inserted;
    SInt32 undos;             // steps the entry's own command kept
    SInt32 style, lines;      // of the new frame, or of the frame at the caret
  };
  const Case cases[] = {
      {"OK unchanged", kFrame, false, {click(900)}, false, 0, 3, 0x30},
      {"apply off: a new frame like it", kFrame, false, {click(1100), click(900)}, true, 0, 3, 0x30},
      {"style 5: the frame changes", kFrame, false, {click(1005), click(900)}, false, 1, 5, 0x30},
      {"a line more: the frame changes", kFrame, false, {click(11818), click(900)}, false, 1, 3, 0xB0},
      {"right after it: a new frame", kFrame, true, {click(900)}, true, 0, 3, 0x30},
      {"no frame: style 10", kParens, false, {click(900)}, true, 0, 10, 0},
      {"no frame, own lines", kParens, false, {click(11810), click(11811), click(1002), click(900)}, true, 0, 2, 0x01},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Load(k.content, 'x', k.after);
    const std::string before = Text();
    Person person(k.clicks);
    do_info_t info;
    EXPECT_EQ(eqpalette::Do_Box_15(edit.get(), &info), k.inserted);
    EXPECT_EQ(Undos(), UInt32(k.undos));
    CEq* frame = k.inserted ? info.node : Fence();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->m_subtype, EQTEMP_TEMP_BOX);
    EXPECT_EQ(frame_outline(frame)->GetParamLong(0), k.style);
    EXPECT_EQ(frame_outline(frame)->GetParamLong(1), k.lines);
    if (!k.inserted && k.undos == 0) { EXPECT_EQ(Text(), before); }
    if (k.undos != 0) {
      ASSERT_EQ(edit->m_ActionMgr.Undo(), 1);
      EXPECT_EQ(eqtest::FirstDifference(before, Text()), "");
    }
  }
}

// A layout that lacks one of the panes the entry needs stops it with 'nilP'
// before anything changes: the dialog goes, the caller's port comes back
// and no view keeps the focus.
TEST_F(FenceDialogs, FrameDialogWithoutAPaneFailsLeavingAllAsItWas) {
  const std::filesystem::path shipped = ApplicationResourceFolder();
  std::ifstream in(shipped / "layouts" / "frame-dialog.rsrc");
  std::string layout, line;
  while (std::getline(in, line))
    if (line.find("int32 11815 ") == std::string::npos) layout += line + "\n";
  ASSERT_NE(layout.find("int32 11814 "), std::string::npos);
  const std::filesystem::path folder = std::filesystem::path(dztest::kTestOutputDir) / "frame-without-a-pane";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "frame-dialog.rsrc") << layout;
  SetApplicationResourceFolder(folder);
  struct Restore {
    std::filesystem::path folder;
    ~Restore() { SetApplicationResourceFolder(folder); }
  } restore{shipped};

  Load(kFrame, 'x');
  const std::string before = Text();
  GWorldPtr caller = nullptr;
  const Rect bounds{0, 0, 10, 10};
  ASSERT_EQ(NewGWorld(&caller, 32, &bounds, nullptr, nullptr, 0), noErr);
  {
    StGrafPortSaver port(caller);
    try {
      edit->ETemplate(14, 14);
      ADD_FAILURE() << "no exception";
    } catch (const LException& e) {
      EXPECT_EQ(e.GetErrorCode(), kNilPointerError);
    }
    CGrafPtr now = nullptr;
    GetPort(&now);
    EXPECT_EQ(now, caller);
  }
  EXPECT_EQ(LView::GetInFocusView(), nullptr);
  EXPECT_EQ(LWindow::FetchWindowObject(FrontWindow()), nullptr);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(Undos(), 0u);
  DisposeGWorld(caller);
}

}  // namespace
}  // namespace edtest
