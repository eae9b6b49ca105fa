/*
 * Turns Tab presses into moves of the target among the group's sub commanders: HandleKeyPress
 * picks the direction and RotateTarget finds the field. A new group makes itself the default
 * commander, so it must exist before its fields.
 */
#include "platform/framework/controls/LTabGroup.h"

#include <algorithm>

#include "platform/framework/controls/LEditText.h"

LTabGroup::LTabGroup() { SetDefaultCommander(this); }

LTabGroup::LTabGroup(LStream*) : LTabGroup() {}

bool LTabGroup::HandleKeyPress(const EventRecord& event) {
  const bool isTab = UInt8((event.message & keyCodeMask) >> 8) == kVK_Tab || (event.message & charCodeMask) == '\t';
  // Tab with Command, Option or Control is passed on like an ordinary key.
  if (!isTab || (event.modifiers & (cmdKey | optionKey | controlKey))) return LCommander::HandleKeyPress(event);
  RotateTarget((event.modifiers & shiftKey) != 0);
  return true;
}

namespace {

// A field can take keys when it is a visible, enabled pane (or not a pane).
bool TakesKeys(LCommander* commander) {
  const auto* pane = dynamic_cast<LPane*>(commander);
  return !pane || (pane->IsVisible() && pane->IsEnabled());
}

}  // namespace

void LTabGroup::RotateTarget(bool backward) {
  const std::vector<LCommander*>& fields = GetSubCommanders();
  if (fields.empty()) return;
  const SInt32 count = SInt32(fields.size());
  // The field on the target's chain, or the place before the first.
  SInt32 at = backward ? 0 : -1;
  for (SInt32 i = 0; i < count; ++i)
    for (LCommander* c = GetTarget(); c; c = c->GetSuperCommander())
      if (c == fields[size_t(i)]) at = i;
  for (SInt32 step = 1; step <= count; ++step) {
    // Adding count keeps the index from going negative: with 3 fields, one step back from 0 gives
    // (-1 % 3 + 3) % 3 = 2.
    LCommander* next = fields[size_t(((at + (backward ? -step : step)) % count + count) % count)];
    if (!TakesKeys(next)) continue;
    SwitchTarget(next);
    if (auto* field = dynamic_cast<LEditText*>(next)) field->SelectAll();
    return;
  }
}

LTabGroupView::LTabGroupView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo) : LView(paneInfo, viewInfo) {}

LTabGroupView::LTabGroupView(LStream* stream) : LView(stream) {}
