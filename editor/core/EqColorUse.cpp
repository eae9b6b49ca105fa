/*
 * Searches for a colour id by testing, for each node, first what it names itself, then what it
 * holds outside its child chain, then its children. The helpers and the public walk call each
 * other, so accents, matrix rules and phantom boxes are searched as deeply as ordinary nodes. The
 * first match ends the search.
 */
#include "editor/core/EqColorUse.h"

#include "editor/core/CEqEdit.h"
#include "model/CEq.h"

namespace {

// What the node itself names, before anything it holds.
bool NamesColor(UInt32 uid, const CEq& node) {
  switch (node.m_type) {
    // A box is judged by its background alone; its m_color is not looked at and cannot keep a
    // colour in use.
    case EQTYPE_BOX: return node.m_back_color == uid;
    case EQTYPE_MULTIBOX: return false;
    default: break;
  }
  if (node.m_color == uid) return true;
  // A framed box's frame is its second part: its fill is a background.
  if (node.m_type == EQTYPE_TEMPLATE && node.m_subtype == EQTEMP_TEMP_BOX) {
    const CEq* frame = node.m_child != nullptr ? node.m_child->m_next : nullptr;
    if (frame != nullptr && frame->m_back_color == uid) return true;
  }
  return false;
}

// The nodes a node holds outside its child chain.
bool HeldNodesUse(UInt32 uid, const CEq& node) {
  // Accents are linked by m_accent_next, not m_next, so each is asked about singly.
  if (node.m_type == EQTYPE_CHAR)
    for (const CEq* accent = node.GetAccentInfo()->first; accent != nullptr; accent = accent->m_accent_next)
      if (ed_color_held_by(uid, accent)) return true;
  if (node.m_type == EQTYPE_TEMPLATE && node.m_subtype == EQTEMP_MATRIX) {
    if (const CEqMatrixRecord* matrix = node.FindMatrixInfo()) {
      for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i)
        if (ed_color_held_by(uid, matrix->HRule(i)->rule()) || ed_color_held_by(uid, matrix->VRule(i)->rule()))
          return true;
    }
  }
  if (node.m_type == EQTYPE_VPHANTOM || node.m_type == EQTYPE_HPHANTOM) return ed_color_held_by(uid, node.m_phantom_box);
  return false;
}

}  // namespace

bool ed_color_used_in(UInt32 uid, const CEq* node, const CEq* stop) {
  for (; node != nullptr; node = node->m_next) {
    if (NamesColor(uid, *node) || HeldNodesUse(uid, *node) || ed_color_used_in(uid, node->m_child)) return true;
    // Tested after the node is searched, so stop itself counts; with stop equal to node, no
    // sibling is visited.
    if (node == stop) break;
  }
  return false;
}

bool ed_is_color_in_use(const CEqEdit& edit, UInt32 uid) {
  return edit.m_back_color == uid || ed_color_used_in(uid, edit.m_root) || edit.m_ActionMgr.AnyHoldsColor(uid);
}
