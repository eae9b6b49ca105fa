// The commander chain: who is on duty, what the target switch tells each
// commander, and what happens when commanders go away.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"

namespace fwtest {
namespace {

// Logs the hooks of the target switch under its name.
class Named : public LCommander {
 public:
  Named(Log& log, std::string name, LCommander* super) : LCommander(super), mLog(log), mName(std::move(name)) {}
  ~Named() override { mLog.push_back("~" + mName); }

 protected:
  void BeTarget() override { mLog.push_back(mName + " be target"); }
  void DontBeTarget() override { mLog.push_back(mName + " not target"); }
  void PutOnDuty(LCommander*) override { mLog.push_back(mName + " on duty"); }
  void TakeOffDuty() override { mLog.push_back(mName + " off duty"); }

 private:
  Log& mLog;
  std::string mName;
};

// app ── doc ─┬─ win1 ── view1
//             └─ win2 ── view2
class Chain : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    doc = new Named(log, "doc", app);
    win1 = new Named(log, "win1", doc);
    view1 = new Named(log, "view1", win1);
    win2 = new Named(log, "win2", doc);
    view2 = new Named(log, "view2", win2);
    log.clear();
  }
  Named *doc, *win1, *view1, *win2, *view2;
};

TEST_F(Chain, SwitchingTheTargetTakesOffAndPutsOnDutyOnlyWhereTheChainsDiffer) {
  LCommander::SwitchTarget(view1);
  EXPECT_EQ(log, (Log{"doc on duty", "win1 on duty", "view1 on duty", "view1 be target"}));
  EXPECT_TRUE(doc->IsOnDuty());
  EXPECT_TRUE(view1->IsTarget());
  log.clear();
  LCommander::SwitchTarget(view2);
  EXPECT_EQ(log, (Log{"view1 not target", "view1 off duty", "win1 off duty", "win2 on duty", "view2 on duty",
                      "view2 be target"}));
  EXPECT_FALSE(win1->IsOnDuty());
  EXPECT_TRUE(doc->IsOnDuty());
  log.clear();
  LCommander::SwitchTarget(view2);
  EXPECT_TRUE(log.empty()) << "the target already";
}

TEST_F(Chain, RestoreTargetFollowsTheLatentSubCommanders) {
  LCommander::SwitchTarget(view1);
  LCommander::SwitchTarget(view2);
  EXPECT_EQ(doc->GetLatentSub(), win2);
  EXPECT_EQ(win1->GetLatentSub(), view1);  // remembered from before
  win1->RestoreTarget();
  EXPECT_EQ(LCommander::GetTarget(), view1);
  doc->RestoreTarget();
  EXPECT_EQ(LCommander::GetTarget(), view1);  // through win1 now
  win2->SetLatentSub(view1);                  // not a sub commander of win2: refused
  EXPECT_EQ(win2->GetLatentSub(), view2);
}

TEST_F(Chain, WhenTheTargetGoesItsSuperCommanderTakesOver) {
  LCommander::SwitchTarget(view1);
  log.clear();
  delete view1;
  EXPECT_EQ(LCommander::GetTarget(), win1);
  EXPECT_EQ(log, (Log{"~view1", "win1 be target"}));
  EXPECT_EQ(win1->GetLatentSub(), nullptr);
  log.clear();
  delete doc;  // with its windows and views
  EXPECT_EQ(LCommander::GetTarget(), app);
  EXPECT_EQ(log, (Log{"~doc", "~win2", "~view2", "~win1"}));
  EXPECT_TRUE(app->GetSubCommanders().empty());
}

TEST_F(Chain, MovingABranchThatHoldsTheTargetHandsTheTargetUpFirst) {
  LCommander::SwitchTarget(view1);
  view1->SetSuperCommander(win2);
  EXPECT_EQ(LCommander::GetTarget(), win1);
  EXPECT_EQ(win2->GetSubCommanders().back(), view1);
  EXPECT_EQ(win1->GetSubCommanders().size(), 0u);
}

TEST_F(Chain, CommandsAndKeysGoUpUntilHandledAndAttachmentsSeeThemFirst) {
  EXPECT_TRUE(view1->ProcessCommand(TestApp::kAppCommand));
  EXPECT_EQ(log, (Log{"app command 2000"}));

  struct Intercept : LAttachment {
    Intercept(MessageT message, Log& log) : LAttachment(message, false), mLog(log) {}
    void ExecuteSelf(MessageT message, void*) override { mLog.push_back("intercept " + std::to_string(message)); }
    Log& mLog;
  };
  win1->AddAttachment(new Intercept(TestApp::kAppCommand, log));
  win1->AddAttachment(new Intercept(msg_KeyPress, log));
  log.clear();
  EXPECT_TRUE(view1->ProcessCommand(TestApp::kAppCommand));
  EventRecord key;
  key.what = keyDown;
  key.message = 'k';
  EXPECT_TRUE(view1->ProcessKeyPress(key));
  EXPECT_EQ(log, (Log{"intercept 2000", "intercept 814"}));
  log.clear();
  EXPECT_FALSE(view2->ProcessKeyPress(key));  // the other branch: up to the application
  EXPECT_EQ(log, (Log{"app key k"}));
}

}  // namespace
}  // namespace fwtest
