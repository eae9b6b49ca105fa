// The menu state of the document window's commands, and the main
// toolbar's style, size and font pop-ups kept in step with the selection.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "app/CEqApp.h"
#include "app/window/CEqFrameWnd.h"
#include "app/FontMenuSelection.h"
#include "app/window/SizeItemText.h"
#include "app/window/WindowEquationQueries.h"
#include "app/window/WindowToolServices.h"
#include "editor/attributes/EqAlignment.h"
#include "editor/core/CEqEdit.h"
#include "platform/base/LException.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/core/LMenuBar.h"
#include "platform/resources/Resources.h"
#include "platform/scrap/Scrap.h"
#include "preferences/CEqPref.h"

namespace {

constexpr PaneIDT kStyleCaption = FourCC("LCAP");
constexpr ResIDT kStyleMenu = 133;
constexpr ResIDT kUnderlineMenu = 206;
constexpr SInt16 kItemTexts = 221;
constexpr SInt16 kStyleNames = 1100;
// States pushed to the toolbar when the selection has no common value: 9 for the style pop-up, 11
// for the size pop-up. kNoFont is the font index sent when the font menu checks no family.
constexpr SInt32 kMixedFace = 9, kMixedSize = 11, kNoFont = 0x0FFFFFFF;
constexpr SInt16 kOtherSizeItem = 12;
constexpr SInt16 kFirstSizeItem = 10, kLastSizeItem = 19;

// One status request. The reference members are the caller's own out parameters, so whatever a
// status function writes takes effect at once, and whatever it leaves alone keeps the value the
// caller put there.
struct Status {
  CEqFrameWnd& window;
  CEqEdit& edit;
  CommandT command;
  bool& enabled;
  bool& usesMark;
  UInt16& mark;
  StringPtr name;

