// Tab groups: Tab moves the keys' target to the next field of the group and
// Shift-Tab to the one before, round the end; the field reached has all its
// text selected.
#pragma once

#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LView.h"

// A commander over the fields made while it is the default commander.
// From a layout it has no data of its own: it takes over as the default
// commander, so the fields that follow become its sub commanders.
class LTabGroup : public LCommander {
 public:
  LTabGroup();
  explicit LTabGroup(LStream* stream);

  bool HandleKeyPress(const EventRecord& event) override;
  // Makes the next (or the previous) field that can take keys the target.
  void RotateTarget(bool backward);
};

// A view whose fields are a tab group. Layout: the view's description.
class LTabGroupView : public LView, public LTabGroup {
 public:
  LTabGroupView(const SPaneInfo& paneInfo, const SViewInfo& viewInfo);
  explicit LTabGroupView(LStream* stream);
};
