// Broadcasters and listeners: a broadcaster sends a message (a number and a
// pointer) to every listener that listens to it, in the order they were
// added. Each side forgets the other when it goes away, and a listener may
// stop listening, or delete the broadcaster, while a message is under way.
#pragma once

#include <vector>

#include "platform/framework/core/FrameworkTypes.h"

class LListener;

class LBroadcaster {
 public:
  LBroadcaster() = default;
  virtual ~LBroadcaster();
  LBroadcaster(const LBroadcaster&) = delete;
  LBroadcaster& operator=(const LBroadcaster&) = delete;

  // A listener is added once however often it is added.
  void AddListener(LListener* listener);
  void RemoveListener(LListener* listener);
  bool HasListener(const LListener* listener) const;

  // Sends the message to each listener that is listening, unless
  // broadcasting is stopped.
  virtual void BroadcastMessage(MessageT message, void* ioParam = nullptr);

  void StartBroadcasting() { mIsBroadcasting = true; }
  void StopBroadcasting() { mIsBroadcasting = false; }
  bool IsBroadcasting() const { return mIsBroadcasting; }

 private:
  friend class LListener;
  std::vector<LListener*> mListeners;
  bool mIsBroadcasting = true;
  bool* mDestroyed = nullptr;  // set while a message is under way
};

class LListener {
 public:
  LListener() = default;
  virtual ~LListener();
  LListener(const LListener&) = delete;
  LListener& operator=(const LListener&) = delete;

  virtual void ListenToMessage(MessageT message, void* ioParam) = 0;

  bool HasBroadcaster(const LBroadcaster* broadcaster) const;
  // A listener that stopped listening keeps its broadcasters but is not told.
  void StartListening() { mIsListening = true; }
  void StopListening() { mIsListening = false; }
  bool IsListening() const { return mIsListening; }

 private:
  friend class LBroadcaster;
  std::vector<LBroadcaster*> mBroadcasters;
  bool mIsListening = true;
};
