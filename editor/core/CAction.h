// An editing command as an object: it makes its change (Do), takes it back
// (UnDo) and makes it again (ReDo). Kept kinds live on the editor's undo
// history; one-shot kinds (movement, selection, zoom, copies) are run once.
//
// Undo keeps no snapshot of text: an action holds the very nodes it took out
// of the tree and links them back. Whatever an action holds out of the tree
// in its present state is its own and goes with it.
//
// Contract of UnDo and ReDo: on failure nothing has changed (tree, caret,
// the action itself), so the history can keep the action where it is.
#pragma once

#include "editor/core/EqAutoStyles.h"
#include "platform/base/MacTypes.h"

class CEqEdit;

// The kinds of action. The numbers are stored nowhere outside the running
// program, but the typing run compares them, and the gaps are kept so that
// every kind has one number for good.
enum ACTION_TYPE : SInt32 {
  ACTION_ALIGNMENT = 1,
  ACTION_BACK_DELETE = 2,
  ACTION_BLOCK_DELETE = 3,
  ACTION_BOTTOM = 4,
  ACTION_BACK_TAB = 5,
  ACTION_CHAR = 6,
  ACTION_COPY = 7,
  ACTION_CUT = 8,
  ACTION_DEFINE_SIZE = 9,
  ACTION_DEFINE_SPACING = 10,
  ACTION_DEFINE_STYLE = 11,
  ACTION_DELETE = 12,
  ACTION_DOWN = 13,
  ACTION_END = 14,
  ACTION_EQ_SIZE = 15,
  ACTION_EQ_STYLE = 16,
  ACTION_FONT_FACE = 17,
  ACTION_FONT_NAME = 18,
  ACTION_HOME = 19,
  ACTION_LEFT = 20,
  ACTION_MACRO = 21,
  ACTION_PASTE = 26,
  ACTION_RETURN = 27,
  ACTION_RIGHT = 28,
  ACTION_SELECT_ALL = 29,
  ACTION_FONT_SIZE = 30,
  ACTION_SYMBOL = 31,
  ACTION_TAB = 32,
  ACTION_TEMPLATE = 33,
  ACTION_TOP = 34,
  ACTION_UP = 35,
  ACTION_USER = 36,
  ACTION_VIEW_RATE = 37,
  ACTION_FENCE_ALIGNMENT = 38,
  ACTION_ROOT_ALIGNMENT = 39,
  ACTION_DEFAULT_STYLE = 40,
  ACTION_COLOR = 41,
  ACTION_MATRIX_ADD = 43,
  ACTION_MATRIX_DEL = 44,
  ACTION_MATRIX_CHANGE = 45,
  ACTION_BOX_UNDERLINE = 47,
  ACTION_SCRIPTBOX_ALIGNMENT = 48,
  ACTION_FENCE_HEIGHT = 49,
  ACTION_LARGEOP_ALIGNMENT = 50,
  ACTION_LINE_SPACING = 51,
  ACTION_DEFINE_STYLESET = 53,
  ACTION_COPY_AS_LATEX = 55,
  ACTION_COPY_AS_ASCIIMATH = 56,
  ACTION_COPY_AS_SPEECH_TEXT = 57,
  ACTION_BACK_COLOR = 58,
  ACTION_CHANGE_LIMIT_POSITION = 60,
  ACTION_CHANGE_VARIABLE_INTEGRAL = 61,
  ACTION_CHANGE_FRAME_TYPE = 62,
  ACTION_CHANGE_FENCE_TYPE = 63,
  ACTION_CHANGE_HORIZONTAL_FENCE = 64,
};

// Whether the command layer keeps an action of that kind for undo (true) or
// runs it once (false); false for a number no kind has.
bool action_is_kept(ACTION_TYPE type);
// Whether a number is the number of a kind.
bool action_type_exists(SInt32 number);

class CAction {
 public:
  enum State : SInt32 { kNew = 0, kDone = 1, kUndone = 2 };

  CAction(CEqEdit* edit, ACTION_TYPE type, unsigned char undoable);
  virtual ~CAction() = default;
  CAction(const CAction&) = delete;
  CAction& operator=(const CAction&) = delete;

  // Each returns non-zero on success.
  virtual UInt8 Do() = 0;
  virtual UInt8 UnDo() = 0;
  virtual UInt8 ReDo() = 0;

  // The finishing step after a Do, UnDo or ReDo of a kept action that
  // succeeded: the editor's nudge list is rebuilt from its own tree (nodes
  // the action unlinked leave it, nodes it linked back return) unless the
  // step said it kept the nudged nodes as they were, and the document is
  // marked changed, its attributes at the caret stale.
  void Finished();

  // Whether what the action holds out of the tree in its present state (the
  // nodes it would link back, a colour it would put back) names colour uid:
  // undoing or redoing it would bring the colour back. Actions that hold
  // nothing of the kind keep this answer.
  virtual bool HoldsColor(UInt32 uid) const { return false; }

  UInt8 m_Undoable;
  SInt32 m_State = kNew;
  // The automatic styles the Do changed, which the history puts back after
  // an Undo and a Redo (the command layer notes them around the Do).
  CAutoStyles m_AutoStyles;
  ACTION_TYPE m_Type;
  CEqEdit* m_Edit;  // not owned

 protected:
  // Said by a step that took out no node and linked in none with a nudge,
  // so that the nudge list stays as it is: a rebuild walks the whole tree,
  // and a key typed into a large equation should cost what it changed. The
  // finishing step clears it.
  void KeepNudges() { m_NudgesKept = true; }

 private:
  bool m_NudgesKept = false;
};
