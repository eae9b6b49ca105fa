// The main floating toolbar ('LTop', layout 3000): one window, made once by
// the application, that acts on the front document window. Icon buttons for
// frequent commands, a button that shows and steps the document's line
// spacing, the undo and redo counts, and pop-ups for font, size, style and
// style set. Every control broadcasts its pane id.
#pragma once

#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LWindow.h"
#include "toolwindows/CNotificationCenter.h"
#include "toolwindows/MainToolbar.h"

class LControl;
class LMenu;
class LStdPopupMenu;

class LTopFloatToolbar : public LWindow, public LListener, public CObserver, public MainToolbarFace {
 public:
  static constexpr ClassIDT class_ID = FourCC("LTop");
  static constexpr ResIDT kLayoutID = 3000;
  enum : PaneIDT {
    kTemplateA = 1004,  // template row 3, items 0 and 1
    kTemplateB = 1005,
    kAlignLeft = 1006,  // 10600 to 10602 to the front window
    kAlignCentre = 1007,
    kAlignRight = 1008,
    kPreferences = 1009,
    kClipWindow = 1010,
    kUserToolbar = 1011,
    kSpacingDown = 1012,
    kSpacingUp = 1013,
    kSpacingButton = 1014,
    kSizeUp = 1015,
    kSizeDown = 1016,
    kUndo = 1017,
    kRedo = 1018,
    kRedraw = 1019,
    kSpareA = 1020,  // disabled, not listened to
    kSpareB = 1021,
    kPalettes = 1022,
    kUndoCount = 2000,
    kRedoCount = 2001,
    kFontPopup = 10000,
    kSizePopup = 10001,
    kStylePopup = 10002,
    kStyleSetPopup = 10003,
  };
  // The menus of the pop-ups: the style pop-up's, the style sets', and the
  // size menu of points (the others follow the size unit).
  static constexpr ResIDT kStyleMenu = 302, kStyleSetMenu = 303, kPointSizeMenu = 301;

  explicit LTopFloatToolbar(LStream* stream);
  ~LTopFloatToolbar() override;

  // The command of a size (kind 1) or style (kind 2) pop-up item; 0 for
  // any other index or kind.
  static CommandT ConvertIndex2Command(SInt16 index, SInt16 kind);
  // Shows every torn-off palette window when the first one is hidden, else
  // hides them all.
  static void ShowHidePalettes();
  // The style-set pop-up's marks and value for the front document.
  void checkCurrentStyles();
  LStdPopupMenu* GetToolFontMenu() const { return mFont; }

  // ---- MainToolbarFace ----
  void SetCommandVariable(bool pushing) override { mCommandVariable = pushing; }
  void SetStyleIndex(SInt32 index) override;
  void SetSizeIndex(SInt32 index) override;
  void SetFontIndex(ConstStr255Param name) override;
  void SetFontIndex(SInt32 index) override;
  void UpdateButtons() override;
  void UpdateAll() override;
  void SetSizeMenuItemText(SInt16 item, ConstStr255Param text) override;
  void SetSizeMenuID(ResIDT menuID) override;
  void updateStyleSetPopup() override;
  void SetUndoRedoValue(UInt32 undo, UInt32 redo) override;
  void SetLineSpacingButtonValue(const HUnit& spacing) override;
  // The counts of the front document's editor; nothing without one.
  void SetUndoRedoValue();

  void ListenToMessage(MessageT message, void* ioParam) override;
  void listener(const char* name, void* data1, void* data2) override;

  // ---- Window behaviour ----
  void ActivateSelf() override;
  void WindowDragged() override;
  void DoSetBounds(const Rect& globalBounds) override;
  void ClickInGoAway(const EventRecord& event) override;
  void ClickSelf(const SMouseDownEvent&) override {}

 protected:
  void FinishCreateSelf() override;

 private:
  LControl* Control(PaneIDT id) const;
  void FillFontMenu();
  void ChooseFromMenuBar(SInt32 item, void* ioParam);
  void ChooseSize(SInt32 item, void* ioParam);
  void ChooseStyleSet(SInt32 item);
  void StepLineSpacing(bool up);
  void UndoOrRedo(PaneIDT id);
  // Selects a pop-up item without a broadcast.
  void SetQuietly(LStdPopupMenu* popup, SInt32 item);
  void SetLineSpacingButtonValue(const HUnit& spacing, unsigned decimals);
  // The front document's line spacing on button 1014, or the default of
  // new documents without one.
  void ShowFrontLineSpacing();

  bool mCommandVariable = false;
  LControl* mSpacingButton = nullptr;
  LControl* mPalettes = nullptr;
  LControl* mUndoCount = nullptr;
  LControl* mRedoCount = nullptr;
  LStdPopupMenu* mFont = nullptr;
  LStdPopupMenu* mSize = nullptr;
  LStdPopupMenu* mStyle = nullptr;
  LStdPopupMenu* mStyleSet = nullptr;
  // The style-set item that names the front document's settings, as the
  // last check found them (1: custom).
  SInt16 mShownStyleSet = 1;
};
