// What the document window asks of the tool windows around it: the main
// toolbar (toolwindows/MainToolbar.h), whose pop-ups the menu status keeps
// in step with the selection, and the palette strips and user toolbar that
// the palette keys reach. Until they are installed the palette keys pass on
// to the editor. Tests install recording stand-ins.
#pragma once

#include "platform/base/MacTypes.h"
#include "platform/framework/core/FrameworkTypes.h"
#include "toolwindows/MainToolbar.h"

class LView;

struct PaletteKeyServices {
  // The button number of a key message (key code in bits 8 to 15) and the
  // local point of the top button to press; `given` stands for number 0.
  SInt32 (*button_number_and_location)(Point* out, UInt16 message, Point given) = nullptr;
  // How many buttons the template and the symbol strip hold together.
  SInt32 (*button_count)() = nullptr;
  // Opens the pop-up grid of the strip's button under the press.
  void (*pop_button_key)(LView& strip, const SMouseDownEvent& press) = nullptr;
  // The user toolbar takes a key; true when it used it.
  bool (*user_toolbar_key)(const EventRecord& event) = nullptr;
};

// The services in force; the tool windows install an entry by assigning it.
PaletteKeyServices& palette_key_services();
// Installs the keys' button numbers: digits and letters name buttons 1 to 36.
void eq_use_palette_key_numbers();
