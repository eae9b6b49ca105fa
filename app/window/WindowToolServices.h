// What the document window asks of the tool windows around it: the main
// toolbar's style, size and font pop-ups, which the menu status keeps in
// step with the selection, and the palette strips and user toolbar that the
// palette keys reach. Until the tool windows exist nothing is installed: the
// window's status calls go nowhere and the palette keys pass on to the
// editor. Tests install recording stand-ins.
#pragma once

#include "platform/base/MacTypes.h"
#include "platform/framework/core/FrameworkTypes.h"

class LView;

// The main toolbar as the document window's menu status drives it.
class LTopFloatToolbar {
 public:
  virtual ~LTopFloatToolbar() = default;
  // Set while the window pushes states, so that the pop-ups do not send
  // them back as commands.
  virtual void SetCommandVariable(bool pushing) = 0;
  virtual void SetStyleIndex(SInt32 index) = 0;
  virtual void SetSizeIndex(SInt32 index) = 0;
  virtual void SetFontIndex(ConstStr255Param name) = 0;
  virtual void SetFontIndex(SInt32 index) = 0;
  virtual void UpdateButtons() = 0;
  // Every pop-up and button again, after a document-wide switch changed.
  virtual void UpdateAll() {}
  // An item of the size pop-up's menu ("other size" is item 12).
  virtual void SetSizeMenuItemText(SInt16 item, ConstStr255Param text) = 0;
};

// The application's main toolbar; null when there is none.
LTopFloatToolbar* MainToolbar();
void SetMainToolbar(LTopFloatToolbar* toolbar);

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
