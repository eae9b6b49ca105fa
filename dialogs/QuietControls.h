// Values the program shows in a control, not chosen by the user: the
// control's listeners do not hear of them, so showing never writes.
#pragma once

#include "platform/framework/controls/LControl.h"

inline void ShowQuietly(LControl* control, SInt32 value) {
  control->StopBroadcasting();
  control->SetValue(value);
  control->StartBroadcasting();
}
