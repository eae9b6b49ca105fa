/*
 * Runs the modal colour editor on a copy of a colour. processNewColorNameDlg makes the dialog,
 * Start fills it, and each message from DoDialog goes to Respond until that answers OK or Cancel.
 * m_Colour is the state the handlers share: SetColorValues stores a colour there and shows it in
 * the controls, GetColorValues reads the controls back, and the preview is painted from its rgb.
 * What a model shows and accepts comes from the kLayouts table, so a change of model is mostly a
 * change of row there.
 */
#include "toolwindows/CColorNameDlg.h"

#include <cstdio>
#include <optional>

#include "foundation/HString.h"
#include "foundation/MessageItems.h"
#include "foundation/alerts.h"
#include "model/ColorConvert.h"
#include "platform/alerts/Alerts.h"
#include "platform/draw/ColorSync.h"
#include "platform/draw/Quickdraw.h"
#include "platform/framework/controls/LEditText.h"
#include "platform/framework/controls/LGroupBox.h"
#include "platform/framework/controls/LImageControls.h"
#include "platform/framework/controls/LPopupMenus.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/framework/core/UDrawingState.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/framework/dialogs/StModalDrawingState.h"
#include "platform/nav/ColorPicker.h"
#include "platform/resources/Resources.h"
#include "toolwindows/HUnitEditText.h"

namespace {

constexpr SInt16 kColorStrings = 223;
constexpr SInt16 kFirstKeywordItem = 3;  // items 1 and 2 come with the pop-up

// How the fields of a model are shown and what they take.
enum class FieldInput { kByte, kPercent, kHex };
struct ModelLayout {
  SInt16 labels[4];       // STR# 223 items of labels 2111-2114 (0: label and field hidden)
  const char* units[4];   // units 2115-2118 (null: hidden)
  bool secondFieldEnabled;
  bool keywords;          // pop-up 2125 and its label
  bool kindEnabled;       // group 2200
  FieldInput input;
};
// The rows stand in the order of the model numbers, since LayoutOf takes row model - 1. A new
// model needs its row at the matching place and a wider range test in LayoutOf.
constexpr ModelLayout kLayouts[] = {
    // RGB
    {{7, 8, 9, 0}, {nullptr, nullptr, nullptr, nullptr}, true, false, true, FieldInput::kByte},
    // CMYK
    {{10, 11, 12, 13}, {"%", "%", "%", "%"}, true, false, true, FieldInput::kPercent},
    // Gray: the ink, and the brightness it leaves
    {{14, 15, 0, 0}, {"%", "%", nullptr, nullptr}, false, false, false, FieldInput::kPercent},
    // Web
    {{7, 8, 9, 0}, {"(Hex)", "(Hex)", "(Hex)", nullptr}, true, true, true, FieldInput::kHex},
};

const ModelLayout* LayoutOf(SInt16 model) {
  // Null for a model outside the range. Callers test for it and leave the controls that depend on
  // the layout as they are.
  return model >= kColorModelRGB && model <= kColorModelWeb ? &kLayouts[model - 1] : nullptr;
}

std::string IndexedText(SInt16 list, SInt16 index) {
  Str255 text;
  GetIndString(text, list, index);
  return ToText(text);
}

void ShowIf(LPane* pane, bool shown) {
  if (shown) pane->Show();
  else pane->Hide();
}
void EnableIf(LPane* pane, bool enabled) {
  if (enabled) pane->Enable();
  else pane->Disable();
}

void SetInput(HUnitEditText* field, FieldInput input) {
  field->SetHexadecimal(input == FieldInput::kHex);
  field->SetAllowDecimalPoint(input == FieldInput::kPercent);
  // Percent fields take decimals up to 100; byte and hexadecimal fields end at 255, which is FF.
  field->SetUnitMaxValue(input == FieldInput::kPercent ? 100.0f : 255.0f);
}

std::string Hex(UInt32 byte) {
  // Two digits and the closing zero. The mask keeps the text at two digits whatever the higher
  // bits hold: 0xFF80 gives "80".
  char text[3];
  std::snprintf(text, sizeof text, "%02X", unsigned(byte & 0xFF));
  return text;
}

}  // namespace

