// The insertion record: what a builder reports to the action that called
// it, so that the action can take the insertion back. The action takes over
// the removal of the selection that the new node replaced.
#pragma once

#include <memory>

#include "editor/typing/CAction_BlockDelete.h"
#include "model/CEq.h"


struct do_info_t {
  enum Kind : SInt32 {
    kNone = 0,
    kTemplate = 1,   // a template node was made
    kLeaf = 2,       // a symbol, space, alignment mark, strut or phantom
    kText = 3,       // a text character
    kAccent = 5,     // an accent attached to an existing node
    kAccentsOff = 6, // every accent taken off a node
  };

  SInt32 kind = kNone;
  // Kinds 1 to 3: the removal of the selection that the new node replaced,
  // done; null when there was none.
  std::unique_ptr<CAction_BlockDelete> removal;
  // Kinds 5 and 6: the node that received or lost the accents.
  CEq* target = nullptr;
  // Kinds 1 to 3: the new node, linked at the caret; kind 5: the accent.
  CEq* node = nullptr;
  // Kinds 1 to 3, when the insertion is a run of new nodes ending at node:
  // its first node (null: node alone).
  CEq* first = nullptr;
  // Kind 6: the accent lists of target as they were.
  CEqAccentInfo accents;
};

// Where an inserted equation went (ed_buffer_paste): the boxes of its first
// and last nodes, and those nodes (null where a line of it was empty).
struct ed_block_t {
  CEq* first_box = nullptr;
  CEq* last_box = nullptr;
  CEq* first = nullptr;
  CEq* last = nullptr;
};
