// Commanders: the chain that menu commands and keys travel. Each commander
// has a super commander; the target is the commander that gets commands and
// keys first, and what it does not handle goes up the chain (a view, its
// window, the window's document, the application). The target and every
// commander above it are on duty.
//
// A commander owns its sub commanders and deletes them with itself, so sub
// commanders are made with new. When the target goes away its super
// commander becomes the target.
#pragma once

#include <vector>

#include "platform/framework/core/LAttachable.h"

class LCommander : public virtual LAttachable {
 public:
  // The super commander is the default commander (the one being built into).
  LCommander();
  explicit LCommander(LCommander* superCommander);
  ~LCommander() override;

  LCommander* GetSuperCommander() const { return mSuperCommander; }
  void SetSuperCommander(LCommander* superCommander);
  const std::vector<LCommander*>& GetSubCommanders() const { return mSubCommanders; }

  // Commands: attachments see the command first, then ObeyCommand runs;
  // true when it was handled.
  bool ProcessCommand(CommandT command, void* ioParam = nullptr);
  // Base: passes the command up the chain.
  virtual bool ObeyCommand(CommandT command, void* ioParam);
  // The menu state of a command. The caller sets the outputs to disabled,
  // unmarked and no mark first; the base asks up the chain.
  virtual void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                                 StringPtr outName);
  // Whether FindCommandStatus enables the command.
  bool IsCommandEnabled(CommandT command);

  // Keys: attachments see the key first (msg_KeyPress), then HandleKeyPress
  // runs; true when it was handled.
  bool ProcessKeyPress(const EventRecord& event);
  // Base: passes the key to the super commander (false at the top).
  virtual bool HandleKeyPress(const EventRecord& event);

  // Whether a sub commander may go away (a document asked to close its window).
  virtual bool AllowSubRemoval(LCommander* sub);

  // Whether the program may quit as far as this branch goes: each sub
  // commander is asked, then the commander itself; the first refusal stops.
  // The save option is 'ask ', 'yes ' or 'no  ' (what to do with changes).
  bool AttemptQuit(SInt32 saveOption);
  virtual bool AttemptQuitSelf(SInt32 saveOption) { return true; }

  // ---- The target ----
  static LCommander* GetTarget() { return sTarget; }
  // Makes the commander the target (null: none): those that leave the chain
  // are taken off duty, those that join it put on duty, top first. Each
  // commander on the way remembers the sub commander the chain went through,
  // so RestoreTarget can come back to it.
  static bool SwitchTarget(LCommander* newTarget);
  bool IsTarget() const { return sTarget == this; }
  bool IsOnDuty() const { return mOnDuty; }
  void SetLatentSub(LCommander* sub);
  LCommander* GetLatentSub() const { return mLatentSub; }
  // Makes the end of the chain of latent sub commanders the target.
  void RestoreTarget();

  static LCommander* GetDefaultCommander() { return sDefaultCommander; }
  static void SetDefaultCommander(LCommander* commander) { sDefaultCommander = commander; }

  // Set when something happened that may change the menus' state.
  static inline bool sUpdateCommandStatus = false;
  static void SetUpdateCommandStatus(bool update) { sUpdateCommandStatus = update; }
  static bool GetUpdateCommandStatus() { return sUpdateCommandStatus; }

 protected:
  // Hooks of the target switch.
  virtual void BeTarget() {}
  virtual void DontBeTarget() {}
  virtual void PutOnDuty(LCommander* newTarget) {}
  virtual void TakeOffDuty() {}

 private:
  void Unlink();

  LCommander* mSuperCommander = nullptr;
  std::vector<LCommander*> mSubCommanders;
  LCommander* mLatentSub = nullptr;
  bool mOnDuty = false;

  static inline LCommander* sTarget = nullptr;
  static inline LCommander* sDefaultCommander = nullptr;
};
