// Periodicals: idlers get time when the loop finds no event, repeaters on
// every pass, each with the clock of the pass.
#include <gtest/gtest.h>

#include <functional>

#include "FrameworkTestSupport.h"
#include "platform/base/LException.h"
#include "platform/framework/core/LPeriodical.h"

namespace fwtest {
namespace {

class Recorder : public LPeriodical {
 public:
  explicit Recorder(std::vector<UInt32>& ticks) : mTicks(ticks) {}
  void SpendTime(const EventRecord& e) override {
    mTicks.push_back(e.when);
    if (mThen) mThen();
  }
  std::function<void()> mThen;

 private:
  std::vector<UInt32>& mTicks;
};

// Flips a caret every `interval` ticks from the last flip, as a blinking
// caret does.
class Blinker : public LPeriodical {
 public:
  explicit Blinker(UInt32 interval) : mInterval(interval) {}
  void SpendTime(const EventRecord& e) override {
    if (e.when - mLast <= mInterval) return;
    mLast = e.when;
    mFlips.push_back(e.when);
  }
  std::vector<UInt32> mFlips;

 private:
  UInt32 mInterval;
  UInt32 mLast = 1000;
};

using Periodicals = FrameworkTest;

TEST_F(Periodicals, IdlersRunOnlyWhenNoEventCameAndRepeatersOnEveryPass) {
  std::vector<UInt32> idle, repeat;
  Recorder idler(idle), repeater(repeat);
  idler.StartIdling();
  repeater.StartRepeating();
  PostKey('a', 0);
  app->ProcessNextEvent();  // the key
  AdvanceTickCount(5);
  app->ProcessNextEvent();  // nothing: idle time
  EXPECT_EQ(idle, (std::vector<UInt32>{1005}));
  EXPECT_EQ(repeat, (std::vector<UInt32>{1000, 1005}));
  idler.StopIdling();
  app->ProcessNextEvent();
  EXPECT_EQ(idle.size(), 1u);
  EXPECT_FALSE(idler.IsIdling());
  EXPECT_TRUE(repeater.IsRepeating());
}

TEST_F(Periodicals, ABlinkComesAtTheRightTicksOfTheTestClock) {
  Blinker caret(GetCaretTime());
  caret.StartIdling();
  for (int tick = 0; tick < 100; ++tick) {
    app->ProcessNextEvent();
    AdvanceTickCount(1);
  }
  EXPECT_EQ(caret.mFlips, (std::vector<UInt32>{1031, 1062, 1093}));
}

TEST_F(Periodicals, StartingAndStoppingDuringAPassIsSafe) {
  std::vector<UInt32> a, b, c;
  Recorder first(a), second(b), third(c);
  first.mThen = [&] {
    second.StopIdling();  // not run in this pass
    third.StartIdling();  // runs from the next pass
    first.StopIdling();
  };
  first.StartIdling();
  second.StartIdling();
  first.StartIdling();  // once only
  app->ProcessNextEvent();
  EXPECT_EQ(a.size(), 1u);
  EXPECT_TRUE(b.empty());
  EXPECT_TRUE(c.empty());
  app->ProcessNextEvent();
  EXPECT_EQ(a.size(), 1u);
  EXPECT_EQ(c.size(), 1u);
}

TEST_F(Periodicals, APeriodicalThatGoesAwayGetsNoMoreTime) {
  std::vector<UInt32> ticks;
  auto* doomed = new Recorder(ticks);
  doomed->StartIdling();
  doomed->StartRepeating();
  std::vector<UInt32> other;
  Recorder killer(other);
  killer.mThen = [&] {
    delete doomed;  // during the pass, after doomed ran
    doomed = nullptr;
  };
  killer.StartRepeating();
  app->ProcessNextEvent();
  app->ProcessNextEvent();
  EXPECT_EQ(ticks.size(), 2u);  // idled and repeated once, in the first pass
}

TEST_F(Periodicals, AThrowingPeriodicalLeavesTheOthersRunning) {
  std::vector<UInt32> a, b;
  Recorder thrower(a), quitter(b);
  thrower.mThen = [] { throw LException(1); };
  quitter.mThen = [&] { quitter.StopRepeating(); };
  quitter.StartRepeating();
  thrower.StartRepeating();
  EXPECT_THROW(app->ProcessNextEvent(), LException);
  thrower.StopRepeating();
  EXPECT_FALSE(quitter.IsRepeating());
  app->ProcessNextEvent();
  EXPECT_EQ(a.size(), 1u);
  EXPECT_EQ(b.size(), 1u);
}

}  // namespace
}  // namespace fwtest
