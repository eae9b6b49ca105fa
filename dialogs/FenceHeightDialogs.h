// The fence height dialog ('AJFH', layouts 1107 for fences and 1121 for
// fences above and below) and the script box dialog ('SBXA', layout 1106).
#pragma once

#include <array>

#include "foundation/HUnit.h"
#include "platform/framework/dialogs/LDialogBox.h"

class HUnitEditText;
class LCheckBoxGroupBox;
class LPopupGroupBox;
class LStaticText;
class LStdPopupMenu;
class LStdRadioButton;

// A fence's height mode (a signed step count, -10 to 10) chosen from a
// pop-up, and the length of one step, which may be edited once its box is
// ticked; two texts show how much the mode adds to the fence.
class CEqAdjustFenceHeight : public LDialogBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("AJFH");
  static constexpr ResIDT kFenceLayout = 1107;
  static constexpr ResIDT kHorizontalFenceLayout = 1121;
  enum : PaneIDT {
    kStepsPopup = 1001,
    kStepField = 1002,
    kStepUnitPopup = 1003,
    kHalfText = 1004,
    kDisplayUnitPopup = 1005,
    kEditStepBox = 1006,
    kAddedText = 1007,
  };
  // Item 1 is mode 10, item 21 mode -10.
  static constexpr SInt16 kModeOfFirstItem = 11;

  explicit CEqAdjustFenceHeight(LStream* stream) : LDialogBox(stream) {}

  // Per-cent steps are taken relative to this size (points).
  void SetReferenceSize(float points) { m_ReferenceSize = points; }
  // The mode, and the step when given; height is not shown.
  void Set_Values(short mode, const HUnit* step, float height);
  short Get_Value() const;
  // The step as typed in the step's unit; a text that is no number keeps
  // the step given. Nothing for a null argument.
  void Get_Value(HUnit* step);
  void ShowAdjustedValue();

  void ListenToMessage(MessageT message, void* ioParam) override;

 protected:
  void FinishCreateSelf() override;

 private:
  // The typed number, when it is one, as the kept step's value; the kept
  // step then in the unit its pop-up shows.
  void TakeTypedStep();
  // The number typed, unless the field is empty or holds none.
  bool ReadTypedStep(float& typed) const;
  void ShowStep();

  LStdPopupMenu* m_Steps = nullptr;
  LStdPopupMenu* m_StepUnit = nullptr;
  LStdPopupMenu* m_DisplayUnit = nullptr;
  HUnitEditText* m_StepField = nullptr;
  LStaticText* m_Half = nullptr;
  LStaticText* m_Added = nullptr;
  LCheckBoxGroupBox* m_EditStep = nullptr;
  HUnit m_Step{HUnit::kPoint, 0};
  float m_ReferenceSize = 12;
};

// A script box's alignment (0-5) and baseline shift (per cent of the font
// size, -100 to 100), and which of the three default sets (full, script,
// script of script size) the default buttons address.
class CEqScriptBoxAlign : public LDialogBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("SBXA");
  static constexpr ResIDT kLayout = 1106;
  enum : PaneIDT { kFirstAlignment = 1000, kShiftField = 1010, kShiftUnit = 1011, kDefaultSet = 1100 };
  static constexpr SInt16 kShiftLimit = 100;

  explicit CEqScriptBoxAlign(LStream* stream) : LDialogBox(stream) {}

  void Set_Value(short set, char align, short shift);
  short Get_Value() const;
  // The shift typed, within -100 to 100.
  short Get_ShiftValue() const;

 protected:
  void FinishCreateSelf() override;

 private:
  LPopupGroupBox* m_DefaultSet = nullptr;
  std::array<LStdRadioButton*, 6> m_Alignments{};
  LStdPopupMenu* m_Unit = nullptr;
  HUnitEditText* m_Shift = nullptr;
};