  // usesMark is set for an unmarked item too, so that kNoMark is reported as an answer and not as
  // an item without marks.
  void Mark(bool on) {
    usesMark = true;
    mark = on ? kCheckMark : kNoMark;
  }
  void Name(SInt16 list, SInt16 index) { GetIndString(name, list, index); }
  // A value in m_Style counts for the whole selection only while its bit is set here. Test the bit
  // before comparing the value, or a mixed selection would check an item.
  bool Uniform(UInt32 bit) const { return (edit.m_Style.uniformMask & bit) != 0; }
  bool Selected() const { return edit.m_Selection.active != 0 && edit.m_Selection.end.box != nullptr; }
  CEq* Around(std::span<const EQTEMP> kinds) const { return wndquery::around_caret(edit, kinds); }
};

using StatusFn = void (*)(Status&, MainToolbarFace*);

// A missing root and a box root without children both count as empty; a root of another type does
// not.
bool root_is_empty(const CEqEdit& e) {
  return e.m_root == nullptr || (e.m_root->m_type == EQTYPE_BOX && e.m_root->m_child == nullptr);
}

// One matching flavor is enough, and the search stops there. When the current scrap can't be had,
// the clipboard counts as holding none of them, which turns the paste commands off.
bool clipboard_holds(std::initializer_list<ScrapFlavorType> types) {
  ScrapRef scrap = nullptr;
  if (GetCurrentScrap(&scrap) != noErr) return false;
  for (ScrapFlavorType type : types) {
    ScrapFlavorFlags flags = 0;
    if (GetScrapFlavorFlags(scrap, type, &flags) == noErr) return true;
  }
  return false;
}

// ---- Status functions by command ----

void when_selected(Status& s, MainToolbarFace*) { s.enabled = s.Selected(); }
void always(Status& s, MainToolbarFace*) { s.enabled = true; }
void never(Status& s, MainToolbarFace*) { s.enabled = false; }
// Writes only the mark. Whether the item is enabled stays as the caller set it.
void never_unmarked(Status& s, MainToolbarFace*) { s.Mark(false); }

void paste(Status& s, MainToolbarFace*) {
  s.enabled = clipboard_holds({FourCC("KVFM"), FourCC("PICT"), FourCC("PDF "), FourCC("TEXT"), FourCC("TIFF"),
                               FourCC("KVLP"), FourCC("urln")});
}
void paste_as_text(Status& s, MainToolbarFace*) { s.enabled = clipboard_holds({FourCC("TEXT"), FourCC("urln")}); }
void select_all(Status& s, MainToolbarFace*) { s.enabled = !root_is_empty(s.edit); }
void speak(Status& s, MainToolbarFace*) {
  s.enabled = !root_is_empty(s.edit);
  s.Name(kItemTexts, s.edit.m_Selection.active != 0 && s.edit.m_Selection.end.box != nullptr ? 20 : 21);
}
void convert_tex(Status& s, MainToolbarFace*) { s.enabled = wndquery::can_convert_typed_tex(s.edit); }

// The style items of the Style menu and the toolbar's style pop-up's
// items (states) they push; the pop-up's blank (9) stands for the others.
struct StyleItem {
  CommandT command;
  SInt32 style;
  SInt32 state;
};
// Each row pairs a command with the style value it stands for and the pop-up state to push. 10408
// has a style (10) but no pop-up item, so it pushes the blank state 9.
constexpr StyleItem kStyleItems[] = {{10401, 1, 2}, {10402, 2, 3}, {10403, 5, 4},
                                     {10404, 6, 5}, {10405, 7, 6}, {10408, 10, kMixedFace}};

// Whether the toolbar's style pop-up names the style at the caret: Math or
// one of the styles above its blank.
bool popup_names_style(const Status& s) {
  const SInt32 style = s.edit.m_Style.style;
  return s.Uniform(EqCurrentStyle::kUniformStyle) &&
         (style == 0 || std::any_of(std::begin(kStyleItems), std::end(kStyleItems), [style](const StyleItem& item) {
            return item.style == style && item.state != kMixedFace;
          }));
}

// The position in kCommands is the face value itself: 402 is face 1 and 10411 is face 3. The
// search has no end test, so each command routed here by kStatusRows must be in this list.
void face(Status& s, MainToolbarFace*) {
  static constexpr CommandT kCommands[] = {401, 402, 403, 10411};
  SInt16 wanted = 0;
  while (kCommands[wanted] != s.command) ++wanted;
  s.enabled = true;
  const bool on = s.Uniform(EqCurrentStyle::kUniformFace) && s.edit.m_Style.face == wanted;
  s.Mark(on);
  // Plain is no face of its own: the pop-up keeps naming the style (a
  // variable shows "Variable"), and shows "Plain" only where it names none.
  const bool plainUnderAStyle = wanted == 0 && popup_names_style(s);
  // The faces follow the blank in the pop-up's states: face 0 pushes 10 and face 3 pushes 13.
  if (on && !plainUnderAStyle) s.window.PushStyleState(10 + wanted);
}

void flag_mark(Status& s, bool on) {
  s.enabled = true;
  s.Mark(on);
}
void magic_keys(Status& s, MainToolbarFace*) { flag_mark(s, CEqPref::sMagicShortcutKeyON != 0); }
void script_keys(Status& s, MainToolbarFace*) { flag_mark(s, CEqPref::sScriptBoxKeyON != 0); }
void information(Status& s, MainToolbarFace*) { flag_mark(s, CEqPref::sShowCurrentCharInfo != 0); }
void cursor(Status& s, MainToolbarFace*) { flag_mark(s, CEqPref::sShowCursor != 0); }

// Checks the item whose rate equals the view rate exactly. At a rate that is not listed, such as
// 250, these items are all enabled and unmarked.
void listed_rate(Status& s, MainToolbarFace*) {
  static constexpr struct {
    CommandT command;
    SInt16 rate;
  } kRates[] = {{10200, 100}, {10239, 150}, {10201, 200}, {10202, 300}, {10203, 400}};
  for (const auto& r : kRates)
    if (r.command == s.command) flag_mark(s, s.edit.m_view_rate == r.rate);
}

// Each step command has its own limit on the current rate: 10208 needs at least 200, 10209 at most
// 300, 10225 at most 390, and the remaining one, 10226, at most 398.
void rate_step(Status& s, MainToolbarFace*) {
  const SInt16 rate = s.edit.m_view_rate;
  switch (s.command) {
    case 10208: s.enabled = rate > 199; break;
    case 10209: s.enabled = rate < 301; break;
    case 10225: s.enabled = rate < 391; break;
    default: s.enabled = rate < 399; break;
  }
}

void display(Status& s, MainToolbarFace*) {
  const CEqEdit& e = s.edit;
  switch (s.command) {
    case 10211: flag_mark(s, e.m_show_control); break;
    case 10222: flag_mark(s, e.m_show_empty_box); break;
    case 10231: flag_mark(s, e.m_show_nest_level); break;
    case 10232: flag_mark(s, e.m_show_master_baseline); break;
    default: flag_mark(s, e.m_show_master_center_line); break;
  }
}

void undo(Status& s, MainToolbarFace*) { s.enabled = s.edit.m_ActionMgr.m_UndoCount != 0; }
void redo(Status& s, MainToolbarFace*) { s.enabled = s.edit.m_ActionMgr.m_RedoCount != 0; }
void gray(Status& s, MainToolbarFace*) { s.Mark(s.edit.m_gray_display != 0); }

// Asked while its menu opens, the item turns the remembered display
// options off; the sweeps after every event leave them.
void remember_options(Status& s, MainToolbarFace*) {
  s.Mark(false);
  const SMenuSweepReason& reason = LMenuBar::GetSweepReason();
  if (reason.kind != SMenuSweepReason::kMenuOpening) return;
  ResIDT menuID = 0;
  LMenu* menu = nullptr;
  SInt16 item = 0;
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  if (bar && bar->FindMenuItem(s.command, menuID, menu, item) && menuID == reason.menuID)
    CEqPref::sRembemberShowOptions = 0;
}

// STR# 1100's style names by style class; item 2 for the others.
SInt16 style_name_index(SInt32 style) {
  // The names lie in two runs of the list: styles 1 to 10 map to items 3 to 12, and 33 to 37 map
  // to items 21 to 25.
  if (style >= 1 && style <= 10) return SInt16(style + 2);
  if (style >= 33 && style <= 37) return SInt16(style - 12);
  return 2;
}

// Besides answering for its own item, this keeps the window's style caption and the first item of
// the style menu current. Both change as a side effect of the status request, so they lag if
// command 10400 is not asked for.
void default_style(Status& s, MainToolbarFace*) {
  auto* caption = dynamic_cast<LStaticText*>(s.window.FindPaneByID(kStyleCaption));
  const std::string name =
      IndString(kStyleNames, s.Uniform(EqCurrentStyle::kUniformStyle) ? style_name_index(s.edit.m_Style.style) : 1);
  // The text is set only when it differs, so that repeated requests don't touch an unchanged
  // caption.
  if (caption != nullptr && caption->GetText() != name) caption->SetText(name);
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  LMenu* styles = bar ? bar->FetchMenu(kStyleMenu) : nullptr;
  if (styles == nullptr) LException::Throw(kNilPointerError);
  if (styles->CountItems() >= 1) styles->SetItemText(1, IndString(kItemTexts, s.edit.m_Selection.active != 0 ? 22 : 23));
  const bool on = s.Uniform(EqCurrentStyle::kUniformStyle) && s.edit.m_Style.style == 0;
  flag_mark(s, on);
  // State 1 is what a common style of 0 shows in the pop-up; the styles in kStyleItems start at
  // state 2.
  if (on) s.window.PushStyleState(1);
}

void style(Status& s, MainToolbarFace*) {
  const bool uniform = s.Uniform(EqCurrentStyle::kUniformStyle);
  for (const StyleItem& st : kStyleItems) {
    if (st.command != s.command) continue;
    const bool on = uniform && s.edit.m_Style.style == st.style;
    flag_mark(s, on);
    if (on) s.window.PushStyleState(st.state);
  }
}

// The commands run parallel to the styles: 10451 is style 33 and 10455 is style 37. They share
// pop-up state 1 with the default style, and the bare push leaves the toolbar's command variable
// as it is.
void style_family(Status& s, MainToolbarFace*) {
  const bool on = s.Uniform(EqCurrentStyle::kUniformStyle) && s.edit.m_Style.style == SInt32(s.command - 10451 + 33);
  flag_mark(s, on);
  if (on) s.window.PushStyleState(1, true);
}

// Without a large symbol at the caret the item is disabled and its mark is not written. Otherwise
// the two commands split on the symbol's face: 10413 needs face 0 with the suppressed flag clear,
// 10414 needs face bit 1 or the flag. A face of 2 with the flag clear checks neither.
void large_symbol(Status& s, MainToolbarFace*) {
  CEq* tmpl = CEqFrameWnd::GetLargeSymbolFromCurLoc(&s.edit);
  CEq* symbol = wndquery::large_symbol_of(tmpl);
  s.enabled = symbol != nullptr;
  if (symbol == nullptr) return;
  // For the operator subtypes in this range, asking about 10413 changes the document node: the
  // suppressed flag is cleared before the mark is worked out, so the mark then depends on the face
  // alone. A later request for 10414 sees the cleared flag too.
  if (s.command == 10413) {
    if (tmpl->m_subtype >= EQTEMP_INT_BOX && tmpl->m_subtype <= EQTEMP_OP_UNDER_OVER_BOX)  // an operator's sign
      symbol->m_flags &= ~UInt32(EQFLAG_FACE_SUPPRESSED);
    s.Mark(s.edit.eq_get_font_face(symbol) == 0 && (symbol->m_flags & EQFLAG_FACE_SUPPRESSED) == 0);
  } else {
    s.Mark((s.edit.eq_get_font_face(symbol) & 1) != 0 || (symbol->m_flags & EQFLAG_FACE_SUPPRESSED) != 0);
  }
}

// Command 10431 reads bit 0x01 and 10436 reads bit 0x20. All six show their bit as a mark, but
// only 10431 to 10433 can be chosen.
void auto_style(Status& s, MainToolbarFace*) {
  static constexpr SInt16 kBits[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20};
  const bool on = (CEqPref::sAutoApplyStyle & kBits[s.command - 10431]) != 0;
  s.enabled = s.command <= 10433;
  s.Mark(on);
}

// Available only while the 0x02 bit is on, the same bit that command 10432 shows; the mark is
// shown either way.
void upright_variables(Status& s, MainToolbarFace*) {
  s.enabled = (CEqPref::sAutoApplyStyle & 0x02) != 0;
  s.Mark(s.edit.m_no_uc_variable != 0);
}

void size_class(Status& s, MainToolbarFace*) {
  flag_mark(s, s.Uniform(EqCurrentStyle::kUniformSize) && s.edit.m_Style.size == SInt32(s.command - 10500));
}

void size_item(Status& s, MainToolbarFace*) {
  s.enabled = true;
  const std::optional<float> points = CEqFrameWnd::SizeItemPoints(s.edit, s.command);
  // Sizes are compared as integers of ten-thousandths, since floats that went through a unit
  // conversion rarely match exactly: 12 and 12.00001 both become 120000.
  const bool on = points && s.Uniform(EqCurrentStyle::kUniformFontSize) &&
                  std::lround(*points * 10000) == std::lround(s.edit.m_Style.fontSize * 10000);
  s.Mark(on);
  if (!on) return;
  ResIDT menuID = 0;
  LMenu* menu = nullptr;
  SInt16 item = 0;
  LMenuBar::GetCurrentMenuBar()->FindMenuItem(s.command, menuID, menu, item);
  // The size items start at menu item 10, so item 10 pushes state 1 and item 19 pushes state 10,
  // just below the mixed state 11 and the other-size state 12.
  s.window.PushSizeState(item - 9);
}

// Decides from the marks already on the menu, not from the size: if one of items 10 to 19 is
// checked, this item is not. The marks of the size items must therefore be up to date before this
// command is asked about.
void other_size(Status& s, MainToolbarFace* toolbar) {
  s.enabled = true;
  ResIDT menuID = 0;
  LMenu* menu = nullptr;
  SInt16 item = 0;
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  if (bar == nullptr || !bar->FindMenuItem(s.command, menuID, menu, item)) LException::Throw(kNilPointerError);
  for (SInt16 i = kFirstSizeItem; i <= kLastSizeItem && i <= menu->CountItems(); ++i)
    if (menu->GetItem(i).mark != kNoMark) return s.Mark(false);
  s.Mark(true);
  // The caret's size is held in points and is converted to the document's own unit, with the
  // editor's full size passed along, before it is written out.
  HUnit size(HUnit::kPoint, s.edit.m_Style.fontSize);
  size.convert_unit(char(s.edit.m_SizeUnit), s.edit.eq_get_size_full());
  const std::string text = sizetext::other_size(size.value(), size.unit());
  if (toolbar == nullptr) return;
  Str255 pascal;
  // The first byte of a Pascal string is its length, so the text is cut at 255 characters and
  // copied behind that byte.
  pascal[0] = UInt8(std::min<size_t>(text.size(), 255));
  std::memcpy(pascal + 1, text.data(), pascal[0]);
  // The command variable is raised before the toolbar is changed; FindStatusByRules lowers it
  // again after this function returns, because ends_toolbar_push covers 10520.
  toolbar->SetCommandVariable(true);
  toolbar->SetSizeMenuItemText(kOtherSizeItem, pascal);
  toolbar->SetSizeIndex(kOtherSizeItem);
}

// A step keeps the selection's size from 3 pt up to below 128 pt. A
// selection of mixed sizes is judged by its first size.
void size_step(Status& s, MainToolbarFace*) {
  static constexpr float kSteps[] = {1, 0.1f, -1, -0.1f};
  const float step = kSteps[s.command - 10523];
  float size = 0;
  const bool common = s.edit.ed_block_get_style_font_size(size);
  // The upper bound is open and the lower one closed: 127 + 1 = 128 is refused, while 4 - 1 = 3 is
  // allowed.
  const bool within = step > 0 ? size + step < 128 : size + step >= 3;
  s.enabled = s.edit.m_Selection.active != 0 && within && (common || (!s.Uniform(EqCurrentStyle::kUniformFontSize) && size > 0));
}

// The lines of the multibox or matrix column the caret's box stands in; the
// mark is the alignment at the caret or common to the selection.
void horizontal_alignment(Status& s, MainToolbarFace*) {
  const CEq* parent = s.edit.m_Caret.box ? s.edit.m_Caret.box->m_parent : nullptr;
  s.enabled = parent && (parent->m_type == EQTYPE_MULTIBOX || parent->m_type == EQTYPE_ROWBOX);
  // 10600 stands for alignment value 0 and 10606 for 6. The mark does not depend on the enabled
  // state, so an item can be checked while it can't be chosen.
  s.Mark(s.Uniform(EqCurrentStyle::kUniformAlignH) && s.edit.m_Style.alignH == SInt32(s.command - 10600));
}

// The rows of the matrix around the caret (top, middle, bottom).
void vertical_alignment(Status& s, MainToolbarFace*) {
  static constexpr EQALIGN_V kAlignments[] = {EQALIGN_V_TOP, EQALIGN_V_BASELINE, EQALIGN_V_BOTTOM};
  EQALIGN_V alignment = EQALIGN_V_BASELINE;
  // When the alignment can't be determined, known is false and the item is both disabled and
  // unmarked; the baseline value above is only a starting value.
  const bool known = ed_get_normal_align_v(s.edit, alignment);
  const CEq* parent = s.edit.m_Caret.box ? s.edit.m_Caret.box->m_parent : nullptr;
  s.enabled = known && parent && parent->m_type == EQTYPE_ROWBOX;
  s.Mark(known && alignment == kAlignments[s.command - 10610]);
}

void has_box(Status& s, MainToolbarFace*) { s.enabled = s.edit.m_Caret.box != nullptr; }

void set_underline_item(SInt16 item, SInt16 text) {
  LMenu* menu = LMenuBar::GetCurrentMenuBar()->FetchMenu(kUnderlineMenu);
  if (menu && menu->CountItems() >= item) menu->SetItemText(item, IndString(kItemTexts, text));
}

// Two targets are served. 10641, 10643 and 10644 look at the box before the caret; 10645, 10647
// and 10648 look at the caret's own box, which counts only when it stands in a multibox. For 10641
// and 10645 the item's text is also switched, according to whether the target already has an
// underline.
void underline(Status& s, MainToolbarFace*) {
  using wndquery::box_before, wndquery::in_multibox, wndquery::is_box, wndquery::underline_of;
  const CEqEdit& e = s.edit;
  CEq* before = box_before(e);
  CEq* own = in_multibox(e.m_Caret.box) ? e.m_Caret.box : nullptr;
  switch (s.command) {
    case 10641:
      s.enabled = before != nullptr;
      if (before) set_underline_item(1, underline_of(before) ? 16 : 15);
      break;
    case 10645:
      // The caret's box must be followed by another box, so the last line of a multibox can't take
      // this command. The item's text is still updated in that case.
      s.enabled = own != nullptr && is_box(own->m_next);
      if (own) set_underline_item(5, underline_of(own) ? 18 : 17);
      break;
    case 10643: case 10644:
      s.enabled = before && underline_of(before);
      // The underline value is compared whole with one flag, so at most one of the pair 10643 and
      // 10644 is checked.
      s.Mark(before && underline_of(before) == (s.command == 10643 ? EQFLAG_UNDERLINE4 : EQFLAG_UNDERLINE8));
      break;
    default:
      s.enabled = own && underline_of(own);
      s.Mark(own && underline_of(own) == (s.command == 10647 ? EQFLAG_UNDERLINE4 : EQFLAG_UNDERLINE8));
      break;
  }
}

// With no template to adjust, nothing is written and the item keeps the state the caller gave it.
// Otherwise the wording follows the direction in which the template stretches, horizontal or
// vertical.
void fence(Status& s, MainToolbarFace*) {
  const wndquery::FenceChoice choice = wndquery::fence_for_height(s.edit);
  if (choice.tmpl == nullptr) return;
  const SInt16 h = choice.tmpl->GetTemplateOption();
  const bool horizontal = choice.horizontal;
  CEqFrameWnd::CommandItemText(s.command);  // the item must exist
  switch (s.command) {
    case 10650: s.enabled = true; s.Name(kItemTexts, horizontal ? 36 : 35); break;
    // Growing is refused once the height step reaches 10 and shrinking once it reaches -10; at 9
    // and -9 one more step is still open.
    case 10654: s.enabled = h <= 9; s.Name(kItemTexts, horizontal ? 32 : 31); break;
    case 10655: s.enabled = h >= -9; s.Name(kItemTexts, horizontal ? 34 : 33); break;
    default: {
      // The step to undo beside the item; none to show at the automatic height.
      s.enabled = h != 0;
      std::string text = IndString(kItemTexts, horizontal ? 30 : 19);
      // A step of 3 appends " [+3]" and a step of -2 appends " [-2]"; only the plus must be added
      // by hand, as to_string writes the minus itself.
      if (h != 0) text += " [" + std::string(h > 0 ? "+" : "") + std::to_string(h) + "]";
      ToPString(text, s.name);
    }
  }
}

// Needs a caret without a selection, standing inside a template of one of these kinds. Callers use
// s.enabled afterwards as proof that Around found a template.
void no_block_around(Status& s, std::span<const EQTEMP> kinds) {
  s.enabled = s.edit.m_Selection.active == 0 && s.Around(kinds) != nullptr;
}
void fences(Status& s, MainToolbarFace*) { no_block_around(s, wndquery::kFences); }
void scripts(Status& s, MainToolbarFace*) { no_block_around(s, wndquery::kScripts); }
void roots(Status& s, MainToolbarFace*) { no_block_around(s, wndquery::kRoots); }
void large_operators(Status& s, MainToolbarFace*) { no_block_around(s, wndquery::kLargeOperators); }

void integral(Status& s, MainToolbarFace*) {
  no_block_around(s, wndquery::kIntegrals);
  if (!s.enabled) return;
  const CEq* t = s.Around(wndquery::kIntegrals);
  // The position of the sign among the template's children depends on the subtype: first for 30,
  // third for 32 and 34, second for the others. The item's text then depends on whether that child
  // is a variable.
  const int child = t->m_subtype == 30 ? 1 : (t->m_subtype == 32 || t->m_subtype == 34) ? 3 : 2;
  const CEq* sign = wndquery::nth_child(t, child);
  s.Name(kItemTexts, sign && sign->m_type == EQTYPE_VARIABLE ? 26 : 25);
}

void limits(Status& s, MainToolbarFace*) {
  no_block_around(s, wndquery::kLimitTemplates);
  if (!s.enabled) return;
  // The template is looked up again here; it can't be null, because the enabled state just tested
  // came from the same search. Its subtype selects one of two wordings for the item.
  switch (s.Around(wndquery::kLimitTemplates)->m_subtype) {
    case 24: case 25: case 26: case 31: case 32: case 36: case 37: s.Name(kItemTexts, 28); break;
    default: s.Name(kItemTexts, 27); break;
  }
}

constexpr EQTEMP kMatrix[] = {EQTEMP_MATRIX};
void matrix_rows(Status& s, MainToolbarFace*) { s.enabled = wndquery::enclosing(s.edit.m_Caret.box, kMatrix); }
void matrix(Status& s, MainToolbarFace*) { s.enabled = s.Around(kMatrix) != nullptr; }

// A range of commands, both ends included, answered by one function.
struct StatusRow {
  CommandT first;
  CommandT last;
  StatusFn status;
};

// The first row that contains a command wins, and the rows are not sorted. Several functions
// subtract a base from the command to index a small table, as auto_style does with 10431 for its
// six bits, so widening a row means extending that table as well. CommandsWithStatus lists its
// commands from here too.
constexpr StatusRow kStatusRows[] = {
    {12, 13, when_selected},       {15, 15, when_selected},      {10100, 10100, when_selected},
    {10132, 10133, when_selected}, {10137, 10137, when_selected}, {10139, 10139, speak}, {14, 14, paste},
    {10131, 10131, paste_as_text}, {16, 16, select_all},          {401, 403, face},
    {10411, 10411, face},          {10101, 10101, magic_keys},    {10120, 10122, always},
    {10210, 10210, always},        {10421, 10422, always},        {32110, 32110, always},
    {10124, 10124, convert_tex},   {10140, 10140, never},         {10141, 10141, script_keys},
    {10200, 10203, listed_rate},   {10239, 10239, listed_rate},   {10208, 10209, rate_step},
    {10225, 10226, rate_step},     {10211, 10211, display},       {10222, 10222, display},
    {10231, 10233, display},       {10212, 10212, undo},          {10213, 10213, redo},
    {10230, 10230, gray},          {10234, 10234, information},   {10237, 10237, cursor},
    {10241, 10241, remember_options}, {10242, 10242, never_unmarked}, {10400, 10400, default_style},
    {10401, 10405, style},         {10408, 10408, style},         {10451, 10455, style_family},
    {10406, 10407, never_unmarked}, {10413, 10414, large_symbol}, {10420, 10420, always},
    {10430, 10430, always},        {10450, 10450, always},        {10521, 10521, always},
    {10530, 10530, always},        {10613, 10613, always},        {10620, 10620, always},
    {10640, 10640, always},        {10687, 10687, always},        {10431, 10436, auto_style},
    {10437, 10437, upright_variables}, {10459, 10459, never},     {10656, 10657, never},
    {10500, 10504, size_class},    {10505, 10507, never_unmarked}, {10510, 10519, size_item},
    {10520, 10520, other_size},    {10523, 10526, size_step},         {10600, 10606, horizontal_alignment},
    {10610, 10612, vertical_alignment}, {10639, 10639, has_box},  {10641, 10641, underline},
    {10643, 10645, underline},     {10647, 10648, underline},     {10650, 10650, fence},
    {10653, 10655, fence},         {10651, 10652, fences},        {10661, 10661, scripts},
    {10663, 10663, roots},         {10665, 10665, large_operators}, {10672, 10672, integral},
    {10673, 10673, limits},        {10680, 10685, matrix_rows},   {10686, 10686, matrix},
};

const StatusRow* find_status(CommandT command) {
  for (const StatusRow& row : kStatusRows)
    if (command >= row.first && command <= row.last) return &row;
  return nullptr;
}

// Commands whose status ends with the toolbar's command variable cleared.
bool ends_toolbar_push(CommandT c) {
  // These are the face, style and size commands that can raise the command variable through a
  // push. 10451 to 10455 are left out because their bare push doesn't raise it.
  return (c >= 401 && c <= 403) || (c >= 10400 && c <= 10408) || c == 10411 || (c >= 10510 && c <= 10520);
}

// Items of the font menu, and of its face submenus when it lists faces:
// the menu sweep asks for the submenus' items one by one, and up the chain
// nothing would enable them.
bool is_font_item(CommandT command) {
  if (!LMenu::IsSyntheticCommand(command)) return false;
  ResIDT menu = 0;
  SInt16 item = 0;
  LMenu::SplitSyntheticCommand(command, menu, item);
  // The family menu counts at any setting; submenu IDs count only while the font menu option is 1,
  // which is when the menu lists faces.
  return menu == CEqApp::kFontMenuID || (CEqPref::sFontMenuOption == 1 && menu >= CEqApp::kFirstFontSubmenuID);
}

}  // namespace

