/*
 * Keeps one process-wide keyboard script, stored as given, and classes script codes as two-byte or
 * not; an unkept selector reads 0, the same value as smRoman.
 */
#include "platform/text/KeyScript.h"

namespace {

SInt16 g_key_script = smRoman;

}  // namespace

SInt32 GetScriptManagerVariable(SInt16 selector) { return selector == smKeyScript ? g_key_script : 0; }

bool IsTwoByteScript(SInt32 script) {
  switch (script) {
    case smJapanese:
    case smTradChinese:
    case smKorean:
    case smSimpChinese:
      return true;
    default:
      return false;
  }
}

void SetKeyboardScript(SInt16 script) { g_key_script = script; }

void ResetKeyboardScript() { g_key_script = smRoman; }
