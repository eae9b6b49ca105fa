/*
 * Offers each message to a host's attachments, in list order, before the host acts. The list and
 * each attachment's mOwnerHost change together, so either side may be deleted first. One false
 * answer holds the host back, but later attachments still get the message.
 */
#include "platform/framework/core/LAttachable.h"

#include <algorithm>

LAttachable::~LAttachable() {
  while (!mAttachments.empty()) {
    LAttachment* a = mAttachments.back();
    mAttachments.pop_back();
    // Cleared before the delete, so the attachment's destructor does not call back into this host.
    a->mOwnerHost = nullptr;
    delete a;
  }
}

void LAttachable::AddAttachment(LAttachment* attachment, LAttachment* before) {
  if (!attachment) return;
  // Leaving the old host first also makes a second add to the same host a move, not a duplicate.
  if (attachment->mOwnerHost) attachment->mOwnerHost->RemoveAttachment(attachment);
  auto at = std::find(mAttachments.begin(), mAttachments.end(), before);
  mAttachments.insert(before ? at : mAttachments.end(), attachment);
  attachment->mOwnerHost = this;
}

void LAttachable::RemoveAttachment(LAttachment* attachment) {
  auto it = std::find(mAttachments.begin(), mAttachments.end(), attachment);
  if (it == mAttachments.end()) return;
  mAttachments.erase(it);
  attachment->mOwnerHost = nullptr;
}

bool LAttachable::ExecuteAttachments(MessageT message, void* ioParam) {
  bool executeHost = true;
  // A copy: an attachment may remove itself or another while it runs.
  const std::vector<LAttachment*> attachments = mAttachments;
  for (LAttachment* a : attachments) {
    // Compares pointers only, so an attachment deleted by an earlier one is never dereferenced.
    if (std::find(mAttachments.begin(), mAttachments.end(), a) == mAttachments.end()) continue;
    if (!a->Execute(message, ioParam)) executeHost = false;
  }
  return executeHost;
}

LAttachment::~LAttachment() {
  if (mOwnerHost) mOwnerHost->RemoveAttachment(this);
}

bool LAttachment::Execute(MessageT message, void* ioParam) {
  if (mMessage != msg_AnyMessage && mMessage != message) return true;
  ExecuteSelf(message, ioParam);
  // Read after ExecuteSelf, so a SetExecuteHost made there counts for this message.
  return mExecuteHost;
}