// ---- Set-up ----

void CColorNameDlg::FinishCreateSelf() {
  LDialogBox::FinishCreateSelf();
  m_Name = RequirePane<LEditText>(*this, kNameField);
  m_Generated = RequirePane<LStaticText>(*this, kGeneratedName);
  m_GenerateBox = RequirePane<LControl>(*this, kGenerateBox);
  m_Model = RequirePane<LPopupGroupBox>(*this, kModelPopup);
  // The pane ids of a row run on from its first one, so i = 2 takes field 2103, label 2113 and
  // unit 2117.
  for (int i = 0; i < 4; ++i) {
    m_Fields[i] = RequirePane<HUnitEditText>(*this, kFirstField + i);
    m_Labels[i] = RequirePane<LStaticText>(*this, kFirstLabel + i);
    m_Units[i] = RequirePane<LStaticText>(*this, kFirstUnit + i);
  }
  m_Keywords = RequirePane<LStdPopupMenu>(*this, kKeywordPopup);
  m_KeywordLabel = RequirePane<LStaticText>(*this, kKeywordLabel);
  // The preview is drawn in the picture control's frame, by the dialog: the
  // control itself would cover it.
  m_Preview = RequirePane<LPictureControl>(*this, kPreview);
  m_Preview->Hide();
  m_KindGroup = RequirePane<LPane>(*this, kKindGroup);
  m_Process = RequirePane<LControl>(*this, kProcessRadio);
  m_Spot = RequirePane<LControl>(*this, kSpotRadio);
  m_Overprint[0] = RequirePane<LControl>(*this, kOverprintAuto);
  m_Overprint[1] = RequirePane<LControl>(*this, kOverprintAlways);
  m_Overprint[2] = RequirePane<LControl>(*this, kOverprintNever);
  // The keywords are added in table order behind the pop-up's own two items, so item 3 is table
  // entry 0. KeywordShown depends on this order.
  for (SInt32 i = 0; i < kWebColorCount; ++i)
    m_Keywords->AppendItem(std::to_string(WebColorTable[i].number) + "  " + WebColorTable[i].name);
}

void CColorNameDlg::Start(const COLOR_UNIT& colour) {
  m_GenerateBox->SetValue(0);
  m_Generated->Hide();
  for (HUnitEditText* field : m_Fields) field->SetUnitMinValue(0);
  SetColorValues(colour);
  // The first byte is the length of a Pascal string. A colour without a name leaves the name field
  // and the target untouched.
  if (colour.name[0] != 0) setColorNameToEditText(colour.name);
}

void CColorNameDlg::setColorNameToEditText(ConstStr255Param name) {
  m_Name->SetText(std::string(PStrView(name)));
  SwitchTarget(m_Name);
}

// ---- Showing and reading a colour ----

void CColorNameDlg::SetColorValues(const COLOR_UNIT& colour) {
  // Stored before the controls are set, so a ChangeModel that comes from setting the pop-up finds
  // the model equal and returns.
  m_Colour = colour;
  m_Model->SetValue(colour.model);
  if (colour.model == kColorModelGray) {
    m_KindGroup->Disable();
  } else if (LayoutOf(colour.model)) {
    m_KindGroup->Enable();
    (colour.kind == kColorKindCustom ? m_Spot : m_Process)->SetValue(1);
    (colour.kind == kColorKindCustom ? m_Process : m_Spot)->SetValue(0);
    // The colour's settings are the model's (::), not the radios' pane ids.
    const int on = colour.overprint == ::kOverprintAlways ? 1 : colour.overprint == ::kOverprintNever ? 2 : 0;
    // Index 0 is automatic, 1 always and 2 never, as in m_Overprint. A setting that is neither
    // always nor never shows as automatic, and exactly one button ends up on.
    for (int i = 0; i < 3; ++i) m_Overprint[i]->SetValue(i == on ? 1 : 0);
  } else {
    m_KindGroup->Disable();
  }
  const ColorFieldTexts texts = ColorFieldsOf(colour);
  for (int i = 0; i < 4; ++i) m_Fields[i]->SetText(texts[size_t(i)]);
  AdjustValues(colour);
  DrawScreenColor(colour.rgb);
}

