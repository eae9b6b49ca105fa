// Editing with undo and redo: the input picks an equation fixture (two
// bytes) and a stream of commands (typing, Return, Delete, Backspace, Block delete, a
// selection, a replacing command, movement, copies, Undo, Redo, a new
// depth, Clear, a failing Undo, Copy, Cut, Paste, a macro, the movement keys with and without Shift
// and Command, clicks, double and triple clicks and drags at points the
// input picks, Select All, a palette item by (row, item), pairs outside the
// table among them, those that open a dialog left out), the attribute commands (font name, face, point size,
// style, size class, colour, default style, background colour), the format,
// matrix and document table commands, with values from the input. After each step
// the tree's links and child arrays hold, multiboxes hold only lines, the
// caret names nodes of the tree, the nudge list holds only nodes of the tree, an edit that keeps
// nothing for Undo changes nothing, and each Undo and Redo gives back
// exactly the KVF text it should, and what the text leaves unwritten of
// each character (its automatic style, size and font). At the end, undoing
// everything gives the text the history starts from, byte for byte, and
// redoing everything the last one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/caret/EqHitTesting.h"
#include "editor/caret/EqMouseSelection.h"
#include "editor/palette/EqPaletteTable.h"
#include "editor/templates/CAction_Matrix.h"
#include "editor/templates/EqFenceDialogs.h"
#include "editor/typing/EqKeyEntry.h"
#include "layout/EqLayout.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"
#include "tests/support/EditorTestActions.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/FuzzOptions.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/TreeInvariants.h"

namespace {

[[noreturn]] void Fault(const std::string& what) {
  std::fprintf(stderr, "editor_undo: %s\n", what.c_str());
  std::abort();
}

// The fixtures small enough to edit many times a second.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (const eqtest::EquationFixture& f : eqtest::ReadEquationIndex())
      if (f.file.rfind("stress-", 0) != 0) out.push_back(eqtest::ReadEquationFixture(f));
    return out;
  }();
  return texts;
}

// Every node the tree holds: children, accents and matrix rules.
void AddNodes(const CEq* n, std::set<const CEq*>& out) {
  for (; n != nullptr; n = n->m_next) {
    out.insert(n);
    if (n->m_type == EQTYPE_CHAR)
      for (const CEq* a = n->GetAccentInfo()->first; a != nullptr; a = a->m_accent_next) out.insert(a);
    if (const CEqMatrixRecord* matrix = n->FindMatrixInfo())
      for (SInt32 i = 0; i < CEqMatrixRecord::kMaxRules; ++i) {
        out.insert(matrix->HRule(i)->rule());
        out.insert(matrix->VRule(i)->rule());
      }
    AddNodes(n->m_child, out);
  }
}
std::set<const CEq*> TreeNodes(const CEq* root) {
  std::set<const CEq*> nodes;
  AddNodes(root, nodes);
  return nodes;
}

// Whether every multibox of the tree holds lines (boxes) and nothing else.
bool MultiboxesHoldLines(const CEq* n) {
  for (; n != nullptr; n = n->m_next) {
    if (n->m_type == EQTYPE_MULTIBOX)
      for (const CEq* line = n->m_child; line != nullptr; line = line->m_next)
        if (line->m_type != EQTYPE_BOX) return false;
    if (!MultiboxesHoldLines(n->m_child)) return false;
  }
  return true;
}

void CheckState(CEqEdit& edit) {
  if (auto links = eqtest::TreeLinksHold(edit.m_root, eqtest::kCheckArrays); !links) Fault(links.message());
  if (!MultiboxesHoldLines(edit.m_root)) Fault("a multibox holds something other than lines");
  if (!edtest::InTree(edit.m_Caret.box, edit.m_root)) Fault("the caret's box is not in the tree");
  // The caret node is a child of the caret's box, or a part (a symbol, an
  // accent, a rule line) selected by itself, of a node in that box.
  const CEq* owner = edit.ed_is_single_part_selected() ? edit.m_Caret.node->m_parent : edit.m_Caret.node;
  if (owner != nullptr && owner->m_parent != edit.m_Caret.box) Fault("the caret's node is not in its box");
  if (edit.m_Selection.active != 0 && (!edtest::InTree(edit.m_Selection.start.box, edit.m_root) ||
                            !edtest::InTree(edit.m_Selection.end.box, edit.m_root)))
    Fault("the selection's boxes are not in the tree");
  const std::set<const CEq*> nodes = TreeNodes(edit.m_root);
  edit.m_nudge_list.ForEach([&](CEq* n) {
    if (nodes.count(n) == 0) Fault("the nudge list holds a node out of the tree");
  });
}

