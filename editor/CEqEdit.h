// The editor of one equation: the document's equation itself (CEqn) with a
// caret, a block selection, the attributes at the caret that new nodes take,
// a blinking caret and the undo history. The view owns the editor of the
// document it shows; working copies (drags, pictures, copies) have no view
// and draw nothing.
//
// The editor's fields are the selection; the description that the view and
// the KVF selection writer read is computed from them (ed_selection), never
// kept beside them.
//
// Every edit enters through a command method whose name begins with E (see
// EqCommandLayer.h for how they run their actions); callers follow the
// calling protocol the view implements (CEqView::RunCommand): hide the
// caret, the command, the attributes, caret rectangle and reference x, the
// redraw, show the caret.
#pragma once

#include "editor/CActionMgr.h"
#include "editor/EqHotKeys.h"
#include "foundation/HFontInfo.h"
#include "foundation/HOwningArrays.h"
#include "foundation/HString.h"
#include "foundation/HUnit.h"
#include "model/CEqn.h"
#include "model/kvf/SelectionWriter.h"
#include "platform/draw/Quickdraw.h"

class CEqEdit : public CEqn {
 public:
  // Bits of m_Status.
  enum : UInt8 {
    kStatusModified = 0x01,      // changed since the last save
    kStatusSkip = 0x02,          // Shift movement steps over whole nodes
    kStatusStyleStale = 0x04,    // the attributes at the caret must be recomputed
    kStatusRecoveryDue = 0x08,   // changed since the last auto-recovery file
  };
  // Bits of m_UniformMask: which current attributes hold.
  enum : UInt32 {
    kUniformSize = 0x01,
    kUniformStyle = 0x02,
    kUniformFontName = 0x08,
    kUniformFontSize = 0x10,
    kUniformFace = 0x20,
    kUniformColor = 0x40,
    kUniformAlignH = 0x80,
    kUniformAlignV = 0x100,
    kUniformAtCaret = 0x7F,
  };
  // The flag bits of a node that say which attributes it was given by hand;
  // new nodes take them from the node at the caret.
  static constexpr UInt32 kExplicitAttributeFlags = 0x3010FE;
  // What the alignment queries answer when there is nothing to align.
  static constexpr EQALIGN_H kNoAlignH = EQALIGN_H(3);
  static constexpr EQALIGN_V kNoAlignV = EQALIGN_V(0);

  CEqEdit();
  ~CEqEdit() override;
  CEqEdit(const CEqEdit&) = delete;
  CEqEdit& operator=(const CEqEdit&) = delete;

  // Replaces the equation by a new tree; the caret goes to the start of its
  // first line, the selection goes, and so does the undo history (its
  // actions refer to the old tree). False, nothing changed, for a null node.
  UInt8 SetContent(CEq* root, UInt8 calc) override;

  // ---- State ----
  // The caret at the start of the root box, no selection, fresh attributes
  // (they are computed anew); the undo history stays.
  void ed_initial_editor();
  // The index fields from the node pointers.
  void ed_set_current_index();
  // The attributes at the caret, or common to the selection, when stale.
  void ed_set_current_style();
  // The caret rectangle of m_CurBox and the caret's offset in it; nothing
  // while a selection is active.
  void ed_set_caret_pos();
  // The reference x for Up and Down; nothing while a selection is active.
  void ed_set_ref_caret_pos();
  // The position of node among box's children; -1 when either is null, node
  // is not a child of box, or box has none.
  static SInt32 ed_get_node_index(CEq* box, CEq* node);
  // Selects the whole equation; draws nothing.
  void ed_select_all();

  // ---- The caret on screen ----
  // Takes the caret away through the drawing interface (with a selection,
  // only its drawn mark: the highlight stays until the view redraws).
  void ed_hide_caret();
  // Draws the caret, or the selection's highlight, through the drawing
  // interface; an earlier highlight is inverted away first.
  void ed_show_caret();
  // One blink step (the view calls it when idle): with the show-cursor
  // preference the caret blinks at the system's interval; without it, a
  // caret an edit showed goes after one and a half intervals.
  void ed_caret();
  // Forgets the last blink, shared by all editors (tests).
  static void ResetBlinkClock();