void CColorNameDlg::AdjustValues(const COLOR_UNIT& colour) {
  const ModelLayout* layout = LayoutOf(colour.model);
  if (layout == nullptr) return;
  for (int i = 0; i < 4; ++i) {
    // Label number 0 hides the label and its field together: RGB shows three fields, CMYK four and
    // gray two.
    const bool shown = layout->labels[i] != 0;
    if (shown) m_Labels[i]->SetText(IndexedText(kColorStrings, layout->labels[i]));
    ShowIf(m_Labels[i], shown);
    ShowIf(m_Fields[i], shown);
    SetInput(m_Fields[i], layout->input);
    if (layout->units[i]) m_Units[i]->SetText(layout->units[i]);
    ShowIf(m_Units[i], layout->units[i] != nullptr);
  }
  // Gray's second field is for display: FieldChanged fills it from the first, so it takes no
  // typing.
  EnableIf(m_Fields[1], layout->secondFieldEnabled);
  ShowIf(m_Keywords, layout->keywords);
  ShowIf(m_KeywordLabel, layout->keywords);
  EnableIf(m_KindGroup, layout->kindEnabled);
}

ColorFieldTexts CColorNameDlg::FieldTexts() const {
  ColorFieldTexts texts;
  for (int i = 0; i < 4; ++i) texts[size_t(i)] = m_Fields[i]->GetText();
  return texts;
}

void CColorNameDlg::GetColorValues(COLOR_UNIT& colour) {
  colour.model = SInt16(m_Model->GetValue());
  // For gray, kind and overprint are not read from the radio buttons, as their group is disabled.
  if (colour.model == kColorModelGray) {
    ReadColorFields(colour.model, FieldTexts(), colour);
    return;
  }
  colour.kind = m_Process->GetValue() != 0 ? kColorKindProcess : kColorKindCustom;
  if (LayoutOf(colour.model) == nullptr) return;
  ReadColorFields(colour.model, FieldTexts(), colour);
  // Automatic is the fallback when neither of the other two buttons is on.
  colour.overprint = m_Overprint[1]->GetValue() != 0   ? ::kOverprintAlways
                     : m_Overprint[2]->GetValue() != 0 ? ::kOverprintNever
                                                       : ::kOverprintAuto;
}

void CColorNameDlg::DrawScreenColor(const RGBColor& rgb) {
  Rect frame;
  // The hidden preview pane still supplies its frame, in port coordinates. The dialog draws in its
  // own local ones, hence the two corner conversions; a Point is built as v, h, so top comes
  // before left.
  if (!FocusDraw() || !m_Preview->CalcPortFrameRect(frame)) return;
  Point topLeft{frame.top, frame.left}, bottomRight{frame.bottom, frame.right};
  PortToLocalPoint(topLeft);
  PortToLocalPoint(bottomRight);
  frame = Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
  StColorState colours;
  const RGBColor black{0, 0, 0};
  RGBForeColor(&black);
  FrameRect(&frame);
  // Without the inset the colour would paint over the black frame.
  InsetRect(&frame, 1, 1);
  RGBForeColor(&rgb);
  PaintRect(&frame);
}

void CColorNameDlg::DrawSelf() {
  // The base draws first, so the preview ends up on top of it.
  LDialogBox::DrawSelf();
  DrawScreenColor(m_Colour.rgb);
}

// ---- Names ----

bool CColorNameDlg::Generating() const { return m_GenerateBox->GetValue() != 0; }

SInt32 CColorNameDlg::KeywordShown() const {
  const SInt32 item = m_Keywords->GetValue();
  // Item 3 gives keyword 0 and item 5 keyword 2; the first two items, or no item, give -1.
  return item >= kFirstKeywordItem ? item - kFirstKeywordItem : -1;
}

