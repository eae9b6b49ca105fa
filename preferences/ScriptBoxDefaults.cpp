#include "preferences/ScriptBoxDefaults.h"

#include "preferences/CEqPref.h"
#include "preferences/SettingResource.h"

void WriteScriptBoxDefaults() {
  constexpr auto kRule = ReplaceRule::kRemoveAndAdd;
  WriteSettingResource(FourCC("sbal"), kPrefResID, "ScriptBox Alignment", CEqPref::sScriptBoxAlignDefault, 3, kRule);
  WriteSettingResource(FourCC("Sbsv"), kPrefResID, "SuperScriptBox Center Shift value",
                       CEqPref::sScriptBoxBaseShiftDefaultValueSuper, 6, kRule);
  WriteSettingResource(FourCC("Sbsv"), kPrefResID2, "SubScriptBox Center Shift value",
                       CEqPref::sScriptBoxBaseShiftDefaultValueSub, 6, kRule);
}

void StoreScriptBoxDefaults(SInt16 prefRefNum) {
  if (prefRefNum == -1) return;
  const ResFileRefNum saved = CurResFile();
  UseResFile(prefRefNum);
  if (ResError() == noErr) {
    WriteScriptBoxDefaults();
    UpdateResFile(prefRefNum);
  }
  UseResFile(saved);
}