// What the history should give back: the text before each kept action,
// oldest first, and the text after each undone one.
struct Mirror {
  std::vector<std::string> undo;
  std::vector<std::string> redo;
  void Registered(const std::string& before, UInt32 limit) {
    undo.push_back(before);
    if (undo.size() > limit) undo.erase(undo.begin());
    redo.clear();
  }
  void Clear() {
    undo.clear();
    redo.clear();
  }
};

class Session {
 public:
  explicit Session(const std::string& text) {
    edit_.eq_set_view_rate(100);
    ok_ = eqtest::LoadEquation(edit_, text, true);
    edit_.eq_register_all_nudge(edit_.m_root);
  }
  bool ok() const { return ok_; }

  static constexpr uint8_t kOps = 34;

  void Step(uint8_t op, uint8_t arg) {
    const std::string before = Text();
    CActionMgr& history = edit_.m_ActionMgr;
    CAction* const newest = history.GetLastUndoAction();
    const bool runOpen = history.m_Merging == 1;
    // A typing command that grows the open run registers nothing new.
    auto registered = [&] { return history.GetLastUndoAction() != newest ? 1 : 0; };
    switch (op % kOps) {
      case 0: edit_.EChar(Letter(arg)); Kept(before, registered()); break;
      case 1: Kept(before, edtest::TypeChar::RunKept(edit_, Letter(arg))); break;
      case 2: edit_.EBackDelete(); Kept(before, registered()); break;
      case 3: Kept(before, edtest::ReplaceBefore::Run(edit_, Letter(arg))); break;
      case 4: edtest::MoveLeft::Run(edit_); break;
      case 5: edtest::NextBox::Run(edit_); break;
      case 6: edtest::CountCopies::Run(edit_); break;
      case 7: Undo(before); break;
      case 8: Redo(before); break;
      case 9:
        history.SetLimits(arg % 12);
        mirror_.Clear();
        break;
      case 10:
        history.Clear();
        mirror_.Clear();
        break;
      case 11: FailingUndo(before); break;
      case 12: edit_.EReturn(); Kept(before, registered()); break;
      case 13: edit_.EDel(); Kept(before, registered()); break;
      case 14: Kept(before, edit_.EBlockDelete()); break;
      case 15:
      case 16: Select(arg); break;
      case 17: edit_.ed_end_selection(); break;
      case 18: MovementKey(arg); break;
      case 19: ed_do_click(edit_, PointAt(arg)); break;
      case 20: ed_do_dbl_click(edit_); break;
      case 21: ed_do_triple_click(edit_); break;
      case 22: DragTo(PointAt(arg)); break;
      case 23: edit_.ESelect_All(); break;
      // A palette pair in two steps: the row (two either side of the table
      // too), then the item, from the template or the symbol command.
      case 24: palette_row_ = short(arg % 40) - 2; break;
      case 25: Palette(short(arg) - 2, (op / kOps) % 2 != 0); Kept(before, registered()); break;
      // An attribute of the selection: the family from the operation's
      // high part, its value from the argument.
      case 26: Kept(before, Attribute(op / kOps, arg)); break;
      case 27: Kept(before, BackColour(arg)); break;
      // The clipboard: Copy changes nothing; Cut, Paste and a macro are kept.
      case 28: edit_.ECopy(); break;
      case 29: Kept(before, edit_.ECut()); break;
      case 30: Kept(before, edit_.EPaste()); break;
      case 31: Kept(before, edit_.EMacro(arg % 2)); break;
      case 32: Kept(before, Format(arg)); break;
      case 33: Kept(before, Tables(arg)); break;
    }
    // An edit that kept nothing changed nothing, unless it grew the open
    // typing run of its kind: Undo could not lead back past it.
    if (Edits(op % kOps) && registered() == 0 && Text() != before &&
        !(runOpen && newest != nullptr && newest->m_Type == RunKind(op % kOps)))
      Fault("an edit that kept nothing changed the text");
    if (op % kOps == 28 && Text() != before) Fault("Copy changed the text");
    if (op % kOps >= 18 && op % kOps <= 23 && Text() != before) Fault("a movement or a click changed the text");
    Settle();
    CheckState(edit_);
    if (mirror_.undo.size() != history.m_UndoCount || mirror_.redo.size() != history.m_RedoCount)
      Fault("the history's counts differ from what was kept");
  }

