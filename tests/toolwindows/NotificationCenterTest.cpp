// The notification centre: one centre until it is destroyed, posts reach the
// observers of the name in the order they registered, and an observer that
// is destroyed is never reached again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolwindows/CNotificationCenter.h"

namespace {

using Heard = std::vector<std::string>;

// Writes "who name data" for each notification it hears.
class Hearing : public CObserver {
 public:
  Hearing(Heard& heard, std::string who) : mHeard(heard), mWho(std::move(who)) {}
  void listener(const char* name, void* data1, void*) override {
    mHeard.push_back(mWho + " " + name + (data1 ? " " + *static_cast<std::string*>(data1) : ""));
    if (mThen) mThen();
  }
  // What it does after it heard.
  std::function<void()> mThen;

 private:
  Heard& mHeard;
  std::string mWho;
};

class NotificationCentre : public ::testing::Test {
 protected:
  void TearDown() override { CNotificationCenter::destroy(); }
  Heard heard;
};

TEST_F(NotificationCentre, OneCentreUntilDestroyedThenANewEmptyOne) {
  CNotificationCenter* centre = CNotificationCenter::getDefaultCenter();
  EXPECT_EQ(CNotificationCenter::getDefaultCenter(), centre);
  Hearing toolbar(heard, "toolbar");
  centre->addObserver(&toolbar, "UpdateStyleSetList");
  CNotificationCenter::destroy();
  CNotificationCenter::getDefaultCenter()->postNotification("UpdateStyleSetList");
  EXPECT_TRUE(heard.empty());
  CNotificationCenter::destroy();
  CNotificationCenter::destroy();  // none to destroy
}

TEST_F(NotificationCentre, APostReachesEachRegistrationOfItsNameInOrder) {
  Hearing toolbar(heard, "toolbar"), colours(heard, "colours");
  CNotificationCenter* centre = CNotificationCenter::getDefaultCenter();
  centre->addObserver(&toolbar, "UpdateStyleSetList");
  centre->addObserver(&colours, "UpdateColors");
  centre->addObserver(&colours, "UpdateStyleSetList");
  centre->addObserver(&toolbar, "UpdateStyleSetList");  // twice: heard twice
  std::string set = "Textbook";
  centre->postNotification("UpdateStyleSetList", &set);
  EXPECT_EQ(heard, (Heard{"toolbar UpdateStyleSetList Textbook", "colours UpdateStyleSetList Textbook",
                          "toolbar UpdateStyleSetList Textbook"}));
  heard.clear();
  centre->postNotification("Nobody");
  centre->postNotification(nullptr);
  EXPECT_TRUE(heard.empty());
}

TEST_F(NotificationCentre, ADestroyedObserverIsNoLongerRegistered) {
  CNotificationCenter* centre = CNotificationCenter::getDefaultCenter();
  Hearing stays(heard, "stays");
  auto window = std::make_unique<Hearing>(heard, "window");
  auto later = std::make_unique<Hearing>(heard, "later");
  centre->addObserver(window.get(), "UpdateColors");
  centre->addObserver(&stays, "UpdateColors");
  centre->addObserver(later.get(), "UpdateColors");
  window.reset();
  // A listener that closes another observer's window during the post.
  stays.mThen = [&later] { later.reset(); };
  centre->postNotification("UpdateColors");
  EXPECT_EQ(heard, Heard{"stays UpdateColors"});
  stays.mThen = nullptr;
  // An observer outliving the centre leaves nothing to remove.
  auto survivor = std::make_unique<Hearing>(heard, "survivor");
  centre->addObserver(survivor.get(), "UpdateColors");
  CNotificationCenter::destroy();
  survivor.reset();
}

}  // namespace
