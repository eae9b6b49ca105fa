// The assembled program: the application object made as the program makes
// it fills every seam its libraries open, or the seam waits for a named
// piece of work still to come; the seams go with the application; and the
// preferences a user keeps reach the documents made after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/TearOffWindowMaker.h"
#include "app/UpdateCheck.h"
#include "app/window/WindowToolServices.h"
#include "dialogs/CEqPreferenceDialog.h"
#include "editor/core/CEqEdit.h"
#include "editor/core/EqEditorServices.h"
#include "export/eps/EpsWriter.h"
#include "model/EqServices.h"
#include "model/EqTree.h"
#include "model/kvf/KvfState.h"
#include "platform/drag/Drag.h"
#include "platform/events/Events.h"
#include "platform/scrap/DesktopFlavors.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "preferences/PalettePictures.h"
#include "preferences/PrefServices.h"
#include "tests/app/DocumentTestSupport.h"
#include "toolwindows/StyleSetServices.h"
#include "view/CEqView.h"

namespace {

using apptest::AppTest;

// One entry of a seam, and the issue whose work installs it when the
// program does not yet. An entry left null by design (a test's stand-in,
// the system clock by default) awaits nothing and is not installed.
struct Seam {
  const char* name;
  bool (*installed)();
  const char* awaits = nullptr;
  bool byDesign = false;
};

constexpr const char* kInstalled = nullptr;
constexpr bool kNullByDesign = true;

#define SEAM(services, member, ...) \
  Seam { #services "." #member, [] { return services().member != nullptr; }, __VA_ARGS__ }

const Seam kSeams[] = {
    // The model.
    SEAM(eq_model_services, read_settings, kInstalled),
    SEAM(eq_model_services, calc_all, kInstalled),
    SEAM(eq_model_services, calc, kInstalled),
    SEAM(eq_model_services, install_missing_fonts, kInstalled),
    SEAM(eq_model_services, fonts_installed, kInstalled),
    SEAM(eq_model_services, redraw_palettes, kInstalled),
    // KVF text.
    SEAM(kvf_environment, read_settings, kInstalled),
    SEAM(kvf_environment, forget_format_alert, kInstalled),
    SEAM(kvf_environment, document_window, kInstalled),
    SEAM(kvf_environment, style_set_name, kInstalled),
    SEAM(kvf_environment, local_time, kInstalled, kNullByDesign),
    // The preferences.
    SEAM(preference_services, readShortcuts, kInstalled),
    SEAM(preference_services, writeShortcuts, kInstalled),
    SEAM(preference_services, tornOffTemplatePalettes, kInstalled),
    SEAM(preference_services, tornOffSymbolPalettes, kInstalled),
    SEAM(preference_services, composeGridPicture, kInstalled),
    // The editor: the view's pictures, the text formats and the TeX
    // dialect, picture export, the readers of embedded equations.
    SEAM(eq_editor_services, make_picture, kInstalled),
    SEAM(eq_editor_services, write_text, kInstalled),
    SEAM(eq_editor_services, read_mathml, kInstalled),
    SEAM(eq_editor_services, read_latex, kInstalled),
    SEAM(eq_editor_services, is_latex_text, kInstalled),
    SEAM(eq_editor_services, read_linear_text, kInstalled),
    SEAM(eq_editor_services, read_typed_character, kInstalled),
    SEAM(eq_editor_services, read_mathtype, kInstalled),
    SEAM(eq_editor_services, write_tex_dialect, kInstalled),
    SEAM(eq_editor_services, make_png, kInstalled),
    SEAM(eq_editor_services, make_jpeg, kInstalled),
    SEAM(eq_editor_services, make_eps, kInstalled),
    SEAM(eq_editor_services, make_pdf, kInstalled),
    SEAM(eq_editor_services, kvf_from_picture, kInstalled),
    SEAM(eq_editor_services, kvf_from_eps_or_pdf, kInstalled),
    // The editor: the application, its tool windows and dialogs.
    SEAM(eq_editor_services, front_document, kInstalled),
    SEAM(eq_editor_services, show_undo_counts, kInstalled),
    SEAM(eq_editor_services, refresh_current_character, kInstalled),
    SEAM(eq_editor_services, show_line_spacing, kInstalled),
    SEAM(eq_editor_services, refresh_toolbars, kInstalled),
    SEAM(eq_editor_services, obey_front_window_command, kInstalled),
    SEAM(eq_editor_services, open_dropped_file, kInstalled),
    SEAM(eq_editor_services, run_drag, kInstalled),
    SEAM(eq_editor_services, run_palette_item, kInstalled),
    SEAM(eq_editor_services, run_matrix_dialog, kInstalled),
    SEAM(eq_editor_services, open_preferences, kInstalled),
    SEAM(eq_editor_services, run_fence_height_dialog, kInstalled),
    // The document window's tool services.
    SEAM(palette_key_services, button_number_and_location, kInstalled),
    SEAM(palette_key_services, button_count, kInstalled),
    SEAM(palette_key_services, pop_button_key, kInstalled),
    SEAM(palette_key_services, user_toolbar_key, kInstalled),
    // What the main toolbar's buttons ask of the application.
    SEAM(main_toolbar_services, clip_window, kInstalled),
    SEAM(main_toolbar_services, user_toolbar, kInstalled),
    // What the main toolbar asks of the style sets.
    SEAM(style_set_services, style_set_menu, kInstalled),
    SEAM(style_set_services, check_mark_style_set, kInstalled),
    Seam{"torn-off palette windows", [] { return HasTearOffWindowMaker(); }, kInstalled},
    // What the preference dialog asks of the document window.
    SEAM(preference_dialog_services, redraw_window, kInstalled),
    // Picture export: tests' stand-ins only.
    SEAM(eps_services, today, kInstalled, kNullByDesign),
    // The desktop.
    Seam{"the wheel", [] { return GetMouseWheelHandler() != nullptr; }},
    Seam{"dropped files", [] { return GetDroppedFilesHandler() != nullptr; }},
    Seam{"pictures as PNG", [] { return CanMakePngOfPicture(); }},
};

#undef SEAM

// How many entries of each seam structure the table names: every
// structure of entries alone must have a row for each, so that an entry
// added without a provider shows here.
size_t Rows(const char* services) {
  size_t n = 0;
  const std::string prefix = std::string(services) + ".";
  for (const Seam& seam : kSeams) n += std::string(seam.name).rfind(prefix, 0) == 0;
  return n;
}

template <class Services>
constexpr size_t Entries() {
  return sizeof(Services) / sizeof(void (*)());
}

// The application object made as the program makes it: on the KVF text's
// own environment, not the fixtures' stand-ins.
class ProgramWiring : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shell.reset();
    kvf_set_environment(nullptr);
    shell = std::make_unique<CEqApp>();
    ASSERT_TRUE(shell->Prepare());
  }
};

