// The preference dialog's style panel (panel 2): for eleven styles a font
// pop-up and bold and italic boxes, in three groups of which only the first
// can be changed. A row shows its entry quietly; only what the user changes
// in a row of the first group is written back, so viewing never changes a
// name or a face.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/CEqPreferenceDialog.h"
#include "dialogs/QuietControls.h"
#include "model/OpenTypeFontNames.h"
#include "platform/fonts/Fonts.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LToggles.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/core/LMenuBar.h"
#include "preferences/CEqPref.h"

namespace {

constexpr SInt16 kRows = 11;
constexpr PaneIDT kFirstFontPopup = 3000, kFirstBoldBox = 3020, kFirstItalicBox = 3040;
constexpr PaneIDT kStyleGroupPopup = 3060, kReferenceNote = 3061;
// Rows 8 and 9 (the user styles) are never edited here.
constexpr SInt16 kFixedRows[] = {8, 9};
constexpr ResIDT kFontMenuID = 132;
// The last item of every font menu: a font the menu lacks shows as it.
constexpr char kBlankItem[] = "  ";
constexpr SInt16 kBold = 1, kItalic = 2;
constexpr size_t kLongestName = sizeof(Str63) - 1;

// The program's own OpenType fonts name their faces in the full name.
struct FaceSuffix {
  SInt16 face;
  const char* suffix;
};
constexpr FaceSuffix kFaceSuffixes[] = {
    {1, " Bold"}, {2, " Italic"}, {3, " Bold Italic"}, {129, " ExtraBold"}, {131, " ExtraBold Italic"},
};

std::string NameOf(const Str63& name) {
  return std::string(reinterpret_cast<const char*>(name + 1), std::min<size_t>(name[0], kLongestName));
}

// A name cut to the 63 bytes a style entry holds.
void PutName(const std::string& text, Str63& name) {
  name[0] = UInt8(std::min(text.size(), kLongestName));
  std::memcpy(name + 1, text.data(), name[0]);
}

bool IsOpenType(const std::string& name) {
  Str255 pascal;
  return isOpenTypeFont(ToPString(name, pascal), 0, nullptr);
}

bool IsInstalledFamily(const std::string& name) {
  Str255 pascal;
  const FMFontFamily family = FMGetFontFamilyFromName(ToPString(name, pascal));
  return family != 0 && family != kInvalidFontFamily;
}

// The font names the pop-ups list: the Font menu's, else the installed
// families'.
std::vector<std::string> FontMenuNames() {
  std::vector<std::string> names;
  if (LMenuBar* bar = LMenuBar::GetCurrentMenuBar())
    if (LMenu* menu = bar->FetchMenu(kFontMenuID)) {
      for (SInt16 item = 1; item <= menu->CountItems(); ++item) names.push_back(menu->GetItem(item).text);
      return names;
    }
  FMFontFamilyIterator families;
  FMCreateFontFamilyIterator(&families);
  for (FMFontFamily family; FMGetNextFontFamily(&families, &family) == noErr;) {
    Str255 name;
    if (FMGetFontFamilyName(family, name) == noErr && name[0] != 0) names.push_back(ToText(name));
  }
  FMDisposeFontFamilyIterator(&families);
  return names;
}

// A row as the panel shows it: the menu's name for the entry and the face
// its boxes show.
struct ShownStyle {
  std::string name;
  SInt16 face;
};

ShownStyle ShownStyleOf(const STYLE_TABLE& entry) {
  ShownStyle shown{NameOf(entry.name), entry.face};
  if (shown.face != 0 && shown.name.starts_with("KV") && IsOpenType(shown.name)) {
    const auto* suffix = std::ranges::find(kFaceSuffixes, shown.face, &FaceSuffix::face);
    if (suffix != std::end(kFaceSuffixes)) shown.name += suffix->suffix;
    shown.face = 0;
  }
  if (!IsInstalledFamily(shown.name)) {
    Str63 family;
    Str255 full{};
    PutName(shown.name, family);
    short face = shown.face;
    if (Expand_OTF_FamilyAndStyle_Into_Fullname(family, face, full)) shown = {ToText(full), face};
  }
  return shown;
}

}  // namespace

// ---- Creation ----

void CEqPreferenceDialog::FindStyleControls() {
  const std::vector<std::string> fonts = FontMenuNames();
  for (SInt16 r = 0; r < kRows; ++r) {
    auto* popup = RequirePane<LStdPopupMenu>(*this, kFirstFontPopup + r);
    popup->DeleteAllItems();
    for (const std::string& name : fonts) popup->AppendItem(name);
    popup->AppendItem(kBlankItem, false);
    RequirePane<LStdCheckBox>(*this, kFirstBoldBox + r);
    RequirePane<LStdCheckBox>(*this, kFirstItalicBox + r);
  }
  ShowQuietly(RequirePane<LControl>(*this, kStyleGroupPopup), 1);
  RequirePane<LPane>(*this, kReferenceNote)->Hide();
}

