// The two fence dialogs: side fences (left and right, 'CnFT', layout 1119)
// and a fence above or below the content ('BrFc', layout 1120). Each offers
// kinds by radio buttons in two columns, previews them, starts from the
// fence at the caret of the front document and edits its height offset.
// Both serve the palette items that insert a fence and, with the change
// box ticked, the change of the fence at the caret.
#pragma once

#include <array>

#include "editor/core/EqEditorServices.h"
#include "model/EqKinds.h"
#include "platform/framework/controls/LButtons.h"
#include "platform/framework/controls/LGroupBox.h"
#include "platform/framework/controls/LPicture.h"
#include "platform/framework/controls/LToggles.h"
#include "platform/framework/dialogs/LDialogBox.h"

class CEq;
class CEqEdit;

// Registers both dialog classes under their class ids.
void RegisterFenceDialogClasses();

// What both dialogs share: the editor and the fence at its caret, the
// change box (2010), the height button (2012) and the height offset, OK.
class CEqFenceDialog : public LDialogBox {
 public:
  enum : PaneIDT {
    kFirstLeftButton = 1000,  // the top column in 'BrFc'
    kFirstRightButton = 1500,  // the bottom column in 'BrFc'
    kFirstPreview = 2000,
    kSecondPreview = 2001,
    kChangeBox = 2010,
    kSecondBox = 2011,  // matching pair ('CnFT'), label box ('BrFc')
    kHeightButton = 2012,
  };

  CEqEdit* GetEdit() const { return m_Edit; }
  CEq* GetFence() const { return m_Fence; }
  SInt32 GetOffset() const { return m_Offset; }

 protected:
  // kinds: the fence templates this dialog changes; heightDialog: the
  // fence height dialog its height button opens.
  CEqFenceDialog(LStream* stream, const EQTEMP* kinds, SInt32 kindCount, const EqFenceHeightDialog& heightDialog);

  void FinishCreateSelf() override;
  // The change box and the height offset from the fence at the caret; the
  // fence, or null.
  CEq* SetCommonValues(bool force);
  // Handles what both dialogs share; false for a message it leaves to the
  // dialog (a radio button).
  bool ListenToCommon(MessageT message, void* ioParam);
  // The picture of a preview pane.
  void ShowPicture(LPicture* preview, ResIDT picture);

  template <class T>
  T* Pane(PaneIDT id) {
    return RequirePane<T>(*this, id);
  }

  LStdCheckBox* m_ChangeBox = nullptr;
  LStdCheckBox* m_SecondBox = nullptr;
  LStdButton* m_HeightButton = nullptr;
  LPicture* m_FirstPreview = nullptr;
  LPicture* m_SecondPreview = nullptr;

 private:
  void RunHeightDialog();
  // The button's title with the offset after it when not 0.
  void ShowOffsetInTitle();

  const EQTEMP* m_Kinds;
  SInt32 m_KindCount;
  EqFenceHeightDialog m_HeightDialog;
  CEqEdit* m_Edit = nullptr;
  CEq* m_Fence = nullptr;
  SInt32 m_StartOffset = 0;
  SInt32 m_Offset = 0;
};

class CEqChangeFenceType : public CEqFenceDialog {
 public:
  static constexpr ClassIDT class_ID = FourCC("CnFT");
  static constexpr SInt32 kKindCount = 29;
  static constexpr SInt32 kNonePosition = 28;
  // What the dialog offers where the caret is in no fence: parentheses.
  static constexpr EQVARIABLE kNewLeft = EQVARIABLE_LPAREN;
  static constexpr EQVARIABLE kNewRight = EQVARIABLE_RPAREN;

  explicit CEqChangeFenceType(LStream* stream);

  void Set_Values(bool force);
  // The kinds of the first button on in each column (-1: none); whether
  // the change box is ticked.
  bool Get_Values(EQVARIABLE& left, EQVARIABLE& right, int& offset) const;
  void ListenToMessage(MessageT message, void* ioParam) override;

  // The kind at a position and the position of a kind (-1: not there).
  static EQVARIABLE KindAt(SInt32 position);
  static SInt32 PositionOf(SInt32 kind);
  static bool IsOffered(SInt32 position);
  // The kind that closes (or opens) the one at a position.
  static SInt32 PairPartner(SInt32 position);

 protected:
  void FinishCreateSelf() override;

 private:
  void ShowColumn(std::array<LStdRadioButton*, kKindCount>& column, LPicture* preview, SInt32 kind);
  void EnableOffered(std::array<LStdRadioButton*, kKindCount>& column);

  std::array<LStdRadioButton*, kKindCount> m_Left{};
  std::array<LStdRadioButton*, kKindCount> m_Right{};
};

class CEqChangeHorizontalFence : public CEqFenceDialog {
 public:
  static constexpr ClassIDT class_ID = FourCC("BrFc");
  static constexpr SInt32 kKindCount = 36;
  enum : PaneIDT { kTopGroup = 2002, kBottomGroup = 2003 };
  // What the dialog offers where the caret is in no such fence: the kind at
  // this position, below the content.
  static constexpr SInt32 kNewPosition = 0;

  explicit CEqChangeHorizontalFence(LStream* stream);

  void Set_Values(bool force);
  // The first button on, top before bottom at each position, sets top or
  // bottom (the other stays -1); label is the label box.
  bool Get_Values(EQVARIABLE& top, EQVARIABLE& bottom, bool& label, int& offset) const;
  void ListenToMessage(MessageT message, void* ioParam) override;

  static SInt32 Get_Index_from_FenceType(EQVARIABLE kind);
  static EQVARIABLE KindAt(SInt32 position);
  // The symbol value a new fence of the kind at a position gets.
  static SInt32 ValueAt(SInt32 position);
  static bool IsOffered(SInt32 position);

 protected:
  void FinishCreateSelf() override;

 private:
  // Shows the chosen kind on its side and the blank on the other.
  void ShowSide(bool top, SInt32 position);

  std::array<LStdRadioButton*, kKindCount> m_Top{};
  std::array<LStdRadioButton*, kKindCount> m_Bottom{};
  LGroupBox* m_TopGroup = nullptr;
  LGroupBox* m_BottomGroup = nullptr;
};
