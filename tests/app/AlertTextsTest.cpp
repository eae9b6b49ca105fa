// Every item of a message list that the program shows has a text (an empty
// one shows as "..."), with as many "%s" as the code that shows it fills. The
// items are taken by the names the code shows them by, so a renumbering that
// lands on an empty item, or on an item meant for another alert, fails here.
#include <gtest/gtest.h>

#include <string>

#include "app/document/DocumentMessages.h"
#include "dialogs/CStyleSetManager.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "platform/resources/Resources.h"
#include "preferences/CPreference.h"

namespace {

struct ShownItem {
  const char* shown;  // where, or by what
  SInt16 list;
  SInt16 item;
  size_t fillers;  // the "%s" the code replaces
};

constexpr SInt16 kMessages = kMessageStrings;
constexpr SInt16 kPaste = pastemsg::kList;

// The KVF reader names its items in model/kvf: 5 the unknown creator, 26
// and 27 the file-format version dialog, 32 a text read in part.
constexpr ShownItem kKvfReaderItems[] = {
    {"KVF reader: unknown creator", kMessages, 5, 0},
    {"KVF reader: older format", kMessages, 26, 0},
    {"KVF reader: newer format", kMessages, 27, 0},
    {"KVF reader: not all read", kMessages, 32, 1},
};

constexpr ShownItem kShownItems[] = {
    {"system too new", kMessages, msg::kSystemTooNew, 0},
    {"system too old", kMessages, msg::kSystemTooOld, 0},
    {"shortcut taken", kMessages, msg::kShortcutTaken, 1},
    {"delete style set", kMessages, msg::kDeleteStyleSet, 0},
    {"style set name taken", kMessages, msg::kStyleSetNameTaken, 0},
    {"user lists disagree", kMessages, msg::kUserListsDisagree, 0},
    {"macro name taken", kMessages, msg::kMacroNameTaken, 0},
    {"no picture to print", kMessages, msg::kNoPictureToPrint, 0},
    {"style set not renamed", kMessages, msg::kStyleSetNotRenamed, 1},
    {"style set not deleted", kMessages, msg::kStyleSetNotDeleted, 1},
    {"macro name empty", kMessages, msg::kMacroNameEmpty, 0},
    {"program fonts missing", kMessages, msg::kProgramFontsMissing, 1},
    {"font not installed", kMessages, msg::kFontNotInstalled, 1},
    {"no printer style", kMessages, msg::kNoPrinterStyle, 1},
    {"shortcut file kept aside", kMessages, msg::kShortcutFileKeptAside, 1},
    {"shortcut file not saved", kMessages, msg::kShortcutFileNotSaved, 1},
    {"clips kept aside", kMessages, msg::kClipsKeptAside, 2},
    {"clips not saved", kMessages, msg::kClipsNotSaved, 1},
    {"style set not read", kMessages, msg::kStyleSetNotRead, 2},
    {"item registered already", kMessages, msg::kItemRegisteredAlready, 0},
    {"delete item", kMessages, msg::kDeleteItem, 0},
    {"no picture", kMessages, msg::kNoPicture, 0},
    {"item not available", kMessages, msg::kItemNotAvailable, 0},
    {"fence change hint", kMessages, msg::kFenceChangeHint, 0},
    {"too large for PDF", kMessages, msg::kTooLargeForPdf, 0},
    {"picture too large", kMessages, msg::kPictureTooLarge, 1},
    {"colour in use", kMessages, msg::kColourInUse, 0},
    {"delete colour", kMessages, msg::kDeleteColour, 0},
    {"colour name taken", kMessages, msg::kColourNameTaken, 0},
    {"name characters replaced", kMessages, msg::kNameCharactersReplaced, 0},
    {"name shortened", kMessages, msg::kNameShortened, 0},
    {"nothing selected", kMessages, msg::kNothingSelected, 0},
    {"colour name missing", kMessages, msg::kColourNameMissing, 0},
    {"PDF without equation", kMessages, msg::kPdfWithoutEquation, 0},
    {"old MathType data", kMessages, msg::kOldMathTypeData, 0},
    {"nothing before caret", kMessages, msg::kNothingBeforeCaret, 0},
    {"not one node", kMessages, msg::kNotOneNode, 0},
    {"macro name too long", kMessages, msg::kMacroNameTooLong, 0},
    {"style set not saved", kMessages, msg::kStyleSetNotSaved, 1},
    {"preferences: cannot make", kMessages, kPrefMsgCannotMake, 0},
    {"preferences: cannot open", kMessages, kPrefMsgCannotOpen, 0},
    {"preferences: cannot save", kMessages, kPrefMsgCannotSave, 0},
    {"preferences: read only", kMessages, kPrefMsgReadOnly, 0},
    {"preferences: colours not saved", kMessages, kPrefMsgCannotSaveColors, 0},
    {"preferences: domain not saved", kMessages, kPrefMsgCannotSaveDomain, 0},
    {"preferences: domain too large", kMessages, kPrefMsgDomainTooLarge, 0},
    {"preferences: kept aside", kMessages, kPrefMsgKeptAside, 0},
    {"preferences: colours kept aside", kMessages, kPrefMsgColorsKeptAside, 1},
    {"style sets folder unreadable", kMessages, CStyleSetManager::kUnreadableFolderMessage, 0},
    {"document: untitled name", kMessages, docmsg::kUntitledName, 0},
    {"document: cannot open", kMessages, docmsg::kCannotOpenFile, 0},
    {"document: cannot open named", kMessages, docmsg::kCannotOpenNamedFile, 1},
    {"document: missing fonts", kMessages, docmsg::kMissingFontsFormat, 1},
    {"document: read as AsciiMath", kMessages, docmsg::kReadAsAsciiMath, 1},
    {"document: save item", kMessages, docmsg::kSaveItemText, 0},
    {"document: client save item", kMessages, docmsg::kClientSaveItemText, 0},
    {"document: no equation in file", kMessages, docmsg::kNoEquationInFile, 0},
    {"document: recovered title", kMessages, docmsg::kRecoveredTitle, 0},
    {"document: cannot save", kMessages, docmsg::kCannotSave, 0},
    {"document: nothing to save", kMessages, docmsg::kNothingToSave, 0},
    {"document: cannot save because", kMessages, docmsg::kCannotSaveBecause, 1},
    {"document: wider than maximum", kMessages, docmsg::kWiderThanMaximum, 0},
    {"document: revert question", kMessages, docmsg::kRevertQuestion, 0},
    {"paste: no TeX equation", kPaste, pastemsg::kNoTexEquation, 0},
    {"paste: slow MathML", kPaste, pastemsg::kSlowMathML, 0},
    {"paste: nothing pasteable", kPaste, pastemsg::kNothingPasteable, 0},
    {"drop: nothing dropped", kPaste, pastemsg::kNothingDropped, 0},
    {"import: MathML failed", kPaste, pastemsg::kMathMLFailed, 0},
    {"paste: typed TeX failed", kPaste, pastemsg::kTypedTexFailed, 2},
    {"paste: linear LaTeX failed", kPaste, pastemsg::kLinearLatexFailed, 2},
    {"paste: LaTeX failed", kPaste, pastemsg::kLatexFailed, 2},
    {"paste: EMBO failed", kPaste, pastemsg::kEmboFailed, 0},
};

std::string ItemText(SInt16 list, SInt16 item) {
  Str255 text{};
  GetIndString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

void ExpectShowable(const ShownItem& s) {
  SCOPED_TRACE(std::string(s.shown) + ": " + std::to_string(s.list) + "/" + std::to_string(s.item));
  const std::string text = ItemText(s.list, s.item);
  EXPECT_FALSE(text.empty()) << "shows as \"...\"";
  EXPECT_EQ(CountOf(text, "%s"), s.fillers) << text;
  // Only "%s" is replaced: any other "%" would show as typed.
  EXPECT_EQ(CountOf(text, "%"), s.fillers) << text;
}

TEST(AlertTexts, EveryItemTheProgramShowsHasItsText) {
  for (const ShownItem& s : kShownItems) ExpectShowable(s);
  for (const ShownItem& s : kKvfReaderItems) ExpectShowable(s);
}

}  // namespace