  // ---- The selection ----
  // The selection as the KVF selection writer and the view read it.
  KvfSelection ed_selection() const;
  // Appends the KVF text of the selection; false when nothing is selected
  // that can stand alone.
  bool ed_block_to_export(HString& out);
  // Whether the selection is one part of a template or of a character run
  // (a fence, an accent), which insertions and deletions refuse.
  bool ed_is_single_part_selected() const;

  // ---- The caret: the place just after m_CurNode in m_CurBox (null: the
  // box's start) ----
  CEq* m_CurBox = nullptr;
  CEq* m_CurNode = nullptr;
  // ---- The block selection, from its start (where it began) to its end
  // (where it was extended to); not necessarily in document order ----
  CEq* m_AnchorBox = nullptr;  // the fixed end of a mouse or Shift selection
  CEq* m_AnchorNode = nullptr;
  CEq* m_BlockStartBox = nullptr;
  CEq* m_BlockEndBox = nullptr;
  CEq* m_BlockStartNode = nullptr;  // null: the start of its box
  CEq* m_BlockEndNode = nullptr;
  // Places in document order: of m_CurNode in m_CurBox, of each block box
  // among its parent's children, of each block node in its box; -1 for none.
  SInt32 m_CurNodeIndex = -1;
  SInt32 m_BlockStartBoxIndex = -1;
  SInt32 m_BlockEndBoxIndex = -1;
  SInt32 m_BlockStartNodeIndex = -1;
  SInt32 m_BlockEndNodeIndex = -1;
  // ---- The attributes at the caret (or common to the selection) that new
  // nodes take ----
  EQSIZE m_CurSize = EQSIZE(0);
  EQSTYLE m_CurStyle = EQSTYLE(0);
  HFontInfo m_CurFont;
  UInt32 m_CurFlags = 0;     // the explicit-attribute bits of the node at the caret
  UInt32 m_UniformMask = 0;  // kUniform* bits
  UInt32 m_CurColor = 0;
  // ---- Where the caret is drawn: the absolute bounds and the frame of
  // m_CurBox, and its offset from the box's left edge ----
  HRect m_CaretBounds;
  HRect m_CaretFrame;
  SInt32 m_CaretOffset = 0;
  // The x that Up and Down aim for (absolute, without nudges).
  SInt32 m_RefCaretX = 0;
  UInt8 m_CaretOn = 0;     // the caret is meant to be visible
  UInt8 m_CaretDrawn = 0;  // the caret is drawn (inverted) now
  UInt8 m_Block = 0;       // a block selection is active
  UInt8 m_BlockDrawn = 0;  // its highlight is drawn
  UInt8 m_Extending = 0;   // a Shift movement extends the selection
  // The two-stroke shortcut prefix: 0 none, 1 templates, 2 symbols, 3 Greek.
  SInt32 m_HotKeyPrefix = 0;
  UInt8 m_Status = kStatusStyleStale;  // kStatus* bits
  HString m_CurFontName;
  float m_CurFontSize = 0;
  SInt16 m_CurFace = 0;
  EQALIGN_H m_CurAlignH = kNoAlignH;
  EQALIGN_V m_CurAlignV = kNoAlignV;
  UInt8 m_SizeUnit = 0;  // the unit the font-size menu shows sizes in
  // What is highlighted of the selection, in the view's coordinates; owned,
  // null when no region could be made.
  RgnHandle m_BlockRgn = nullptr;
  CActionMgr m_ActionMgr;

  // ---- Shared by all editors ----
  static CHotKey m_EqButtonHotKey;      // the user toolbar's items
  static MacroHotKey m_EqMacroHotKey;   // the macros
  static HCIconMgr m_TemplatePicts;     // icons of the template palette's rows
  static HCIconMgr m_SymbolPicts;       // icons of the symbol palette's rows
  static HHandleMgr m_TemplateSubPicts; // pop-up grid pictures of the template rows
  static HHandleMgr m_SymbolSubPicts;   // ... of the symbol rows

 private:
  // The attributes of the node at the caret.
  void current_style_at_caret();
  // The attributes common to the selection.
  void current_style_of_selection();
};
