// The main toolbar as the rest of the program drives it: the document
// window keeps its pop-ups in step with the selection, the editor shows the
// undo counts and the line spacing on it, the style sets rebuild its
// style-set pop-up. The toolbar window (LTopFloatToolbar) implements it;
// tests install recording stand-ins. The application registers the one it
// makes; null means there is none, and the calls go nowhere.
#pragma once

#include "foundation/HUnit.h"
#include "platform/base/MacTypes.h"
#include "platform/framework/core/FrameworkTypes.h"

class LWindow;

class MainToolbarFace {
 public:
  virtual ~MainToolbarFace() = default;
  // Set while the document window pushes states, so that the pop-ups do not
  // send them back as commands.
  virtual void SetCommandVariable(bool pushing) = 0;
  virtual void SetStyleIndex(SInt32 index) = 0;
  virtual void SetSizeIndex(SInt32 index) = 0;
  virtual void SetFontIndex(ConstStr255Param name) = 0;
  // An index of 65536 or more selects the blank item.
  virtual void SetFontIndex(SInt32 index) = 0;
  virtual void UpdateButtons() = 0;
  // Every pop-up and button again, after a document-wide switch changed.
  virtual void UpdateAll() {}
  // An item of the size pop-up's menu ("other size" is item 12).
  virtual void SetSizeMenuItemText(SInt16 item, ConstStr255Param text) = 0;
  // The size pop-up takes the items of another menu (one per size unit).
  virtual void SetSizeMenuID(ResIDT menuID) {}
  // The style-set pop-up takes a fresh copy of the style-set menu.
  virtual void updateStyleSetPopup() {}
  virtual void SetUndoRedoValue(UInt32 undo, UInt32 redo) {}
  virtual void SetLineSpacingButtonValue(const HUnit& spacing) {}
};

// The application's main toolbar; null when there is none.
MainToolbarFace* MainToolbar();
void SetMainToolbar(MainToolbarFace* toolbar);

// What the toolbar's buttons ask of the application: the windows it shows
// and hides (the preference dialog it reaches as the palettes do, through
// the editor's services). Null entries do nothing.
struct MainToolbarServices {
  // The macro clip window and the user item toolbar; null when none.
  LWindow* (*clip_window)() = nullptr;
  LWindow* (*user_toolbar)() = nullptr;
};

MainToolbarServices& main_toolbar_services();
