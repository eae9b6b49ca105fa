// The document window's commands: one table gives each command's action and
// how it ends (the equation redrawn, the caret just shown again, the
// command passed up the chain, or the window left alone).
#include <algorithm>
#include <cstring>
#include <span>

#include "app/CEqApp.h"
#include "app/DocumentWindows.h"
#include "app/FontMenuSelection.h"
#include "app/window/CEqFrameWnd.h"
#include "app/window/SizeItemText.h"
#include "app/window/WindowElementDialogs.h"
#include "app/window/WindowEquationQueries.h"
#include "app/window/WindowToolServices.h"
#include "dialogs/CEqPreferenceDialog.h"
#include "editor/core/CEqEdit.h"
#include "editor/palette/EqMacroItems.h"
#include "editor/templates/CAction_Matrix.h"
#include "editor/typing/EqKeyEntry.h"
#include "exchange/SpeechOutput.h"
#include "model/OpenTypeFontNames.h"
#include "platform/alerts/Alerts.h"
#include "platform/base/LException.h"
#include "platform/events/Events.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/UPascalText.h"
#include "preferences/CEqPref.h"
#include "toolwindows/CMathClipWindow.h"
#include "view/ViewGeometry.h"

namespace {

// ObeyCommand tests two of these values. kDirect calls the action itself and returns its result;
// kRefresh lets CEqView::RunCommand update the reference x. Entries that go through RunCommand
// report the command as handled whatever the action returned.
enum class End : UInt8 {
  kRefresh,  // the equation redrawn; done instead when the action found nothing to act on
  kDone,     // the caret shown, the information lines refreshed
  kPassOn,   // up the chain, then as done
  kDirect,   // the action's result; the caret stays hidden
};

using WindowAction = bool (*)(CEqFrameWnd::CommandContext&);

// One inclusive range of command numbers that share an action. The action tells the numbers of a
// range apart by looking at c.command, so widening a range also means extending the tables or
// arithmetic inside the action.
struct WindowCommand {
  CommandT first;
  CommandT last;
  WindowAction action;  // null: accepted, nothing to do
  End end;
};

// Menus numbered from here up count as face submenus of the font menu in is_font_menu_command.
constexpr ResIDT kFirstFontSubmenu = 25000;
// The item after the five listed rates; ShowViewRate rewrites its text to show a rate that is not
// in the list.
constexpr SInt16 kOtherViewRateItem = 6;

// Rates of the view-scale pop-up's first five items.
constexpr SInt16 kListedRates[] = {100, 150, 200, 300, 400};

}  // namespace

// What an action gets to work with, built on the stack in ObeyCommand for a single command. It
// holds references, so an action must not keep it. Being nested in CEqFrameWnd, it has the
// window's access rights, which the free functions below lack, and they reach the window's methods
// through it.
struct CEqFrameWnd::CommandContext {
  CEqFrameWnd& window;
  CEqView& view;
  CEqEdit& edit;
  CommandT command;
  void* ioParam;

  void ShowViewRate(SInt16 rate) { window.ShowViewRate(rate); }
  void ShowInfoPanes(bool show) { window.ShowInfoPanes(show); }
  // The qualified call goes straight to the base class. A plain ObeyCommand call would find the
  // same table entry again and recurse without end.
  bool PassUp() { return window.LWindow::ObeyCommand(command, ioParam); }
};

