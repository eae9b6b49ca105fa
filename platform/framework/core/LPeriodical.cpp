#include "platform/framework/core/LPeriodical.h"

#include <algorithm>
#include <vector>

namespace {

// The periodicals of one kind. One that stops while the list is being gone
// through leaves an empty slot, swept away when the pass ends.
class Queue {
 public:
  void Add(LPeriodical* p) {
    if (!Has(p)) mItems.push_back(p);
  }
  void Remove(LPeriodical* p) {
    auto it = std::find(mItems.begin(), mItems.end(), p);
    if (it == mItems.end()) return;
    if (mPasses > 0)
      *it = nullptr;
    else
      mItems.erase(it);
  }
  bool Has(const LPeriodical* p) const { return std::find(mItems.begin(), mItems.end(), p) != mItems.end(); }

  // Those that start during the pass wait for the next one. The sweep runs
  // also when SpendTime throws.
  void DevoteTime(const EventRecord& event) {
    struct Pass {
      Queue& q;
      explicit Pass(Queue& queue) : q(queue) { ++q.mPasses; }
      ~Pass() {
        if (--q.mPasses == 0) std::erase(q.mItems, nullptr);
      }
    } pass(*this);
    const size_t count = mItems.size();
    for (size_t i = 0; i < count; ++i)
      if (LPeriodical* p = mItems[i]) p->SpendTime(event);
  }

 private:
  std::vector<LPeriodical*> mItems;
  int mPasses = 0;
};

Queue& Idlers() {
  static Queue queue;
  return queue;
}

Queue& Repeaters() {
  static Queue queue;
  return queue;
}

}  // namespace

LPeriodical::~LPeriodical() {
  Idlers().Remove(this);
  Repeaters().Remove(this);
}

void LPeriodical::StartIdling() { Idlers().Add(this); }
void LPeriodical::StopIdling() { Idlers().Remove(this); }
bool LPeriodical::IsIdling() const { return Idlers().Has(this); }
void LPeriodical::StartRepeating() { Repeaters().Add(this); }
void LPeriodical::StopRepeating() { Repeaters().Remove(this); }
bool LPeriodical::IsRepeating() const { return Repeaters().Has(this); }

void LPeriodical::DevoteTimeToIdlers(const EventRecord& event) { Idlers().DevoteTime(event); }
void LPeriodical::DevoteTimeToRepeaters(const EventRecord& event) { Repeaters().DevoteTime(event); }
