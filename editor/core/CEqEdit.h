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

#include <functional>
#include <initializer_list>

#include "editor/core/CActionMgr.h"
#include "editor/core/EqBlockSelection.h"
#include "editor/core/EqCaret.h"
#include "editor/core/EqCurrentStyle.h"
#include "editor/core/EqOnScreen.h"
#include "editor/typing/EqHotKeys.h"
#include "foundation/HFontInfo.h"
#include "foundation/HOwningArrays.h"
#include "foundation/HString.h"
#include "foundation/HUnit.h"
#include "model/CEqn.h"
#include "model/kvf/SelectionWriter.h"
#include "platform/draw/Quickdraw.h"

struct StyleSetSettings;
class CButtonHotKeyListBox;
class CMacroHotKeyListBox;

// A length of the document's spacing table that an element change sets in
// the same undoable step (the fence height step, the least line gap).
struct EqSpacingEntry {
  Sp slot;
  HUnit value;
};
enum EQMATRIX_ROW_COL : SInt32;

class CEqEdit : public CEqn {
 public:
  // Bits of m_Status.
  enum : UInt8 {
    kStatusModified = 0x01,      // changed since the last save
    kStatusSkip = 0x02,          // Shift movement steps over whole nodes
    kStatusStyleStale = 0x04,    // the attributes at the caret must be recomputed
    kStatusRecoveryDue = 0x08,   // changed since the last auto-recovery file
  };
  explicit CEqEdit(Layout layout = Layout::kLaidOut);
  ~CEqEdit() override;
  CEqEdit(const CEqEdit&) = delete;
  CEqEdit& operator=(const CEqEdit&) = delete;

  // Replaces the equation by a new tree; the caret goes to the start of its
  // first line, the selection goes, and so does the undo history (its
  // actions refer to the old tree). False, nothing changed, for a null node.
  UInt8 SetContent(CEq* root, UInt8 calc, ChildArrays arrays = ChildArrays::kToMake,
                   Nudges nudges = Nudges::kToFind) override;

  // ---- State ----
  // The caret at the start of the root box, no selection, fresh attributes
  // (they are computed anew); the undo history stays.
  void ed_initial_editor();
  // The index fields from the node pointers.
  void ed_set_current_index();
  // The attributes at the caret, or common to the selection, when stale.
  void ed_set_current_style();
  // The caret rectangle of its box and the caret's offset in it; nothing
  // while a selection is active.
  void ed_set_caret_pos();
  // The reference x for Up and Down; nothing while a selection is active.
  void ed_set_ref_caret_pos();
  // The position of node among box's children, looked for from hint out;
  // -1 when either is null, node is not a child of box, or box has none.
  static SInt32 ed_get_node_index(CEq* box, CEq* node, SInt32 hint = 0);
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

  // ---- Steps the editing actions share ----
  // A part selected by itself is no caret place: before the selection ends,
  // the caret goes after the node the part belongs to.
  void leave_selected_part();
  // Switches the selection off (block, Shift extension, edges); the caret
  // stays where it is.
  void ed_end_selection();
  // Selects from (startBox, after startNode) to (endBox, after endNode);
  // the caret fields are the caller's.
  void ed_select(CEq* startBox, CEq* startNode, CEq* endBox, CEq* endNode);
  // No selection, the caret in box after node (null: at its start).
  void ed_place_caret(CEq* box, CEq* node);
  // Marks every node to be laid out and drawn again.
  void ed_mark_all_changed();
  // Sets bits on every node, clears laid out and drawn, lays the whole tree
  // out; the document is changed.
  void ed_relayout_all(UInt32 bits);
  // After a change of the child chains of the nodes named (null ones are
  // passed over): their child arrays are rebuilt, everything is marked, and
  // the edit is finished.
  void ed_finish_change(std::initializer_list<CEq*> changed);
  // After a change of the tree: indexes, the whole layout, the attributes,
  // the caret rectangle and reference x; the document is changed.
  void ed_finish_edit();
  // The same after a change marked node by node (set_recalc_flag): only what
  // the marks reach is laid out again.
  void ed_finish_marked_edit();
  // Whether a selection is active and holds something to remove.
  bool ed_selection_has_content() const;