namespace {

using Context = CEqFrameWnd::CommandContext;

// Clears only the drawn flag from the root down. EQFLAG_CALCED stays as it is, so this suits
// changes of display that leave the layout alone.
void mark_all_undrawn(CEqEdit& e) { e.eq_set_all_flag(e.m_root, EQFLAG_DRAWN, 0); }

// ---- Editing ----

bool paste(Context& c) {
  // Both globals steer EPaste and outlive the call, so they are cleared first; a text paste made
  // earlier must not decide how this one is read.
  g_convert_TeX = 0;
  g_Paste_as_Text = 0;
  c.edit.EPaste();
  return true;
}

bool paste_as_text(Context& c) {
  g_convert_TeX = 0;
  g_Paste_as_Text = 1;
  c.edit.EPaste();
  // The text mode holds for this one paste only.
  g_Paste_as_Text = 0;
  return true;
}

// A zero from ECut becomes false, which tells RunCommand that there was nothing to redraw.
bool cut(Context& c) { return c.edit.ECut() != 0; }

bool copy(Context& c) {
  c.edit.ECopy();
  return true;
}

bool copy_as_ascii_math(Context& c) { return c.edit.ECopyAsAsciiMath() != 0; }
bool copy_as_speech_text(Context& c) { return c.edit.ECopyAsSpeechText() != 0; }
// The menu's LaTeX: bare, between "[math]" tags.
bool copy_as_latex(Context& c) { return c.edit.ECopyAsLaTeX(8) != 0; }

bool speak(Context& c) {
  SpeakEquation(c.edit);
  return true;
}

// A macro of the selection, its picture at 400 %; the clip window, when it
// shows, selects it.
bool add_macro(Context& c) {
  // When no macro was added, the function leaves before touching the clip window, whose
  // UpdateRSAdd is meant for a new entry.
  if (!do_add_macro(c.edit, 400)) return false;
  CMathClipWindow* clip = theApp != nullptr ? theApp->ClipWindow() : nullptr;
  if (clip != nullptr && clip->IsVisible()) clip->UpdateRSAdd();
  return true;
}

// The selection is tested first, so without one EBlockDelete is not called and the command counts
// as having found nothing.
bool clear(Context& c) { return c.edit.m_Selection.active != 0 && c.edit.EBlockDelete() != 0; }

bool select_all(Context& c) {
  c.edit.ESelect_All();
  return true;
}

// The argument is the editor, not the context, so overload resolution picks the editor's function
// of the same name and this is no recursion.
bool convert_typed_tex(Context& c) { return convert_typed_tex(c.edit); }

bool undo(Context& c) {
  c.edit.m_ActionMgr.Undo();
  return true;
}

bool redo(Context& c) {
  c.edit.m_ActionMgr.Redo();
  return true;
}

// Command-T, Command-K and Command-G from the menu: the prefix state as if
// the key had been pressed.
bool shortcut_prefix(Context& c) {
  // Indexed by command: 10120 gives T, 10121 gives K and 10122 gives G. The table entry must not
  // send other numbers here, since the index is not checked.
  static constexpr char kPrefixKeys[] = {'T', 'K', 'G'};
  // Value-initialised, so the event fields not set below are zero.
  EventRecord key{};
  key.what = keyDown;
  // The character code sits in the low byte of a key event's message; the key code above it stays
  // zero.
  key.message = UInt8(kPrefixKeys[c.command - 10120]);
  key.modifiers = cmdKey;
  do_default_hotkey(c.edit, &key);
  return true;
}

bool template_item(Context& c) {
  c.edit.ETemplate(13, 11);
  return true;
}

bool beep(Context&) {
  SysBeep(1);
  return true;
}

// ---- Templates at the caret ----

// 10600 to 10606: horizontal alignment 0 to 6; 10610 to 10612: vertical
// alignment 1, 0, 2.
bool align(Context& c) {
  static constexpr EQALIGN_V kVertical[] = {EQALIGN_V(1), EQALIGN_V(0), EQALIGN_V(2)};
  // The first argument of EAlignment tells the directions apart, 1 for horizontal and 2 for
  // vertical, and the value for the other direction is passed as 0. Command 10612 is index 2 and
  // so gives vertical alignment 2; command 10603 gives horizontal alignment 3.
  if (c.command >= 10610)
    c.edit.EAlignment(2, EQALIGN_H(0), kVertical[c.command - 10610]);
  else
    c.edit.EAlignment(1, EQALIGN_H(c.command - 10600), EQALIGN_V(0));
  return true;
}

bool step_fence_alignment(Context& c) {
  CEq* fence = wndquery::around_caret(c.edit, wndquery::kFences);
  // Without a fence around the caret the command ends without a redraw.
  if (fence == nullptr) return false;
  c.edit.EFence_Alignment(wndquery::next_fence_alignment(fence));
  return true;
}

// 10653 automatic height, 10654 one step taller, 10655 one step shorter.
bool step_fence_height(Context& c) {
  const wndquery::FenceChoice fence = wndquery::fence_for_height(c.edit);
  if (fence.tmpl == nullptr) return false;
  const SInt16 step = fence.tmpl->GetTemplateOption();
  // Option 0 stands for the automatic height, and other values count steps. From step 3, command
  // 10654 gives 4 and 10655 gives 2; from step 1, 10655 gives 0 and so returns to automatic.
  const SInt16 height = c.command == 10653 ? 0 : c.command == 10654 ? SInt16(step + 1) : SInt16(step - 1);
  c.edit.EFence_Height(fence.tmpl, height);
  return true;
}

bool change_integral_kind(Context& c) {
  c.edit.EChange_Variable_Integral();
  return true;
}

bool change_limit_position(Context& c) {
  c.edit.ELimit_Position();
  return true;
}

// 10641, 10643 and 10644 underline the box before the caret's box, 10645,
// 10647 and 10648 the caret's own: kind 4 (10643, 10647), kind 8 (10644,
// 10648), or toggled (10641, 10645).
bool box_underline(Context& c) {
  CEq* box = c.edit.m_Caret.box;
  if (!wndquery::is_box(box)) return false;
  // Up to 10644 the target moves to the previous box, which may be missing or something other than
  // a box, hence the second check below.
  if (c.command <= 10644) box = box->m_prev;
  if (!wndquery::is_box(box)) return false;
  // Worked out from the target box, so it has to follow the move to the previous one. It stands
  // for 10641 and 10645; the next two lines replace it for the commands with a fixed kind.
  BOX_UNDERLINE kind = wndquery::toggled_underline(box);
  if (c.command == 10643 || c.command == 10647) kind = BOX_UNDERLINE_4;
  if (c.command == 10644 || c.command == 10648) kind = BOX_UNDERLINE_8;
  c.edit.EBoxUnderline(box, kind);
  return true;
}

// 10680/10681 a row before/after, 10682/10683 a column before/after,
// 10684 and 10685 take the row and the column away.
bool change_matrix(Context& c) {
  // The offset runs from 0 to 5: 0 to 3 add, 4 and 5 delete.
  const unsigned step = unsigned(c.command - 10680);
  if (step >= 4) {
    c.edit.EMatrix_Del(step == 4 ? EQMATRIX_ROW : EQMATRIX_COL);
    return true;
  }
  // The upper half of the offset picks the direction and its parity the side, where 1 means
  // before. Command 10683 has step 3, so it adds a column with 0, after the current one.
  c.edit.EMatrix_Add(step < 2 ? EQMATRIX_ROW : EQMATRIX_COL, step % 2 == 0 ? 1 : 0);
  return true;
}

// ---- Faces, styles and sizes of the selection ----

// Plain sets; bold, italic and bold italic toggle against the face at the
// caret or over the selection.
bool face(Context& c) {
  // Bit 1 is bold and bit 2 is italic, so the two toggles do not disturb each other's test.
  const SInt16 current = c.edit.m_Style.face;
  switch (c.command) {
    case 401: c.edit.EFont_Face(0, 1, true); break;
    case 402: c.edit.EFont_Face(1, (current & 1) == 0, true); break;
    case 403: c.edit.EFont_Face(2, (current & 2) == 0, true); break;
    // Reached by 10411. The pair is switched off only when both bits are set: with bold alone the
    // face is 1, the test is true, and bold italic is switched on.
    default: c.edit.EFont_Face(3, (current & 3) != 3, true); break;
  }
  return true;
}

bool default_style(Context& c) {
  c.edit.EDefault_Style();
  return true;
}

bool style(Context& c) {
  // The style numbers do not follow the command numbers evenly (10402 gives 2, but 10403 gives 5),
  // so they are listed pair by pair. A command that enters the window's table for this action
  // needs a pair here too, or it changes nothing.
  static constexpr struct {
    CommandT command;
    SInt16 style;
  } kStyles[] = {{10401, 1},  {10402, 2},  {10403, 5},  {10404, 6},  {10405, 7}, {10408, 10},
                 {10451, 33}, {10452, 34}, {10453, 35}, {10454, 36}, {10455, 37}};
  for (const auto& s : kStyles)
    if (s.command == c.command) c.edit.EEq_Style(EQSTYLE(s.style));
  return true;
}

bool size_class(Context& c) {
  // Commands 10500 to 10504 give the size classes 0 to 4.
  c.edit.EEq_Size(EQSIZE(c.command - 10500));
  return true;
}

bool size_item(Context& c) {
  // The size is read from the menu item's own text. When the text holds no size, the font size is
  // left alone. The false argument makes the value absolute, while size_step passes true for a
  // relative one.
  if (const std::optional<float> points = CEqFrameWnd::SizeItemPoints(c.edit, c.command))
    c.edit.EFont_Size(*points, false);
  return true;
}

// The toolbar's size field gives the size in points.
bool typed_size(Context& c) {
  // The sender must point ioParam at a float, because the cast cannot check it. A null pointer
  // leaves the size unchanged.
  if (c.ioParam != nullptr) c.edit.EFont_Size(*static_cast<const float*>(c.ioParam), false);
  return true;
}

bool size_step(Context& c) {
  const std::optional<float> step = sizetext::item_step(CEqFrameWnd::CommandItemText(c.command));
  // Starts at 0, so that the test below can tell when the call has found no size to step from.
  float current = 0;
  c.edit.ed_block_get_style_font_size(current);
  // Without a step in the item's text or a positive current size, nothing changes and no redraw
  // follows.
  if (!step || current <= 0) return false;
  // The steps are points in every size menu, as their items say: a pica or
  // an inch at a time would be too coarse.
  c.edit.EFont_Size(*step, true);
  return true;
}

// ---- Font menu ----

// A family chosen from the font menu or one of its face submenus. A full
// OpenType name (a family's face installed as a font of its own) is set as
// its family and face when the menu lists faces.
bool font_choice(Context& c) {
  ResIDT menu = 0;
  SInt16 item = 0;
  LMenu::SplitSyntheticCommand(c.command, menu, item);
  FMFontFamily family = kInvalidFontFamily;
  FMFontStyle style = 0;
  Str255 name = {0};
  // The family number is only valid once the menu selection has been resolved, so the name is
  // asked for second. If either fails, the command ends with the font unchanged.
  if (!GetFontFamilyFromMenuSelection(menu, item, family, style) || FMGetFontFamilyName(family, name) != noErr)
    return true;
  short face = short(style);
  // Both conditions matter: with another menu option, a full OpenType name is set just as it
  // stands.
  if (CEqPref::sFontMenuOption == 1 && isOpenTypeFont(name, 0, nullptr)) {
    unsigned char simplified[256] = {0};
    // Starts as the face chosen in the menu, so that face survives if the call below does not
    // write another.
    short simplifiedFace = face;
    Simplify_OTF_FullName_Into_FamilyAndFace(name, face, simplified, simplifiedFace);
    // A Pascal string keeps its length in the first byte, so a name of 5 characters takes 6 bytes
    // to copy.
    std::memcpy(name, simplified, size_t(simplified[0]) + 1);
    face = simplifiedFace;
  }
  HString family_name(name);
  c.edit.EFont_Name(family_name);
  // The family's face replaces the one in force. With face 0 this is the same call as Plain,
  // command 401.
  c.edit.EFont_Face(face, 1, true);
  return true;
}

// ---- Switches ----

bool toggle(UInt8& value) {
  // A non-zero value becomes 0 and zero becomes 1. The constant true lets a switch action return
  // this call directly.
  value = value ? 0 : 1;
  return true;
}
bool toggle_magic_shortcuts(Context&) { return toggle(CEqPref::sMagicShortcutKeyON); }
bool toggle_script_box_keys(Context&) { return toggle(CEqPref::sScriptBoxKeyON); }

// A display switch of the equation, remembered as the preference.
struct DisplaySwitch {
  CommandT command;
  // A pointer to a member of CEqn, applied to the editor in toggle_display, so one loop can serve
  // switches stored in different fields.
  UInt8 CEqn::*field;
  UInt8* preference;
};
// Holds a row for the commands that the window's table sends to toggle_display. A command without
// a row would only cause a repaint.
const DisplaySwitch kDisplaySwitches[] = {
    {10211, &CEqn::m_show_control, &CEqPref::sShowControl},
    {10222, &CEqn::m_show_empty_box, &CEqPref::sShowEmptyBox},
    {10231, &CEqn::m_show_nest_level, &CEqPref::sShowNestLevel},
    {10232, &CEqn::m_show_master_baseline, &CEqPref::sShowMasterBaseline},
    {10233, &CEqn::m_show_master_center_line, &CEqPref::sShowMasterCenterLine},
};

bool toggle_display(Context& c) {
  for (const DisplaySwitch& s : kDisplaySwitches) {
    if (s.command != c.command) continue;
    UInt8& value = c.edit.*s.field;
    // The equation's value is flipped and then copied to the preference. Flipping both separately
    // would keep them apart if they differed beforehand, as when the equation has 1 and the
    // preference 0.
    value = value ? 0 : 1;
    *s.preference = value;
  }
  // The switches change what is drawn and not the layout, so there is no recalculation here.
  mark_all_undrawn(c.edit);
  return true;
}

bool toggle_information(Context& c) {
  toggle(CEqPref::sShowCurrentCharInfo);
  // Comes after the toggle, so the panes follow the new state.
  c.ShowInfoPanes(CEqPref::sShowCurrentCharInfo != 0);
  return true;
}

bool toggle_cursor(Context& c) {
  toggle(CEqPref::sShowCursor);
  // The preference has already been flipped, so a value of 1 here means that the caret has just
  // been switched on.
  CEqPref::sShowCursor ? c.edit.ed_show_caret() : c.edit.ed_hide_caret();
  return true;
}

// The automatic style rules: function names, variables, and digits.
bool toggle_auto_style(Context& c) {
  static constexpr SInt16 kBits[] = {0x01, 0x02, 0x04};
  // Exclusive or flips one rule and leaves the others: 10432 picks 0x02 and turns 0x07 into 0x05.
  // A second use of the same command brings 0x07 back.
  CEqPref::sAutoApplyStyle ^= kBits[c.command - 10431];
  // The rules have to be changed before this, since the recalculation is meant to work with the
  // new set.
  c.edit.eq_calc_all(c.edit.m_root);
  c.edit.m_Status |= CEqEdit::kStatusStyleStale;
  return true;
}

bool toggle_upright_variables(Context& c) {
  constexpr SInt16 kNoUprightBit = 0x80;
  CEqEdit& e = c.edit;
  toggle(e.m_no_uc_variable);
  // The equation's flag leads and the preference bit follows it; the other rule bits are kept.
  // With the flag now on, 0x05 becomes 0x85, and with it off, 0x85 becomes 0x05.
  CEqPref::sAutoApplyStyle = SInt16(e.m_no_uc_variable ? CEqPref::sAutoApplyStyle | kNoUprightBit
                                                       : CEqPref::sAutoApplyStyle & ~kNoUprightBit);
  e.eq_set_all_flag(e.m_root, kEqStateNew, 1);
  // The calculated flag must go before eq_calc_all below, so that boxes laid out under the old
  // rule are not taken as finished.
  e.eq_set_all_flag(e.m_root, EQFLAG_CALCED | EQFLAG_DRAWN, 0);
  e.m_Status |= CEqEdit::kStatusModified | CEqEdit::kStatusRecoveryDue;
  e.eq_calc_all(e.m_root);
  e.m_Status |= CEqEdit::kStatusStyleStale;
  // There may be no main toolbar, in which case there is nothing to update.
  if (MainToolbarFace* toolbar = MainToolbar()) toolbar->UpdateAll();
  return true;
}

// ---- View rate ----

bool listed_rate(Context& c) {
  // Runs parallel to kListedRates: command 10202 is at position 3, which is 300 %. The order is
  // that of the rates and not of the numbers, as 10239 stands for 150 %. The position found is
  // used unchecked, so a command the table sends here must be in this list.
  static constexpr CommandT kCommands[] = {10200, 10239, 10201, 10202, 10203};
  const auto at = std::find(std::begin(kCommands), std::end(kCommands), c.command) - std::begin(kCommands);
  c.edit.EView(kListedRates[at]);
  c.ShowViewRate(kListedRates[at]);
  return true;
}

bool relative_rate(Context& c) {
  struct Step {
    CommandT command;
    SInt16 delta;
  };
  // The change in per cent points, added to the present rate: at 250, command 10225 asks for 260
  // and 10235 for 240.
  static constexpr Step kSteps[] = {{10208, -100}, {10209, 100}, {10225, 10}, {10226, 1}, {10235, -10}, {10236, -1}};
  for (const Step& s : kSteps)
    if (s.command == c.command) c.edit.EView(SInt16(c.edit.m_view_rate + s.delta));
  // Reads the rate back from the editor instead of repeating the sum, so the pop-up shows the rate
  // the editor really has.
  c.ShowViewRate(c.edit.m_view_rate);
  return true;
}

bool nudge_again(Context& c) {
  CEqEdit& e = c.edit;
  e.eq_set_all_flag(e.m_root, EQFLAG_RECALC, 1);
  // Old positions and drawing are marked out of date first; the nudges are then registered before
  // eq_calc lays the equation out again.
  e.eq_set_all_flag(e.m_root, EQFLAG_CALCED | EQFLAG_DRAWN, 0);
  // The offscreen picture still shows the old positions and must not be reused.
  e.m_offscreen_valid = 0;
  e.eq_register_all_nudge(e.m_root);
  e.eq_calc(e.m_root);
  return true;
}

// ---- Large symbols ----

bool large_symbol_face(Context& c) {
  CEqEdit& e = c.edit;
  CEq* tmpl = CEqFrameWnd::GetLargeSymbolFromCurLoc(&e);
  CEq* symbol = wndquery::large_symbol_of(tmpl);
  if (symbol == nullptr) return false;
  // A left-right fence changes both its glyphs.
  CEq* second = tmpl->m_subtype == EQTEMP_LEFT_RIGHT ? wndquery::nth_child(tmpl, 2) : nullptr;
  for (CEq* s : {symbol, second}) {
    if (s == nullptr) continue;
    if (c.command == 10414) {
      s->m_char_info.m_face = 1;
      // The face value and the flag belong together, and both branches change them as a pair. The
      // other branch also drops EQFLAG_FACE_SUPPRESSED.
      s->m_flags |= EQFLAG_FACE;
    } else {
      s->m_char_info.m_face = 0;
      s->m_flags &= ~UInt32(EQFLAG_FACE | EQFLAG_FACE_SUPPRESSED);
    }
  }
  // The fields were written directly, not through an editor call, so the flags must be reset here
  // before the new layout is calculated.
  e.eq_set_all_flag(e.m_root, EQFLAG_CALCED | EQFLAG_DRAWN, 0);
  e.eq_calc_all(e.m_root);
  return true;
}

// ---- Dialogs ----

// 10420 opens the styles, 10521 the sizes, 10620 the spacing.
bool preference_dialog(Context& c) {
  const SInt16 tab = c.command == 10420   ? CEqPreferenceDialog::kStyleTab
                     : c.command == 10521 ? CEqPreferenceDialog::kSizeTab
                                          : CEqPreferenceDialog::kSpacingTab;
  RunPreferenceDialog(&c.window, tab);
  return true;
}

bool element_dialog(Context& c) { return wnddialogs::run_element_dialog(c.window, c.edit, c.command); }

// ---- Closing ----

bool close(Context& c) { return c.PassUp(); }

bool save(Context& c) {
  // ObeyCommand hides the caret before a kDirect action and does not show it again, so this is
  // done here before the save goes up to the base class.
  c.edit.ed_show_caret();
  return c.PassUp();
}

bool close_all(Context& c) {
  // A copy of the list, so windows that leave it while closing do not upset the loop.
  const std::vector<LWindow*> windows = DocumentWindows::List();
  for (auto w = windows.rbegin(); w != windows.rend(); ++w)
    if (*w != &c.window) (*w)->ProcessCommand(cmd_Close, nullptr);
  // This window comes last because the context refers to it and its command is still running. Its
  // own answer becomes the result.
  return c.window.ProcessCommand(cmd_Close, nullptr);
}

// Searched from the top, and the first range that holds the number wins, so ranges must not
// overlap; the order is otherwise free. A row with a null action still claims its commands, which
// keeps them from going up the chain. Numbers in a gap between rows, such as 10140, count as
// unknown here and are passed on.
constexpr WindowCommand kWindowCommands[] = {
    {4, 4, close, End::kDirect},
    {5, 5, save, End::kDirect},
    {12, 12, cut, End::kRefresh},
    {13, 13, copy, End::kDone},
    {14, 14, paste, End::kRefresh},
    {15, 15, clear, End::kRefresh},
    {16, 16, select_all, End::kRefresh},
    {401, 403, face, End::kRefresh},
    {10100, 10100, add_macro, End::kDone},
    {10101, 10101, toggle_magic_shortcuts, End::kDone},
    {10120, 10122, shortcut_prefix, End::kDone},
    {10124, 10124, convert_typed_tex, End::kRefresh},
    {10131, 10131, paste_as_text, End::kRefresh},
    {10132, 10132, copy_as_ascii_math, End::kDone},
    {10133, 10133, copy_as_speech_text, End::kDone},
    {10137, 10137, copy_as_latex, End::kDone},
    {10139, 10139, speak, End::kDone},
    {10141, 10141, toggle_script_box_keys, End::kDone},
    {10200, 10203, listed_rate, End::kRefresh},
    {10239, 10239, listed_rate, End::kRefresh},
    {10208, 10209, relative_rate, End::kRefresh},
    {10225, 10226, relative_rate, End::kRefresh},
    {10235, 10236, relative_rate, End::kRefresh},
    {10210, 10210, nudge_again, End::kRefresh},
    {10211, 10211, toggle_display, End::kRefresh},
    {10212, 10212, undo, End::kRefresh},
    {10213, 10213, redo, End::kRefresh},
    {10222, 10222, toggle_display, End::kRefresh},
    {10231, 10233, toggle_display, End::kRefresh},
    {10234, 10234, toggle_information, End::kRefresh},
    {10237, 10237, toggle_cursor, End::kRefresh},
    {10241, 10242, nullptr, End::kDone},
    {10406, 10407, nullptr, End::kDone},
    {10505, 10507, nullptr, End::kDone},
    {10613, 10613, nullptr, End::kDone},
    {10400, 10400, default_style, End::kRefresh},
    {10401, 10405, style, End::kRefresh},
    {10408, 10408, style, End::kRefresh},
    {10451, 10455, style, End::kRefresh},
    {10411, 10411, face, End::kRefresh},
    {10413, 10414, large_symbol_face, End::kRefresh},
    {10420, 10420, preference_dialog, End::kDone},
    {10521, 10521, preference_dialog, End::kDone},
    {10620, 10620, preference_dialog, End::kDone},
    {10421, 10421, element_dialog, End::kDone},
    {10431, 10433, toggle_auto_style, End::kRefresh},
    {10437, 10437, toggle_upright_variables, End::kRefresh},
    {10459, 10459, beep, End::kDone},
    {10500, 10504, size_class, End::kRefresh},
    {10510, 10519, size_item, End::kRefresh},
    {10520, 10520, element_dialog, End::kRefresh},
    {10522, 10522, typed_size, End::kRefresh},
    {10523, 10526, size_step, End::kRefresh},
    {10530, 10530, element_dialog, End::kRefresh},
    {10600, 10606, align, End::kRefresh},
    {10610, 10612, align, End::kRefresh},
    {10639, 10639, element_dialog, End::kRefresh},
    {10641, 10641, box_underline, End::kRefresh},
    {10643, 10645, box_underline, End::kRefresh},
    {10647, 10648, box_underline, End::kRefresh},
    {10650, 10651, element_dialog, End::kRefresh},
    {10652, 10652, step_fence_alignment, End::kRefresh},
    {10653, 10655, step_fence_height, End::kRefresh},
    {10656, 10656, element_dialog, End::kRefresh},
    {10661, 10661, element_dialog, End::kRefresh},
    {10663, 10663, element_dialog, End::kRefresh},
    {10665, 10665, element_dialog, End::kRefresh},
    {10672, 10672, change_integral_kind, End::kRefresh},
    {10673, 10673, change_limit_position, End::kRefresh},
    {10680, 10685, change_matrix, End::kRefresh},
    {10686, 10686, element_dialog, End::kRefresh},
    {10687, 10687, template_item, End::kRefresh},
    {32110, 32110, close_all, End::kDirect},
};

// The font menu's items: synthetic commands of menu 132 and its submenus.
constexpr WindowCommand kFontMenuCommand{0, 0, font_choice, End::kRefresh};

// Only a synthetic command carries a menu and an item, so that test has to come before the split.
// Synthetic commands of other menus give false and go up the chain.
bool is_font_menu_command(CommandT command) {
  if (!LMenu::IsSyntheticCommand(command)) return false;
  ResIDT menu = 0;
  SInt16 item = 0;
  LMenu::SplitSyntheticCommand(command, menu, item);
  return menu == CEqApp::kFontMenuID || menu >= kFirstFontSubmenu;
}

// The result points into constant tables that last as long as the program, or is null when the
// window has no action for the command.
const WindowCommand* find_command(CommandT command) {
  for (const WindowCommand& c : kWindowCommands)
    if (command >= c.first && command <= c.last) return &c;
  return is_font_menu_command(command) ? &kFontMenuCommand : nullptr;
}

}  // namespace

