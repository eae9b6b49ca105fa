// The program font check's offer: when some of the program's own fonts are
// not available at start, a caution alert names them and offers to install
// the program's fonts into the user's fonts folder (for every program) or to
// activate them for this process only, and carries the choice out.
//
// The program's fonts are added for this process at start from the fonts
// folder of its resources, so the alert comes up only when that folder is
// damaged; the copy installed or activated then comes from that same folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/HString.h"

class LStandardAlert;

class MissingFonts {
 public:
  // The name of the installed copy in the user's fonts folder.
  static constexpr const char* kInstalledFolderName = "Dezodavov Rire Fonts";

  // The model's missing-fonts check: the offer for the fonts the report
  // names (Mac OS Roman, comma-separated), run; ShowAlert's answer.
  static bool Offer(const HString& report);

  // Builds the alert for the missing fonts' names (UTF-8); shown later.
  explicit MissingFonts(const char* names);
  ~MissingFonts();

  // Runs the alert and does what was chosen. True when the caller may go on
  // (nothing to do, or the fonts activated); false when nothing was done:
  // the third button, or no fonts folder to take the fonts from.
  bool ShowAlert();

  // The fonts folder of the application's resources, when it
  // exists.
  static bool LocateFontsFolder(std::filesystem::path& folder);
  // Moves an installed copy of the program's fonts to the Trash.
  static void DeleteOldKVFontsFromUserLibraryFonts();
  // Adds the folder's fonts to this process and finds the fonts again.
  static void ActivateFonts(const std::filesystem::path& folder);
  // Copies the folder into the user's fonts folder under kInstalledFolderName,
  // replacing a copy there; the copy appears whole or not at all.
  static void InstallFonts(const std::filesystem::path& folder);

 private:
  std::unique_ptr<LStandardAlert> mAlert;
};

