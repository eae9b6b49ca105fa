// Attachments: small objects added to a pane, a commander or the event
// dispatcher that see some of its messages first (an event, a click, a key,
// a drawing) and may do the work in its place.
#pragma once

#include <vector>

#include "platform/framework/core/FrameworkTypes.h"

class LAttachment;

class LAttachable {
 public:
  LAttachable() = default;
  // Deletes the attachments it still holds.
  virtual ~LAttachable();
  LAttachable(const LAttachable&) = delete;
  LAttachable& operator=(const LAttachable&) = delete;

  // Takes the attachment over (it leaves any other host), before `before` or
  // at the end.
  void AddAttachment(LAttachment* attachment, LAttachment* before = nullptr);
  // Hands the attachment back to the caller.
  void RemoveAttachment(LAttachment* attachment);
  const std::vector<LAttachment*>& GetAttachments() const { return mAttachments; }

  // Offers the message to each attachment in turn; false when one of them
  // took it over, so the host's own handling is not to run.
  bool ExecuteAttachments(MessageT message, void* ioParam);

 private:
  std::vector<LAttachment*> mAttachments;
};

class LAttachment {
 public:
  // Takes `message` (or every message); with executeHost false it does the
  // host's work in its place.
  explicit LAttachment(MessageT message = msg_AnyMessage, bool executeHost = true)
      : mMessage(message), mExecuteHost(executeHost) {}
  // Leaves its host.
  virtual ~LAttachment();
  LAttachment(const LAttachment&) = delete;
  LAttachment& operator=(const LAttachment&) = delete;

  // Runs ExecuteSelf for a message of its own; whether the host's own
  // handling is to run.
  bool Execute(MessageT message, void* ioParam);

  MessageT GetMessage() const { return mMessage; }
  bool GetExecuteHost() const { return mExecuteHost; }
  void SetExecuteHost(bool executeHost) { mExecuteHost = executeHost; }
  LAttachable* GetOwnerHost() const { return mOwnerHost; }

 protected:
  // May change whether the host's handling runs (SetExecuteHost).
  virtual void ExecuteSelf(MessageT message, void* ioParam) = 0;

  MessageT mMessage;
  bool mExecuteHost;

 private:
  friend class LAttachable;
  LAttachable* mOwnerHost = nullptr;
};
