#include "app/ClassRegistry.h"

#include "app/window/CEqFrameWnd.h"
#include "dialogs/CMultiPanelView.h"
#include "toolwindows/HUnitEditText.h"
#include "dialogs/ImportExportOptions.h"
#include "dialogs/PicturePanes.h"
#include "editor/templates/EqFenceDialogs.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "toolwindows/KVMultiPanelView.h"
#include "toolwindows/OneBarScrollers.h"
#include "toolwindows/CTearOffWindow.h"
#include "toolwindows/PaletteStrips.h"
#include "view/CEqView.h"

namespace {

using Maker = ClassRegistration::Maker;

constexpr ClassRegistration Framework(const char (&id)[5], const char* name) {
  return {FourCC(id), name, Maker::kFramework, nullptr};
}
constexpr ClassRegistration Program(const char (&id)[5], const char* name, ClassCreatorFunc creator) {
  return {FourCC(id), name, Maker::kProgram, creator};
}
constexpr ClassRegistration NotBuiltYet(const char (&id)[5], const char* name) {
  return {FourCC(id), name, Maker::kNotBuiltYet, nullptr};
}

constexpr ClassRegistration kRegistrations[] = {
    // The framework's classes.
    Framework("view", "LView"),
    Framework("wind", "LWindow"),
    Framework("prnt", "LPrintout"),
    Framework("plac", "LPlaceHolder"),
    Framework("pane", "LPane"),
    Framework("lbox", "LListBox"),
    Framework("dlog", "LDialogBox"),
    Framework("butn", "LButton"),
    Framework("popb", "LPopupButton"),
    Framework("pbut", "LStdButton"),
    Framework("rbut", "LStdRadioButton"),
    Framework("cbox", "LStdCheckBox"),
    Framework("tabg", "LTabGroup"),
    Framework("tabs", "LTabsControl"),
    Framework("etxt", "LEditText"),
    Framework("larr", "LLittleArrows"),
    Framework("pict", "LPicture"),
    Framework("radg", "LRadioGroup"),
    Framework("gbox", "LGroupBox"),
    Framework("ascr", "LActiveScroller"),
    Framework("popm", "LStdPopupMenu"),
    Framework("txtv", "LTextEditView"),
    Framework("txbt", "LTextButton"),
    Framework("capt", "LCaption"),
    Framework("rdbt", "LRadioButton"),
    Framework("cicn", "LCicnButton"),
    Framework("tbgv", "LTabGroupView"),
    // The program's own.
    Program("kvpn", "KVMultiPanelView", CreateFromStream<KVMultiPanelView>),
    Program("EQFW", "CEqFrameWnd", CreateFromStream<CEqFrameWnd>),
    NotBuiltYet("EDMX", "CEqDlgMatrix"),
    NotBuiltYet("EDFN", "CEqDlgFence"),
    NotBuiltYet("EDRT", "CEqDlgSqrt"),
    NotBuiltYet("BXHT", "CEqDlgBoxHeight"),
    Program("EQVW", "CEqView", CreateFromStream<DocumentEqView>),
    Program("EQRL", "CEqRuler", CreateFromStream<CEqRuler>),
    Program("temp", "CEqTemplate", CreateFromStream<CEqTemplate>),
    Program("symb", "CEqSymbol", CreateFromStream<CEqSymbol>),
    NotBuiltYet("HOTL", "CHotKey_ListBox"),
    NotBuiltYet("hotb", "CButtonHotKeyListBox"),
    NotBuiltYet("hotm", "CMacroHotKeyListBox"),
    NotBuiltYet("EDPM", "CEqPictureMatrix"),
    Program("HPIC", "HPictureView", CreateFromStream<HPictureView>),
    Program("HUNT", "HUnitEditText", CreateFromStream<HUnitEditText>),
    NotBuiltYet("etxt", "CEditText"),
    NotBuiltYet("defS", "CEqPrefSpaceAddition"),
    NotBuiltYet("cAPt", "CCaption"),
    NotBuiltYet("LTop", "LTopFloatToolbar"),
    NotBuiltYet("LUsr", "LUserToolbar"),
    NotBuiltYet("UITA", "CUserItemToolbar"),
    NotBuiltYet("sTAr", "CMathClipWindow"),
    Program("town", "CTearOffWindow", CreateFromStream<CTearOffWindow>),
    Program("scrc", "CHorizontalScroller", CreateFromStream<CHorizontalScroller>),
    Program("cVTs", "CVerticalScroller", CreateFromStream<CVerticalScroller>),
    NotBuiltYet("prfW", "CEqPreferenceDialog"),
    NotBuiltYet("Dbut", "CBevelButton"),
    // The about box adds nothing to the framework's dialog, whose class it stays.
    Framework("dlog", "CAboutDialogBox"),
    NotBuiltYet("NumT", "CClipWindowList"),
    Program("mpvw", "CMultiPanelView", CreateFromStream<CMultiPanelView>),
    NotBuiltYet("tXBt", "CTextButton"),
    NotBuiltYet("SSDL", "CStyleSetDlg"),
    NotBuiltYet("SCSS", "CSaveCurrentStyleSetDialog"),
    NotBuiltYet("LOSS", "CLoadStyleSetDialog"),
    NotBuiltYet("SSLT", "CStyleSetList"),
    NotBuiltYet("SSRE", "CStyleSetRenameDlg"),
    NotBuiltYet("OCDL", "COtherColorDlg"),
    NotBuiltYet("OCLB", "CColorListBox"),
    NotBuiltYet("COLN", "CColorNameDlg"),
    NotBuiltYet("clrw", "CColorWindow"),
    NotBuiltYet("cpan", "CColorPane"),
    NotBuiltYet("nudg", "CNudgeWindow"),
    NotBuiltYet("SBXA", "CEqScriptBoxAlign"),
    NotBuiltYet("AJFH", "CEqAdjustFenceHeight"),
    Program("PicR", "HPictureRsrcView", CreateFromStream<HPictureRsrcView>),
    Program("IEoW", "CImportExportOptions", CreateFromStream<CImportExportOptions>),
    Program("CnFT", "CEqChangeFenceType", CreateFromStream<CEqChangeFenceType>),
    Program("BrFc", "CEqChangeHorizontalFence", CreateFromStream<CEqChangeHorizontalFence>),
    NotBuiltYet("szif", "CSizeWindow"),
};
static_assert(std::size(kRegistrations) == 77);

}  // namespace

const ClassRegistration* ApplicationClassRegistrations(size_t* count) {
  *count = std::size(kRegistrations);
  return kRegistrations;
}

void RegisterApplicationClasses() {
  for (const ClassRegistration& r : kRegistrations) {
    const ClassCreatorFunc creator = r.maker == Maker::kFramework ? FrameworkClassCreator(r.id) : r.creator;
    if (creator) URegistrar::RegisterClass(r.id, creator);
  }
  InstallLayoutPanels();
}