  // Only the test's own actions can be told to fail; an editor action on top
  // of the history undoes for real, so there is nothing to check.
  void FailingUndo(const std::string& before) {
    CActionMgr& history = edit_.m_ActionMgr;
    const CAction* newest = history.GetLastUndoAction();
    if (newest != nullptr && !edtest::FailsOnRequest(newest)) return;
    edtest::Fail().undo = 1;
    const UInt32 undos = history.m_UndoCount;
    if (history.Undo() != 0) Fault("a failing Undo reported success");
    edtest::Fail().undo = 0;
    if (history.m_UndoCount != undos || Text() != before) Fault("a failing Undo changed something");
  }

  void Finish() {
    // The ends of the history: before its oldest kept action, and after the
    // first action undone (the redo stack's oldest), or the text as it is.
    const std::string now = Text();
    const std::string first = mirror_.undo.empty() ? now : mirror_.undo.front();
    const std::string last = mirror_.redo.empty() ? now : mirror_.redo.front();
    while (edit_.m_ActionMgr.Undo() != 0) CheckState(edit_);
    if (Text() != first) Fault("undoing everything: " + eqtest::FirstDifference(first, Text()));
    while (edit_.m_ActionMgr.Redo() != 0) CheckState(edit_);
    if (Text() != last) Fault("redoing everything: " + eqtest::FirstDifference(last, Text()));
  }

