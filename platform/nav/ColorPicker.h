// The colour picker: asks the user for a colour, starting from one given.
//
// Headless by default: every request is recorded and answered with the next
// scripted reply, else cancelled, as the file chooser is. A display backend
// installs a presenter that shows the desktop's own colour chooser.
#pragma once

#include <optional>
#include <vector>

#include "platform/base/MacTypes.h"

// True, with the colour chosen in `out`, when the user picked one; false,
// `out` untouched, when the user cancelled.
bool PickColor(const RGBColor& in, RGBColor& out);

class ColorPickerPresenter {
 public:
  virtual ~ColorPickerPresenter() = default;
  virtual std::optional<RGBColor> PickColor(const RGBColor& in) = 0;
};
// null restores the headless default.
void SetColorPickerPresenter(ColorPickerPresenter* presenter);

// ---- Test hooks ------------------------------------------------------------------------------

// The colours the picker started from since the last reset, and the replies
// to the next requests (first in, first out; nullopt cancels).
const std::vector<RGBColor>& ColorPickerRequests();
void ScriptPickColor(std::optional<RGBColor> reply);
void ResetColorPicker();
