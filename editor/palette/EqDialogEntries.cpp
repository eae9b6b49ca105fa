// The palette entries that ask first: the fence dialogs (side fences, and
// fences above and below), the matrix dialog and the frame dialog. A fence
// or frame dialog either inserts a new fence or frame of the chosen kind or
// changes the one at the caret by its own command (the entry then returns
// false: the change is its own undo step).
#include <array>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/core/EqEditorServices.h"
#include "editor/palette/EqPaletteTable.h"
#include "editor/templates/EqFenceDialogs.h"
#include "editor/typing/EqInsertionRecord.h"
#include "editor/typing/EqTemplateBuilders.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "platform/framework/controls/LPicture.h"
#include "platform/framework/controls/LToggles.h"
#include "platform/framework/core/LView.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/framework/dialogs/StModalDrawingState.h"

namespace eqpalette {

namespace {

constexpr ResIDT kFenceLayout = 1119;
constexpr ResIDT kHorizontalFenceLayout = 1120;
// A new matrix dialog's shape.
constexpr SInt32 kMatrixRows = 4;
constexpr SInt32 kMatrixColumns = 4;
constexpr EQALIGN_H kMatrixColumnAlignment = EQALIGN_H_CENTER;
constexpr EQALIGN_V kMatrixVerticalAlignment = EQALIGN_V_BASELINE;

using StDialogDrawingState = StModalDrawingState;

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
  return matrix != nullptr && ed_insert_matrix(*e, info, matrix);
}

// ---- The frame dialog ----

constexpr ResIDT kFrameLayout = 1109;
constexpr SInt32 kFrameStyleCount = 39;  // BOX_STYLE 0-38
constexpr SInt32 kFirstUnofferedStyle = 13;
constexpr SInt32 kDefaultFrameStyle = 10;
constexpr SInt32 kLineCount = 8;  // BOX_LINE_STYLE bits 0x01-0x80
enum : PaneIDT {
  kFirstStyleButton = 1000,
  kApplyBox = 1100,
  kPreviewPane = 11710,
  kOwnLinesBox = 11810,
  kFirstLineBox = 11811,
};

// The frame at the caret, which the dialog starts from and may change.
struct FrameAtCaret {
  CEq* frame = nullptr;
  CEq* outline = nullptr;  // its stretchy symbol (child 1)
  SInt32 style = -1;
  SInt32 lines = 0;
};

CEq* frame_outline(CEq* frame) {
  CEq* child = frame->m_child != nullptr ? frame->m_child->m_next : nullptr;
  return child != nullptr && child->m_type == EQTYPE_VARIABLE && child->m_subtype == EQVARIABLE_BOX ? child : nullptr;
}

FrameAtCaret frame_at_caret(const CEqEdit& e) {
  FrameAtCaret found;
  if (e.m_Selection.active != 0) return found;
  found.frame = CEqn::eq_find_template(e.m_Caret.node != nullptr ? e.m_Caret.node : e.m_Caret.box, EQTEMP_TEMP_BOX);
  if (found.frame == nullptr) return found;
  found.outline = frame_outline(found.frame);
  if (found.outline == nullptr) return found;
  found.style = found.outline->GetParamLong(0);
  found.lines = found.outline->GetParamLong(1);
  return found;
}

struct FramePanes {
  explicit FramePanes(LDialogBox& dialog)
      : apply(RequirePane<LStdCheckBox>(dialog, kApplyBox)),
        preview(RequirePane<LPicture>(dialog, kPreviewPane)),
        own_lines(RequirePane<LStdCheckBox>(dialog, kOwnLinesBox)) {
    for (SInt32 n = 0; n < kFrameStyleCount; ++n)
      styles[n] = RequirePane<LStdRadioButton>(dialog, kFirstStyleButton + n);
    for (SInt32 n = 0; n < kLineCount; ++n) lines[n] = RequirePane<LStdCheckBox>(dialog, kFirstLineBox + n);
  }

  // The bits of the ticked line boxes.
  SInt32 ticked_lines() const {
    SInt32 bits = 0;
    for (SInt32 n = 0; n < kLineCount; ++n)
      if (lines[n]->GetValue() != 0) bits |= 1 << n;
    return bits;
  }
  void enable_lines(bool on) {
    for (LStdCheckBox* box : lines) on ? box->Enable() : box->Disable();
  }
  // The first style button on, from style 0 up; -1 when none is.
  SInt32 chosen_style() const {
    for (SInt32 n = 0; n < kFrameStyleCount; ++n)
      if (styles[n]->GetValue() != 0) return n;
    return -1;
  }

