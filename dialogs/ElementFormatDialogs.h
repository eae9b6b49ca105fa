// The element format dialogs: small modal dialogs that show the format of
// the template at the caret and read the user's choice back. The caller
// (the document window) finds the template, runs the dialog, applies the
// choice as an undoable editor change and stores the defaults; the dialogs'
// buttons broadcast 900 OK, 901 Cancel, 5000 Apply, 5001 Set as default,
// 5002 Factory setting and 5003 Use default.
#pragma once

#include <array>
#include <functional>

#include "model/EqKinds.h"
#include "platform/framework/dialogs/LDialogBox.h"

class LStdRadioButton;
class LCommander;
class LControl;
class StDialogHandler;

enum : MessageT {
  msg_ElementApply = 5000,
  msg_ElementSetDefault = 5001,
  msg_ElementFactory = 5002,
  msg_ElementUseDefault = 5003,
};

// Box height (layout 1700): four choices that change nothing.
class CEqDlgBoxHeight : public LDialogBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("BXHT");
  static constexpr ResIDT kLayout = 1700;
  explicit CEqDlgBoxHeight(LStream* stream) : LDialogBox(stream) {}

 protected:
  void FinishCreateSelf() override;

 private:
  std::array<LStdRadioButton*, 4> m_Choices{};
};

// Fence alignment (layout 1103): alignments 0-5, and which default the
// default buttons address (an ordinary fence's or a vertical-line fence's).
class CEqDlgFence : public LDialogBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("EDFN");
  static constexpr ResIDT kLayout = 1103;
  static constexpr SInt32 kAlignmentCount = 6;
  enum : PaneIDT { kFirstAlignment = 1000, kOrdinaryMark = 1011, kVerticalLineMark = 1012 };
  // The alignment a fence has when nothing else is chosen.
  static constexpr EQALIGN_FENCE kFactoryOrdinary = 3;
  static constexpr EQALIGN_FENCE kFactoryVerticalLine = 0;

  explicit CEqDlgFence(LStream* stream) : LDialogBox(stream) {}

  // The button of align on (none for a value outside 0-5); the marks show
  // whose default the default buttons address.
  void Set_Value(EQALIGN_FENCE align, bool verticalLine);
  // The first button on; the factory alignment when none is.
  EQALIGN_FENCE Get_Value() const;
  bool IsVerticalLine() const { return m_VerticalLine; }

 protected:
  void FinishCreateSelf() override;

 private:
  std::array<LStdRadioButton*, kAlignmentCount> m_Alignments{};
  LStdRadioButton* m_Ordinary = nullptr;
  LStdRadioButton* m_VerticalLineMark = nullptr;
  bool m_VerticalLine = false;
};

// Root alignment (layout 1104) and big-operator limit alignment (layout
// 1108): alignments 0 and 1, and 2 where the layout has its button.
class CEqDlgSqrt : public LDialogBox {
 public:
  static constexpr ClassIDT class_ID = FourCC("EDRT");
  static constexpr ResIDT kRootLayout = 1104;
  static constexpr ResIDT kLargeOpLayout = 1108;
  enum : PaneIDT { kFirstAlignment = 1000, kThirdAlignment = 1002 };

  explicit CEqDlgSqrt(LStream* stream) : LDialogBox(stream) {}

  // The button of align on: 1 the second, 2 the third where there is one,
  // anything else the first.
  void Set_Value(EQALIGN_TEMPLATE align);
  EQALIGN_TEMPLATE Get_Value() const;

 protected:
  void FinishCreateSelf() override;

 private:
  std::array<LStdRadioButton*, 3> m_Alignments{};  // the third may be missing
};

// Around a modal dialog: gives the keys back to the commander that had them
// before (a dialog's handler leaves none when it goes) and has the menus
// enabled anew for it.
class StKeepTarget {
 public:
  StKeepTarget();
  ~StKeepTarget();
  StKeepTarget(const StKeepTarget&) = delete;
  StKeepTarget& operator=(const StKeepTarget&) = delete;

 private:
  LCommander* m_Target;
};

// A value the program shows, not one the user chose: its listeners do not
// hear of it.
void SetQuietly(LControl& control, SInt32 value);

// Runs the handler's dialog until OK or Cancel, handing every other message
// to `other` (when given); whether it was OK.
bool AnsweredOK(StDialogHandler& handler, const std::function<void(MessageT)>& other = {});

// Registers the element format dialogs under their class ids.
void RegisterElementFormatDialogs();
