// Broadcasters and listeners: every listener hears each message once, in
// order, also when listeners or the broadcaster go away while it is sent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/core/LBroadcaster.h"

namespace {

using Heard = std::vector<std::string>;

class Ear : public LListener {
 public:
  Ear(Heard& heard, std::string name) : mHeard(heard), mName(std::move(name)) {}
  void ListenToMessage(MessageT message, void* ioParam) override {
    mHeard.push_back(mName + " " + std::to_string(message) + (ioParam ? " " + *static_cast<std::string*>(ioParam) : ""));
    if (mThen) mThen();
  }
  std::function<void()> mThen;

 private:
  Heard& mHeard;
  std::string mName;
};

TEST(Broadcaster, AMessageReachesEveryListenerInOrderWithItsParameter) {
  Heard heard;
  LBroadcaster button;
  Ear a(heard, "a"), b(heard, "b");
  button.AddListener(&a);
  button.AddListener(&b);
  button.AddListener(&a);  // once only
  std::string value = "on";
  button.BroadcastMessage(33333, &value);
  EXPECT_EQ(heard, (Heard{"a 33333 on", "b 33333 on"}));
  EXPECT_TRUE(a.HasBroadcaster(&button));
}

TEST(Broadcaster, StoppedListenersAndBroadcastersAreSilent) {
  Heard heard;
  LBroadcaster button;
  Ear a(heard, "a"), b(heard, "b");
  button.AddListener(&a);
  button.AddListener(&b);
  a.StopListening();
  button.BroadcastMessage(1);
  button.StopBroadcasting();
  button.BroadcastMessage(2);
  button.StartBroadcasting();
  a.StartListening();
  button.RemoveListener(&b);
  button.BroadcastMessage(3);
  EXPECT_EQ(heard, (Heard{"b 1", "a 3"}));
}

TEST(Broadcaster, EachSideForgetsTheOtherWhenItGoes) {
  Heard heard;
  auto* button = new LBroadcaster;
  Ear kept(heard, "kept");
  {
    Ear gone(heard, "gone");
    button->AddListener(&gone);
    button->AddListener(&kept);
  }
  button->BroadcastMessage(1);
  delete button;
  EXPECT_EQ(heard, (Heard{"kept 1"}));
  EXPECT_FALSE(kept.HasBroadcaster(button));
}

TEST(Broadcaster, ListenersMayLeaveOrDeleteTheBroadcasterWhileAMessageIsSent) {
  Heard heard;
  auto* button = new LBroadcaster;
  Ear first(heard, "first"), second(heard, "second"), third(heard, "third");
  for (Ear* e : {&first, &second, &third}) button->AddListener(e);
  first.mThen = [&] { button->RemoveListener(&second); };
  button->BroadcastMessage(1);
  EXPECT_EQ(heard, (Heard{"first 1", "third 1"}));

  heard.clear();
  first.mThen = [&] {
    delete button;  // a close button whose window goes away
    button = nullptr;
  };
  LBroadcaster* sender = button;
  sender->BroadcastMessage(2);
  EXPECT_EQ(heard, (Heard{"first 2"}));
  EXPECT_FALSE(third.HasBroadcaster(sender));
}

TEST(Broadcaster, AMessageSentWhileAnotherIsUnderWayStillEndsWell) {
  Heard heard;
  auto* button = new LBroadcaster;
  Ear outer(heard, "outer"), inner(heard, "inner");
  button->AddListener(&outer);
  button->AddListener(&inner);
  bool nested = false;
  outer.mThen = [&] {
    if (nested) return;
    nested = true;
    button->BroadcastMessage(2);  // inner deletes the button during this one
  };
  inner.mThen = [&] {
    if (button) {
      delete button;
      button = nullptr;
    }
  };
  LBroadcaster* sender = button;
  sender->BroadcastMessage(1);
  EXPECT_EQ(heard, (Heard{"outer 1", "outer 2", "inner 2"}));
}

}  // namespace
