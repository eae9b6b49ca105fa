// New templates take their alignment word from the preference statics once
// the model reads its settings from the preferences.
#include <gtest/gtest.h>

#include "model/CEq.h"
#include "model/EqTree.h"
#include "preferences/CEqPref.h"
#include "preferences/ModelSettings.h"

namespace {

TEST(TemplateAlignSettings, NewTemplatesFollowThePreferences) {
  CEqPref::ResetStatics();
  CEqPref::sFenceAlignDefault = 4;
  CEqPref::sFenceAlignDefaultVLine = 1;
  CEqPref::sRootAlignDefault = 2;
  CEqPref::sLargeOpAlignDefault = 1;
  eq_use_preference_settings();
  const struct {
    EQTEMP kind;
    bool vline;
    SInt32 align;
  } cases[] = {{EQTEMP_LEFT_RIGHT, false, 4}, {EQTEMP_MID, true, 1},       {EQTEMP_RROOT_OF, false, 2},
               {EQTEMP_INT_BOX, false, 1},    {EQTEMP_CENTERARROW, false, 0}};
  for (const auto& c : cases) {
    CEq* t = eq_create_node(c.kind, c.vline);
    EXPECT_EQ(t->GetTemplateAlign(), c.align) << c.kind;
    eq_dispose_all(t);
  }
  eq_model_services().read_settings = nullptr;
  CEqPref::ResetStatics();
}

}  // namespace
