#include "editor/EqKeptSelection.h"

#include "editor/CEqEdit.h"
#include "model/EqTree.h"

CEqKeptSelection::~CEqKeptSelection() {
  if (m_Nodes != nullptr) eq_delete_list(m_Nodes);
}

// No copy of a selection can be made yet: the content is removed as without
// the preference.
bool CEqKeptSelection::Take(CEqEdit&) { return false; }

bool CEqKeptSelection::PutInto(CEq* slot) {
  if (m_Nodes == nullptr || slot == nullptr) return false;
  eq_set_leaf(slot, m_Nodes);
  m_Nodes = nullptr;
  return true;
}

void CEqKeptSelection::SetDefaultStyle(CEqEdit&) {}
