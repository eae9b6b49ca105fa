/*
 * Keeps the editor's caret and block selection, and draws or removes their marks through the
 * drawing interface. Flags record what is on screen, because the marks are inverted and drawing
 * one twice would remove it. With a block active, hide and show work on the highlight's flag
 * instead of the caret.
 */
#include "editor/CEqEdit.h"

#include "model/CEqDraw.h"

CEqEdit::CEqEdit() : m_BlockRgn(NewRgn()) { ed_caret_at_start(); }

CEqEdit::~CEqEdit() {
  if (m_BlockRgn != nullptr) DisposeRgn(m_BlockRgn);
}

void CEqEdit::ed_caret_at_start() {
  m_CurBox = m_root;
  // A multibox root: its first line.
  if (m_root != nullptr && m_root->m_type == EQTYPE_MULTIBOX && m_root->m_child != nullptr) m_CurBox = m_root->m_child;
  m_CurNode = m_AnchorBox = m_AnchorNode = nullptr;
  m_BlockStartBox = m_BlockEndBox = m_BlockStartNode = m_BlockEndNode = nullptr;
  m_CurNodeIndex = m_BlockStartBoxIndex = m_BlockEndBoxIndex = -1;
  m_BlockStartNodeIndex = m_BlockEndNodeIndex = -1;
  m_Block = m_BlockDrawn = 0;
}

UInt8 CEqEdit::SetContent(CEq* root, UInt8 calc) {
  if (root == nullptr) return 0;
  const UInt8 done = CEqn::SetContent(root, calc);
  // The caret and block fields still point into the old tree, so they must be reset after the
  // replacement.
  ed_caret_at_start();
  return done;
}

// An editor without a drawing interface (a working copy) draws nothing.

void CEqEdit::ed_hide_caret() {
  if (m_draw == nullptr) return;
  if (m_Block != 0) {
    m_BlockDrawn = 0;
    return;
  }
  if (m_CaretDrawn != 0) {
    // Drawing the inverted caret a second time restores the pixels, so the bounds must still be
    // those it was shown with.
    m_draw->eq_draw_caret(m_CaretBounds, m_CaretFrame, m_CaretOffset);
    m_CaretDrawn = 0;
  }
  m_CaretOn = 0;
}

void CEqEdit::ed_show_caret() {
  if (m_draw == nullptr) return;
  if (m_Block != 0) {
    if (m_BlockDrawn == 0) m_draw->eq_draw_block();
    m_BlockDrawn = 1;
    return;
  }
  // Inverting the old region again removes the highlight; emptying it keeps the next call from
  // bringing it back.
  if (m_BlockRgn != nullptr && !EmptyRgn(m_BlockRgn)) {
    m_draw->InvertRgn(m_BlockRgn);
    SetEmptyRgn(m_BlockRgn);
  }
  if (m_CaretDrawn == 0) {
    m_draw->eq_draw_caret(m_CaretBounds, m_CaretFrame, m_CaretOffset);
    m_CaretDrawn = 1;
  }
  m_CaretOn = 1;
}

// Borrows the tree's nodes, so the description must be used before the tree changes.
KvfSelection CEqEdit::ed_selection() const {
  KvfSelection s;
  s.active = m_Block;
  s.current = m_CurNode;
  s.first_box = m_BlockStartBox;
  s.last_box = m_BlockEndBox;
  s.first_anchor = m_BlockStartNode;
  s.last_anchor = m_BlockEndNode;
  s.first_order = m_BlockStartBoxIndex;
  s.last_order = m_BlockEndBoxIndex;
  s.first_position = m_BlockStartNodeIndex;
  s.last_position = m_BlockEndNodeIndex;
  return s;
}

bool CEqEdit::ed_block_to_export(HString& out) {
  CKvfWriter writer(*this);
  return kvf_save_selection(writer, ed_selection(), out);
}
