/*
 * Puts new size, spacing, gap and style tables into the document as undoable steps, each followed
 * by a full layout. The single-table actions go through Replace, which copies the old tables
 * before writing, and Again, which exchanges them for undo and redo. The style set action instead
 * holds the complete settings from before and after and puts one or the other. The EDefine
 * commands at the end create the actions. Each Do needs a fresh action, and m_State then records
 * which side the document shows.
 */
#include "editor/attributes/CAction_Tables.h"

#include <algorithm>
#include <utility>

#include "editor/core/CEqEdit.h"
#include "editor/core/EqCommandLayer.h"
#include "editor/core/EqEditorBasics.h"
#include "editor/core/EqEditorServices.h"
#include "model/EqSpacingSlots.h"
#include "platform/base/LException.h"

namespace {

// Both arrays share the deduced N, so tables of different lengths do not compile.
template <class T, size_t N>
void swap_table(T (&a)[N], T (&b)[N]) {
  std::swap_ranges(a, a + N, b);
}

}  // namespace

// Copies all four tables before the first write, covered or not. A covered table given as null
// stays as it is, yet the action still counts as done; its undo then exchanges equal values.
UInt8 CAction_DefineTables::Replace(const HUnit* sizes, const HUnit* spacing, const char* gaps,
                                    const STYLE_TABLE* styles) {
  CEqEdit& e = *m_Edit;
  std::copy_n(e.m_size, kSizeTableCount, m_Kept.sizes);
  std::copy_n(e.m_spacing, kSpacingTableCount, m_Kept.spacing);
  std::copy_n(e.m_gap, kGapTableSize, m_Kept.gaps);
  std::copy_n(e.m_style, kStyleTableCount, m_Kept.styles);
  if (sizes != nullptr && (m_Covers & kSizes) != 0) std::copy_n(sizes, kSizeTableCount, e.m_size);
  if (spacing != nullptr && (m_Covers & kSpacing) != 0) std::copy_n(spacing, kSpacingTableCount, e.m_spacing);
  // Each gap goes from char to UInt8, so where char is signed a byte of -1 is stored as 255.
  if (gaps != nullptr && (m_Covers & kGaps) != 0)
    std::transform(gaps, gaps + kGapTableSize, e.m_gap, [](char c) { return UInt8(c); });
  if (styles != nullptr && (m_Covers & kStyles) != 0) std::copy_n(styles, kStyleTableCount, e.m_style);
  // The styles are marked stale before the layout is asked for, so the layout already runs with
  // the mark set.
  e.m_Status |= CEqEdit::kStatusStyleStale;
  e.ed_relayout_all(kEqStateNew);
  m_State = kDone;
  return 1;
}

UInt8 CAction_DefineTables::UnDo() { return Again(kDone, kUndone, m_StrictUndo); }
UInt8 CAction_DefineTables::ReDo() { return Again(kUndone, kDone, m_StrictRedo); }

// One exchange serves both directions. With old table A and new table B, Do leaves B in the
// document and A in m_Kept; undo turns that round, and redo turns it back. from is compared only
// when strict is set.
UInt8 CAction_DefineTables::Again(SInt32 from, SInt32 to, bool strict) {
  if (m_Edit == nullptr) return 0;
  if (strict && m_State != from) edbasics::fail("a table change undone or redone out of turn");
  CEqEdit& e = *m_Edit;
  // Only covered tables move. m_Kept also holds the others as they stood at Do, and exchanging
  // those would put back values this action never changed.
  if ((m_Covers & kSizes) != 0) swap_table(e.m_size, m_Kept.sizes);
  if ((m_Covers & kSpacing) != 0) swap_table(e.m_spacing, m_Kept.spacing);
  if ((m_Covers & kGaps) != 0) swap_table(e.m_gap, m_Kept.gaps);
  if ((m_Covers & kStyles) != 0) swap_table(e.m_style, m_Kept.styles);
  e.m_Status |= CEqEdit::kStatusStyleStale;
  e.ed_relayout_all(kEqStateNew);
  // Comes after the exchange, because an override reads the table now in the document.
  Shown();
  m_State = to;
  return 1;
}

CAction_Define_Size::CAction_Define_Size(CEqEdit* edit)
    : CAction_DefineTables(edit, ACTION_DEFINE_SIZE, kSizes, false, true) {}
UInt8 CAction_Define_Size::Do() { edbasics::fail("a size table change without a table"); }
UInt8 CAction_Define_Size::Do(const HUnit* sizes) {
  if (m_Edit == nullptr || m_State != kNew) edbasics::fail("a size table change run twice");
  return Replace(sizes, nullptr, nullptr, nullptr);
}

CAction_Define_Spacing::CAction_Define_Spacing(CEqEdit* edit)
    : CAction_DefineTables(edit, ACTION_DEFINE_SPACING, kSpacing | kGaps, false, false) {}
