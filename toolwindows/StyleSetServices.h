// What the main toolbar asks of the style sets, which the dialogs above it
// keep: the style-set menu to copy into its pop-up, and the check marks of
// the saved sets equal to the front document. The application installs
// both; null means no style sets. The toolbar hears that the list changed
// through the notification centre (kStyleSetListChanged).
#pragma once

#include "platform/base/MacTypes.h"

class LMenu;
class LStdPopupMenu;

// Posted to the notification centre after the list of style sets is read
// again.
inline constexpr const char kStyleSetListChanged[] = "UpdateStyleSetList";

struct StyleSetServices {
  // The style-set menu as last rebuilt: items 1 to 5 fixed, then one item
  // per saved set (set i is item i + 6).
  const LMenu* (*style_set_menu)() = nullptr;
  // Marks in the pop-up the saved sets equal to the front document (and
  // unmarks the others it could read); the item to show: `current` when
  // it is marked, else the lowest marked item, 0 when none is.
  SInt16 (*check_mark_style_set)(LStdPopupMenu* popup, SInt16 current) = nullptr;
};

// The services in force; the application installs an entry by assigning it.
StyleSetServices& style_set_services();
