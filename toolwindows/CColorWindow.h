// The colour window ('clrw', layout 2010): a floating window with two
// colour lists side by side, the user's own colours (the preferences'
// table, for the window's whole life) and the front document's (its
// editor's table, rebound whenever another document comes to the front or
// the bound one closes; empty without a front document). Its buttons make,
// edit and delete a colour of the active list, copy a colour from one list
// to the other, apply a document colour to the text, and set or remove the
// background of the caret's box, of the enclosing framed box's frame or of
// the whole document. Below the lists it shows the selected colour and the
// two backgrounds in effect at the caret.
//
// Every change of a document's colour table marks the document changed: the
// table is part of its KVF text. A colour leaves a document's table only
// when nothing names it, the undo and redo history included
// (editor/core/EqColorUse.h); the application's table has no such test.
#pragma once

#include <string>

#include "model/ColorTable.h"
#include "platform/framework/core/LBroadcaster.h"
#include "platform/framework/core/LWindow.h"

class CColorListBox;
class CEq;
class CEqEdit;
class LControl;

// The Colour menu: five items of its own, then one per colour of the front
// document (command 20000 + row).
inline constexpr ResIDT kColorMenuID = 137;
inline constexpr CommandT kFirstColorCommand = 20000;

class CColorWindow : public LWindow, public LListener {
 public:
  static constexpr ClassIDT class_ID = FourCC("clrw");
  static constexpr ResIDT kLayoutID = 2010;
  enum : PaneIDT {
    kNewButton = 1000,
    kEditButton = 1001,
    kDeleteButton = 1002,
    kApplyButton = 1003,
    kBoxBackButton = 1005,
    kFullBackButton = 1006,
    kCopyToDocument = 1010,
    kCopyToApplication = 1011,
    kApplicationList = FourCC("apcl"),
    kDocumentList = FourCC("docl"),
    kApplicationScrollBar = FourCC("apsb"),
    kDocumentScrollBar = FourCC("dosb"),
  };
  // Messages no pane of the layout sends.
  enum : MessageT { msg_ApplicationNothingChosen = 1024, msg_DocumentNothingChosen = 1025 };
  enum : SInt32 { kNoList = 0, kApplicationColors = 1, kDocumentColors = 2 };

  explicit CColorWindow(LStream* stream);
  ~CColorWindow() override;

  // The one colour window while it exists; null otherwise.
  static CColorWindow* Instance() { return sInstance; }
  // The document list follows editor (null: no document), and so does the
  // Colour menu. Called when a document window comes to the front.
  void FollowDocument(CEqEdit* editor);
  // A document closes: the lists forget its table when they show it, and
  // never take it again while its window goes.
  void ForgetDocument(const CEqEdit* editor);

  // ---- What the window shows, computed without drawing ----
  // The values line of the information area: model, values, kind, overprint.
  static std::string ValuesLine(const COLOR_UNIT& colour);
  // A colour's name beside a background swatch: its first 22 characters.
  static std::string SwatchName(const COLOR_UNIT& colour);
  SInt32 ActiveList() const { return m_ActiveList; }
  CEqEdit* Document() const { return m_Document; }

  // ---- Operations ----
  void updateSelectedColor();
  void updateSelectedListBox();
  void newButtonPushed(long message, void* param);
  void reassignButtonPushed(long message, void* param);
  void deleteButtonPushed(long message, void* param);
  void colorApplyButtonPushed(long message, void* param);
  void copyAppColorToDocColorButtonPushed(long message, void* param);
  void copyDocColorToAppColorButtonPushed(long message, void* param);
  void boxBackColorApplyButtonPushed(long message, void* param);
  void fullBackColorApplyButtonPushed(long message, void* param);
  void applyAppColor();
  // Rebuilds the Colour menu's colour items from the document list's table.
  void updateColorMenu(bool unused = false);
  void updateButtons();
  // Whether the colour of that row of the document's table is in use.
  bool isColorUsedInDocument(unsigned row);
  // Whether node, its siblings up to stop and what they hold name uid.
  static bool isColorUsedInEq(unsigned uid, CEq* node, CEq* stop);

  // ---- Framework ----
  void DrawSelf() override;
  void WindowDragged() override;
  void ClickInGoAway(const EventRecord& event) override;
  void ListenToMessage(MessageT message, void* ioParam) override;

 protected:
  void FinishCreateSelf() override;

 private:
  // The front document's editor when it is the one the document list shows,
  // after binding the list to the front document.
  CEqEdit* FrontDocument();
  CColorListBox* ActiveListBox() const;
  // The document's table changed: it is saved with the document.
  void DocumentTableChanged();
  // Rebuilds the list, selects row (clamped to the last) and shows it.
  void ShowRow(CColorListBox& list, SInt32 row);
  // The colour to set as a background: the document list's selection (the
  // application's copied first when that list is active); 0 after a beep or
  // an alert.
  UInt32 ChosenBackgroundColor();
  // The frame of the framed box around the caret, or null.
  CEq* EnclosingFrame() const;
  void RedrawDocument();
  void DrawBackgroundSwatch(const Rect& swatch, Point namePlace, UInt32 uid);

  inline static CColorWindow* sInstance = nullptr;

  LControl* m_New = nullptr;
  LControl* m_Edit = nullptr;
  LControl* m_Delete = nullptr;
  LControl* m_Apply = nullptr;
  LControl* m_BoxBack = nullptr;
  LControl* m_FullBack = nullptr;
  LControl* m_CopyToDocument = nullptr;
  LControl* m_CopyToApplication = nullptr;
  CColorListBox* m_ApplicationList = nullptr;
  CColorListBox* m_DocumentList = nullptr;
  SInt32 m_ActiveList = kApplicationColors;
  bool m_ShowDocumentSelection = false;
  // The editor whose table the document list shows; compared, never used,
  // until it is known to be the front document's.
  CEqEdit* m_Document = nullptr;
  // The editor of the document closing now, never bound again.
  const CEqEdit* m_Closing = nullptr;
};