// The state is remembered even when there is no toolbar to show it. Unless bare is set, the
// command variable is left raised, and the caller has to lower it once the push is done.
void CEqFrameWnd::PushStyleState(SInt32 state, bool bare) {
  mToolbarStyleState = state;
  MainToolbarFace* toolbar = MainToolbar();
  if (toolbar == nullptr) return;
  if (!bare) toolbar->SetCommandVariable(true);
  toolbar->SetStyleIndex(state);
}

// As with the style state, the value is kept without a toolbar, and the command variable stays
// raised for the caller to clear.
void CEqFrameWnd::PushSizeState(SInt32 state) {
  mToolbarSizeState = state;
  if (MainToolbarFace* toolbar = MainToolbar()) {
    toolbar->SetCommandVariable(true);
    toolbar->SetSizeIndex(state);
  }
}

// Expands each range into single commands, so {401, 403} contributes 401, 402 and 403. Font items
// and commands answered by LWindow are not in the list.
std::vector<CommandT> CEqFrameWnd::CommandsWithStatus() {
  std::vector<CommandT> commands;
  for (const StatusRow& row : kStatusRows)
    for (CommandT command = row.first; command <= row.last; ++command) commands.push_back(command);
  return commands;
}

void CEqFrameWnd::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                                    StringPtr outName) {
  FindStatusByRules(command, outEnabled, outUsesMark, outMark, outName);
}

