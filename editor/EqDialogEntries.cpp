// The palette entries that ask first: the fence dialogs (side fences, and
// fences above and below) and the matrix dialog. A fence dialog either
// inserts a new fence of the chosen kinds or, with its change box ticked,
// changes the fence at the caret by its own command (the entry then
// returns false: the change is its own undo step).
#include "editor/CEqEdit.h"
#include "editor/EqEditorServices.h"
#include "editor/EqFenceDialogs.h"
#include "editor/EqInsertionRecord.h"
#include "editor/EqPaletteTable.h"
#include "foundation/alerts.h"
#include "platform/framework/core/LView.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/framework/dialogs/StDialogHandler.h"

namespace eqpalette {

namespace {

constexpr ResIDT kFenceLayout = 1119;
constexpr ResIDT kHorizontalFenceLayout = 1120;
constexpr SInt16 kMessagesList = 201;
constexpr SInt16 kFenceChangeHint = 62;
// A new matrix dialog's shape.
constexpr SInt32 kMatrixRows = 4;
constexpr SInt32 kMatrixColumns = 4;

// Around a modal dialog: the caller finds the port it drew in, at origin
// (0, 0), and no view in focus, also when the dialog failed with an
// exception.
class StDialogDrawingState {
 public:
  StDialogDrawingState() = default;
  ~StDialogDrawingState() {
    SetOrigin(0, 0);
    LView::OutOfFocus(nullptr);
  }
  StDialogDrawingState(const StDialogDrawingState&) = delete;
  StDialogDrawingState& operator=(const StDialogDrawingState&) = delete;

 private:
  StGrafPortSaver m_Port;  // restored last
};

// Runs the dialog until OK or Cancel; whether it was OK.
bool answered_ok(StDialogHandler& handler) {
  for (;;) {
    const MessageT message = handler.DoDialog();
    if (message == msg_OK) return true;
    if (message == msg_Cancel) return false;
  }
}

// What a fence dialog answered.
struct FenceAnswer {
  bool ok = false;
  bool change = false;
  EQVARIABLE first = EQVARIABLE(-1);
  EQVARIABLE second = EQVARIABLE(-1);
  bool label = false;
  int offset = 0;
};

template <class Dialog, class Read>
FenceAnswer ask_fence(ResIDT layout, Read&& read) {
  FenceAnswer answer;
  StDialogDrawingState drawing;
  StDialogHandler handler(layout, nullptr);
  auto* dialog = dynamic_cast<Dialog*>(handler.GetDialog());
  if (dialog == nullptr) return answer;
  dialog->Set_Values(false);
  dialog->Show();
  answer.ok = answered_ok(handler);
  if (answer.ok) answer.change = read(*dialog, answer);
  return answer;
}

bool with_height(bool inserted, do_info_t* info, int offset) {
  if (inserted && offset != 0 && info->node != nullptr) info->node->SetTemplateOption(SInt16(offset));
  return inserted;
}

bool insert_matrix(CEqEdit* e, do_info_t* info, SInt32 rows, SInt32 columns) {
  auto run = eq_editor_services().run_matrix_dialog;
  if (run == nullptr) return false;
  CEq* matrix = nullptr;
  {
    StDialogDrawingState drawing;
    matrix = run(*e, rows, columns);
  }
  // The selection goes only once the matrix exists, by a removal the
  // insertion keeps for its undo.
  return matrix != nullptr && e->ed_insert_matrix(info, matrix);
}

}  // namespace

bool Do_Fence_24(CEqEdit* e, do_info_t* info) {
  const FenceAnswer answer =
      ask_fence<CEqChangeFenceType>(kFenceLayout, [](CEqChangeFenceType& dialog, FenceAnswer& a) {
        return dialog.Get_Values(a.first, a.second, a.offset);
      });
  if (!answer.ok) return false;
  say_notify_id(kMessagesList, kFenceChangeHint);
  const EQVARIABLE left = answer.first;
  const EQVARIABLE right = answer.second;
  if (answer.change) {
    e->EChange_Fence_Type(left, right);
    return false;
  }
  if (left < 0 && right < 0) return false;
  bool inserted = false;
  if (left < 0)
    inserted = e->ed_make_temp_right(info, right);
  else if (right < 0)
    inserted = e->ed_make_temp_left(info, left);
  else
    inserted = e->ed_make_temp_left_right(info, left, right);
  return with_height(inserted, info, answer.offset);
}

bool Do_Bar_28(CEqEdit* e, do_info_t* info) {
  const FenceAnswer answer =
      ask_fence<CEqChangeHorizontalFence>(kHorizontalFenceLayout, [](CEqChangeHorizontalFence& dialog, FenceAnswer& a) {
        return dialog.Get_Values(a.first, a.second, a.label, a.offset);
      });
  if (!answer.ok) return false;
  say_notify_id(kMessagesList, kFenceChangeHint);
  const EQVARIABLE top = answer.first;
  const EQVARIABLE bottom = answer.second;
  if (top < 0 && bottom < 0) return false;
  if (answer.change) {
    e->EChange_Horizontal_Fence(top, bottom, answer.label);
    return false;
  }
  const bool above = top >= 0;
  const EQVARIABLE kind = above ? top : bottom;
  const int value =
      CEqChangeHorizontalFence::ValueAt(CEqChangeHorizontalFence::Get_Index_from_FenceType(kind));
  // The labelled forms have no height of their own.
  if (answer.label)
    return above ? e->ed_make_temp_upper_horizontal(info, kind, value)
                 : e->ed_make_temp_lower_horizontal(info, kind, value);
  const bool inserted = above ? e->ed_make_temp_over(info, kind, value) : e->ed_make_temp_under(info, kind, value);
  return with_height(inserted, info, answer.offset);
}

bool Do_Matrix_13(CEqEdit* e, do_info_t* info) { return insert_matrix(e, info, 1, kMatrixColumns); }
bool Do_Matrix_14(CEqEdit* e, do_info_t* info) { return insert_matrix(e, info, kMatrixRows, 1); }
bool Do_Matrix_15(CEqEdit* e, do_info_t* info) { return insert_matrix(e, info, kMatrixRows, kMatrixColumns); }

}  // namespace eqpalette