  std::array<LStdRadioButton*, kFrameStyleCount> styles{};
  std::array<LStdCheckBox*, kLineCount> lines{};
  LStdCheckBox* apply;
  LPicture* preview;
  LStdCheckBox* own_lines;
};

// Drawn over the preview pane once the window's pending updates are done,
// which would otherwise paint the pane over it.
void show_line_preview(LDialogBox& dialog, const LPicture& preview, SInt32 lines) {
  dialog.UpdatePort();
  if (!dialog.FocusDraw()) return;
  SPoint32 at;
  preview.GetFrameLocation(at);
  DrawFrameLinePreview(at, unsigned(lines));
}

void start_frame_dialog(LDialogBox& dialog, FramePanes& panes, const FrameAtCaret& start, const CEqEdit& e) {
  for (SInt32 n = kFirstUnofferedStyle; n < kFrameStyleCount; ++n) panes.styles[n]->Disable();
  if (start.style >= 0 && start.style < kFrameStyleCount) {
    panes.styles[start.style]->SetValue(1);
    panes.apply->Enable();
    // Inside the frame a change is what is likely meant; right after it, a
    // new frame.
    panes.apply->SetValue(start.frame != e.m_Caret.node ? 1 : 0);
  } else {
    panes.styles[kDefaultFrameStyle]->SetValue(1);
    panes.apply->SetValue(0);
    panes.apply->Disable();
  }
  const bool own = start.lines != 0;
  panes.own_lines->SetValue(own ? 1 : 0);
  panes.enable_lines(own);
  if (!own) return;
  for (SInt32 n = 0; n < kLineCount; ++n) panes.lines[n]->SetValue((start.lines >> n) & 1);
  show_line_preview(dialog, *panes.preview, start.lines);
}

// What the person chose; nothing to do after Cancel, or when OK would keep
// the frame at the caret as it is.
struct FrameChoice {
  bool act = false;
  SInt32 style = -1;
  SInt32 lines = 0;
  bool apply = false;
};

FrameChoice run_frame_dialog(StDialogHandler& handler, FramePanes& panes, const FrameAtCaret& start) {
  LDialogBox& dialog = *handler.GetDialog();
  SInt32 edited = 0;
  bool edited_any = false;
  for (;;) {
    const MessageT message = handler.DoDialog();
    if (message == msg_Cancel) return {};
    if (message == msg_OK) break;
    if (message == kOwnLinesBox) {
      panes.enable_lines(panes.own_lines->GetValue() != 0);
      show_line_preview(dialog, *panes.preview, edited_any ? edited : start.lines);
    } else if (message >= kFirstLineBox && message < kFirstLineBox + kLineCount) {
      edited = panes.ticked_lines();
      edited_any = true;
      show_line_preview(dialog, *panes.preview, edited);
    }
  }
  FrameChoice choice;
  choice.style = panes.chosen_style();
  choice.lines = panes.own_lines->GetValue() != 0 ? edited | panes.ticked_lines() : edited;
  choice.apply = panes.apply->GetValue() != 0;
  choice.act = choice.style != start.style || choice.lines != start.lines || !choice.apply;
  return choice;
}

}  // namespace

void DrawFrameLinePreview(const SPoint32& location, unsigned int lines) {
  static constexpr RGBColor kWhite{65535, 65535, 65535};
  static constexpr RGBColor kEdge{53760, 53760, 53760};
  static constexpr RGBColor kLine{24576, 24576, 24576};
  constexpr SInt16 kSide = 49;
  constexpr SInt16 kReach = 46;  // a line's length: the 3-point pen ends inside the square
  constexpr SInt16 kMiddle = 23;
  // Per bit from 0x01 up: where its line starts and which way it runs.
  static constexpr struct {
    SInt16 h, v, dh, dv;
  } kLines[8] = {
      {0, kMiddle, kReach, 0}, {kMiddle, 0, 0, kReach}, {kReach, 0, -kReach, kReach}, {0, 0, kReach, kReach},
      {0, 0, kReach, 0},       {0, kReach, kReach, 0},  {0, 0, 0, kReach},            {kReach, 0, 0, kReach},
  };
  const SInt16 h = SInt16(location.h);
  const SInt16 v = SInt16(location.v);
  PenState pen;
  GetPenState(&pen);
  RGBColor fore;
  GetForeColor(&fore);
  Rect square;
  SetRect(&square, h, v, SInt16(h + kSide), SInt16(v + kSide));
  PenMode(patCopy);
  RGBForeColor(&kWhite);
  PaintRect(&square);
  PenSize(3, 3);
  RGBForeColor(&kEdge);
  FrameRect(&square);
  RGBForeColor(&kLine);
  for (unsigned n = 0; n < std::size(kLines); ++n) {
    if ((lines & (1u << n)) == 0) continue;
    MoveTo(SInt16(h + kLines[n].h), SInt16(v + kLines[n].v));
    Line(kLines[n].dh, kLines[n].dv);
  }
  SetPenState(&pen);
  RGBForeColor(&fore);
}

