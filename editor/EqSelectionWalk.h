// The shapes a block selection takes, and the walk over the nodes it
// selects at the top level: one part of a template or character run, a
// whole box or multibox, a run of lines of a multibox, or a run of nodes in
// one box. The attribute commands read and change the selection through it.
#pragma once

#include <functional>
#include <optional>

#include "foundation/HString.h"
#include "model/EqKinds.h"

class CEq;
class CEqEdit;

// Calls visit with each top-level selected node in document order; nothing
// without a selection. Templates are visited as one node, never entered.
void ed_for_each_selected_node(const CEqEdit& edit, const std::function<void(CEq*)>& visit);

// The attributes that every selected node shares; an empty member is mixed
// (or no node qualifies). Font name, face, point size and style are read
// from character runs only: any other node makes them mixed.
struct SelectionAttributes {
  std::optional<HString> font_name;
  std::optional<SInt16> face;
  float font_size = 0;  // the common size, or the first node's when mixed
  bool font_size_common = false;
  std::optional<EQSTYLE> style;
  std::optional<EQSIZE> size;
  std::optional<UInt32> color;
};
SelectionAttributes ed_selection_attributes(CEqEdit& edit);
