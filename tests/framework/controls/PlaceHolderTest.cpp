// Place holders lend their place to a pane and give it back; whichever of
// the place holder, the occupant and the occupant's home view is deleted
// first, nothing points at a pane that is gone (ASan watches).
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "ControlsTestSupport.h"
#include "platform/framework/controls/LPlaceHolder.h"

namespace fwtest {
namespace {

class PlaceHolderTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Build();
  }
  // A window holding a view 'home' with the occupant in it, and a place
  // holder that takes the occupant in, centred.
  void Build() {
    MakeWindow(300, 200);
    home = new LView(PaneAt(FourCC("home"), window, 10, 10, 120, 120), ImageOf(120, 120));
    occupant = new LPane(PaneAt(FourCC("occu"), home, 20, 30, 40, 20));
    holder = new LPlaceHolder(PaneAt(FourCC("plac"), window, 150, 10, 100, 60), ImageOf(100, 60),
                              LPlaceHolder::kAlignCenter);
    holder->InstallOccupant(occupant);
  }

  LView* home = nullptr;
  LPane* occupant = nullptr;
  LPlaceHolder* holder = nullptr;
};

TEST_F(PlaceHolderTest, TheOccupantMovesInCentredAndGoesBackAsItWas) {
  EXPECT_EQ(occupant->GetSuperView(), holder);
  SPoint32 at;
  occupant->GetFrameLocation(at);
  EXPECT_EQ(at.h, 150 + 30);  // centred: (100 - 40) / 2 into the holder
  EXPECT_EQ(at.v, 10 + 20);
  EXPECT_EQ(holder->RemoveOccupant(), occupant);
  EXPECT_EQ(occupant->GetSuperView(), home);
  occupant->GetFrameLocation(at);
  EXPECT_EQ(at.h, 10 + 20);
  EXPECT_EQ(at.v, 10 + 30);
  EXPECT_EQ(holder->GetOccupant(), nullptr);
}

TEST_F(PlaceHolderTest, WhicheverGoesFirstNothingDangles) {
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"the place holder: the occupant goes home",
       [this] {
         delete holder;
         EXPECT_EQ(occupant->GetSuperView(), home);
       }},
      {"the occupant: the place holder forgets it",
       [this] {
         delete occupant;
         EXPECT_EQ(holder->GetOccupant(), nullptr);
         EXPECT_EQ(holder->RemoveOccupant(), nullptr);
         delete holder;
       }},
      {"the home view: the occupant stays, then goes with the place holder",
       [this] {
         delete home;
         EXPECT_EQ(holder->GetOccupant(), occupant);
         delete holder;
       }},
      {"the home view, then the occupant taken out: it is in no view",
       [this] {
         delete home;
         EXPECT_EQ(holder->RemoveOccupant(), occupant);
         EXPECT_EQ(occupant->GetSuperView(), nullptr);
         delete occupant;
       }},
      {"the window with all of them", [this] { delete std::exchange(window, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    c.act();
  }
}

}  // namespace
}  // namespace fwtest