// The checks come first and apply whatever the command is: without the style caption, a menu bar
// or the underline menu it throws. Status functions further down use the current menu bar without
// testing it and rely on this.
void CEqFrameWnd::FindStatusByRules(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                                    StringPtr outName) {
  CEqEdit& edit = *RequireView().GetEditor();
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  if (FindPaneByID(kStyleCaption) == nullptr || bar == nullptr || bar->FetchMenu(kUnderlineMenu) == nullptr)
    LException::Throw(kNilPointerError);
  MainToolbarFace* toolbar = MainToolbar();
  // The blank states for a mixed face or size are pushed on each request, before the command's own
  // function runs. The order matters: a selection with mixed faces but one common style first gets
  // the blank, and its style command can then push the style's state over it.
  if ((edit.m_Style.uniformMask & EqCurrentStyle::kUniformFace) == 0) {
    PushStyleState(kMixedFace);
    if (toolbar) toolbar->SetCommandVariable(false);
  }
  if ((edit.m_Style.uniformMask & EqCurrentStyle::kUniformFontSize) == 0) {
    PushSizeState(kMixedSize);
    if (toolbar) toolbar->SetCommandVariable(false);
  }
  Status status{*this, edit, command, outEnabled, outUsesMark, outMark, outName};
  // The table is tried first, then the font items, and what remains goes to LWindow. That last
  // path returns early, as it has raised no command variable that would need lowering.
  if (const StatusRow* row = find_status(command)) {
    row->status(status, toolbar);
  } else if (is_font_item(command)) {
    FindFontStatus(command, status.enabled, status.usesMark, status.mark);
  } else {
    LWindow::FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
    return;
  }
  // Must come after the status function, since that is what raises the variable. Font items are
  // included because FindFontStatus raises it and leaves it raised.
  if (toolbar && (ends_toolbar_push(command) || is_font_item(command))) toolbar->SetCommandVariable(false);
}

