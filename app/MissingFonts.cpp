/*
 * Builds a caution alert that names missing fonts, runs it and carries out the answer. Offer
 * converts the report to UTF-8, constructs the object and returns ShowAlert's result. The OK
 * button replaces the installed copy and activates the fonts, and the cancel button only activates
 * them; both take the fonts from the application's resources.
 */
#include "app/MissingFonts.h"

#include "app/UserDataSetup.h"
#include "foundation/alerts.h"
#include "platform/folders/Folders.h"
#include "platform/fonts/FontActivation.h"
#include "platform/framework/dialogs/LStandardAlert.h"
#include "platform/resources/Resources.h"
#include "platform/text/TextEncoding.h"

namespace fs = std::filesystem;

namespace {

constexpr SInt16 kMissingFontsTexts = 250;
// The keys of the "MissingFonts" table, by their items in string list 250.
enum MissingFontsText : SInt16 {
  kLocalStr1 = 1,
  kLocalStr2 = 2,
  kLocalStr3 = 3,
  kLocalStr4 = 4,
  kLocalStr6 = 6,  // no fonts folder
  kButtonStr1 = 8,
  kButtonStr2 = 9,
  kButtonStr3 = 10,
};

// The string list is in Mac OS Roman, while the alert texts are put together in UTF-8.
std::string FontsText(SInt16 index) { return MacRomanToUtf8(IndString(kMissingFontsTexts, index)); }

}  // namespace

bool MissingFonts::Offer(const HString& report) {
  MissingFonts offer(MacRomanToUtf8(report.view()).c_str());
  return offer.ShowAlert();
}

MissingFonts::MissingFonts(const char* names) {
  const std::string message =
      "\"" + std::string(names) + "\" " + FontsText(kLocalStr1) + "\n\n" + FontsText(kLocalStr2);
  const std::string informative = "\n" + FontsText(kLocalStr3) + "\n\n" + FontsText(kLocalStr4);
  SStandardAlertParams params;
  params.movable = true;
  params.defaultText = FontsText(kButtonStr1);
  params.cancelText = FontsText(kButtonStr2);
  params.otherText = FontsText(kButtonStr3);
  params.defaultButton = kAlertStdAlertOKButton;
  params.cancelButton = 0;  // no key answers with a button
  mAlert = std::make_unique<LStandardAlert>(kAlertCautionAlert, message, informative, params);
}

MissingFonts::~MissingFonts() = default;

bool MissingFonts::ShowAlert() {
  if (!mAlert) return true;
  const DialogItemIndex hit = mAlert->Run();
  // The cancel button's code stands for activating without installing, not for refusing. Any other
  // code, the third button's included, ends here with nothing done.
  if (hit != kAlertStdAlertOKButton && hit != kAlertStdAlertCancelButton) return false;
  fs::path folder;
  // Looked up before anything is removed: with no folder to copy from, the installed copy stays
  // where it is.
  if (!LocateFontsFolder(folder)) {
    say_notify("%s", FontsText(kLocalStr6).c_str());
    return false;
  }
  if (hit == kAlertStdAlertOKButton) {
    // The old copy goes first, so the activation and the new copy do not meet it in the fonts
    // folder.
    DeleteOldKVFontsFromUserLibraryFonts();
    ActivateFonts(folder);
    InstallFonts(folder);
  } else {
    ActivateFonts(folder);
  }
  // Activation here is at once and for this process; no system version
  // asks for a restart.
  return true;
}

bool MissingFonts::LocateFontsFolder(fs::path& folder) {
  std::error_code error;
  const fs::path candidate = ApplicationResourceFolder() / "fonts";
  // With an error code a folder that cannot be read counts as missing instead of throwing. The
  // output is written only on success.
  if (!fs::is_directory(candidate, error)) return false;
  folder = candidate;
  return true;
}

void MissingFonts::DeleteOldKVFontsFromUserLibraryFonts() {
  fs::path fonts;
  if (FindFolder(kFontsFolderType, true, &fonts) != noErr) return;
  std::error_code error;
  const fs::path old = fonts / kInstalledFolderName;
  // The existence test makes this a quiet no-op when no copy was ever installed.
  if (fs::exists(old, error)) MoveToTrash(old);
}

void MissingFonts::ActivateFonts(const fs::path& folder) {
  FMActivateFontFolder(folder.c_str());
}

void MissingFonts::InstallFonts(const fs::path& folder) {
  fs::path fonts;
  if (FindFolder(kFontsFolderType, true, &fonts) != noErr) return;
  CopyFolderIntoPlace(folder, fonts / kInstalledFolderName, true);
}