bool Do_Box_15(CEqEdit* e, do_info_t* info) {
  const FrameAtCaret start = frame_at_caret(*e);
  FrameChoice choice;
  {
    StDialogDrawingState drawing;
    StDialogHandler handler(kFrameLayout, nullptr);
    LDialogBox* dialog = ThrowIfNil(handler.GetDialog());
    dialog->Show();
    FramePanes panes(*dialog);
    start_frame_dialog(*dialog, panes, start, *e);
    choice = run_frame_dialog(handler, panes, start);
  }
  if (!choice.act || choice.style < 0) return false;
  if (start.outline != nullptr && choice.apply) {
    e->EChange_Frame_Type(BOX_STYLE(choice.style), BOX_LINE_STYLE(choice.lines));
    return false;
  }
  if (!ed_make_temp_box(*e, info, BOX_STYLE(choice.style))) return false;
  if (CEq* outline = frame_outline(info->node)) outline->SetParamLong(1, choice.lines);
  return true;
}

bool Do_Fence_24(CEqEdit* e, do_info_t* info) {
  const FenceAnswer answer =
      ask_fence<CEqChangeFenceType>(kFenceLayout, [](CEqChangeFenceType& dialog, FenceAnswer& a) {
        return dialog.Get_Values(a.first, a.second, a.offset);
      });
  if (!answer.ok) return false;
  say_notify_id(kMessageStrings, msg::kFenceChangeHint);
  const EQVARIABLE left = answer.first;
  const EQVARIABLE right = answer.second;
  if (answer.change) {
    e->EChange_Fence_Type(left, right);
    return false;
  }
  if (left < 0 && right < 0) return false;
  bool inserted = false;
  if (left < 0)
    inserted = ed_make_temp_right(*e, info, right);
  else if (right < 0)
    inserted = ed_make_temp_left(*e, info, left);
  else
    inserted = ed_make_temp_left_right(*e, info, left, right);
  return with_height(inserted, info, answer.offset);
}

bool Do_Bar_28(CEqEdit* e, do_info_t* info) {
  const FenceAnswer answer =
      ask_fence<CEqChangeHorizontalFence>(kHorizontalFenceLayout, [](CEqChangeHorizontalFence& dialog, FenceAnswer& a) {
        return dialog.Get_Values(a.first, a.second, a.label, a.offset);
      });
  if (!answer.ok) return false;
  say_notify_id(kMessageStrings, msg::kFenceChangeHint);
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
    return above ? ed_make_temp_upper_horizontal(*e, info, kind, value)
                 : ed_make_temp_lower_horizontal(*e, info, kind, value);
  const bool inserted = above ? ed_make_temp_over(*e, info, kind, value) : ed_make_temp_under(*e, info, kind, value);
  return with_height(inserted, info, answer.offset);
}

bool Do_Matrix_13(CEqEdit* e, do_info_t* info) { return insert_matrix(e, info, 1, kMatrixColumns); }
bool Do_Matrix_14(CEqEdit* e, do_info_t* info) { return insert_matrix(e, info, kMatrixRows, 1); }
bool Do_Matrix_15(CEqEdit* e, do_info_t* info) { return insert_matrix(e, info, kMatrixRows, kMatrixColumns); }

namespace {

// What each dialog item inserts when its dialog is answered with OK at once,
// away from any fence, matrix or frame.
bool new_fence(CEqEdit* e, do_info_t* info) {
  return ed_make_temp_left_right(*e, info, CEqChangeFenceType::kNewLeft, CEqChangeFenceType::kNewRight);
}
bool new_horizontal_fence(CEqEdit* e, do_info_t* info) {
  constexpr SInt32 at = CEqChangeHorizontalFence::kNewPosition;
  return ed_make_temp_under(*e, info, CEqChangeHorizontalFence::KindAt(at), CEqChangeHorizontalFence::ValueAt(at));
}
template <SInt32 Rows, SInt32 Columns>
bool new_matrix(CEqEdit* e, do_info_t* info) {
  return ed_make_temp_matrix(*e, info, Columns, Rows, kMatrixColumnAlignment, kMatrixVerticalAlignment);
}
bool new_frame(CEqEdit* e, do_info_t* info) { return ed_make_temp_box(*e, info, BOX_STYLE(kDefaultFrameStyle)); }

constexpr struct {
  PaletteEntry asking;
  PaletteEntry unasked;
} kUnasked[] = {
    {Do_Fence_24, new_fence},
    {Do_Bar_28, new_horizontal_fence},
    {Do_Matrix_13, new_matrix<1, kMatrixColumns>},
    {Do_Matrix_14, new_matrix<kMatrixRows, 1>},
    {Do_Matrix_15, new_matrix<kMatrixRows, kMatrixColumns>},
    {Do_Box_15, new_frame},
};

}  // namespace

}  // namespace eqpalette

PaletteEntry palette_entry_with_dialog_defaults(SInt32 row, SInt32 item) {
  const PaletteEntry entry = palette_entry(row, item);
  for (const auto& dialog : eqpalette::kUnasked)
    if (entry == dialog.asking) return dialog.unasked;
  return entry;
}
