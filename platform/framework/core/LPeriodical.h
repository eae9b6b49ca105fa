// Periodicals: objects given time while the program runs. Idlers get time
// when the event loop finds no event (the caret blinks so); repeaters get it
// on every pass of the loop. Each is given the event record of the pass,
// whose `when` is the tick count of now.
#pragma once

#include "platform/events/Events.h"

class LPeriodical {
 public:
  LPeriodical() = default;
  // Stops idling and repeating.
  virtual ~LPeriodical();
  LPeriodical(const LPeriodical&) = delete;
  LPeriodical& operator=(const LPeriodical&) = delete;

  virtual void SpendTime(const EventRecord& event) = 0;

  // Starting twice changes nothing; a periodical may start or stop itself or
  // another one from SpendTime.
  void StartIdling();
  void StopIdling();
  bool IsIdling() const;
  void StartRepeating();
  void StopRepeating();
  bool IsRepeating() const;

  // Gives time to every idler, or every repeater, in the order they started.
  static void DevoteTimeToIdlers(const EventRecord& event);
  static void DevoteTimeToRepeaters(const EventRecord& event);
};
