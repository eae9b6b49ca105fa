// The editor tests' fixture: an editor over a laid-out equation fixture (or
// an empty one), with every seam member of the editor null, as a program
// without the libraries above the editor has it.
#pragma once

#include <memory>
#include <string>

#include "editor/core/EqEditorServices.h"
#include "tests/support/EditorTestActions.h"
#include "tests/support/EquationFixtures.h"
#include "tests/support/LayoutTestSupport.h"
#include "tests/support/TreeInvariants.h"

namespace edtest {

class EditorTest : public laytest::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    saved_services_ = eq_editor_services();
    eq_editor_services() = EqEditorServices();
    Fail() = Failures();
    // A fixed clock: texts written a second apart are the same.
    kvf_set_environment(&eqtest::FixtureKvfEnvironment());
    edit = std::make_unique<CEqEdit>();
    edit->eq_set_view_rate(100);
  }
  void TearDown() override {
    edit.reset();
    kvf_set_environment(nullptr);
    eq_editor_services() = saved_services_;
    LayoutTest::TearDown();
  }

  // Reads a fixture of tests/fixtures/equations into the editor, laid out.
  void Open(const std::string& file) {
    ASSERT_TRUE(eqtest::LoadEquation(*edit, eqtest::ReadEquationFixture({file, ""}), true)) << file;
    edit->eq_register_all_nudge(edit->m_root);
  }
  // The whole KVF text of the editor's document.
  std::string Text() { return eqtest::SaveEquation(*edit); }
  // The editor's part of the calling protocol, for a command run without a view.
  void Settle() {
    edit->ed_set_current_index();
    edit->ed_set_current_style();
    edit->ed_set_caret_pos();
    edit->ed_set_ref_caret_pos();
  }
  // Adds a colour to the document's table; its id.
  UInt32 NewColour() {
    COLOR_UNIT u{};
    u.rgb = RGBColor{0, 0x8000, 0};
    u.model = kColorModelRGB;
    edit->m_colors->append(u);
    return UInt32(edit->m_colors->getUIDFromIndex(UInt32(edit->m_colors->getUsedCount() - 1)));
  }
  UInt32 Undos() const { return edit->m_ActionMgr.m_UndoCount; }
  UInt32 Redos() const { return edit->m_ActionMgr.m_RedoCount; }

  std::unique_ptr<CEqEdit> edit;

 private:
  EqEditorServices saved_services_;
};

}  // namespace edtest