 private:
  UInt8 Attribute(uint8_t family, uint8_t arg) {
    switch (family % 7) {
      case 0: {
        static const char* const kNames[] = {"Times", "Courier", "Symbol", ""};
        HString name(kNames[arg % 4]);
        return edit_.EFont_Name(name);
      }
      case 1: return edit_.EFont_Face(short(arg & 0x87), short(arg & 0x8), (arg & 0x10) != 0);
      case 2: return edit_.EFont_Size(float(int(arg >> 1) - 40), (arg & 1) != 0);
      case 3: return edit_.EEq_Style(EQSTYLE(arg % 36));
      case 4: return edit_.EEq_Size(EQSIZE(arg % kSizeTableCount));
      case 5: return edit_.EEq_Color(Colour(arg));
      default: return edit_.EDefault_Style();
    }
  }
  // A format, form or matrix shape command at the caret: the command from
  // the argument's low part, its value from the high part.
  UInt8 Format(uint8_t arg) {
    const int v = arg / 14;
    switch (arg % 14) {
      case 0: return edit_.EMatrix_Add(v % 2 != 0 ? EQMATRIX_COL : EQMATRIX_ROW, UInt8(v / 2 % 2));
      case 1: return edit_.EMatrix_Del(v % 2 != 0 ? EQMATRIX_COL : EQMATRIX_ROW);
      case 2: return edit_.EAlignment(unsigned(1 + v % 3), EQALIGN_H(v % 7), EQALIGN_V(v % 3));
      case 3: return edit_.EFence_Alignment(v % 6);
      case 4: return edit_.ELargeOP_Alignment(EQALIGN_LARGEOP(v % 3));
      case 5: return edit_.ERoot_Alignment(EQALIGN_TEMPLATE(v % 3));
      case 6: return edit_.ELimit_Position();
      case 7: return edit_.EChange_Variable_Integral();
      case 8: return edit_.EChange_Frame_Type(BOX_STYLE(v % 16), BOX_LINE_STYLE(v));
      case 9: return edit_.EBoxUnderline(edit_.m_Caret.box, BOX_UNDERLINE(v % 3 * 4));
      case 10: return edit_.EFence_Height(CEqn::eq_find_template(edit_.m_Caret.box, EQTEMP_LEFT_RIGHT), short(v * 10 - 50));
      // The kinds the fence dialogs offer, none on a side included.
      case 11:
        return edit_.EChange_Fence_Type(v % 3 == 0 ? EQVARIABLE(-1) : CEqChangeFenceType::KindAt(v),
                                        v % 2 == 0 ? EQVARIABLE(-1) : CEqChangeFenceType::KindAt(28 - v));
      case 12:
        return edit_.EChange_Horizontal_Fence(v % 2 == 0 ? EQVARIABLE(-1) : CEqChangeHorizontalFence::KindAt(v),
                                              CEqChangeHorizontalFence::KindAt(35 - v), v % 4 >= 2);
      default: {
        const HUnit before(HUnit::kPoint, float(v % 5)), after(HUnit::kPercent, float(v));
        return edit_.ELineSpacing(&before, &after);
      }
    }
  }
  // A table command with the document's own tables, one entry changed:
  // the command and the entry from the argument's low part, the new value
  // from the rest.
  UInt8 Tables(uint8_t arg) {
    HUnit sizes[kSizeTableCount], spacing[kSpacingTableCount];
    STYLE_TABLE styles[kStyleTableCount];
    char gaps[kGapTableSize];
    std::copy_n(edit_.m_size, kSizeTableCount, sizes);
    std::copy_n(edit_.m_spacing, kSpacingTableCount, spacing);
    std::copy_n(edit_.m_style, kStyleTableCount, styles);
    std::copy_n(edit_.m_gap, kGapTableSize, gaps);
    const int v = arg / 4;
    sizes[v % kSizeTableCount] = HUnit(char(1 + v % 6), float(v));
    spacing[v * 3 % kSpacingTableCount] = HUnit(HUnit::kPercent, float(v * 5));
    styles[v % kStyleTableCount].face = SInt16(v & 0x83);
    gaps[v % kGapTableSize] = char(v);
    switch (arg % 4) {
      case 0: return edit_.EDefine_Size(sizes);
      case 1: return edit_.EDefine_Spacing(spacing, gaps);
      case 2: return edit_.EDefine_Style(styles);
      default: return edit_.EDefine_StyleSet(sizes, spacing, styles, gaps);
    }
  }
  // A colour of the document's table, or none.
  unsigned Colour(uint8_t arg) {
    const UInt32 count = UInt32(edit_.m_colors->getUsedCount());
    return count == 0 || arg % 8 == 0 ? 0u : unsigned(edit_.m_colors->getUIDFromIndex(arg % count));
  }
  UInt8 BackColour(uint8_t arg) {
    return edit_.EEq_BackColor(Colour(arg >> 1), (arg & 1) != 0 ? edit_.m_Caret.box : nullptr);
  }

  // The operations that edit through the history, and the kind of action
  // whose typing run each may grow (0: none).
  static bool Edits(uint8_t op) {
    static constexpr uint8_t kEdits[] = {0, 1, 2, 3, 12, 13, 14, 25, 26, 27, 29, 30, 31, 32, 33};
    return std::find(std::begin(kEdits), std::end(kEdits), op) != std::end(kEdits);
  }
  static SInt32 RunKind(uint8_t op) {
    switch (op) {
      case 0:
      case 1: return ACTION_CHAR;
      case 2: return ACTION_BACK_DELETE;
      case 12: return ACTION_RETURN;
      case 13: return ACTION_DELETE;
      default: return 0;
    }
  }

