/*
 * Runs the modal dialogs for the element at the caret, the selection's font size and the
 * document's size unit and spacing. A command number picks a function from one table; the function
 * reads the present values, fills its dialog and handles button messages in a callback until the
 * dialog is answered. Dialogs with an Apply button change the equation while still open, so they
 * remember the earlier values and put them back on Cancel. Defaults go into the preferences as
 * soon as their button is pressed, whatever the final answer. The returned bool tells the window's
 * command whether to redraw.
 */
#include "app/window/WindowElementDialogs.h"

#include <algorithm>
#include <span>

#include "app/CEqApp.h"
#include "app/window/CEqFrameWnd.h"
#include "app/window/WindowEquationQueries.h"
#include "dialogs/CEqDlgMatrix.h"
#include "dialogs/ElementFormatDialogs.h"
#include "dialogs/FenceHeightDialogs.h"
#include "editor/attributes/CAction_Alignment.h"
#include "editor/core/CEqEdit.h"
#include "layout/CEqnLayout.h"
#include "model/EqTree.h"
#include "platform/alerts/Alerts.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/framework/dialogs/StModalDrawingState.h"
#include "preferences/CEqPref.h"
#include "preferences/ScriptBoxDefaults.h"
#include "toolwindows/HUnitEditText.h"
#include "view/CEqView.h"

namespace wnddialogs {

namespace {

constexpr EQTEMP kMatrices[] = {EQTEMP_MATRIX};
// A subscript sits this far (per cent) below the base's axis by default.
constexpr SInt16 kSubscriptFactoryShift = 20;

// Writes an alignment default into the preference file at once.
void store_default(ResType type, UInt8& stored, SInt32 value) {
  // The value in memory is a reference into CEqPref, so it changes for the running program as well
  // as in the file. Without an application object, -1 is passed as the file's reference number.
  stored = UInt8(value);
  CEqPref::StoreAlignDefault(theApp != nullptr ? theApp->PreferenceFileRefNum() : SInt16(-1), type, stored);
}

// The dialog of a layout, as its class; null when it cannot be made.
template <class Dialog>
Dialog* dialog_of(StDialogHandler& handler) {
  return dynamic_cast<Dialog*>(handler.GetDialog());
}

bool box_height(CEqFrameWnd&, CEqEdit&, CommandT) {
  StModalDrawingState drawing;
  StDialogHandler handler(CEqDlgBoxHeight::kLayout, nullptr);
  handler.GetDialog()->Show();
  AnsweredOK(handler);
  return false;
}

// An alignment dialog whose Apply previews and whose Cancel after a preview
// puts the alignment from before back.
struct AlignmentRun {
  CEqFrameWnd& window;
  // Set once Apply has changed the equation, and the only thing that tells a Cancel with something
  // to undo from one without.
  bool previewed = false;