// Refuses with 0 where the size and style actions throw.
UInt8 CAction_Define_Spacing::Do(const HUnit* spacing, const char* gaps) {
  if (m_Edit == nullptr || m_State != kNew || spacing == nullptr || gaps == nullptr) return 0;
  return Replace(nullptr, spacing, gaps, nullptr);
}
void CAction_Define_Spacing::Shown() {
  // The service is optional. Do does not come through here, only undo and redo.
  if (auto show = eq_editor_services().show_line_spacing)
    show(m_Edit->m_spacing[static_cast<size_t>(Sp::kLineSpacing)]);
}

CAction_Define_Style::CAction_Define_Style(CEqEdit* edit)
    : CAction_DefineTables(edit, ACTION_DEFINE_STYLE, kStyles, true, true) {}
UInt8 CAction_Define_Style::Do() { edbasics::fail("a style table change without a table"); }
UInt8 CAction_Define_Style::Do(const STYLE_TABLE* styles) {
  if (m_Edit == nullptr || m_State != kNew || styles == nullptr) edbasics::fail("a style table change without a table");
  return Replace(nullptr, nullptr, nullptr, styles);
}

CAction_Define_StyleSet::CAction_Define_StyleSet(CEqEdit* edit) : CAction(edit, ACTION_DEFINE_STYLESET, 1) {}
UInt8 CAction_Define_StyleSet::Do() { edbasics::fail("a style set without tables"); }

UInt8 CAction_Define_StyleSet::Do(const StyleSetSettings& settings) {
  if (m_Edit == nullptr || m_State != kNew) edbasics::fail("a style set put twice");
  // Must be taken before Put overwrites the document, or undo would have nothing to return to.
  m_Before = StyleSetSettings::OfDocument(*m_Edit);
  m_After = settings;
  Put(m_After);
  m_State = kDone;
  return 1;
}

UInt8 CAction_Define_StyleSet::Do(const HUnit* sizes, const HUnit* spacing, const STYLE_TABLE* styles,
                                  const char* gaps) {
  if (m_Edit == nullptr || gaps == nullptr) edbasics::fail("a style set without gaps");
  // Starting from the document's present settings keeps everything the four arguments do not give,
  // such as the font table, and any table passed as null. The check for a second run is left to
  // Do(settings).
  StyleSetSettings settings = StyleSetSettings::OfDocument(*m_Edit);
  if (sizes != nullptr) std::copy_n(sizes, kSizeTableCount, settings.sizes);
  if (spacing != nullptr) std::copy_n(spacing, kSpacingTableCount, settings.spacing);
  if (styles != nullptr) std::copy_n(styles, kStyleTableCount, settings.styles);
  std::transform(gaps, gaps + kGapTableSize, settings.gaps, [](char c) { return UInt8(c); });
  return Do(settings);
}

UInt8 CAction_Define_StyleSet::UnDo() { return Again(kDone, m_Before, kUndone); }
UInt8 CAction_Define_StyleSet::ReDo() { return Again(kUndone, m_After, kDone); }

// Checks the turn in both directions, unlike the single-table actions. It puts a whole saved set
// instead of exchanging, so m_Before and m_After stay unchanged through repeated undo and redo.
UInt8 CAction_Define_StyleSet::Again(SInt32 from, const StyleSetSettings& settings, SInt32 to) {
  if (m_Edit == nullptr) return 0;
  if (m_State != from) edbasics::fail("a style set undone or redone out of turn");
  Put(settings);
  if (auto refresh = eq_editor_services().refresh_toolbars) refresh();
  m_State = to;
  return 1;
}

void CAction_Define_StyleSet::Put(const StyleSetSettings& settings) {
  CEqEdit& e = *m_Edit;
  PutStyleSetSettings(e, settings);
  e.m_Status |= CEqEdit::kStatusStyleStale;
  e.ed_relayout_all(kEqStateNew);
}

// ---- The commands ----

UInt8 CEqEdit::EDefine_Size(const HUnit* sizes) {
  // The lambda chooses the Do overload that takes the arguments, since the plain Do of this action
  // throws.
  return edcmd::kept<CAction_Define_Size>(*this, [&](CAction_Define_Size& a) { return a.Do(sizes); });
}

UInt8 CEqEdit::EDefine_Spacing(const HUnit* spacing, const char* gaps) {
  return edcmd::kept<CAction_Define_Spacing>(*this, [&](CAction_Define_Spacing& a) { return a.Do(spacing, gaps); });
}

UInt8 CEqEdit::EDefine_Style(const STYLE_TABLE* styles) {
  return edcmd::kept<CAction_Define_Style>(*this, [&](CAction_Define_Style& a) { return a.Do(styles); });
}

UInt8 CEqEdit::EDefine_StyleSet(const HUnit* sizes, const HUnit* spacing, const STYLE_TABLE* styles,
                                const char* gaps) {
  return edcmd::kept<CAction_Define_StyleSet>(
      *this, [&](CAction_Define_StyleSet& a) { return a.Do(sizes, spacing, styles, gaps); });
}

UInt8 CEqEdit::EDefine_StyleSet(const StyleSetSettings& settings) {
  return edcmd::kept<CAction_Define_StyleSet>(*this, [&](CAction_Define_StyleSet& a) { return a.Do(settings); });
}