  // ---- Typing, Return, deletion and zoom (EqTypingCommands.cpp) ----
  UInt8 EChar(unsigned char c);
  // A typed character Mac OS Roman lacks, by its code point; it joins the
  // typing run as EChar's characters do.
  UInt8 EUnicodeChar(UInt32 codePoint);
  UInt8 EReturn();
  UInt8 EDel();
  UInt8 EBackDelete();
  UInt8 EBlockDelete();
  UInt8 EView(short rate);
  // Removes the selection and frees it at once, keeping nothing for undo;
  // false when there is none (a single part beeps). The layout is the
  // caller's.
  bool ed_block_delete();

  // ---- Copy (EqCopy.cpp; the flavours in EqClipboard.h) ----
  UInt8 ECopy();
  UInt8 ECut();
  UInt8 ECopyAsLaTeX(int mode);
  UInt8 ECopyAsAsciiMath();
  UInt8 ECopyAsSpeechText();

  // ---- Palette items, user items, macros and paste (EqPaletteCommands.cpp) ----
  UInt8 ETemplate(short row, short item);
  UInt8 ESymbol(short row, short item);
  UInt8 EUser(UInt32 index);
  UInt8 EMacro(UInt32 index);
  UInt8 EPaste();

  // ---- Movement commands (EqMovementActions.cpp): one-shot, never kept ----
  UInt8 ELeft();
  UInt8 ERight();
  UInt8 EUp();
  UInt8 EDown();
  UInt8 EHome();
  UInt8 EEnd();
  UInt8 ETop();
  UInt8 EBottom();
  UInt8 ETab();
  UInt8 EBackTab();
  UInt8 ESelect_All();

  // ---- Attributes of the selection (EqSelectionAttributes.cpp). Each
  // family: a setter of one node and its subtree, a setter over the
  // selection, a getter that is false when the selected nodes differ. ----
  void ed_set_style_font_name(CEq* node, HString& name);
  void ed_block_set_style_font_name(HString& name);
  bool ed_block_get_style_font_name(HString& out);
  // face: QuickDraw style bits, added (on) or removed; 0 makes plain.
  void ed_set_style_font_face(CEq* node, short face, short on);
  void ed_block_set_style_font_face(short face, short on);
  bool ed_block_get_style_font_face(short& out);
  // relative: size is a step from each node's size.
  void ed_set_style_font_size(CEq* node, float size, bool relative);
  void ed_block_set_style_font_size(float size, bool relative);
  // On a mismatch, out takes the first node's size.
  bool ed_block_get_style_font_size(float& out);
  void ed_set_style(CEq* node, EQSTYLE style);
  void ed_block_set_style(EQSTYLE style);
  bool ed_block_get_style(EQSTYLE& out);
  void ed_set_size(CEq* node, EQSIZE size);
  void ed_block_set_size(EQSIZE size);
  bool ed_block_get_size(EQSIZE& out);
  void ed_set_color(CEq* node, unsigned id);
  void ed_block_set_color(unsigned id);
  bool ed_block_get_color(unsigned& out);
  // The default size class and style of the selection's place.
  void ed_block_set_default_style();
  // Automatic math style again over box, which is laid out and drawn anew.
  void ed_restyle(CEq* box);

  // ---- Attribute commands (CAction_Attributes.cpp) ----
  UInt8 EFont_Name(HString& name);
  UInt8 EFont_Face(short face, short on, bool plain_first);
  UInt8 EFont_Size(float size, bool relative);
  // Warns first when the style's font (33-35) is missing.
  UInt8 EEq_Style(EQSTYLE style);
  UInt8 EEq_Size(EQSIZE size);
  UInt8 EEq_Color(unsigned id);
  // node null: the document's background.
  UInt8 EEq_BackColor(unsigned id, CEq* node);
  UInt8 EDefault_Style();