  static unsigned char Letter(uint8_t arg) { return "abcxyz0123+-=() "[arg % 16]; }

  // A movement key (Tab among them), with Shift and Command as the
  // argument's high bits say.
  void MovementKey(uint8_t arg) {
    static constexpr UInt8 kKeys[] = {kVK_LeftArrow, kVK_RightArrow, kVK_UpArrow, kVK_DownArrow,
                                      kVK_Home,      kVK_End,        kVK_PageUp,  kVK_PageDown, kVK_Tab};
    EventRecord key;
    key.what = keyDown;
    key.message = UInt32(kKeys[(arg & 0x3F) % std::size(kKeys)]) << 8;
    key.modifiers = EventModifiers(((arg & 0x40) != 0 ? shiftKey : 0) | ((arg & 0x80) != 0 ? cmdKey : 0));
    ed_do_key(edit_, &key);
  }
  // A point of the equation, a little beyond its edges too, on a 16 x 16 grid.
  HPoint PointAt(uint8_t arg) const {
    const HRect& r = edit_.m_root->m_bounds;
    const SInt32 w = r.right - r.left + 20, h = r.bottom - r.top + 20;
    return {r.left - 10 + (arg & 15) * w / 15, r.top - 10 + (arg >> 4) * h / 15};
  }
  // What a drag computes when the pointer reaches a point: the caret there,
  // searched upwards from the anchor, and the selection from the anchor.
  void DragTo(HPoint point) {
    CEq* box = nullptr;
    CEq* node = nullptr;
    if (edit_.m_Selection.anchorBox == nullptr ||
        !ed_get_ascend_node(edit_, box, node, edit_.m_Selection.anchorBox, point))
      return;
    edit_.m_Caret.box = box;
    edit_.m_Caret.node = node;
    ed_set_blocking(edit_);
  }

  // A selection as the navigation makes them: a whole multibox, nodes of
  // one box, or from a line to another line of its multibox.
  void Select(uint8_t arg) {
    std::vector<CEq*> boxes;
    Boxes(edit_.m_root, boxes);
    CEq* start = boxes[arg % boxes.size()];
    arg = uint8_t(arg / boxes.size());
    if (start->m_type == EQTYPE_MULTIBOX) {
      edit_.ed_select(start, nullptr, start, nullptr);
      edit_.m_Caret.node = nullptr;
      return;
    }
    CEq* end = start;
    const bool line = start->m_parent != nullptr && start->m_parent->m_type == EQTYPE_MULTIBOX;
    if (line && (arg & 1) != 0) {
      const std::vector<CEq*> lines = Children(start->m_parent);
      end = lines[(arg >> 1) % lines.size()];
    }
    CEq* startNode = Pick(start, arg >> 2);
    CEq* endNode = Pick(end, arg >> 5);
    if (start == end && startNode == endNode && startNode != nullptr) return;
    edit_.ed_select(start, startNode, end, endNode);
    edit_.m_Caret.node = nullptr;
  }
  static std::vector<CEq*> Children(CEq* box) {
    std::vector<CEq*> out;
    for (CEq* c = box->m_child; c != nullptr; c = c->m_next) out.push_back(c);
    return out;
  }
  // A node of box, or null (its start).
  static CEq* Pick(CEq* box, unsigned k) {
    const std::vector<CEq*> nodes = Children(box);
    k %= unsigned(nodes.size() + 1);
    return k == 0 ? nullptr : nodes[k - 1];
  }
  static void Boxes(CEq* n, std::vector<CEq*>& out) {
    if (n->m_type == EQTYPE_BOX || n->m_type == EQTYPE_MULTIBOX) out.push_back(n);
    for (CEq* c = n->m_child; c != nullptr; c = c->m_next) Boxes(c, out);
  }
  // What Undo gives back: the KVF text, and after it what the text leaves
  // unwritten of each character where it is not set by hand: the style and
  // function name the automatic math style gave it, its size class, spacing
  // class and font (they decide where runs are cut and how they look).
  std::string Text() {
    std::string text = eqtest::SaveEquation(edit_);
    text += "\nunwritten:";
    AddLooks(edit_.m_root, text);
    return text;
  }
  static void AddLooks(const CEq* n, std::string& out) {
    for (; n != nullptr; n = n->m_next) {
      if (n->m_type == EQTYPE_CHAR) {
        const HCharInfo& font = n->m_char_info;
        out += ' ' + std::to_string(n->m_style) + '/' + std::to_string(n->GetFunctionIndex()) + '/' +
               std::to_string(n->m_size) + '/' + std::to_string(n->m_part) + '/' + std::string(font.m_name.view()) +
               '/' + std::to_string(font.m_face) + '/' + std::to_string(font.m_size);
      }
      AddLooks(n->m_child, out);
    }
  }
  void Settle() {
    edit_.ed_set_current_index();
    edit_.ed_set_current_style();
    edit_.ed_set_caret_pos();
    edit_.ed_set_ref_caret_pos();
  }
  void Kept(const std::string& before, UInt8 registered) {
    if (registered != 0) mirror_.Registered(before, edit_.m_ActionMgr.m_Limit);
  }
  void Undo(const std::string& before) {
    if (edit_.m_ActionMgr.Undo() == 0) {
      if (Text() != before) Fault("an Undo that did nothing changed the text");
      return;
    }
    if (Text() != mirror_.undo.back()) Fault("Undo: " + eqtest::FirstDifference(mirror_.undo.back(), Text()));
    mirror_.undo.pop_back();
    mirror_.redo.push_back(before);
  }
  void Redo(const std::string& before) {
    if (edit_.m_ActionMgr.Redo() == 0) {
      if (Text() != before) Fault("a Redo that did nothing changed the text");
      return;
    }
    if (Text() != mirror_.redo.back()) Fault("Redo: " + eqtest::FirstDifference(mirror_.redo.back(), Text()));
    mirror_.redo.pop_back();
    mirror_.undo.push_back(before);
  }

