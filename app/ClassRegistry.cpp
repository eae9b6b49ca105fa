/*
 * Ties four-character class ids to the functions that make objects of those classes, and hands the
 * whole table to URegistrar. Framework rows carry no function and have it looked up by id at
 * registration time, while program rows bring their own CreateFromStream instance. The order of
 * the table decides which class a repeated id ends up with, since a later registration replaces an
 * earlier one. RegisterApplicationClasses has to run before a layout naming these ids is read, and
 * it ends by installing the layout panels. ApplicationClassRegistrations lends out the same rows
 * without registering them.
 */
#include "app/ClassRegistry.h"

#include "app/window/CEqFrameWnd.h"
#include "dialogs/CEqDlgMatrix.h"
#include "dialogs/CEqPrefSpaceAddition.h"
#include "dialogs/CEqPreferenceDialog.h"
#include "dialogs/CMultiPanelView.h"
#include "toolwindows/CClipWindowList.h"
#include "toolwindows/CMathClipWindow.h"
#include "toolwindows/CNudgeWindow.h"
#include "toolwindows/CSizeWindow.h"
#include "dialogs/ElementFormatDialogs.h"
#include "dialogs/FenceHeightDialogs.h"
#include "toolwindows/HUnitEditText.h"
#include "dialogs/ImportExportOptions.h"
#include "dialogs/PicturePanes.h"
#include "dialogs/StyleSetDialogs.h"
#include "editor/templates/EqFenceDialogs.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/dialogs/FrameworkClasses.h"
#include "toolwindows/CColorListBox.h"
#include "toolwindows/CColorNameDlg.h"
#include "toolwindows/CColorWindow.h"
#include "toolwindows/HotKeyListBoxes.h"
#include "toolwindows/KVMultiPanelView.h"
#include "toolwindows/LTopFloatToolbar.h"
#include "toolwindows/OneBarScrollers.h"
#include "toolwindows/ToolWindowControls.h"
#include "toolwindows/CTearOffWindow.h"
#include "toolwindows/CUserItemToolbar.h"
#include "toolwindows/LUserToolbar.h"
#include "toolwindows/PaletteStrips.h"
#include "view/CEqView.h"

