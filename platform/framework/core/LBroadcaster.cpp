/*
 * Links broadcasters and listeners through a pair of lists, one on each side, and sends messages
 * along them. Adding, removing and either destructor update both lists, so neither side keeps a
 * pointer to a deleted partner. A broadcast walks a copy of the list and checks the live one
 * before each call.
 */
#include "platform/framework/core/LBroadcaster.h"

#include <algorithm>

namespace {

template <class T>
void Erase(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <class T>
bool Holds(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

LBroadcaster::~LBroadcaster() {
  // Tells the innermost running broadcast, through its stack flag, that the members are gone.
  if (mDestroyed) *mDestroyed = true;
  for (LListener* l : mListeners) Erase(l->mBroadcasters, this);
}

void LBroadcaster::AddListener(LListener* listener) {
  if (!listener || HasListener(listener)) return;
  mListeners.push_back(listener);
  listener->mBroadcasters.push_back(this);
}

void LBroadcaster::RemoveListener(LListener* listener) {
  if (!listener) return;
  Erase(mListeners, listener);
  Erase(listener->mBroadcasters, this);
}

bool LBroadcaster::HasListener(const LListener* listener) const { return Holds(mListeners, listener); }

void LBroadcaster::BroadcastMessage(MessageT message, void* ioParam) {
  if (!mIsBroadcasting) return;
  // A listener may remove listeners, or delete this broadcaster, as it hears
  // the message: go through a copy, skip those gone, stop when this is gone.
  bool destroyed = false;
  // A listener may broadcast again from the same object; the outer call's flag is kept here and
  // put back afterwards.
  bool* outer = mDestroyed;
  mDestroyed = &destroyed;
  const std::vector<LListener*> listeners = mListeners;
  for (LListener* l : listeners) {
    if (!Holds(mListeners, l)) continue;
    if (l->IsListening()) l->ListenToMessage(message, ioParam);
    if (destroyed) break;
  }
  if (destroyed) {
    // Only the innermost flag was set by the destructor, so it is passed outwards; mDestroyed can
    // no longer be touched.
    if (outer) *outer = true;
    return;
  }
  mDestroyed = outer;
}

LListener::~LListener() {
  for (LBroadcaster* b : mBroadcasters) Erase(b->mListeners, this);
}

bool LListener::HasBroadcaster(const LBroadcaster* broadcaster) const { return Holds(mBroadcasters, broadcaster); }