  // The accent removal runs a Backspace of its own: what registers counts.
  // The items that ask in a modal dialog first are left out: nobody answers
  // here (the fence and frame changes they lead to are commands of their own).
  UInt8 Palette(short item, bool symbol) {
    if (palette_entry(palette_row_, item) != palette_entry_with_dialog_defaults(palette_row_, item)) return 0;
    return symbol ? edit_.ESymbol(palette_row_, item) : edit_.ETemplate(palette_row_, item);
  }

  CEqEdit edit_;
  Mirror mirror_;
  short palette_row_ = 0;
  bool ok_ = false;
};

// One macro in the list, a fixture's text: EMacro 0 inserts it, EMacro 1
// is past the list.
void AddMacro() {
  const std::string& text = Texts().front();
  Handle kvf = NewHandle(Size(text.size() + 1));
  std::copy(text.begin(), text.end(), *kvf);
  (*kvf)[text.size()] = '\0';
  const HOTKEY none{};
  const unsigned char name[] = "\x01m";
  CEqEdit::m_EqMacroHotKey.Append(&none, kvf, NewHandle(0), name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // A history is a long stream of commands: long inputs from the start.
  AddDefaultFlags(argc, argv, {"-max_len=512", "-len_control=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fixtures' fixed clock: texts written a second apart are the same.
  static const bool installed = (eqtest::UseFactoryDocumentState(), eq_use_layout_driver(),
                                 kvf_set_environment(&eqtest::FixtureKvfEnvironment()), AddMacro(), true);
  (void)installed;
  if (size < 2) return 0;
  // Two bytes pick the fixture: there are more than 256 of them.
  const std::vector<std::string>& texts = Texts();
  Session session(texts[(data[0] | data[1] << 8) % texts.size()]);
  if (!session.ok()) return 0;
  try {
    for (size_t i = 2; i + 1 < size; i += 2) session.Step(data[i], data[i + 1]);
    session.Finish();
  } catch (const InternalAssertError&) {
    // A tree the layout refuses after an edit: the edit stands refused.
  }
  ResetAlerts();
  return 0;
}
