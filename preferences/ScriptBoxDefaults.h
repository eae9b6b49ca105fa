// The script box defaults of the preference file: the alignment of each
// size's scripts ('sbal' 5335) and the baseline shift of superscripts
// ('Sbsv' 5335) and of subscript-only templates ('Sbsv' 5336), from
// CEqPref's statics.
#pragma once

#include "platform/base/MacTypes.h"

// Writes them into the current resource file.
void WriteScriptBoxDefaults();
// Writes them into the open preference file at once, as the script box
// dialog's Set as Default does (-1: none open, nothing is written).
void StoreScriptBoxDefaults(SInt16 prefRefNum);
