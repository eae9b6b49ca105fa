// Documents: commanders between their window and the application, with the
// modified and specified states (specified: the document has a file of its
// own that Save writes to) and the commands Close, Save, Save As, Revert and
// Print.
//
// Closing a modified document asks the save question (alert
// kSaveChangesAlertID with the document's name as ^0: Save, Cancel, Don't
// Save); after Save it closes only when the save left it unmodified. A
// document always sits directly under the application: a commander deletes
// its sub commanders, so a document made under another document would go
// away with it.
#pragma once

#include "platform/alerts/Alerts.h"
#include "platform/framework/core/LCommander.h"
#include "platform/framework/core/LModelObject.h"

class LWindow;

inline constexpr SInt16 kSaveChangesAlertID = 201;
enum : DialogItemIndex { kSaveChangesSave = 1, kSaveChangesCancel = 2, kSaveChangesDontSave = 3 };

class LDocument : public LCommander, public LModelObject {
 public:
  // Under the application that `superCommander` leads to.
  explicit LDocument(LCommander* superCommander);

  virtual bool IsModified() { return mIsModified; }
  virtual void SetModified(bool modified) { mIsModified = modified; }
  bool IsSpecified() const { return mIsSpecified; }
  void SetSpecified(bool specified) { mIsSpecified = specified; }
  // Whether the document's file is that file.
  virtual bool UsesFileSpec(const FSSpec& spec) const { return false; }
  // The document's name (empty in the base).
  virtual StringPtr GetDescriptor(Str255 outName) const;
  virtual OSType GetFileType() const { return FourCC("TEXT"); }

  // Asks where to save (the save file chooser), then DoAESave; false when
  // the user cancelled.
  virtual bool AskSaveAs(FSSpec& outSpec, bool recordIt);
  virtual void DoAESave(FSSpec& spec, OSType fileType) {}
  virtual void DoSave() {}
  virtual void DoRevert() {}
  virtual void DoPrint() {}
  // The save question, answered kSaveChangesSave, ...Cancel or ...DontSave.
  virtual DialogItemIndex AskSaveChanges(bool quitting);

  // Asks when modified, saves when told, then closes; a cancel or a failed
  // save keeps the document.
  virtual void AttemptClose(bool recordIt);
  // Whether the application may quit as far as this document goes: with
  // changes it asks ('ask '), saves ('yes ') or discards ('no  '). It stays
  // open; the application closes every document once all agree.
  bool AttemptQuitSelf(SInt32 saveOption) override;
  // Deletes the document (and with it its window).
  virtual void Close();

  bool ObeyCommand(CommandT command, void* ioParam) override;
  void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                         StringPtr outName) override;
  // Save (with a file and a type: save in that type), Close (with a save
  // option) and Print.
  void HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result, SInt32 number) override;

 protected:
  // Saves for a close or quit: true when the document is no longer modified.
  bool SaveBeforeClosing();

 private:
  bool mIsModified = false;
  bool mIsSpecified = false;
};

// A document with one window, its sub commander. Closing the window closes
// the document; the document's name is the window's title.
class LSingleDoc : public LDocument {
 public:
  explicit LSingleDoc(LCommander* superCommander) : LDocument(superCommander) {}

  LWindow* GetWindow() const { return mWindow; }
  // The window must be a sub commander of the document.
  void SetWindow(LWindow* window) { mWindow = window; }

  StringPtr GetDescriptor(Str255 outName) const override;
  bool AllowSubRemoval(LCommander* sub) override;

 protected:
  LWindow* mWindow = nullptr;
};
