// Writing the editor's selection as a KVF text of its own: information,
// settings with the background colour only, and content holding the
// selected part of one box, or of consecutive lines of one multibox.
#pragma once

#include "foundation/HString.h"
#include "model/kvf/KvfWriter.h"

// What the writer reads of a selection; the editor fills it.
struct KvfSelection {
  UInt8 active = 0;
  // Export is refused while the insertion point is in a template's or a
  // character's own list.
  CEq* current = nullptr;
  CEq* first_box = nullptr;
  CEq* last_box = nullptr;
  // The node after which the selection begins (ends) in its box; null: the
  // start of the box.
  CEq* first_anchor = nullptr;
  CEq* last_anchor = nullptr;
  // The boxes' places in document order.
  SInt32 first_order = 0;
  SInt32 last_order = 0;
  // The anchors' places, compared when both lie in one box.
  SInt32 first_position = 0;
  SInt32 last_position = 0;
};

// Appends the selection's text to out; false (nothing written) when the
// selection is inactive, empty, only a line break, or inside a template's or
// character's list.
bool kvf_save_selection(CKvfWriter& writer, const KvfSelection& selection, HString& out);
