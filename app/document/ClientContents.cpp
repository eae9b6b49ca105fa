/*
 * Keeps one in-process table through which a document hands over its equation's handles and then
 * waits, bounded by ticks, while the installed work callback runs the client side.
 */
#include "app/document/ClientContents.h"

#include <array>

#include "platform/events/Events.h"

namespace {

constexpr UInt32 kClientWaitTicks = 300;

std::array<ClientContentsRecord, kClientSlotCount> gContentsBlock;
std::function<void()> gClientWork;

}  // namespace

ClientContentsRecord* ClientSlot(int slot) {
  return slot >= 0 && slot < kClientSlotCount ? &gContentsBlock[size_t(slot)] : nullptr;
}

void sendContentsToClients(int slot, Handle eps, PicHandle picture) {
  ClientContentsRecord* record = ClientSlot(slot);
  if (!record) return;
  // The handles are in place before the client side can see the flag drop.
  record->eps = eps;
  record->picture = picture;
  record->waiting = false;
}

bool isThreadEnded(int slot) {
  const ClientContentsRecord* record = ClientSlot(slot);
  return !record || !record->running;
}

void YieldToClients() {
  if (gClientWork) gClientWork();
}

void SetClientWork(std::function<void()> work) { gClientWork = std::move(work); }

void WaitForClient(int slot) {
  const UInt32 start = TickCount();
  // Unsigned subtraction keeps the limit right when the tick count wraps: from 0xFFFFFFF0 to 0x10
  // is 32 ticks.
  while (!isThreadEnded(slot) && TickCount() - start < kClientWaitTicks) {
    YieldToClients();
    // Without installed work the yield returns at once, so this pause keeps the loop from
    // spinning.
    if (!gClientWork) Delay(1, nullptr);
  }
}

void ResetClientTable() {
  gContentsBlock.fill(ClientContentsRecord{});
  gClientWork = nullptr;
}