// ---- Showing ----

void CEqPreferenceDialog::Set_Style_Value(const STYLE_TABLE* table) {
  if (table == nullptr) return;
  if (table != m_Working.styles) std::copy_n(table, kStyleTableCount, m_Working.styles);
  m_TouchedStyles.fill(false);
  for (SInt16 r = 0; r < kRows; ++r) ShowStyleRow(r);
}

void CEqPreferenceDialog::ShowStyleRow(SInt16 r) {
  const ShownStyle shown = ShownStyleOf(m_Working.styles[m_StyleGroup * kRows + r]);
  auto* popup = RequirePane<LStdPopupMenu>(*this, kFirstFontPopup + r);
  SInt16 item = find_menu_string(*popup, shown.name);
  SInt16 face = shown.face;
  if (item == 0 && IsOpenType(shown.name)) {
    Str63 full, family;
    PutName(shown.name, full);
    short simplified = face;
    Simplify_OTF_FullName_Into_FamilyAndFace(full, face, family, simplified);
    item = find_menu_string(*popup, NameOf(family));
    face = simplified;
  }
  ShowQuietly(popup, item != 0 ? item : popup->CountItems());
  const bool boxesOpen = CEqPref::sFontMenuOption == 1 || !IsOpenType(shown.name);
  ShowStyleBoxes(r, boxesOpen, face);
  const bool editable = m_StyleGroup == 0 && std::ranges::find(kFixedRows, r) == std::end(kFixedRows);
  for (PaneIDT pane : {kFirstFontPopup + r, kFirstBoldBox + r, kFirstItalicBox + r})
    if (!editable) RequirePane<LPane>(*this, pane)->Disable();
  if (editable) popup->Enable();
}

void CEqPreferenceDialog::ShowStyleBoxes(SInt16 r, bool open, SInt16 face) {
  for (auto [pane, bit] : {std::pair{kFirstBoldBox + r, kBold}, std::pair{kFirstItalicBox + r, kItalic}}) {
    auto* box = RequirePane<LControl>(*this, pane);
    ShowQuietly(box, open && (face & bit) != 0);
    open ? box->Enable() : box->Disable();
  }
}

SInt16 CEqPreferenceDialog::find_menu_string(const LStdPopupMenu& menu, const std::string& text) {
  if (text.empty()) return 0;
  for (SInt16 item = 1; item <= menu.CountItems(); ++item)
    if (menu.GetItemText(item) == text) return item;
  return 0;
}

// ---- Changes ----

bool CEqPreferenceDialog::TakeStyleMessage(MessageT message) {
  if (message == kStyleGroupPopup) {
    Get_Style_Value();
    m_StyleGroup = SInt16(std::clamp<SInt32>(RequirePane<LControl>(*this, kStyleGroupPopup)->GetValue() - 1, 0, 2));
    m_StyleGroup == 0 ? RequirePane<LPane>(*this, kReferenceNote)->Hide()
                      : RequirePane<LPane>(*this, kReferenceNote)->Show();
    Set_Style_Value(m_Working.styles);
    return true;
  }
  const SInt32 r = SInt32(message) - kFirstFontPopup;
  if (r >= 0 && r < kRows) {
    m_TouchedStyles[size_t(r)] = true;
    auto* popup = RequirePane<LStdPopupMenu>(*this, PaneIDT(message));
    const std::string chosen = popup->GetItemText(SInt16(popup->GetValue()));
    const STYLE_TABLE& entry = m_Working.styles[m_StyleGroup * kRows + r];
    ShowStyleBoxes(SInt16(r), CEqPref::sFontMenuOption == 1 || !IsOpenType(chosen), entry.face);
    return true;
  }
  for (PaneIDT first : {kFirstBoldBox, kFirstItalicBox}) {
    const SInt32 row = SInt32(message) - first;
    if (row >= 0 && row < kRows) {
      m_TouchedStyles[size_t(row)] = true;
      return true;
    }
  }
  return false;
}

// Rows of the first group the user changed: a real font chosen gives its
// name (the blank item keeps the entry's), the boxes give the face.
void CEqPreferenceDialog::Get_Style_Value() {
  if (m_StyleGroup != 0) return;
  for (SInt16 r = 0; r < kRows; ++r) {
    if (!m_TouchedStyles[size_t(r)]) continue;
    STYLE_TABLE& entry = m_Working.styles[r];
    auto* popup = RequirePane<LStdPopupMenu>(*this, kFirstFontPopup + r);
    if (popup->GetValue() != popup->CountItems()) PutName(popup->GetItemText(SInt16(popup->GetValue())), entry.name);
    const bool bold = RequirePane<LControl>(*this, kFirstBoldBox + r)->GetValue() != 0;
    const bool italic = RequirePane<LControl>(*this, kFirstItalicBox + r)->GetValue() != 0;
    entry.face = SInt16((bold ? kBold : 0) | (italic ? kItalic : 0));
  }
  m_TouchedStyles.fill(false);
}