  template <class Apply>
  void preview(Apply&& apply) {
    // The change is made before the redraw, so the user sees it behind the open dialog.
    apply();
    previewed = true;
    window.RedrawEquation(true);
  }
  // After the loop: OK applies, Cancel after a preview restores.
  template <class Apply, class Restore>
  bool finish(bool ok, Apply&& apply, Restore&& restore) {
    // OK applies even after a preview, because the dialog's values may have been changed since.
    if (ok) {
      apply();
      return true;
    }
    // Cancel without a preview has left the equation alone, so false is returned and no redraw is
    // asked for.
    if (!previewed) return false;
    restore();
    window.RedrawEquation(true);
    return true;
  }
};

bool fence_alignment(CEqFrameWnd& window, CEqEdit& edit, CommandT) {
  CEq* fence = wndquery::around_caret(edit, wndquery::kFences);
  if (fence == nullptr) return false;
  const bool verticalLine = wndquery::is_vertical_line_fence(fence);
  // Taken before the dialog opens; a preview overwrites the fence's own value, and Cancel needs
  // this one.
  const EQALIGN_FENCE before = fence->GetTemplateAlign();
  // A reference and not a copy: after Set Default, Use Default in the same dialog already gives
  // the new value. Vertical line fences have a default of their own.
  UInt8& stored = verticalLine ? CEqPref::sFenceAlignDefaultVLine : CEqPref::sFenceAlignDefault;
  const EQALIGN_FENCE factory = verticalLine ? CEqDlgFence::kFactoryVerticalLine : CEqDlgFence::kFactoryOrdinary;
  // Declared before the handler, so it is destroyed after it and covers the dialog's whole life.
  StModalDrawingState drawing;
  StDialogHandler handler(CEqDlgFence::kLayout, nullptr);
  auto* dialog = dialog_of<CEqDlgFence>(handler);
  if (dialog == nullptr) return false;
  dialog->Set_Value(before, verticalLine);
  dialog->Show();
  AlignmentRun run{window};
  const bool ok = AnsweredOK(handler, [&](MessageT message) {
    switch (message) {
      case msg_ElementApply: run.preview([&] { edit.EFence_Alignment(dialog->Get_Value()); }); break;
      case msg_ElementSetDefault:
        store_default(verticalLine ? FourCC("fncV") : FourCC("fnce"), stored, dialog->Get_Value());
        break;
      // Factory and Use Default change only what the dialog shows. The fence follows with Apply or
      // OK.
      case msg_ElementFactory: dialog->Set_Value(factory, verticalLine); break;
      case msg_ElementUseDefault: dialog->Set_Value(stored, verticalLine); break;
      default: break;
    }
  });
  return run.finish(
      ok, [&] { edit.EFence_Alignment(dialog->Get_Value()); }, [&] { edit.EFence_Alignment(before); });
}

// Roots and big operators share the dialog class, with their own kinds,
// editor change, default and resource.
UInt8 large_op_alignment(CEqEdit& edit, EQALIGN_TEMPLATE value) {
  return edit.ELargeOP_Alignment(EQALIGN_LARGEOP(value));
}

bool template_alignment(CEqFrameWnd& window, CEqEdit& edit, CommandT command) {
  // 10663 is the root's command; the other one sent here, 10665, means the big operators. This
  // flag picks the template kinds, the editor call, the stored default and the layout together, so
  // they cannot get mixed.
  const bool root = command == 10663;
  // Both branches are turned into spans because the conditional needs a common type, and arrays of
  // different length have none.
  CEq* tmpl = wndquery::around_caret(edit, root ? std::span<const EQTEMP>(wndquery::kRoots)
                                                : std::span<const EQTEMP>(wndquery::kLargeOperators));
  if (tmpl == nullptr) return false;
  // Used for preview, OK and restore alike, so the choice between root and operator is made in one
  // place.
  auto apply = [&](EQALIGN_TEMPLATE value) {
    root ? edit.ERoot_Alignment(value) : large_op_alignment(edit, value);
  };
  UInt8& stored = root ? CEqPref::sRootAlignDefault : CEqPref::sLargeOpAlignDefault;
  const EQALIGN_TEMPLATE before = EQALIGN_TEMPLATE(tmpl->GetTemplateAlign());
  StModalDrawingState drawing;
  StDialogHandler handler(root ? CEqDlgSqrt::kRootLayout : CEqDlgSqrt::kLargeOpLayout, nullptr);
  auto* dialog = dialog_of<CEqDlgSqrt>(handler);
  if (dialog == nullptr) return false;
  dialog->Set_Value(before);
  dialog->Show();
  AlignmentRun run{window};
  const bool ok = AnsweredOK(handler, [&](MessageT message) {
    switch (message) {
      case msg_ElementApply: run.preview([&] { apply(dialog->Get_Value()); }); break;
      case msg_ElementSetDefault:
        store_default(root ? FourCC("sqrt") : FourCC("lgOP"), stored, dialog->Get_Value());
        break;
      case msg_ElementFactory: dialog->Set_Value(EQALIGN_TEMPLATE_DEFAULT); break;
      default: break;
    }
  });
  return run.finish(ok, [&] { apply(dialog->Get_Value()); }, [&] { apply(before); });
}

// ---- Sizes ----

enum : PaneIDT { kSizeField = 1000, kUnitPopup = 1001 };
// Message numbers have a meaning only within the dialog that is running; the line spacing dialog
// uses 15001 for its Apply button.
constexpr MessageT kMakePreferred = 15001;
// Used twice: as the field's limit while typing and again when the answer is read.
constexpr float kLargestSize = 127.99f;  // points

// The font size dialog shows the selection's size when it has one, and
// takes a size in any unit but per cent, whose base would be the size
// itself.
bool font_size(CEqFrameWnd&, CEqEdit& edit, CommandT) {
  StModalDrawingState drawing;
  StDialogHandler handler(1005, nullptr);
  LDialogBox& dialog = *handler.GetDialog();
  auto* field = RequirePane<HUnitEditText>(dialog, kSizeField);
  auto* units = RequirePane<LStdPopupMenu>(dialog, kUnitPopup);
  field->SetPopMenu(units);
  field->SetUnitMaxValue(kLargestSize);
  units->DisableItem(HUnit::kPica);
  const float full = edit.eq_get_size_full();
  constexpr UInt32 kKnownSize = EqCurrentStyle::kUniformSize | EqCurrentStyle::kUniformFontSize;
  // Both bits must be set, as a selection of mixed sizes has no single size to show. Otherwise the
  // field is left without a value and the preferred unit is chosen.
  if ((edit.m_Style.uniformMask & kKnownSize) == kKnownSize) {
    HUnit size(HUnit::kPoint, edit.m_Style.fontSize);
    size.convert_unit(char(edit.m_SizeUnit), full);
    units->SetValue(edit.m_SizeUnit);
    field->SetTextFromValue(size.value(), 4, size.unit());
  } else {
    units->SetValue(CEqPref::sPreferredFontSizeUnit);
  }
  // The unit that the text in the field is written in. It lags behind the pop-up on purpose, since
  // a change of unit needs the old one to read the number.
  char unit = char(units->GetValue());
  dialog.Show();
  const bool ok = AnsweredOK(handler, [&](MessageT message) {
    if (message != kUnitPopup) return;
    if (units->GetValue() == HUnit::kPercent) {
      SysBeep(1);
      // Puts the pop-up back to the unit still in force; the text has not been touched, so the two
      // agree again.
      SetQuietly(*units, unit);
      return;
    }
    // Has to be read before the unit changes. In the other order, 12 points would be taken as 12
    // of the new unit.
    HUnit typed(unit, field->GetValueFromText());
    unit = char(units->GetValue());
    typed.convert_unit(unit, full);
    field->SetTextFromValue(typed.value(), 4, unit);
  });
  if (!ok) return false;
  // The keys are judged, a paste is not: the size is kept within its limits.
  const float points = HUnit(unit, field->GetValueFromText()).to_point(full);
  // Written as a negation so that a value that is not a number is refused too; a plain test for
  // zero or less would let it through.
  if (!(points > 0)) return false;
  // An entry of 200 points is set as 127.99, while 12 stays 12. The result is false when the
  // editor changed nothing.
  return edit.EFont_Size(std::min(points, kLargestSize), false) != 0;
}

// The menu bar and the main toolbar take the size menus of the unit chosen.
// Per cent is not offered: the size menus name sizes, not shares of one.
bool size_unit(CEqFrameWnd& window, CEqEdit& edit, CommandT) {
  StModalDrawingState drawing;
  StDialogHandler handler(1007, nullptr);
  LDialogBox& dialog = *handler.GetDialog();
  auto* units = RequirePane<LStdPopupMenu>(dialog, kUnitPopup);
  units->DisableItem(HUnit::kPercent);
  units->SetValue(edit.m_SizeUnit);
  dialog.Show();
  const bool ok = AnsweredOK(handler, [&](MessageT message) {
    // Takes effect when the button is pressed, so it stays even if the dialog is then cancelled.
    if (message == kMakePreferred) CEqPref::sPreferredFontSizeUnit = UInt8(units->GetValue());
  });
  if (!ok) return false;
  // The unit and the size menus must change together: CEqFrameWnd::SizeItemPoints reads an item's
  // number in this unit, so a menu left from the old unit would give wrong sizes.
  edit.m_SizeUnit = UInt8(units->GetValue());
  window.SetCurrentSizeMenu(&edit);
  return true;
}

// ---- Line spacing ----

enum : PaneIDT {
  kAboveField = 1000,
  kAboveUnit = 1001,
  kBelowField = 1002,
  kBelowUnit = 1003,
  kLineGapField = 1004,
  kLineGapUnit = 1005,
};
constexpr MessageT kApplyLineSpacing = 15001;
// The spaces above and below may pull lines together, by up to a pica
// (hundredths of a pica, the unit field's limits).
constexpr SInt32 kLeastSpace = -100;

// A length field and its unit pop-up: a change of unit re-expresses the
// length typed.
class LengthField {
 public:
  // RequirePane supplies both controls. The object only points at them, so it must not outlive the
  // dialog.
  LengthField(LDialogBox& dialog, PaneIDT field, PaneIDT units)
      : m_Field(RequirePane<HUnitEditText>(dialog, field)), m_Units(RequirePane<LStdPopupMenu>(dialog, units)) {
    m_Field->SetPopMenu(m_Units);
  }
  void AllowPullingTogether() {
    m_Field->SetAllowNegative(true);
    m_Field->SetMinValue(kLeastSpace);
  }
  void Show(const HUnit& length) {
    // Set quietly, so that filling the dialog does not count as the user choosing a unit and
    // convert a number that is not there yet.
    SetQuietly(*m_Units, length.unit());
    m_Unit = char(m_Units->GetValue());
    m_Field->SetTextFromValue(length.value(), 4, m_Unit);
  }
  // Uses the remembered unit and not the pop-up's, which already shows the new unit while a change
  // is being handled.
  HUnit Read() const { return HUnit(m_Unit, m_Field->GetValueFromText()); }
  // Compares with the pop-up's own message, which lets one loop find the right one of three
  // fields.
  bool HasUnitPopup(MessageT message) const { return message == m_Units->GetValueMessage(); }
  void ConvertToChosenUnit(float base) {
    // Reads the length in the old unit, before m_Unit is replaced on the next line.
    HUnit length = Read();
    m_Unit = char(m_Units->GetValue());
    length.convert_unit(m_Unit, base);
    m_Field->SetTextFromValue(length.value(), 4, m_Unit);
  }

