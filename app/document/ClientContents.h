// The client table: documents edited for another program hand the EPS and
// the picture of their equation back through it when they are saved or
// closed. The other program's side (filling a slot, setting its running
// flag, taking the contents) works in-process through the same table; no
// such program exists on this system yet, so only tests act as one.
#pragma once

#include <functional>
#include <string>

#include "platform/base/MacTypes.h"

struct Picture;
using PicHandle = Picture**;

inline constexpr int kClientSlotCount = 400;

struct ClientContentsRecord {
  bool running = false;   // the client side still works on the slot
  bool waiting = false;   // cleared when contents are handed over
  Handle eps = nullptr;   // handed over; the client side owns them then
  PicHandle picture = nullptr;
};

// The record of a slot, or null outside 0 to 399.
ClientContentsRecord* ClientSlot(int slot);

// Stores the handles in the slot's record and clears its waiting flag;
// slots outside the table are ignored.
void sendContentsToClients(int slot, Handle eps, PicHandle picture);
// True when the slot's running flag is clear; slots outside count as ended.
bool isThreadEnded(int slot);

// Gives the client side time to work, as the other threads would get it:
// one pass of the installed client work (none: nothing runs).
void YieldToClients();
void SetClientWork(std::function<void()> work);

// Waits until the slot's client has ended or 300 ticks have passed,
// yielding meanwhile.
void WaitForClient(int slot);

// Empties every slot (tests).
void ResetClientTable();