TEST_F(ProgramWiring, EverySeamIsInstalledOrAwaitsTheWorkThatInstallsIt) {
  for (const Seam& seam : kSeams) {
    SCOPED_TRACE(seam.name);
    if (seam.awaits != nullptr)
      EXPECT_FALSE(seam.installed()) << "now installed: " << seam.awaits << " is done, mark the entry installed";
    else if (seam.byDesign)
      EXPECT_FALSE(seam.installed()) << "left null for tests' stand-ins";
    else
      EXPECT_TRUE(seam.installed()) << "the program installs nothing here";
  }
}

TEST_F(ProgramWiring, TheTableNamesEveryEntryOfTheSeams) {
  EXPECT_EQ(Rows("eq_model_services"), Entries<EqModelServices>());
  EXPECT_EQ(Rows("kvf_environment"), Entries<KvfEnvironment>());
  EXPECT_EQ(Rows("preference_services"), Entries<PreferenceServices>());
  EXPECT_EQ(Rows("eq_editor_services"), Entries<EqEditorServices>());
  EXPECT_EQ(Rows("palette_key_services"), Entries<PaletteKeyServices>());
  EXPECT_EQ(Rows("style_set_services"), Entries<StyleSetServices>());
  EXPECT_EQ(Rows("preference_dialog_services"), Entries<PreferenceDialogServices>());
  EXPECT_EQ(Rows("main_toolbar_services"), Entries<MainToolbarServices>());
}

TEST_F(ProgramWiring, TheSeamsGoWithTheApplication) {
  shell.reset();
  for (const Seam& seam : kSeams) EXPECT_FALSE(seam.installed()) << seam.name;
}