std::string CEqFrameWnd::CommandItemText(CommandT command) {
  ResIDT menuID = 0;
  LMenu* menu = nullptr;
  SInt16 item = 0;
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  // Throws rather than returning an empty text, so callers need no check for a missing menu bar or
  // item.
  if (bar == nullptr || !bar->FindMenuItem(command, menuID, menu, item)) LException::Throw(kNilPointerError);
  return menu->GetItem(item).text;
}

std::optional<float> CEqFrameWnd::SizeItemPoints(const CEqEdit& edit, CommandT command) {
  const std::optional<float> size = sizetext::item_size(CommandItemText(command));
  if (!size) return std::nullopt;
  // The item's number is taken in the document's size unit, so the menus shown must be those of
  // that unit. The full size is the base that the conversion needs for relative units.
  return HUnit(char(edit.m_SizeUnit), *size).to_point(edit.eq_get_size_full());
}

// Gives a view that is sure to have an editor, or throws. ObeyCommand relies on this when it
// dereferences GetEditor without a test.
CEqView& CEqFrameWnd::RequireView() const {
  CEqView* view = GetEqView();
  if (view == nullptr || view->GetEditor() == nullptr) LException::Throw(kNilPointerError);
  return *view;
}

CEq* CEqFrameWnd::GetLargeSymbolFromCurLoc(CEqEdit* editor) { return wndquery::large_symbol_template(editor); }

