// The messages of documents: items of string list 201 and the alerts that
// show them.
#pragma once

#include "foundation/MessageItems.h"
#include "platform/base/MacTypes.h"

namespace docmsg {

inline constexpr SInt16 kUntitledName = 1;
inline constexpr SInt16 kCannotOpenFile = 30;
inline constexpr SInt16 kCannotOpenNamedFile = 31;  // "%s" stands for the file's name
inline constexpr SInt16 kMissingFontsFormat = msg::kFontNotInstalled;  // "%s" stands for the font names
inline constexpr SInt16 kReadAsAsciiMath = 42;  // "%s" stands for the file's name
inline constexpr SInt16 kSaveItemText = 51;
inline constexpr SInt16 kClientSaveItemText = 52;
inline constexpr SInt16 kNoEquationInFile = 63;
inline constexpr SInt16 kRecoveredTitle = 65;  // before the title of a restored document
inline constexpr SInt16 kCannotSave = 66;
inline constexpr SInt16 kNothingToSave = 67;
inline constexpr SInt16 kWiderThanMaximum = 78;
inline constexpr SInt16 kCannotSaveBecause = 87;  // "%s" stands for the reason
inline constexpr SInt16 kRevertQuestion = 88;
inline constexpr SInt16 kRecoveryFileTooLarge = 95;  // "%s" stands for the file

inline constexpr SInt16 kQuestionAlert = 128;  // OK 1, Cancel 2
inline constexpr SInt16 kCautionAlert = 129;
inline constexpr SInt16 kRecoveredAlert = 131;  // ^0 the title, ^1 the date it was written

}  // namespace docmsg
