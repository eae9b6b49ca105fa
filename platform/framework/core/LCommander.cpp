/*
 * Maintains the tree of commanders and the one target shared by the whole program, and passes
 * commands and keys from a commander up to its super commander. SwitchTarget is where duty
 * normally changes: it compares the old and new chains and calls hooks only on commanders that
 * leave or join. Deleting or moving a commander on duty first brings the target to its super
 * commander, then unlinks the branch.
 */
#include "platform/framework/core/LCommander.h"

#include <algorithm>

#include "platform/base/WalkHops.h"

LCommander::LCommander() : LCommander(sDefaultCommander) {}

LCommander::LCommander(LCommander* superCommander) { SetSuperCommander(superCommander); }

LCommander::~LCommander() {
  while (!mSubCommanders.empty()) delete mSubCommanders.back();  // each unlinks itself
  if (sTarget == this) {
    // No hooks for an object going away: its super commander just takes over.
    sTarget = nullptr;
    // Cleared by hand, because with sTarget null SwitchTarget has no old chain to take off duty.
    // The super commander is already on duty, so it gets BeTarget but no PutOnDuty.
    mOnDuty = false;
    if (mSuperCommander) SwitchTarget(mSuperCommander);
  }
  Unlink();
  if (sDefaultCommander == this) sDefaultCommander = nullptr;
}

void LCommander::Unlink() {
  if (!mSuperCommander) return;
  auto& subs = mSuperCommander->mSubCommanders;
  subs.erase(std::remove(subs.begin(), subs.end(), this), subs.end());
  // Without this, RestoreTarget could follow a pointer to a commander that left.
  if (mSuperCommander->mLatentSub == this) mSuperCommander->mLatentSub = nullptr;
  mSuperCommander = nullptr;
}

void LCommander::SetSuperCommander(LCommander* superCommander) {
  if (superCommander == mSuperCommander) return;
  if (mOnDuty) SwitchTarget(mSuperCommander);  // the chain may not run through a moving branch
  Unlink();
  mSuperCommander = superCommander;
  if (superCommander) superCommander->mSubCommanders.push_back(this);
}

bool LCommander::ProcessCommand(CommandT command, void* ioParam) {
  if (!ExecuteAttachments(command, ioParam)) return true;
  return ObeyCommand(command, ioParam);
}

bool LCommander::ObeyCommand(CommandT command, void* ioParam) {
  // Goes through ProcessCommand, not ObeyCommand, so the super commander's attachments see the
  // command too. At the top the answer is false.
  return mSuperCommander && mSuperCommander->ProcessCommand(command, ioParam);
}

void LCommander::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, UInt16& outMark,
                                   StringPtr outName) {
  if (mSuperCommander) mSuperCommander->FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

bool LCommander::IsCommandEnabled(CommandT command) {
  // These starting values are the answer when nobody in the chain knows the command, since the
  // base leaves the outputs alone at the top.
  bool enabled = false, usesMark = false;
  UInt16 mark = 0;
  Str255 name = {0};
  FindCommandStatus(command, enabled, usesMark, mark, name);
  return enabled;
}

bool LCommander::ProcessKeyPress(const EventRecord& event) {
  DZ_WALK_HOP();
  // Attachments get a copy; what they change in it does not reach HandleKeyPress.
  EventRecord key = event;
  if (!ExecuteAttachments(msg_KeyPress, &key)) return true;
  return HandleKeyPress(event);
}

bool LCommander::HandleKeyPress(const EventRecord& event) {
  return mSuperCommander && mSuperCommander->ProcessKeyPress(event);
}

bool LCommander::AllowSubRemoval(LCommander*) { return true; }

bool LCommander::AttemptQuit(SInt32 saveOption) {
  const std::vector<LCommander*> subs = mSubCommanders;  // answering may close one
  for (LCommander* sub : subs) {
    const bool stillHere = std::find(mSubCommanders.begin(), mSubCommanders.end(), sub) != mSubCommanders.end();
    if (stillHere && !sub->AttemptQuit(saveOption)) return false;
  }
  return AttemptQuitSelf(saveOption);
}

void LCommander::SetLatentSub(LCommander* sub) {
  // A commander that is not a direct sub commander is ignored; null clears the memory.
  if (!sub || sub->mSuperCommander == this) mLatentSub = sub;
}

void LCommander::RestoreTarget() {
  LCommander* target = this;
  while (target->mLatentSub) target = target->mLatentSub;
  SwitchTarget(target);
}

bool LCommander::SwitchTarget(LCommander* newTarget) {
  if (newTarget == sTarget) return true;
  std::vector<LCommander*> chain;  // the new target first, the top last
  for (LCommander* c = newTarget; c; c = c->mSuperCommander) chain.push_back(c);
  auto inChain = [&chain](LCommander* c) { return std::find(chain.begin(), chain.end(), c) != chain.end(); };

  LCommander* oldTarget = sTarget;
  // Null while the hooks run, so GetTarget gives no commander until the new chain is complete.
  sTarget = nullptr;
  if (oldTarget) oldTarget->DontBeTarget();
  // Stops at the first shared commander. Going from App > DocA > WinA to App > DocB > WinB takes
  // WinA and DocA off duty, leaves App alone, then puts DocB and WinB on.
  for (LCommander* c = oldTarget; c && !inChain(c); c = c->mSuperCommander) {
    c->mOnDuty = false;
    c->TakeOffDuty();
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    LCommander* c = *it;
    // Recorded even for commanders already on duty, because the branch below them may have
    // changed.
    if (c->mSuperCommander) c->mSuperCommander->mLatentSub = c;
    if (c->mOnDuty) continue;
    c->mOnDuty = true;
    c->PutOnDuty(newTarget);
  }
  sTarget = newTarget;
  if (newTarget) newTarget->BeTarget();
  return true;
}
