// The keyboard script: which writing system the keyboard types in. Typing
// reads it to know whether a byte with its top bit set opens a two-byte
// character. It is whatever was last set (Roman at start): the desktop
// backend leaves it Roman and posts each character Mac OS Roman lacks, an
// East Asian one too, by its code point (EventRecord::unicode).
#pragma once

#include "platform/base/MacTypes.h"

// Script codes.
enum : SInt16 {
  smRoman = 0,
  smJapanese = 1,
  smTradChinese = 2,
  smKorean = 3,
  smSimpChinese = 25,
};

// Selectors of GetScriptManagerVariable.
enum : SInt16 { smKeyScript = 22 };

// The value of a script-system variable; 0 for a selector not kept.
SInt32 GetScriptManagerVariable(SInt16 selector);
// Whether a script writes its characters as one or two bytes (the four East
// Asian scripts above).
bool IsTwoByteScript(SInt32 script);

// Sets the keyboard script (the desktop backend, tests).
void SetKeyboardScript(SInt16 script);
// Back to Roman (tests).
void ResetKeyboardScript();
