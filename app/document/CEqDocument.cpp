/*
 * Builds an equation document with its window, and looks after its title, modified state and
 * fonts. Both constructors call InitialWindow first, since the rest reaches the editor through the
 * window's view; MakeWindowAndPlace comes last and lists, places and shows the window. It copies
 * the window's title into the DocumentWindows list, which also serves the choice of untitled
 * names, the cascade and DocumentWindowOf.
 */
#include "app/document/CEqDocument.h"

#include <algorithm>
#include <cstring>

#include "app/window/CEqFrameWnd.h"
#include "app/document/DocumentMessages.h"
#include "app/DocumentWindows.h"
#include "app/ToolWindowPlaces.h"
#include "editor/core/CEqEdit.h"
#include "foundation/alerts.h"
#include "model/ColorTable.h"
#include "model/kvf/KvfState.h"
#include "platform/base/LException.h"
#include "platform/fonts/Fonts.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LTabs.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/core/LActiveScroller.h"
#include "platform/framework/core/LView.h"
#include "platform/framework/core/URegistrar.h"
#include "platform/resources/Resources.h"
#include "preferences/CEqPref.h"
#include "toolwindows/PaletteStrips.h"
#include "view/CEqView.h"

HString g_missing_doc_fonts;

namespace {

constexpr SInt16 kMaxUntitledNumber = 511;

// Cascade: b = (n - 1) mod 15 steps of 10 right and 25 down.
constexpr SInt16 kCascadeSteps = 15;
constexpr SInt16 kMinRememberedWidth = 500, kMinRememberedHeight = 150;

// The view-scale pop-up's items of the rates it names; item 6 shows any other.
constexpr CommandT kNudgeAgain = 10210;
constexpr SInt16 kMaxViewRate = 400;

std::string WindowTitle(const LWindow& window) {
  Str255 title;
  return ToText(window.GetDescriptor(title));
}

bool AnyWindowTitled(const std::string& title) {
  const auto& windows = DocumentWindows::List();
  return std::any_of(windows.begin(), windows.end(), [&](LWindow* w) { return w && WindowTitle(*w) == title; });
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------------

CEqDocument::CEqDocument(LCommander* super, FSSpec* spec) : LSingleDoc(super) {
  InitialWindow();
  if (spec) {
    GetEditor()->m_colors = std::make_unique<CColorTable>();
    // One message says why nothing came of the file.
    if (const std::string unreadable = UnreadableReason(*spec); !unreadable.empty())
      TellUnreadable(*spec, unreadable + ".");
    else if (!(mOpenedFile = OpenFile(*spec)))
      TellNoEquation(*spec);
    // Only the name is that of a new document: mIsNewUntitled stays false, and mOpenedFile, still
    // false, keeps the window hidden.
    if (!mOpenedFile) NameNewDoc();
  } else {
    NameNewDoc();
    mIsNewUntitled = true;
  }
  MakeWindowAndPlace(spec, true);
}

CEqDocument::CEqDocument(LCommander* super, FSSpec* spec, SInt32 clientSlot) : LSingleDoc(super) {
  InitialWindow();
  // Set before MakeWindowAndPlace, which would otherwise leave the window hidden when there is a
  // `spec`: mOpenedFile stays false here because no file is read.
  mMadeFromOutside = true;
  mClientSlot = clientSlot;
  if (spec)
    GetEditor()->m_colors = std::make_unique<CColorTable>();
  else
    NameNewDoc();
  MakeWindowAndPlace(spec, false);
}

CEqDocument::~CEqDocument() { DeleteAutoRecoveryFile(); }

void CEqDocument::InitialWindow() {
  auto* window = UReanimator::CreateObject<CEqFrameWnd>(CEqFrameWnd::kLayoutID, this);
  SetWindow(window);
  mEqView = RequirePane<CEqView>(*window, CEqView::class_ID);
  window->SetLatentSub(mEqView);
  auto* tabs = RequirePane<LPane>(*window, FourCC("EQTB"));
  auto* scroller = RequirePane<LActiveScroller>(*window, FourCC("EQSR"));
  scroller->InstallView(mEqView);
  mEqView->SetScroller(scroller);
  // Panel 1 of each palette view inserts into this window's equation.
  for (PaneIDT strip : {FourCC("EQPN"), FourCC("EQPs")})
    if (auto* palette = dynamic_cast<CEqPaletteStrip*>(RequirePane<LMultiPanelView>(*window, strip)->GetPanel(1)))
      palette->SetEqView(mEqView, tabs);
  mRecoveryFile.reset();
  mRecoveryTime = 0;
}

void CEqDocument::MakeWindowAndPlace(FSSpec* spec, bool placeWindow) {
  if (CEqPref::sAutoRecoveryON) CreateAutoRecoveryFile();
  // Listed before it is placed, because PlaceWindow counts this window too when it works out the
  // cascade step.
  DocumentWindows::Append(mWindow, WindowTitle(*mWindow));
  if (placeWindow) PlaceWindow(spec != nullptr);
  // A file that gave nothing shows no blank window: its maker closes it.
  if (spec != nullptr && !mOpenedFile && !mMadeFromOutside) return;
  mWindow->Show();
  ApplyViewRate();
  // From the start of the equation to its end, where typing goes on.
  GetEditor()->EBackTab();
  GetFrameWnd()->RedrawEquation(true);
  // A negative preference counts as 0; cast directly, -1 would become a limit of 4294967295.
  GetEditor()->m_ActionMgr.SetLimits(UInt32(std::max<SInt16>(CEqPref::sNumberOfUndoRedo, 0)));
  mWindow->Select();
}

void CEqDocument::PlaceWindow(bool fromFile) {
  // The list already holds this window: the third gives b = 2, which is 20 right and 50 down, the
  // fifteenth gives b = 14, and the sixteenth starts again at 0.
  const SInt16 b = SInt16((DocumentWindows::List().size() - 1) % kCascadeSteps);
  Rect reference = fromFile ? mLoadedWinLocation : CEqPref::sNewWinLocation;
  // A place remembered on other screens comes back onto these.
  if (!EmptyRect(&reference)) MoveRectInsideScreenBound(reference, 0, 0);
  if (CEqPref::sRemberWinLoc && !EmptyRect(&reference)) {
    mWindow->MoveWindowTo(reference.left, reference.top);
  } else {
    // The cascade starts under the toolbars' default places.
    const Point first = DefaultToolWindowPlaces(MainScreenArea(), 0).firstDocument;
    mWindow->MoveWindowTo(SInt16(first.h + b * 10), SInt16(first.v + b * 25));
  }
  if (CEqPref::sRemberWinSize && !EmptyRect(&reference)) {
    Rect bounds;
    // Read after the move, so the top left corner stays and only right and bottom change. A
    // remembered width of 300 becomes 500; one of 700 with left at 40 gives right 740.
    mWindow->GetGlobalBounds(bounds);
    bounds.right = SInt16(bounds.left + std::max<SInt16>(SInt16(reference.right - reference.left), kMinRememberedWidth));
    bounds.bottom = SInt16(bounds.top + std::max<SInt16>(SInt16(reference.bottom - reference.top), kMinRememberedHeight));
    mWindow->DoSetBounds(bounds);
  }
}

// The remembered rate of the text read applies when the preference asks and
// the view accepts it (50 % and up); the pop-up shows the rate in force.
void CEqDocument::ApplyViewRate() {
  auto* popup = dynamic_cast<LStdPopupMenu*>(mWindow->FindPaneByID(FourCC("VPOP")));
  // mLoadedViewRate is 0 until a text sets it, so a new document takes the other branch, as does a
  // rate under 50.
  if (CEqPref::sRembemberViewRate && mLoadedViewRate > 49) {
    // Capped while still 32 bits wide: 70000 gives 400, whereas narrowed first it would wrap to
    // 4464.
    const SInt16 rate = SInt16(std::min<SInt32>(mLoadedViewRate, kMaxViewRate));
    mLoadedViewRate = rate;
    GetEditor()->EView(rate);
    GetFrameWnd()->ProcessCommand(kNudgeAgain, nullptr);
    GetFrameWnd()->ShowViewRate(rate);
  } else if (popup && CEqPref::sViewRateStatus >= 1 && CEqPref::sViewRateStatus <= 10 &&
             CEqPref::sViewRateStatus <= popup->CountItems()) {
    // The preference holds an item number counted from 1, not a percentage; one outside the menu
    // leaves the pop-up as it is.
    popup->SetValue(CEqPref::sViewRateStatus);
  }
}

void CEqDocument::NameNewDoc() {
  const std::string base = IndString(kMessageStrings, docmsg::kUntitledName);
  std::string name = base;
  // With the base name and " 2" in use, the loop stops at " 3". A document under construction is
  // not in the list yet, so its own window does not count. The bound ends the search at 511, and
  // that name then stays even if a window has it.
  for (SInt16 i = 2; AnyWindowTitled(name) && i <= kMaxUntitledNumber; ++i) name = base + " " + std::to_string(i);
  SetTitle(name);
}

// The Window menu names the window as its title does, whatever renamed it.
void CEqDocument::SetTitle(const std::string& title) {
  Str255 text;
  mWindow->SetDescriptor(ToPString(title, text));
  DocumentWindows::Rename(mWindow, title);
}

// ---- What the document is -------------------------------------------------------------------

CEqFrameWnd* CEqDocument::GetFrameWnd() const { return dynamic_cast<CEqFrameWnd*>(mWindow); }

CEqEdit* CEqDocument::GetEditor() const { return mEqView ? mEqView->GetEditor() : nullptr; }

// The editor's bit decides whenever there is an editor, so an edit that sets only that bit counts
// as a change; the base class is asked only when there is none.
bool CEqDocument::IsModified() {
  const CEqEdit* editor = GetEditor();
  return editor ? (editor->m_Status & CEqEdit::kStatusModified) != 0 : LSingleDoc::IsModified();
}

// The editor's modified bit and the window's mark go together.
void CEqDocument::SetModified(bool modified) {
  LSingleDoc::SetModified(modified);
  if (CEqEdit* editor = GetEditor()) {
    editor->m_Status = UInt8(modified ? editor->m_Status | CEqEdit::kStatusModified
                                      : editor->m_Status & ~CEqEdit::kStatusModified);
    mEqView->SetDirty(modified ? 1 : 0);
  }
}

StringPtr CEqDocument::GetDescriptor(Str255 outName) const {
  // A document may hold a file that Save does not write back to; it is then not specified, and the
  // base class names it.
  if (mFile && IsSpecified()) return ToPString(MacRomanTitle(mFile->CopyName()), outName);
  return LSingleDoc::GetDescriptor(outName);
}

bool CEqDocument::UsesFileSpec(const FSSpec& spec) const { return mFile && mFile->UsesSpecifier(spec); }

bool CEqDocument::GetFSRef(FSRef& out) const {
  if (!mFile) return false;
  // `out` is written before the lookup succeeds, so its contents count only when the result is
  // true.
  out.path = mFile->GetPath();
  return FSpMakeFSRef(FSSpec{out.path}, &out) == noErr;
}

// ---- The KVF text's window lines -------------------------------------------------------------

bool DocumentWindowOf(const CEqn& doc, Str255 title, Rect& bounds) {
  for (LWindow* window : DocumentWindows::List()) {
    auto* frame = dynamic_cast<CEqFrameWnd*>(window);
    // The editor is matched by address, so an equal equation in another window is not taken.
    // Without a match `title` and `bounds` stay as the caller passed them.
    if (!frame || frame->GetEditor() != &doc) continue;
    frame->GetDescriptor(title);
    frame->GetGlobalBounds(bounds);
    return true;
  }
  return false;
}

// ---- The document's fonts -------------------------------------------------------------------

bool CEqDocument::check_dezodavov_doc_fonts() {
  CEqEdit* editor = GetEditor();
  if (!editor) return true;
  constexpr SInt32 kFirstEntry = 3, kEntries = 16;
  constexpr size_t kListLimit = 121, kListCut = 119;
  bool fine = true;
  for (SInt32 entry = kFirstEntry; entry < kEntries; ++entry) {
    unsigned char* name = editor->m_font[entry];
    if (FMGetFontFamilyFromName(name) != kInvalidFontFamily) continue;
    const SInt32 partner = eq_alternate_kv_font(name);
    if (partner >= 0) {
      Str255 partnerName;
      ToPString(g_AlternateKVFontTbl[partner], partnerName);
      if (FMGetFontFamilyFromName(partnerName) != kInvalidFontFamily) {
        // This renames the entry in the editor's own table, so the document goes on with the
        // installed partner and the entry does not count as missing. A Str63 holds 63 bytes after
        // its length, hence the cut.
        name[0] = std::min<UInt8>(partnerName[0], 63);
        std::memcpy(name + 1, partnerName + 1, name[0]);
        continue;
      }
    }
    fine = false;
    // Compares lengths, then bytes, with the entries before this one: if entries 4 and 9 hold the
    // same missing name, it is added once, though both count as missing.
    const bool listed = std::any_of(editor->m_font + kFirstEntry, editor->m_font + entry, [&](const Str63& earlier) {
      return earlier[0] == name[0] && std::memcmp(earlier + 1, name + 1, name[0]) == 0;
    });
    if (listed) continue;
    std::string list(g_missing_doc_fonts.view());
    if (!list.empty()) list += ", ";
    list.append(reinterpret_cast<const char*>(name + 1), name[0]);
    // A list grown to 130 bytes is cut to 119 and three dots, 122 in all, and the search ends
    // there, which keeps the alert's text short.
    const bool full = list.size() >= kListLimit;
    if (full) list = list.substr(0, kListCut) + "...";
    g_missing_doc_fonts = HString(list.c_str());
    if (full) break;
  }
  if (fine) return true;
  // The list goes in as text, never as a format: font names come from files.
  std::string message = IndString(kMessageStrings, docmsg::kMissingFontsFormat);
  if (const size_t at = message.find("%s"); at != std::string::npos)
    message.replace(at, 2, std::string(g_missing_doc_fonts.view()));
  Str255 text;
  CautionAlertToUser(ToPString(message, text), docmsg::kCautionAlert);
  return false;
}
