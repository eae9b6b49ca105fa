// The window of one document: the equation view with its editor, the
// view-scale pop-up, the palette strips with their tabs and the information
// lines. It is the first commander above the view.
//
// Made from window layout 1000 by the class registry ('EQFW'); the ruler
// 'EQRL' is a pane that layouts may hold.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LPeriodical.h"
#include "platform/framework/core/LWindow.h"
#include "view/CEqView.h"

class CEq;
class CEqEdit;
class LStaticText;
class MainToolbarFace;

class CEqFrameWnd : public LWindow, public LPeriodical, public LListener {
 public:
  static constexpr ClassIDT class_ID = FourCC("EQFW");
  static constexpr ResIDT kLayoutID = 1000;
  static constexpr MessageT msg_ViewScaleChanged = 33333;
  // Panes of the layout that code outside the constructor finds.
  static constexpr PaneIDT kViewScalePopup = FourCC("VPOP");
  static constexpr PaneIDT kTemplateStrip = FourCC("EQPN");
  static constexpr PaneIDT kSymbolStrip = FourCC("EQPs");
  static constexpr PaneIDT kEquationScroller = FourCC("EQSR");

  explicit CEqFrameWnd(LStream* stream);
  // Takes the window out of the application's list and the Window menu.
  // Never throws: a fault here would end the program with every unsaved
  // document; it is logged once instead.
  ~CEqFrameWnd() override;

  CEqView* GetEqView() const;
  CEqEdit* GetEditor() const;

  // Released in the close box: the window closes; with Option alone held
  // (of the keys 32 to 63) every other document window closes first, last
  // to first.
  void ClickInGoAway(const EventRecord& event) override;

  // ---- Commands (WindowCommands.cpp) ----
  // Runs the window's commands on its editor and passes the others up the
  // chain; the equation is redrawn after each change.
  bool ObeyCommand(CommandT command, void* ioParam) override;
  // The menu state of the window's commands; pushes the selection's style,
  // size and font to the main toolbar on the way.
  void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                         StringPtr outName) override;
  // The status the window's rules give, before a command whose editor
  // operation is still to come is disabled.
  void FindStatusByRules(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                         StringPtr outName);
  // Every command the window answers the status of, whether or not its
  // rule may enable it (the font menu's aside).
  static std::vector<CommandT> CommandsWithStatus();
  // The innermost large-symbol template at the editor's place, or null.
  static CEq* GetLargeSymbolFromCurLoc(CEqEdit* editor);
  // The matrix dialog on a matrix template of the window's equation; true
  // when OK replaced it by the dialog's matrix (WindowElementDialogs.cpp).
  bool Do_Matrix_Change(CEq* matrix);
  // The toolbar's style and size pop-ups take a state (between the
  // toolbar's command-variable calls unless `bare`).
  void PushStyleState(SInt32 state, bool bare = false);
  void PushSizeState(SInt32 state);
  // What a command's action works with (WindowCommands.cpp).
  struct CommandContext;
  // The text of the menu item that sends a command; throws 'nilP' when no
  // menu holds it.
  static std::string CommandItemText(CommandT command);
  // The size a size menu's item names, in points (the item's number taken
  // in the editor's size unit); nothing when its text names no size.
  static std::optional<float> SizeItemPoints(const CEqEdit& edit, CommandT command);

  // ---- Keys (WindowKeys.cpp) ----
  // Offers a key to the shortcuts, the nudge keys, the palette keys and the
  // editor in turn, redraws, and passes it on up the chain.
  bool HandleKeyPress(const EventRecord& event) override;
  // Option with an arrow (not Command, not Control): the nudge commands.
  bool do_nudge_key(const EventRecord& event);
  // Control with Tab, an arrow or a button key walks the palette buttons;
  // Control-Shift goes to the user toolbar.
  bool do_switch_panel_key(const EventRecord* event);
  Point PanelKeyPoint() const { return mPanelKeyPoint; }
  bool IsPanelKeyFresh() const { return mPanelKeyFresh; }
  UInt32 ToolTipTick() const { return mToolTipTick; }

  // Sets the view-scale pop-up to a rate's item: 1 to 5 for the listed
  // rates, item 6 reading the rate for any other; no command follows.
  void ShowViewRate(SInt16 rate);

  // Writes the five information lines about the node at the caret, when
  // they are shown.
  void updateCurrentCharacterInfo();
  void ListenToMessage(MessageT message, void* ioParam) override;
  void SpendTime(const EventRecord& event) override;

  // Shows or hides the shortcut numbers on the two palette strips: on panel
  // 1 of each, through the palettes' hint drawer (none installed: the strips
  // hold no palette rows, so there is nothing to show).
  void DrawToolTips(bool show, bool second);
  using PaletteHintsFn = void (*)(LView& row, bool show, bool second);
  static void SetPaletteHints(PaletteHintsFn draw) { sPaletteHints = draw; }
  // After the preferences or a style set changed the tables: lays the
  // equation out again (recalc) and draws it.
  void RedrawEquation(bool recalc);
  // Installs the size menu of the editor's size unit before menu 139.
  void SetCurrentSizeMenu(CEqEdit* editor);

  // The view-scale pop-up's command for a value (1 to 10), or 0.
  static CommandT ViewScaleCommand(SInt32 value);
  // Whether the key map holds Option and no other key of the codes 32 to 63.
  static bool IsOptionAloneDown();

 protected:
  void FinishCreateSelf() override;
  void ActivateSelf() override;
  void DeactivateSelf() override;

 private:
  // The selection's outline while inactive, its highlight while active.
  void FrameSelection(CEqView& view, CEqEdit& editor);
  // The view; throws 'nilP' without it or its editor.
  CEqView& RequireView() const;
  void ShowInfoPanes(bool show);
  // The font menu's marks and the toolbar's font pop-up.
  void FindFontStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark);

  // Cleared when the window goes: a command passed up the chain may close it.
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
  std::array<LStaticText*, 10> mInfoPanes{};  // 'inf1'..'inf5', 'ins1'..'ins5'
  bool mInfoBandShown = false;
  UInt32 mToolTipTick = 0;
  bool mToolTipsShown = false;
  Point mPanelKeyPoint{15, 20};
  bool mPanelKeyFresh = true;
  SInt32 mToolbarStyleState = 0;
  SInt32 mToolbarSizeState = 0;

  static inline PaletteHintsFn sPaletteHints = nullptr;
};

// A ruler pane: a line along its top and bottom edges and a tick every 10
// pixels, long every 100.
class CEqRuler : public LView, public LCommander {
 public:
  static constexpr ClassIDT class_ID = FourCC("EQRL");
  explicit CEqRuler(LStream* stream);
  void DrawSelf() override;
};

// The size menus by the editor's size unit: pt 134, q 150, mm 151, in 152,
// pc 153; 0 for another unit.
ResIDT SizeMenuOfUnit(SInt32 unit);

// The equation view of a document window: draws the whole equation whenever
// the window asks it to draw.
class DocumentEqView : public CEqView {
 public:
  using CEqView::CEqView;
  void DrawSelf() override;
};