namespace {

using Maker = ClassRegistration::Maker;

// The reference to an array of five takes four characters and the closing null, so an id literal
// of another length does not compile. The null creator is never used: RegisterApplicationClasses
// sees kFramework and asks FrameworkClassCreator by id. The name plays no part in that lookup, so
// two framework rows with one id get the same function whatever they are called.
constexpr ClassRegistration Framework(const char (&id)[5], const char* name) {
  return {FourCC(id), name, Maker::kFramework, nullptr};
}
// Nothing checks the name against the creator, and it is the creator that decides what is built:
// the 'EQVW' row is named CEqView but makes a DocumentEqView.
constexpr ClassRegistration Program(const char (&id)[5], const char* name, ClassCreatorFunc creator) {
  return {FourCC(id), name, Maker::kProgram, creator};
}

// Order matters where an id stands twice. 'etxt' comes first as the framework's LEditText and
// again lower down as the program's CEditText, so CEditText holds in the end; with the two rows
// swapped, layouts would get LEditText back. 'dlog' also stands twice, but both rows are the
// framework's and resolve to the same creator. Case counts in an id: 'capt' and 'cAPt', or 'txbt'
// and 'tXBt', are separate classes.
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
    Program("EDMX", "CEqDlgMatrix", CreateFromStream<CEqDlgMatrix>),
    Program("EDFN", "CEqDlgFence", CreateFromStream<CEqDlgFence>),
    Program("EDRT", "CEqDlgSqrt", CreateFromStream<CEqDlgSqrt>),
    Program("BXHT", "CEqDlgBoxHeight", CreateFromStream<CEqDlgBoxHeight>),
    Program("EQVW", "CEqView", CreateFromStream<DocumentEqView>),
    Program("EQRL", "CEqRuler", CreateFromStream<CEqRuler>),
    Program("temp", "CEqTemplate", CreateFromStream<CEqTemplate>),
    Program("symb", "CEqSymbol", CreateFromStream<CEqSymbol>),
    Program("HOTL", "CHotKey_ListBox", CreateFromStream<CHotKey_ListBox>),
    Program("hotb", "CButtonHotKeyListBox", CreateFromStream<CButtonHotKeyListBox>),
    Program("hotm", "CMacroHotKeyListBox", CreateFromStream<CMacroHotKeyListBox>),
    Program("EDPM", "CEqPictureMatrix", CreateFromStream<CEqPictureMatrix>),
    Program("HPIC", "HPictureView", CreateFromStream<HPictureView>),
    Program("HUNT", "HUnitEditText", CreateFromStream<HUnitEditText>),
    Program("etxt", "CEditText", CreateFromStream<CEditText>),
    Program("defS", "CEqPrefSpaceAddition", CreateFromStream<CEqPrefSpaceAddition>),
    Program("cAPt", "CCaption", CreateFromStream<CCaption>),
    Program("LTop", "LTopFloatToolbar", CreateFromStream<LTopFloatToolbar>),
    Program("LUsr", "LUserToolbar", CreateFromStream<LUserToolbar>),
    Program("UITA", "CUserItemToolbar", CreateFromStream<CUserItemToolbar>),
    Program("sTAr", "CMathClipWindow", CreateFromStream<CMathClipWindow>),
    Program("town", "CTearOffWindow", CreateFromStream<CTearOffWindow>),
    Program("scrc", "CHorizontalScroller", CreateFromStream<CHorizontalScroller>),
    Program("cVTs", "CVerticalScroller", CreateFromStream<CVerticalScroller>),
    Program("Dbut", "CBevelButton", CreateFromStream<CBevelButton>),
    // The about box adds nothing to the framework's dialog, whose class it stays.
    Framework("dlog", "CAboutDialogBox"),
    Program("NumT", "CClipWindowList", CreateFromStream<CClipWindowList>),
    Program("mpvw", "CMultiPanelView", CreateFromStream<CMultiPanelView>),
    Program("tXBt", "CTextButton", CreateFromStream<CTextButton>),
    Program("SSDL", "CStyleSetDlg", CreateFromStream<CStyleSetDlg>),
    Program("SCSS", "CSaveCurrentStyleSetDialog", CreateFromStream<CSaveCurrentStyleSetDialog>),
    Program("LOSS", "CLoadStyleSetDialog", CreateFromStream<CLoadStyleSetDialog>),
    Program("SSLT", "CStyleSetList", CreateFromStream<CStyleSetList>),
    Program("SSRE", "CStyleSetRenameDlg", CreateFromStream<CStyleSetRenameDlg>),
    Program("OCDL", "COtherColorDlg", CreateFromStream<COtherColorDlg>),
    Program("OCLB", "CColorListBox", CreateFromStream<CColorListBox>),
    Program("COLN", "CColorNameDlg", CreateFromStream<CColorNameDlg>),
    Program("clrw", "CColorWindow", CreateFromStream<CColorWindow>),
    Program("cpan", "CColorPane", CreateFromStream<CColorPane>),
    Program("nudg", "CNudgeWindow", CreateFromStream<CNudgeWindow>),
    Program("SBXA", "CEqScriptBoxAlign", CreateFromStream<CEqScriptBoxAlign>),
    Program("AJFH", "CEqAdjustFenceHeight", CreateFromStream<CEqAdjustFenceHeight>),
    Program("PicR", "HPictureRsrcView", CreateFromStream<HPictureRsrcView>),
    Program("IEoW", "CImportExportOptions", CreateFromStream<CImportExportOptions>),
    Program("prfW", "CEqPreferenceDialog", CreateFromStream<CEqPreferenceDialog>),
    Program("CnFT", "CEqChangeFenceType", CreateFromStream<CEqChangeFenceType>),
    Program("BrFc", "CEqChangeHorizontalFence", CreateFromStream<CEqChangeHorizontalFence>),
    Program("szif", "CSizeWindow", CreateFromStream<CSizeWindow>),
    // The framework's controls that the tool windows' and dialogs' layouts use
    // beside those above.
    Framework("pgbx", "LPopupGroupBox"),
    Framework("cbgx", "LCheckBoxGroupBox"),
    Framework("pctc", "LPictureControl"),
    Framework("icnc", "LIconControl"),
    // Framework classes the clip window's layout uses besides.
    Framework("bbut", "LBevelButton"),
    Framework("whdr", "LWindowHeader"),
    Framework("dtri", "LDisclosureTriangle"),
    // The user toolbar's scroll bar.
    Framework("sbar", "LScrollBar"),
};
// Counts rows, not ids: the 85 rows hold 83 different ids, as 'etxt' and 'dlog' stand twice. A row
// added or dropped stops the build until the number is changed with it.
static_assert(std::size(kRegistrations) == 85);

}  // namespace

// The count is written without a test, so the pointer must not be null. The rows are static, stay
// valid for the life of the program and are not the caller's to free. Check maker before calling a
// row's creator, because framework rows hold null there.
const ClassRegistration* ApplicationClassRegistrations(size_t* count) {
  *count = std::size(kRegistrations);
  return kRegistrations;
}

void RegisterApplicationClasses() {
  for (const ClassRegistration& r : kRegistrations) {
    // For 'etxt' the early row is kFramework, so FrameworkClassCreator supplies the function; the
    // later row is kProgram, so CreateFromStream<CEditText> is registered over it.
    const ClassCreatorFunc creator = r.maker == Maker::kFramework ? FrameworkClassCreator(r.id) : r.creator;
    // Only a framework row can come out null here, since each program row holds the address of a
    // real function. Skipping it leaves in place what an earlier row registered for the id, where
    // a null would leave nothing to call.
    if (creator) URegistrar::RegisterClass(r.id, creator);
  }
  // Comes after the loop, when every row that has a creator is registered.
  InstallLayoutPanels();
}