namespace {

// Item numbers start at 1, so passing 0 clears the whole menu. Items that already carry the right
// mark are skipped.
void mark_only(LMenu& menu, SInt16 marked) {
  for (SInt16 i = 1; i <= menu.CountItems(); ++i) {
    const UInt8 mark = i == marked ? kCheckMark : kNoMark;
    if (menu.GetItem(i).mark != mark) menu.SetItemMark(i, mark);
  }
}

// The marks go straight on the menus: the sweep passes over the font menu's
// items that open a face submenu.
void ShowFontMenuMark(const FontMenuMark& marked, bool withFaces) {
  LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
  mark_only(*bar->FetchMenu(CEqApp::kFontMenuID), marked.familyItem);
  // When faces are listed, the submenus are all visited, not just the marked one, so that a check
  // left from the previous font goes away.
  if (!withFaces) return;
  for (const auto& menu : bar->GetMenus())
    if (menu->GetMenuID() >= CEqApp::kFirstFontSubmenuID)
      mark_only(*menu, menu->GetMenuID() == marked.faceMenu ? marked.faceItem : 0);
}

}  // namespace

// Each request for a single font item refreshes the marks of the whole font menu and the toolbar's
// font as well; only the out parameters concern the item asked about.
void CEqFrameWnd::FindFontStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark) {
  CEqEdit& edit = *RequireView().GetEditor();
  const LMenu* fonts = LMenuBar::GetCurrentMenuBar()->FetchMenu(CEqApp::kFontMenuID);
  if (fonts == nullptr) LException::Throw(kNilPointerError);
  MainToolbarFace* toolbar = MainToolbar();
  const std::string name(edit.m_Style.fontName.view());
  FontMenuMark marked;
  // A mixed or empty font name skips the lookup, and marked keeps its initial value.
  if ((edit.m_Style.uniformMask & EqCurrentStyle::kUniformFontName) != 0 && !name.empty()) {
    marked = FindFontMenuMark(name, edit.m_Style.face, CEqPref::sFontMenuOption == 1);
    // The lookup can return a different face for the font name. It is stored in the editor's
    // current style, so later face requests mark that face; with mixed faces the style is left
    // alone.
    if (marked.simplifiedFace && (edit.m_Style.uniformMask & EqCurrentStyle::kUniformFace) != 0)
      edit.m_Style.face = *marked.simplifiedFace;
  }
  if (toolbar) {
    // The toolbar shows the family the menu checks, also for a face's full
    // name (a variable's "KVCenturyNew Italic" is KVCenturyNew), and its
    // blank item when the menu checks none.
    toolbar->SetCommandVariable(true);
    if (marked.familyItem != 0) {
      Str255 family;
      toolbar->SetFontIndex(ToPString(fonts->GetItem(marked.familyItem).text, family));
    } else {
      toolbar->SetFontIndex(kNoFont);
    }
  }
  ShowFontMenuMark(marked, CEqPref::sFontMenuOption == 1);
  ResIDT menu = 0;
  SInt16 item = 0;
  LMenu::SplitSyntheticCommand(command, menu, item);
  // An item of the family menu is compared by number alone. A face item must match in both menu
  // and number, since the same item number occurs in several submenus.
  const bool on =
      menu == CEqApp::kFontMenuID ? item == marked.familyItem : menu == marked.faceMenu && item == marked.faceItem;
  outEnabled = true;
  outUsesMark = true;
  // Item 0 is excluded because it would equal a family or face item of 0, which stands for no
  // mark.
  outMark = on && item != 0 ? kCheckMark : kNoMark;
  // The buttons are updated while the command variable is still raised; FindStatusByRules lowers
  // it after this returns.
  if (toolbar) toolbar->UpdateButtons();
}
