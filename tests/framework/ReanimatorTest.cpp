// The class registry and windows built from layouts.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "platform/framework/dialogs/LDialogBox.h"
#include "platform/resources/ResourceFork.h"
#include "tests/support/TestResources.h"

namespace fwtest {
namespace {

// Stand-ins for classes that replace the framework's: each counts its live
// objects, so a failed layout shows whether anything was left behind.
int gLive = 0;

// The count goes up only after Base's constructor has finished. If that constructor throws,
// neither ++gLive nor ~Counted runs, so the count stays balanced for objects that were never
// completed.
template <class Base>
struct Counted : Base {
  explicit Counted(LStream* stream) : Base(stream) { ++gLive; }
  ~Counted() override { --gLive; }
};
// These types share one body and differ only in their type, which is what lets dynamic_cast tell
// which registration built a pane.
struct LEditText : Counted<LPane> { using Counted::Counted; };
struct CEditText : Counted<LPane> { using Counted::Counted; };
struct LCaption : Counted<LPane> { using Counted::Counted; };
struct CCaption : Counted<LPane> { using Counted::Counted; };
struct CAboutDialogBox : Counted<LDialogBox> { using Counted::Counted; };
// The LPane part is complete when the throw happens, so unwinding destroys it. The type is not
// counted itself; gLive then tells about the panes built before it.
struct ThrowingPane : LPane {
  explicit ThrowingPane(LStream* stream) : LPane(stream) { LException::Throw(paramErr); }
};

// Records what its FinishCreateSelf found: every pane of the layout is there.
struct FinishingWindow : Counted<LWindow> {
  using Counted::Counted;
  // The lookup happens inside the hook, so foundLastPane stays false if the hook runs before the
  // last pane has joined the window.
  void FinishCreateSelf() override { foundLastPane = FindPaneByID(FourCC("last")) != nullptr; }
  bool foundLastPane = false;
};

// A pane's fields as its LStream constructor reads them: id, size, visible,
// enabled, bindings, place in the view's image, user constant.
std::string PaneFields(const char* id, int left, int top) {
  return "type '" + std::string(id) + "' int16 40 int16 20 bool true bool true int8 0 int8 0 int8 0 int8 0 int32 " +
         std::to_string(left) + " int32 " + std::to_string(top) + " int32 0";
}

// The title "Layout" and the closing 7 are read back through GetDescriptor and GetUserCon in the
// first test, so change them together.
const std::string kWindowFields = "int32 6 int32 1 rect 50 100 250 400 \"Layout\" int32 7";

// The extra fields go into the same record, straight after the window's own, because a derived
// window's constructor reads on from where its base stopped. Objects between begin and end become
// panes of the window.
std::string Layout(int id, const std::string& windowClass, const std::string& extraWindowFields,
                   const std::vector<std::pair<std::string, std::string>>& panes) {
  std::string text = "resource 'PPob' " + std::to_string(id) + " {\n  object '" + windowClass + "' { " +
                     kWindowFields + " " + extraWindowFields + " }\n  begin\n";
  int left = 0;
  // The offset grows before it is used, so panes lie at 10, 20, 30 and so on. The third pane,
  // cap2, is therefore expected at (30, 5).
  for (const auto& [classID, paneID] : panes)
    text += "    object '" + classID + "' { " + PaneFields(paneID.c_str(), left += 10, 5) + " }\n";
  return text + "  end\n}\n";
}

class ReanimatorTest : public FrameworkTest {
 protected:
  // Registrations are static and outlive a test, so they are cleared before and after each one.
  void SetUp() override {
    FrameworkTest::SetUp();
    URegistrar::Reset();
    gLive = 0;
  }
  // The live count is checked last, after the base fixture has taken down its own objects, so
  // whatever is still counted then was really left behind.
  void TearDown() override {
    URegistrar::Reset();
    FrameworkTest::TearDown();
    EXPECT_EQ(gLive, 0);
  }
};

TEST_F(ReanimatorTest, LaterRegistrationsReplaceTheFrameworksAndCaseMatters) {
  RegisterFrameworkClasses();
  URegistrar::RegisterClass<LEditText>(FourCC("etxt"));  // the framework's, as a control library would
  URegistrar::RegisterClass<LCaption>(FourCC("capt"));
  // Two classes now claim 'etxt' and the later one must win. 'capt' and 'cAPt' differ only in case
  // and must stay two separate entries.
  URegistrar::RegisterClass<CEditText>(FourCC("etxt"));  // the program's come after
  URegistrar::RegisterClass<CCaption>(FourCC("cAPt"));
  URegistrar::RegisterClass<CAboutDialogBox>(FourCC("dlog"));
  dztest::TestResources resources(Layout(128, "dlog", "int32 0 int32 0",
                                 {{"etxt", "edit"}, {"capt", "cap1"}, {"cAPt", "cap2"}, {"pane", "last"}}));

  auto* dialog = UReanimator::CreateObject<LDialogBox>(128, app);
  EXPECT_NE(dynamic_cast<CAboutDialogBox*>(dialog), nullptr);
  EXPECT_NE(dynamic_cast<CEditText*>(dialog->FindPaneByID(FourCC("edit"))), nullptr);
  EXPECT_NE(dynamic_cast<LCaption*>(dialog->FindPaneByID(FourCC("cap1"))), nullptr);
  EXPECT_NE(dynamic_cast<CCaption*>(dialog->FindPaneByID(FourCC("cap2"))), nullptr);
  EXPECT_EQ(dialog->GetSuperCommander(), app);
  Str255 title;
  // The title is a Pascal string: its length is in byte 0 and the text starts at byte 1.
  dialog->GetDescriptor(title);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Layout");
  EXPECT_EQ(dialog->GetUserCon(), 7);
  SPoint32 place;
  dialog->FindPaneByID(FourCC("cap2"))->GetFrameLocation(place);
  EXPECT_EQ(place, (SPoint32{30, 5}));
  delete dialog;
}

TEST_F(ReanimatorTest, FinishCreateRunsAfterEveryPaneIsMade) {
  RegisterFrameworkClasses();
  URegistrar::RegisterClass<FinishingWindow>(FourCC("fwin"));
  dztest::TestResources resources(Layout(200, "fwin", "", {{"pane", "frst"}, {"pane", "midl"}, {"pane", "last"}}) +
                          "");
  auto* window = UReanimator::CreateObject<FinishingWindow>(200, app);
  EXPECT_TRUE(window->foundLastPane);
  delete window;
}

// A failed layout names what failed and leaves nothing behind.
TEST_F(ReanimatorTest, FailuresNameTheLayoutAndLeaveNothing) {
  RegisterFrameworkClasses();
  URegistrar::RegisterClass<CEditText>(FourCC("etxt"));
  URegistrar::RegisterClass<ThrowingPane>(FourCC("thrw"));
  // In 300 and 301 a counted edit pane is built before the second object fails, so there is
  // something to clean up. In 302 the record holds four bytes, too few for a pane's fields. Layout
  // 303 is sound and fails only on the type asked for.
  dztest::TestResources resources(Layout(300, "wind", "", {{"etxt", "edt1"}, {"xyzw", "bad1"}}) +
                          Layout(301, "wind", "", {{"etxt", "edt1"}, {"thrw", "bad2"}}) +
                          "resource 'PPob' 302 { object 'etxt' { int32 1 } }\n" +
                          Layout(303, "wind", "", {{"etxt", "edt1"}}));
  try {
    UReanimator::ReadObjects(300, app);
    ADD_FAILURE() << "an unknown class id was accepted";
  } catch (const LException& e) {
    EXPECT_EQ(e.GetErrorCode(), kUnknownClassError);
    EXPECT_STREQ(e.what(), "no class registered for 'xyzw' in layout 300");
  }
  EXPECT_THROW(UReanimator::ReadObjects(301, app), LException);   // a constructor throws
  EXPECT_THROW(UReanimator::ReadObjects(302, app), LException);   // a record shorter than its fields
  EXPECT_THROW(UReanimator::ReadObjects(999, app), LException);   // no such layout
  // Here the whole window is built before the type turns out wrong, so the finished window has to
  // be destroyed as well.
  EXPECT_THROW(UReanimator::CreateObject<LDialogBox>(303, app), LException);  // a window, not a dialog
  EXPECT_EQ(gLive, 0);
  // The plain 'wind' window is not a Counted type, so gLive can't show it; the application's list
  // of subcommanders does.
  EXPECT_TRUE(app->GetSubCommanders().empty());
}

TEST_F(ReanimatorTest, TheTextFormOfLayouts) {
  std::vector<ForkResource> out;
  std::string error;
  ASSERT_TRUE(ParseResourceText("resource 'PPob' 1 { object 'wind' { int8 -1 int16 0x1234 bool true type 'ab c' "
                                "point 1 -2 \"T\" } begin end }",
                                ".", &out, &error))
      << error;
  // The length 0x12 is 18: 4 for the class id, then 1 + 2 + 1 + 4 + 4 + 2 for the fields. The size
  // 40 is given because the data contains zero bytes, and the literal is split after \x01 so that
  // "ab" isn't read as more hex digits.
  EXPECT_EQ(out[0].data, std::string("\0\x02objd\0\0\0\x12wind\xFF\x12\x34\x01" "ab c\0\x01\xFF\xFE\x01T"
                                     "begsendsend.", 40));
  // The cases are a begin with no object before it, an end with no begin, values just outside int8
  // and int16, a class id of three characters, an unknown field word, and an object in a resource
  // that is not a 'PPob'.
  for (const char* bad : {
           "resource 'PPob' 1 { begin }",
           "resource 'PPob' 1 { end }",
           "resource 'PPob' 1 { object 'wind' { int8 256 } }",
           "resource 'PPob' 1 { object 'wind' { int16 -32769 } }",
           "resource 'PPob' 1 { object 'win' { } }",
           "resource 'PPob' 1 { object 'wind' { thing } }",
           "resource 'TEXT' 1 { object 'wind' { } }",
       }) {
    out.clear();
    EXPECT_FALSE(ParseResourceText(bad, ".", &out, &error)) << bad;
  }
}

}  // namespace
}  // namespace fwtest
