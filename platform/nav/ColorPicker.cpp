#include "platform/nav/ColorPicker.h"

#include <deque>

namespace {

struct PickerState {
  ColorPickerPresenter* presenter = nullptr;
  std::vector<RGBColor> requests;
  std::deque<std::optional<RGBColor>> replies;
};

PickerState& Picker() {
  static PickerState state;
  return state;
}

}  // namespace

bool PickColor(const RGBColor& in, RGBColor& out) {
  PickerState& s = Picker();
  s.requests.push_back(in);
  std::optional<RGBColor> picked;
  if (s.presenter) {
    picked = s.presenter->PickColor(in);
  } else if (!s.replies.empty()) {
    picked = s.replies.front();
    s.replies.pop_front();
  }
  if (picked) out = *picked;
  return picked.has_value();
}

void SetColorPickerPresenter(ColorPickerPresenter* presenter) { Picker().presenter = presenter; }

const std::vector<RGBColor>& ColorPickerRequests() { return Picker().requests; }
void ScriptPickColor(std::optional<RGBColor> reply) { Picker().replies.push_back(reply); }

void ResetColorPicker() {
  PickerState& s = Picker();
  s.requests.clear();
  s.replies.clear();
}