std::string CColorNameDlg::generateColorName() {
  const SInt16 model = SInt16(m_Model->GetValue());
  // The keyword shown counts for the web model alone. For other models the pop-up is hidden and
  // may still hold an old choice, so -1 is passed.
  return GeneratedColorName(model, FieldTexts(), m_Spot->GetValue() != 0,
                            model == kColorModelWeb ? KeywordShown() : -1);
}

std::string CColorNameDlg::getColorName() {
  // The two sources are fitted differently, but both results carry the flags for the alerts below.
  // The user sees those before Respond tests for an empty name.
  FittedColorName fitted = Generating() ? CutColorName(generateColorName()) : FitColorName(m_Name->GetText());
  if (fitted.replaced) NoteAlertToUser(kMessageStrings, msg::kNameCharactersReplaced);
  if (fitted.cut) NoteAlertToUser(kMessageStrings, msg::kNameShortened);
  return fitted.name;
}

void CColorNameDlg::RegenerateName() {
  if (Generating()) m_Generated->SetText(generateColorName());
}

// ---- The run ----

CColorNameDlg::Outcome CColorNameDlg::Respond(MessageT message) {
  switch (message) {
    case msg_OK: {
      const std::string name = getColorName();
      if (name.empty()) {
        NoteAlertToUser(kMessageStrings, msg::kColourNameMissing);
        // The dialog stays open with its entries, so the user can type a name or press Cancel.
        return Outcome::kGoOn;
      }
      PStrSet(m_Colour.name, name, kLongestColorName);
      // The controls are read once more here, so the result matches what they show whatever
      // messages came before.
      GetColorValues(m_Colour);
      return Outcome::kOK;
    }
    case msg_Cancel: return Outcome::kCancel;
    case kGenerateBox:
      if (Generating()) {
        // The typed name is hidden, not cleared, so it is there again when the box is switched
        // off.
        m_Name->Disable();
        m_Name->Hide();
        RegenerateName();
        m_Generated->Show();
      } else {
        m_Generated->Hide();
        m_Name->Enable();
        m_Name->Show();
        SwitchTarget(m_Name);
      }
      break;
    case kModelPopup: ChangeModel(); break;
    case kFirstField:
    case kFirstField + 1:
    case kFirstField + 2:
    case kFirstField + 3: FieldChanged(); break;
    case kPickerButton: PickColour(); break;
    case kKeywordPopup: ChooseKeyword(); break;
    case kProcessRadio:
    // The kind goes into the generated name, so the name is made again.
    case kSpotRadio: RegenerateName(); break;
    // The overprint is kept in m_Colour at once because ChangeModel and PickColour hand a copy of
    // it to SetColorValues, which sets these buttons again from that copy.
    case kOverprintAuto: m_Colour.overprint = ::kOverprintAuto; break;
    case kOverprintAlways: m_Colour.overprint = ::kOverprintAlways; break;
    case kOverprintNever: m_Colour.overprint = ::kOverprintNever; break;
    default: break;
  }
  return Outcome::kGoOn;
}

void CColorNameDlg::ChangeModel() {
  const SInt16 model = SInt16(m_Model->GetValue());
  if (model == m_Colour.model) return;
  COLOR_UNIT converted = m_Colour;
  // The conversion works on a copy. If it fails, m_Colour is intact and the pop-up goes back to
  // the model it had.
  if (!ConvertColorModel(converted, model)) {
    SysBeep(1);
    m_Model->SetValue(m_Colour.model);
    return;
  }
  SetColorValues(converted);
  RegenerateName();
}

void CColorNameDlg::FieldChanged() {
  GetColorValues(m_Colour);
  DrawScreenColor(m_Colour.rgb);
  if (m_Colour.model == kColorModelGray) {
    char text[32];
    // The brightness is the stored gray as a share of 65535: 65535 shows 100 and 0 shows 0, the
    // reverse of the ink typed in the first field.
    float2str(float(m_Colour.components[0] * 100.0 / 65535.0), 2, text, false);
    m_Fields[1]->SetText(text);
  }
  if (m_Colour.model == kColorModelWeb) SynchroniseKeywords();
  RegenerateName();
}

