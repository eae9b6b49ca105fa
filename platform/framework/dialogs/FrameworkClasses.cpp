/*
 * Ties the framework's class ids to the creators that build those classes from a layout stream.
 * One constant table holds the pairs; RegisterFrameworkClasses copies its usable entries into
 * URegistrar, where the reanimator looks them up. It must run before a layout using these ids is
 * read, or the reading ends in a LayoutError. FrameworkClassCreator answers from the table itself,
 * whatever the registry holds.
 */
#include "platform/framework/dialogs/FrameworkClasses.h"

#include "platform/framework/core/LActiveScroller.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/controls/LArrowControls.h"
#include "platform/framework/controls/LButtons.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/controls/LGroupBox.h"
#include "platform/framework/controls/LImageControls.h"
#include "platform/framework/controls/LPicture.h"
#include "platform/framework/controls/LPlaceHolder.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/controls/LTabGroup.h"
#include "platform/framework/controls/LTableView.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/controls/LToggles.h"
#include "platform/framework/dialogs/LDialogBox.h"

namespace {

struct FrameworkClass {
  // Must be unique in the table: with a duplicate, registration would keep the last entry while
  // FrameworkClassCreator returns the first.
  ClassIDT id;
  const char* name;
  ClassCreatorFunc creator;  // null: refused, so a layout naming it fails naming the id
};

// In registration order.
constexpr FrameworkClass kFrameworkClasses[] = {
    {FourCC("view"), "LView", CreateFromStream<LView>},
    {FourCC("wind"), "LWindow", CreateFromStream<LWindow>},
    {FourCC("prnt"), "LPrintout", nullptr},  // printing lays its pages out in code, not from layouts
    {FourCC("plac"), "LPlaceHolder", CreateFromStream<LPlaceHolder>},
    {FourCC("pane"), "LPane", CreateFromStream<LPane>},
    {FourCC("lbox"), "LListBox", CreateFromStream<LListBox>},
    {FourCC("dlog"), "LDialogBox", CreateFromStream<LDialogBox>},
    {FourCC("butn"), "LButton", CreateFromStream<LButton>},
    {FourCC("popb"), "LPopupButton", CreateFromStream<LPopupButton>},
    {FourCC("pbut"), "LStdButton", CreateFromStream<LStdButton>},
    {FourCC("rbut"), "LStdRadioButton", CreateFromStream<LStdRadioButton>},
    {FourCC("cbox"), "LStdCheckBox", CreateFromStream<LStdCheckBox>},
    {FourCC("tabg"), "LTabGroup", CreateFromStream<LTabGroup>},
    {FourCC("tabs"), "LTabsControl", CreateFromStream<LTabsControl>},
    {FourCC("etxt"), "LEditText", CreateFromStream<LEditText>},
    {FourCC("larr"), "LLittleArrows", CreateFromStream<LLittleArrows>},
    {FourCC("sbar"), "LScrollBar", CreateFromStream<LScrollBar>},
    {FourCC("pict"), "LPicture", CreateFromStream<LPicture>},
    {FourCC("radg"), "LRadioGroup", CreateFromStream<LRadioGroup>},
    {FourCC("gbox"), "LGroupBox", CreateFromStream<LGroupBox>},
    {FourCC("ascr"), "LActiveScroller", CreateFromStream<LActiveScroller>},
    {FourCC("popm"), "LStdPopupMenu", CreateFromStream<LStdPopupMenu>},
    {FourCC("txtv"), "LTextEditView", CreateFromStream<LTextEditView>},
    {FourCC("txbt"), "LTextButton", CreateFromStream<LTextButton>},
    {FourCC("capt"), "LCaption", CreateFromStream<LCaption>},
    {FourCC("rdbt"), "LRadioButton", CreateFromStream<LRadioButton>},
    {FourCC("cicn"), "LCicnButton", CreateFromStream<LCicnButton>},
    {FourCC("tbgv"), "LTabGroupView", CreateFromStream<LTabGroupView>},
    {FourCC("pgbx"), "LPopupGroupBox", CreateFromStream<LPopupGroupBox>},
    {FourCC("cbgx"), "LCheckBoxGroupBox", CreateFromStream<LCheckBoxGroupBox>},
    {FourCC("pctc"), "LPictureControl", CreateFromStream<LPictureControl>},
    {FourCC("icnc"), "LIconControl", CreateFromStream<LIconControl>},
    {FourCC("bbut"), "LBevelButton", CreateFromStream<LBevelButton>},
    {FourCC("whdr"), "LWindowHeader", CreateFromStream<LWindowHeader>},
    {FourCC("dtri"), "LDisclosureTriangle", CreateFromStream<LDisclosureTriangle>},
};

}  // namespace

void RegisterFrameworkClasses() {
  // An entry without a creator is left out, so FindCreator returns null for 'prnt' and the reader
  // throws kUnknownClassError, unless the program registers that id itself. Registering replaces
  // earlier entries: a program that wants its own class under a framework id must register it
  // after this call, and calling this again puts the framework's class back.
  for (const FrameworkClass& c : kFrameworkClasses)
    if (c.creator) URegistrar::RegisterClass(c.id, c.creator);
}

ClassCreatorFunc FrameworkClassCreator(ClassIDT id) {
  // If a program has registered its own creator for 'wind', FindCreator returns that one, while
  // this still returns the one for LWindow. Null means either an id that isn't in the table or one
  // that is refused, such as 'prnt', so callers must check before calling the result.
  for (const FrameworkClass& c : kFrameworkClasses)
    if (c.id == id) return c.creator;
  return nullptr;
}
