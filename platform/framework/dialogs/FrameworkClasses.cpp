#include "platform/framework/dialogs/FrameworkClasses.h"

#include "platform/framework/core/LActiveScroller.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/framework/dialogs/LDialogBox.h"

namespace {

struct FrameworkClass {
  ClassIDT id;
  const char* name;
  ClassCreatorFunc creator;  // null: not built yet, so a layout naming it is refused
};

// In registration order.
constexpr FrameworkClass kFrameworkClasses[] = {
    {FourCC("view"), "LView", CreateFromStream<LView>},
    {FourCC("wind"), "LWindow", CreateFromStream<LWindow>},
    {FourCC("prnt"), "LPrintout", nullptr},
    {FourCC("plac"), "LPlaceHolder", nullptr},
    {FourCC("pane"), "LPane", CreateFromStream<LPane>},
    {FourCC("lbox"), "LListBox", nullptr},
    {FourCC("dlog"), "LDialogBox", CreateFromStream<LDialogBox>},
    {FourCC("butn"), "LButton", nullptr},
    {FourCC("popb"), "LPopupButton", nullptr},
    {FourCC("pbut"), "LStdButton", nullptr},
    {FourCC("rbut"), "LStdRadioButton", nullptr},
    {FourCC("cbox"), "LStdCheckBox", nullptr},
    {FourCC("tabg"), "LTabGroup", nullptr},
    {FourCC("tabs"), "LTabsControl", nullptr},
    {FourCC("etxt"), "LEditText", nullptr},
    {FourCC("larr"), "LLittleArrows", nullptr},
    {FourCC("pict"), "LPicture", nullptr},
    {FourCC("radg"), "LRadioGroup", nullptr},
    {FourCC("gbox"), "LGroupBox", nullptr},
    {FourCC("ascr"), "LActiveScroller", CreateFromStream<LActiveScroller>},
    {FourCC("popm"), "LStdPopupMenu", nullptr},
    {FourCC("txtv"), "LTextEditView", nullptr},
    {FourCC("txbt"), "LTextButton", nullptr},
    {FourCC("capt"), "LCaption", nullptr},
    {FourCC("rdbt"), "LRadioButton", nullptr},
    {FourCC("cicn"), "LCicnButton", nullptr},
    {FourCC("tbgv"), "LTabGroupView", nullptr},
};

}  // namespace

void RegisterFrameworkClasses() {
  for (const FrameworkClass& c : kFrameworkClasses)
    if (c.creator) URegistrar::RegisterClass(c.id, c.creator);
}
