// The selection a template builder keeps: with the keep-selection
// preference, the selected content is copied before the builder removes it
// (the removal keeps the very nodes for undo) and the copy goes into the new
// template's entry slot. Whatever the copy still holds when it goes is freed
// with it.
#pragma once

#include "editor/clipboard/EqBlockCopy.h"

class CEq;
class CEqEdit;

class CEqKeptSelection {
 public:
  CEqKeptSelection() = default;
  ~CEqKeptSelection();
  CEqKeptSelection(const CEqKeptSelection&) = delete;
  CEqKeptSelection& operator=(const CEqKeptSelection&) = delete;

  // Copies edit's selection; false, nothing kept, when it cannot (the
  // insertion then goes on without it).
  bool Take(CEqEdit& edit);
  // Moves the kept nodes into the empty box slot; false when nothing is kept.
  bool PutInto(CEq* slot);
  // Gives the selection (the moved nodes) the default styles of its place.
  void SetDefaultStyle(CEqEdit& edit);

 private:
  ed_block_copy_t m_Copy;  // kind 0 until a copy is taken
};
