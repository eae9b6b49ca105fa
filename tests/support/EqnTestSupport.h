// A document fixture and small tree builders for the document tests. The
// fixture starts every test from the factory defaults and the settings'
// factory values (without the missing-fonts check), and puts every service
// of the model back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "model/CEqn.h"
#include "model/EqServices.h"
#include "model/OpenTypeFontNames.h"
#include "platform/alerts/Alerts.h"
#include "platform/fonts/Fonts.h"
#include "tests/support/TestDocuments.h"
#include "tests/support/TestTrees.h"

namespace eqtest {

inline void ReadSettings(EqModelSettings& out) { out = Settings(); }

// The layout passes a document asked for.
struct LayoutLog {
  int full = 0;
  int incremental = 0;
  CEq* last_root = nullptr;
};
inline LayoutLog& Layouts() {
  static LayoutLog log;
  return log;
}
// Counts the passes in place of the layout driver.
inline void UseRecordingEngine() {
  eq_model_services().calc_all = [](CEqn&, CEq* root) {
    ++Layouts().full;
    Layouts().last_root = root;
  };
  eq_model_services().calc = [](CEqn&, CEq* root) {
    ++Layouts().incremental;
    Layouts().last_root = root;
  };
}

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CEqn::ResetClassState();
    CEqnTables::ResetDefaults();
    UseFactoryDefaults();
    Settings() = EqModelSettings();
    Settings().checkMissingFonts = 0;
    eq_model_services().read_settings = ReadSettings;
    Layouts() = LayoutLog();
    UseRecordingEngine();
    ResetAlerts();
  }
  void TearDown() override {
    eq_model_services() = {};
    otf_set_installed_full_names({});
    FMSetFontFolder(nullptr);
    CEqn::ResetClassState();
    CEqnTables::ResetDefaults();
    ResetAlerts();
  }
};

}  // namespace eqtest