// A conversion shows no palette: its application loads none of the art the
// desktop's loads at start-up (icons, grids, their strip).
TEST_F(ProgramWiring, AConversionRunLoadsNoneOfThePalettesArt) {
  HCIconMgr* const icons[] = {&PalettePictures::m_TemplatePicts, &PalettePictures::m_SymbolPicts};
  HHandleMgr* const grids[] = {&templateSubPicts, &symbolSubPicts, &PalettePictures::m_TemplateSubPicts,
                               &PalettePictures::m_SymbolSubPicts};
  for (const HCIconMgr* art : icons) ASSERT_EQ(art->GetCount(), 18u);
  for (const HHandleMgr* art : grids) ASSERT_EQ(art->GetCount(), 18u);
  shell.reset();
  for (HCIconMgr* art : icons) art->Destroy();
  for (HHandleMgr* art : grids) art->Destroy();
  shell = std::make_unique<CEqApp>(CEqApp::Showing::kNothing);
  for (const HCIconMgr* art : icons) EXPECT_EQ(art->GetCount(), 0u);
  for (const HHandleMgr* art : grids) EXPECT_EQ(art->GetCount(), 0u);
}

// Nor does it ask the update server for a newer version, as the desktop
// does when a check is due: it could show no answer.
TEST_F(ProgramWiring, OnlyTheDesktopChecksForAnUpdateWhenOneIsDue) {
  for (const CEqApp::Showing showing : {CEqApp::Showing::kDesktop, CEqApp::Showing::kNothing}) {
    shell.reset();
    AbortUpdateCheck();
    shell = std::make_unique<CEqApp>(showing);
    CEqPref::sCheckUpdate = 1;
    SInt32 longAgo = 0;
    CPref::SetValueForKey(kLastUpdateCheckKey, longAgo);
    ASSERT_TRUE(shell->Prepare());
    EXPECT_EQ(IsCheckingForUpdate(), showing == CEqApp::Showing::kDesktop);
    AbortUpdateCheck();
  }
}

// The preferences a user keeps, in the preference file and the domain,
// reach the documents made after the next start.
TEST_F(ProgramWiring, KeptPreferencesShapeNewDocumentsAfterARestart) {
  struct Case {
    const char* what;
    void (*keep)();
    bool (*shows)(CEqView& view);
  };
  const Case cases[] = {
      {"the caret enters a new fraction in its lower box",
       [] { CEqPref::sCursorMove = 0; },
       [](CEqView& view) {
         view.RunCommand([](CEqEdit& e) { return e.ETemplate(1, 0); });  // a fraction
         CEqEdit& edit = *view.GetEditor();
         return edit.m_Caret.box == edit.m_root->m_child->m_child;
       }},
      {"control marks hidden",
       [] {
         CEqPref::sRembemberShowOptions = 1;
         CEqPref::sShowControl = 0;
       },
       [](CEqView& view) { return view.GetEditor()->m_show_control == 0; }},
      {"empty boxes hidden",
       [] {
         CEqPref::sRembemberShowOptions = 1;
         CEqPref::sShowEmptyBox = 0;
       },
       [](CEqView& view) { return view.GetEditor()->m_show_empty_box == 0; }},
      {"capital variables upright",
       [] { CEqPref::sAutoApplyStyle = SInt16(CEqPref::sAutoApplyStyle & ~kAutoStyleNoUCVariable); },
       [](CEqView& view) { return view.GetEditor()->m_no_uc_variable == 0; }},
  };
  // A new process reads what the last one kept.
  const auto restart = [&] {
    shell.reset();  // writes the preference file
    CEqPref::ResetStatics();
    CPref::ReloadDefault();
    shell = std::make_unique<CEqApp>();
    return shell->Prepare();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell.reset();
    std::filesystem::remove_all(HomeFolder() / "config");
    PointEnvironmentInto(HomeFolder());
    ASSERT_TRUE(restart());
    EXPECT_FALSE(c.shows(*New()->GetEqView())) << "not so with the factory settings";
    c.keep();
    CPref::GetDefault().SavePref();
    ASSERT_TRUE(restart());
    EXPECT_TRUE(c.shows(*New()->GetEqView()));
  }
}

}  // namespace