 private:
  HUnitEditText* m_Field;
  LStdPopupMenu* m_Units;
  // The unit of the text now in the field. It changes only together with that text.
  char m_Unit = HUnit::kPoint;
};

bool at_script_size(const CEq& box) {
  return box.m_size == EQSIZE(1) || box.m_size == EQSIZE(2) || box.m_size == EQSIZE(9) || box.m_size == EQSIZE(10);
}

// The spaces around the caret's line and the document's least line gap of
// its size, set in one undoable step.
bool line_spacing(CEqFrameWnd& window, CEqEdit& edit, CommandT) {
  CEq* box = edit.m_Caret.box;
  if (box == nullptr) return false;
  // A box at a script size uses a different spacing slot, so the dialog shows and changes the gap
  // that applies to the caret's line.
  const Sp gapSlot = at_script_size(*box) ? Sp::kScriptMinLineGap : Sp::kMinLineGap;
  // In GetLineSpacing, 1 asks for the space above and 2 for the space below. These values and the
  // gap are read before the dialog opens and serve to restore them on Cancel.
  const HUnit aboveBefore = box->GetLineSpacing(1);
  const HUnit belowBefore = box->GetLineSpacing(2);
  const HUnit gapBefore = edit.spacing(gapSlot);
  const float full = edit.eq_get_size_full();
  StModalDrawingState drawing;
  StDialogHandler handler(1008, nullptr);
  LDialogBox& dialog = *handler.GetDialog();
  LengthField above(dialog, kAboveField, kAboveUnit);
  LengthField below(dialog, kBelowField, kBelowUnit);
  LengthField gap(dialog, kLineGapField, kLineGapUnit);
  // Only the spaces above and below may be negative; the line gap keeps the field's ordinary
  // limits.
  above.AllowPullingTogether();
  below.AllowPullingTogether();
  above.Show(aboveBefore);
  below.Show(belowBefore);
  gap.Show(gapBefore);
  dialog.Show();
  // A line without a neighbour on a side has nothing to pull towards it.
  auto apply = [&] {
    HUnit a = above.Read(), b = below.Read();
    // With no line before this one, an entry of -50 is set as 0 in the same unit. The dialog's
    // field keeps showing what was typed.
    if (a.value() < 0 && box->m_prev == nullptr) a = HUnit(a.unit(), 0);
    if (b.value() < 0 && box->m_next == nullptr) b = HUnit(b.unit(), 0);
    const EqSpacingEntry entry{gapSlot, gap.Read()};
    edit.ELineSpacing(&a, &b, &entry);
  };
  bool applied = false;
  const bool ok = AnsweredOK(handler, [&](MessageT message) {
    if (message == kApplyLineSpacing) {
      apply();
      applied = true;
      window.RedrawEquation(true);
      return;
    }
    // A message belongs to one pop-up at most, and just that field is converted. The full size is
    // the base for relative units.
    for (LengthField* field : {&above, &below, &gap})
      if (field->HasUnitPopup(message)) field->ConvertToChosenUnit(full);
  });
  if (ok) {
    // Applies again even after Apply, since the fields may have been edited in between.
    apply();
    return true;
  }
  // Nothing was applied, so there is nothing to restore or redraw.
  if (!applied) return false;
  const EqSpacingEntry entry{gapSlot, gapBefore};
  // Restores the three values in a single call, as apply sets them.
  edit.ELineSpacing(&aboveBefore, &belowBefore, &entry);
  window.RedrawEquation(true);
  return true;
}

// ---- Fence heights ----

// The fence's height mode and the document's step, in one undoable step.
bool fence_height(CEqFrameWnd& window, CEqEdit& edit, CommandT) {
  const wndquery::FenceChoice fence = wndquery::fence_for_height(edit);
  if (fence.tmpl == nullptr) return false;
  // Horizontal and upright fences keep separate steps in the document's spacing. The same flag
  // picks the dialog's layout further down, so the step edited is the one shown.
  const Sp slot = fence.horizontal ? Sp::kHorizontalBarLengthStep : Sp::kFenceHeightStep;
  const HUnit stepBefore = edit.spacing(slot);
  const SInt16 modeBefore = fence.tmpl->GetTemplateOption();
  StModalDrawingState drawing;
  StDialogHandler handler(fence.horizontal ? CEqAdjustFenceHeight::kHorizontalFenceLayout
                                           : CEqAdjustFenceHeight::kFenceLayout,
                          nullptr);
  auto* dialog = dialog_of<CEqAdjustFenceHeight>(handler);
  if (dialog == nullptr) return false;
  // The dialog needs its reference size before it is given values to show.
  dialog->SetReferenceSize(edit.eq_get_size_full());
  dialog->Set_Values(modeBefore, &stepBefore, CEqnLayout(edit).eq_get_fence_height(fence.tmpl));
  dialog->Show();
  dialog->ShowAdjustedValue();
  auto apply = [&] {
    // Starts with the old step, so the slot and a valid length are in place before Get_Value
    // writes the dialog's step.
    EqSpacingEntry step{slot, stepBefore};
    dialog->Get_Value(&step.value);
    edit.EFence_Height(fence.tmpl, dialog->Get_Value(), &step);
  };
  AlignmentRun run{window};
  const bool ok = AnsweredOK(handler, [&](MessageT message) {
    if (message == msg_ElementApply) run.preview(apply);
  });
  // Cancel after a preview puts back both the mode and the step, because apply changes both.
  run.finish(ok, apply, [&] {
    const EqSpacingEntry step{slot, stepBefore};
    edit.EFence_Height(fence.tmpl, modeBefore, &step);
  });
  return true;
}

// ---- Script boxes ----

// The default set a script box's defaults belong to: the current size's.
SInt16 script_default_set(const CEqEdit& edit) {
  // Size 10 gives set 2, size 2 gives set 1 and other sizes give set 0. The result is an index
  // into the stored alignments and shifts, so it must stay within those arrays.
  if (edit.m_Style.size == EQSIZE(10)) return 2;
  return edit.m_Style.size == EQSIZE(2) ? 1 : 0;
}

bool is_subscript_only(const CEq& tmpl) {
  return tmpl.m_subtype == EQTEMP_SUBSCRIPT || tmpl.m_subtype == EQTEMP_LSUBSCRIPT;
}

bool script_box(CEqFrameWnd& window, CEqEdit& edit, CommandT) {
  CEq* tmpl = wndquery::around_caret(edit, wndquery::kScripts);
  if (tmpl == nullptr) return false;
  const SInt16 set = script_default_set(edit);
  const bool subOnly = is_subscript_only(*tmpl);
  // Points into the preference arrays themselves, so storing a default through it changes the
  // preference. The shifts are kept apart for subscript-only templates, while the alignment
  // defaults below are shared by both kinds.
  SInt16* storedShifts =
      subOnly ? CEqPref::sScriptBoxBaseShiftDefaultValueSub : CEqPref::sScriptBoxBaseShiftDefaultValueSuper;
  const UInt8 alignBefore = ed_script_alignment(*tmpl);
  const SInt16 shiftBefore = tmpl->GetTemplateOption();
  StModalDrawingState drawing;
  StDialogHandler handler(CEqScriptBoxAlign::kLayout, nullptr);
  auto* dialog = dialog_of<CEqScriptBoxAlign>(handler);
  if (dialog == nullptr) return false;
  dialog->Set_Value(set, char(alignBefore), shiftBefore);
  dialog->Show();
  auto apply = [&] { edit.EScriptBox_Alignment(tmpl, char(dialog->Get_Value()), dialog->Get_ShiftValue()); };
  AlignmentRun run{window};
  const bool ok = AnsweredOK(handler, [&](MessageT message) {
    switch (message) {
      case msg_ElementApply: run.preview(apply); break;
      case msg_ElementSetDefault:
        // The alignment and the shift are put into memory first, and StoreScriptBoxDefaults is
        // called after that, so it finds the new values.
        CEqPref::sScriptBoxAlignDefault[set] = UInt8(dialog->Get_Value());
        storedShifts[set] = dialog->Get_ShiftValue();
        StoreScriptBoxDefaults(theApp != nullptr ? theApp->PreferenceFileRefNum() : SInt16(-1));
        break;
      // The factory values are alignment 0 with a shift of 20 for a subscript alone and 0 for the
      // other scripts. They go into the dialog only.
      case msg_ElementFactory: dialog->Set_Value(set, 0, subOnly ? kSubscriptFactoryShift : 0); break;
      case msg_ElementUseDefault:
        dialog->Set_Value(set, char(CEqPref::sScriptBoxAlignDefault[set]), storedShifts[set]);
        break;
      default: break;
    }
  });
  run.finish(ok, apply, [&] { edit.EScriptBox_Alignment(tmpl, char(alignBefore), shiftBefore); });
  return true;
}

// ---- Matrices ----

bool matrix(CEqFrameWnd& window, CEqEdit& edit, CommandT) {
  // With no matrix around the caret the argument is null, which Do_Matrix_Change answers with
  // false.
  return window.Do_Matrix_Change(wndquery::around_caret(edit, kMatrices));
}

using DialogRun = bool (*)(CEqFrameWnd&, CEqEdit&, CommandT);

// Ranges are inclusive and the first match wins. A command that the window's table gives to
// element_dialog also needs a row here, or it ends with false and no dialog opens.
constexpr struct {
  CommandT first, last;
  DialogRun run;
} kDialogs[] = {
    {10421, 10421, box_height},       {10520, 10520, font_size},          {10530, 10530, size_unit},
    {10639, 10639, line_spacing},     {10656, 10656, fence_height},       {10661, 10661, script_box},
    {10650, 10651, fence_alignment},  {10663, 10663, template_alignment}, {10665, 10665, template_alignment},
    {10686, 10686, matrix},
};

}  // namespace

bool run_element_dialog(CEqFrameWnd& window, CEqEdit& edit, CommandT command) {
  // Lives until the dialog function has returned, so it spans the dialog's whole run.
  StKeepTarget keys;
  for (const auto& dialog : kDialogs)
    if (command >= dialog.first && command <= dialog.last) return dialog.run(window, edit, command);
  return false;
}

}  // namespace wnddialogs

bool CEqFrameWnd::Do_Matrix_Change(CEq* matrix) {
  CEqView* view = GetEqView();
  CEqEdit* edit = view != nullptr ? view->GetEditor() : nullptr;
  // Either may be missing, and then no dialog is opened.
  if (matrix == nullptr || edit == nullptr) return false;
  CEq* replacement = nullptr;
  {
    // The inner block ends the modal drawing state before the equation is changed below.
    StModalDrawingState drawing;
    replacement = RunMatrixDialogOn(matrix);
  }
  // No new matrix came out of the dialog, so the old one stays as it is.
  if (replacement == nullptr) return false;
  // On success the new matrix belongs to the equation and must not be deleted here. On failure it
  // still belongs to this function, which deletes it before returning false.
  if (edit->EMatrix_Change(matrix, replacement) != 0) return true;
  // The change did not take the new matrix.
  eq_delete_all(replacement);
  return false;
}
