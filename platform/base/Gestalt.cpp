#include "platform/base/Gestalt.h"

OSErr Gestalt(OSType selector, SInt32* response) {
  switch (selector) {
    case gestaltSystemVersion: *response = kGestaltSystemVersionAnswer; return noErr;
    case gestaltMenuMgrAttr: *response = 0; return noErr;
    default: return gestaltUndefSelectorErr;
  }
}