  // ---- Element format commands (CAction_Alignment.cpp) ----
  UInt8 EAlignment(unsigned which, EQALIGN_H h, EQALIGN_V v);
  UInt8 EFence_Alignment(SInt32 value);
  UInt8 ELargeOP_Alignment(EQALIGN_LARGEOP value);
  UInt8 ERoot_Alignment(EQALIGN_TEMPLATE value);
  UInt8 EScriptBox_Alignment(CEq* temp, char alignment, short shift);
  // With a spacing entry, it changes in the same step.
  UInt8 EFence_Height(CEq* temp, short height, const EqSpacingEntry* spacing = nullptr);
  UInt8 EBoxUnderline(CEq* box, BOX_UNDERLINE kind);
  // Space before and after the current box's line; with a spacing entry,
  // it changes in the same step.
  UInt8 ELineSpacing(const HUnit* before, const HUnit* after, const EqSpacingEntry* spacing = nullptr);

  // ---- Matrix shape commands (CAction_Matrix.cpp) ----
  UInt8 EMatrix_Add(EQMATRIX_ROW_COL which, unsigned char before);
  UInt8 EMatrix_Del(EQMATRIX_ROW_COL which);
  // The action takes replacement only when the change is done.
  UInt8 EMatrix_Change(CEq* old, CEq* replacement);

  // ---- Template form commands (CAction_TemplateForms.cpp) ----
  UInt8 ELimit_Position();
  UInt8 EChange_Variable_Integral();
  UInt8 EChange_Frame_Type(BOX_STYLE style, BOX_LINE_STYLE lines);

  // ---- Fence commands (CAction_Fences.cpp); a negative kind: no fence on
  // that side ----
  UInt8 EChange_Fence_Type(EQVARIABLE left, EQVARIABLE right);
  UInt8 EChange_Horizontal_Fence(EQVARIABLE top, EQVARIABLE bottom, bool label);

  // ---- Document table commands (CAction_Tables.cpp) ----
  UInt8 EDefine_Size(const HUnit* sizes);
  UInt8 EDefine_Spacing(const HUnit* spacing, const char* gaps);
  UInt8 EDefine_Style(const STYLE_TABLE* styles);
  UInt8 EDefine_StyleSet(const HUnit* sizes, const HUnit* spacing, const STYLE_TABLE* styles, const char* gaps);
  // A whole style set (model/StyleSetSettings.h) as one undoable step.
  UInt8 EDefine_StyleSet(const StyleSetSettings& settings);

  EqCaret m_Caret;
  EqBlockSelection m_Selection;
  EqCurrentStyle m_Style;
  EqOnScreen m_OnScreen;
  // The two-stroke shortcut prefix: 0 none, 1 templates, 2 symbols, 3 Greek.
  SInt32 m_HotKeyPrefix = 0;
  UInt8 m_Status = kStatusStyleStale;  // kStatus* bits
  UInt8 m_SizeUnit = 0;  // the unit the font-size menu shows sizes in
  CActionMgr m_ActionMgr;

  // ---- Shared by all editors ----
  static CHotKey m_EqButtonHotKey;      // the user toolbar's items
  static MacroHotKey m_EqMacroHotKey;   // the macros
  static HCIconMgr m_TemplatePicts;     // icons of the template palette's rows
  static HCIconMgr m_SymbolPicts;       // icons of the symbol palette's rows
  static HHandleMgr m_TemplateSubPicts; // pop-up grid pictures of the template rows
  static HHandleMgr m_SymbolSubPicts;   // ... of the symbol rows
  // The shortcut lists shown last (null while none is).
  static CButtonHotKeyListBox* m_pButtonListBox;
  static CMacroHotKeyListBox* m_pMacroListBox;

 private:
  // The end of an edit, with the layout pass given.
  void finish_edit(void (CEqn::*layout)(CEq*));
  // The attributes of the node at the caret.
  void current_style_at_caret();
  // The attributes common to the selection.
  void current_style_of_selection();
  // The walk of the attribute setters: set on each selected node (a whole
  // box: on the box), upper_line on the upper line of a range across lines.
  void set_over_selection(const std::function<void(CEq*)>& set,
                          const std::function<void(CEq*)>& upper_line = nullptr);
};
