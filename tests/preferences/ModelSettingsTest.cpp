// A new equation document takes its switches and style settings from the
// preference statics once the model reads its settings from the preferences.
#include <gtest/gtest.h>

#include "model/CEqn.h"
#include "preferences/CEqPref.h"
#include "preferences/ModelSettings.h"

namespace {

TEST(ModelSettings, NewDocumentsFollowThePreferences) {
  CEqPref::ResetStatics();
  CEqPref::sShowControl = 0;
  CEqPref::sShowEmptyBox = 1;
  CEqPref::sShowFrames = 1;
  CEqPref::sShowNestLevel = 1;
  CEqPref::sAutoApplyStyle = 0x80;
  CEqPref::sCheckMissingFonts = 0;
  CEqPref::sPreferredFontSizeUnit = HUnit::kMillimetre;
  CEqPref::sMinBoxHeight = 3;
  eq_use_preference_settings();
  {
    CEqn doc;
    EXPECT_EQ(doc.m_show_control, 0);
    EXPECT_EQ(doc.m_show_empty_box, 1);
    EXPECT_EQ(doc.m_show_frames, 1);
    EXPECT_EQ(doc.m_show_nest_level, 1);
    EXPECT_EQ(doc.m_gray_display, 0);
    EXPECT_EQ(doc.m_no_uc_variable, 1);
    EXPECT_EQ(doc.m_root->m_flags & (EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT),
              UInt32(EQFLAG_MIN_ASCENT | EQFLAG_MIN_DESCENT));
    EXPECT_EQ(doc.m_root->GetLineSpacing(2).unit(), HUnit::kMillimetre);
    // Read live: a change shows at once.
    CEqPref::sAutoApplyStyle = 0x9F;
    EXPECT_EQ(eq_settings().autoApplyStyle, 0x9F);
  }
  eq_model_services().read_settings = nullptr;
  CEqn::ResetClassState();
  CEqPref::ResetStatics();
}

}  // namespace
