// The colour editor dialog ('COLN', layout 1805): a colour's model (pop-up
// 2100: RGB, CMYK, Gray, Web), its components (fields 2101-2104, labelled
// and checked as the model asks), the web keywords (pop-up 2125), its kind
// (process 2201, spot 2202), its overprint (automatic 2205, always 2206,
// never 2207), a preview (the frame of pane 2123) and its name, typed
// ('clna') or generated from the values (box 2010, shown in 2011).
#pragma once

#include "model/ColorTable.h"
#include "platform/framework/dialogs/LDialogBox.h"
#include "toolwindows/ColorEditorValues.h"

class HUnitEditText;
class LControl;
class LEditText;
class LPictureControl;
class LPopupGroupBox;
class LStaticText;
class LStdPopupMenu;

inline constexpr ResIDT kColorNameLayout = 1805;

class CColorNameDlg : public LDialogBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("COLN");
  enum : PaneIDT {
    kNameField = FourCC("clna"),
    kGenerateBox = 2010,
    kGeneratedName = 2011,
    kModelPopup = 2100,
    kFirstField = 2101,
    kFirstLabel = 2111,
    kFirstUnit = 2115,
    kPickerButton = 2122,
    kPreview = 2123,
    kKeywordPopup = 2125,
    kKeywordLabel = 2126,
    kKindGroup = 2200,
    kProcessRadio = 2201,
    kSpotRadio = 2202,
    kOverprintAuto = 2205,
    kOverprintAlways = 2206,
    kOverprintNever = 2207,
  };
  // What a message did to the dialog's run.
  enum class Outcome { kGoOn, kOK, kCancel };

  explicit CColorNameDlg(LStream* stream) : LDialogBox(stream) {}

  // Fills the dialog from the colour to edit: name box off, fields from 0.
  void Start(const COLOR_UNIT& colour);
  // Handles one message of the dialog's run.
  Outcome Respond(MessageT message);
  // The colour edited, once Respond said OK.
  const COLOR_UNIT& Result() const { return m_Colour; }

  void SetColorValues(const COLOR_UNIT& colour);
  void GetColorValues(COLOR_UNIT& colour);
  void AdjustValues(const COLOR_UNIT& colour);
  void DrawScreenColor(const RGBColor& rgb);
  // The name from the fields; empty for a model without one.
  std::string generateColorName();
  // The generated or the typed name, made fit (with its alerts).
  std::string getColorName();
  void setColorNameToEditText(ConstStr255Param name);

  void DrawSelf() override;

 protected:
  void FinishCreateSelf() override;

 private:
  void RegenerateName();
  void ChangeModel();
  void FieldChanged();
  void PickColour();
  void ChooseKeyword();
  void SynchroniseKeywords();
  bool Generating() const;
  SInt32 KeywordShown() const;
  ColorFieldTexts FieldTexts() const;

  COLOR_UNIT m_Colour{};
  LEditText* m_Name = nullptr;
  LStaticText* m_Generated = nullptr;
  LControl* m_GenerateBox = nullptr;
  LPopupGroupBox* m_Model = nullptr;
  HUnitEditText* m_Fields[4] = {};
  LStaticText* m_Labels[4] = {};
  LStaticText* m_Units[4] = {};
  LStdPopupMenu* m_Keywords = nullptr;
  LPane* m_KeywordLabel = nullptr;
  LPictureControl* m_Preview = nullptr;  // its frame only
  LPane* m_KindGroup = nullptr;
  LControl* m_Process = nullptr;
  LControl* m_Spot = nullptr;
  LControl* m_Overprint[3] = {};  // automatic, always, never
  SInt16 m_CheckedKeyword = 0;
};

// Runs the colour editor on a copy of the colour: true, with the colour
// replaced by the edited one, on OK; false on Cancel or when the dialog
// cannot be made.
bool processNewColorNameDlg(COLOR_UNIT& colour);

// A dialog box without behaviour of its own ('OCDL').
class COtherColorDlg : public LDialogBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("OCDL");
  using LDialogBox::LDialogBox;
};