void CColorNameDlg::SynchroniseKeywords() {
  // Item 0 stands for no mark. The old mark has to go before m_CheckedKeyword is overwritten, or
  // two items would stay checked.
  if (m_CheckedKeyword != 0) m_Keywords->SetItemMark(m_CheckedKeyword, kNoMark);
  const WebKeywordItems items = WebKeywordItemsOf(WebValueOf(m_Colour));
  m_Keywords->SetValue(items.chosen);
  m_CheckedKeyword = items.checked;
  if (items.checked != 0) m_Keywords->SetItemMark(items.checked, kCheckMark);
}

void CColorNameDlg::PickColour() {
  RGBColor picked;
  if (PickColor(m_Colour.rgb, picked)) {
    // Name, kind and overprint come along in the copy; the colour values are replaced below. For
    // RGB and web the picked 16-bit channels are the components as they are.
    COLOR_UNIT colour = m_Colour;
    colour.rgb = picked;
    colour.components[0] = picked.red;
    colour.components[1] = picked.green;
    colour.components[2] = picked.blue;
    if (colour.model == kColorModelCMYK) {
      // The conversion is done in place and fills four components, so the 0 given as the fourth is
      // just a placeholder. The rgb stays as picked.
      CMColor c{{picked.red, picked.green, picked.blue, 0}};
      ConvertRGBtoCMYK(&c, &c);
      std::copy(std::begin(c.component), std::end(c.component), colour.components);
    } else if (colour.model == kColorModelGray) {
      const UInt16 gray = CMConvertRGBToGray(picked);
      colour.components[0] = gray;
      // The preview is painted from rgb, so it must become gray too.
      colour.rgb = RGBColor{gray, gray, gray};
    }
    SetColorValues(colour);
  }
  RegenerateName();
}

void CColorNameDlg::ChooseKeyword() {
  const SInt32 keyword = KeywordShown();
  if (keyword < 0 || keyword >= kWebColorCount) return;
  const UInt32 value = WebColorTable[keyword].value;
  // The value is packed as 0xRRGGBB and the shifts leave higher bits in place; the masks below
  // drop them. 0xFF8000 gives the bytes FF, 80 and 00.
  const UInt32 bytes[3] = {value >> 16, value >> 8, value};
  UInt16 channels[3];
  for (int i = 0; i < 3; ++i) {
    m_Fields[i]->SetText(Hex(bytes[i]));
    // Scales 0 to 255 onto 0 to 65535, a factor of 257: 0x80 becomes 32896 and 0xFF becomes 65535.
    channels[i] = UInt16((bytes[i] & 0xFF) * 65535 / 255);
  }
  m_Colour.rgb = RGBColor{channels[0], channels[1], channels[2]};
  DrawScreenColor(m_Colour.rgb);
  RegenerateName();
}

bool processNewColorNameDlg(COLOR_UNIT& colour) {
  // Declared before the handler, so it is destroyed after it: the drawing state comes back once
  // the dialog is gone.
  StModalDrawingState drawing;
  // Optional, so that construction can fail inside the try while the handler lives on for the
  // whole run.
  std::optional<StDialogHandler> handler;
  try {
    handler.emplace(kColorNameLayout, nullptr);
  } catch (const LException&) {
    return false;
  }
  auto* dialog = dynamic_cast<CColorNameDlg*>(handler->GetDialog());
  if (dialog == nullptr) return false;
  dialog->Start(colour);
  for (;;) {
    switch (dialog->Respond(handler->DoDialog())) {
      case CColorNameDlg::Outcome::kGoOn: break;
      // The caller's colour changes here alone, so Cancel leaves it as it was.
      case CColorNameDlg::Outcome::kOK: colour = dialog->Result(); return true;
      case CColorNameDlg::Outcome::kCancel: return false;
    }
  }
}