// Takes one of four ways: window selection goes to the base class, a command without an entry goes
// up the chain between hiding the caret and finishing the command, a kDirect entry runs bare, and
// other entries run inside the view's RunCommand. The first test precedes RequireView, so
// selecting a window does not depend on an equation view.
bool CEqFrameWnd::ObeyCommand(CommandT command, void* ioParam) {
  // The Window menu's items select windows; the application does that.
  if (command >= DocumentWindows::kFirstWindowCommand) return LWindow::ObeyCommand(command, ioParam);
  CEqView& view = RequireView();
  CEqEdit& edit = *view.GetEditor();
  const WindowCommand* entry = find_command(command);
  if (entry == nullptr) {
    edit.ed_hide_caret();
    // A copy of the shared pointer, taken before the call, keeps the flag readable even if the
    // window is destroyed meanwhile. Reading mAlive afterwards would touch a dead object.
    const std::shared_ptr<bool> alive = mAlive;
    const bool handled = LWindow::ObeyCommand(command, ioParam);
    if (*alive) view.FinishCommand(CEqView::ReferenceX::kKeep);  // the command may have closed the window
    return handled;
  }
  CommandContext context{*this, view, edit, command, ioParam};
  if (entry->end == End::kDirect) {
    edit.ed_hide_caret();
    // Nothing of the window is used after the action, because a close command may have destroyed
    // it by then.
    return entry->action(context);
  }
  // A command that leaves the equation as it is keeps the reference x that
  // Up and Down aim for.
  const auto referenceX = entry->end == End::kRefresh ? CEqView::ReferenceX::kUpdate : CEqView::ReferenceX::kKeep;
  // The lambda yields 1 only when there is an action and it reported a change; a null action gives
  // 0. That value tells the view whether there is something to redraw, while the command itself
  // counts as handled either way.
  view.RunCommand([&](CEqEdit&) { return UInt8(entry->action != nullptr && entry->action(context)); }, referenceX);
  return true;
}

void CEqFrameWnd::ShowViewRate(SInt16 rate) {
  auto* popup = dynamic_cast<LStdPopupMenu*>(FindPaneByID(kViewScalePopup));
  if (popup == nullptr) return;
  const auto listed = std::find(std::begin(kListedRates), std::end(kListedRates), rate);
  StopListening();  // the pop-up's change is no command here
  if (listed != std::end(kListedRates)) {
    // Menu items count from 1: the rate 300 is at index 3 and so selects item 4.
    popup->SetValue(SInt32(listed - std::begin(kListedRates)) + 1);
  } else {
    Str255 text;
    // A rate such as 175 turns the sixth item into "175%".
    popup->SetMenuItemText(kOtherViewRateItem, ToPString(std::to_string(rate) + "%", text));
    popup->SetValue(kOtherViewRateItem);
    // Going from 175 to 260 leaves the value at item 6 and changes only its text, so the redraw is
    // asked for explicitly.
    popup->Refresh();
  }
  // Pairs with StopListening above; the one early return lies before that call, so listening is
  // not left switched off.
  StartListening();
}
