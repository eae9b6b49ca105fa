// The items of the program's message lists that its alerts show, named here
// once for every library that shows them: an item numbered in two places
// shows another item's text once one of them is renumbered. The documents',
// the preference file's and the style sets' own items are named beside their
// code (app/document/DocumentMessages.h, preferences/CPreference.h,
// dialogs/CStyleSetManager.h), the KVF reader's in model/kvf.
#pragma once

#include "platform/base/MacTypes.h"

// Items of string list 201 (kMessageStrings in foundation/alerts.h).
namespace msg {

inline constexpr SInt16 kSystemTooNew = 7;           // the system version check
inline constexpr SInt16 kSystemTooOld = 9;
inline constexpr SInt16 kShortcutTaken = 14;         // "%s" stands for what has it
inline constexpr SInt16 kDeleteStyleSet = 33;        // a question
inline constexpr SInt16 kStyleSetNameTaken = 34;
inline constexpr SInt16 kUserListsDisagree = 35;     // the user items' or the macros' lists
inline constexpr SInt16 kMacroNameTaken = 36;
inline constexpr SInt16 kNoPictureToPrint = 37;
inline constexpr SInt16 kStyleSetNotRenamed = 38;    // "%s" stands for the reason
inline constexpr SInt16 kStyleSetNotDeleted = 39;    // "%s" stands for the reason
inline constexpr SInt16 kMacroNameEmpty = 40;
inline constexpr SInt16 kProgramFontsMissing = 41;   // "%s" stands for the report
inline constexpr SInt16 kFontNotInstalled = 43;      // "%s" stands for the font names
inline constexpr SInt16 kNoPrinterStyle = 44;        // "%s" stands for the font names
// The user's own files: "%s" stands for the file or folder (QuotedPath).
inline constexpr SInt16 kShortcutFileKeptAside = 45;
inline constexpr SInt16 kShortcutFileNotSaved = 46;
inline constexpr SInt16 kClipsKeptAside = 47;        // the clip folder, then the files' names
inline constexpr SInt16 kClipsNotSaved = 48;
inline constexpr SInt16 kStyleSetNotRead = 50;       // the set's name, then what could not be read
inline constexpr SInt16 kItemRegisteredAlready = 55;
inline constexpr SInt16 kDeleteItem = 56;            // a question
inline constexpr SInt16 kNoPicture = 57;
inline constexpr SInt16 kItemNotAvailable = 61;
inline constexpr SInt16 kFenceChangeHint = 62;
inline constexpr SInt16 kTooLargeForPdf = 68;        // a copy over 288 points a side
inline constexpr SInt16 kPictureTooLarge = 69;       // "%s" stands for the size in pixels
inline constexpr SInt16 kColourInUse = 70;
inline constexpr SInt16 kDeleteColour = 71;          // a question
inline constexpr SInt16 kColourNameTaken = 72;
inline constexpr SInt16 kNameCharactersReplaced = 73;
inline constexpr SInt16 kNameShortened = 74;
inline constexpr SInt16 kNothingSelected = 75;
inline constexpr SInt16 kColourNameMissing = 76;
inline constexpr SInt16 kPdfWithoutEquation = 80;    // a pasted PDF that is no picture of an equation
inline constexpr SInt16 kOldMathTypeData = 81;       // MathType data of version 3
inline constexpr SInt16 kNothingBeforeCaret = 83;    // an accent with nothing to accent
inline constexpr SInt16 kNotOneNode = 84;
inline constexpr SInt16 kMacroNameTooLong = 85;
inline constexpr SInt16 kStyleSetNotSaved = 86;      // "%s" stands for the reason
inline constexpr SInt16 kNoSpeechService = 89;       // Speak with no speech service answering
inline constexpr SInt16 kShortcutFileNotAFile = 91;  // the file, then what stands there (UserFileKinds.h)

}  // namespace msg

// String list 203: what a paste, a drop or an import of text could not do.
namespace pastemsg {

inline constexpr SInt16 kList = 203;
inline constexpr SInt16 kNoTexEquation = 1;          // converting typed TeX
inline constexpr SInt16 kSlowMathML = 2;             // a MathML import failed after a long time
inline constexpr SInt16 kNothingPasteable = 3;
inline constexpr SInt16 kNothingDropped = 4;
inline constexpr SInt16 kMathMLFailed = 5;           // the MathML of a MathType picture
// A LaTeX import failed; the first "%s" stands for the reader's message, a
// second for its detail.
inline constexpr SInt16 kTypedTexFailed = 11;
inline constexpr SInt16 kLinearLatexFailed = 12;
inline constexpr SInt16 kLatexFailed = 13;
inline constexpr SInt16 kEmboFailed = 15;            // 'EMBO' data with no equation

}  // namespace pastemsg
