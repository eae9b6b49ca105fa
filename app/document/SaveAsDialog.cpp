/*
 * Runs the save chooser and turns its answer into a file path and a type. ShowDialog builds a
 * request from the preferences and hands it to the chooser; each panel change comes back through a
 * callback that works out the proposed name again from the file type, the naming choice, the two
 * fields and the clock. On acceptance the naming choices are stored first and the path is checked
 * afterwards, so a refused name still leaves them saved. GetPath holds a chosen path only once
 * ShowDialog has returned true.
 */
#include "app/document/SaveAsDialog.h"

#include <cstdlib>
#include <optional>

#include "app/document/CEqDocument.h"
#include "app/document/DocumentMessages.h"
#include "dialogs/ImportExportOptions.h"
#include "export/eps/EpsWriter.h"
#include "foundation/alerts.h"
#include "platform/folders/Folders.h"
#include "platform/framework/controls/UPascalText.h"
#include "platform/text/TextEncoding.h"
#include "preferences/CPref.h"

namespace fs = std::filesystem;

namespace {

// Shared by all dialogs of the process; null means the system clock.
void (*gClock)(std::tm& now) = nullptr;

std::tm Now() {
  std::tm now{};
  if (gClock) {
    gClock(now);
  } else {
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
  }
  return now;
}

// The import/export options panel of the saved files' options.
constexpr SInt16 kSaveOptionsPanel = 7;

SavePanel MakePanel() {
  SavePanel panel;
  for (int item = kSaveAsFirstItem; item <= kSaveAsLastItem; ++item) {
    const SaveAsMenuItem& entry = *SaveAsMenuItemAt(item);
    // Separators and disabled items are added too, so that a pop-up index is always the item
    // number less kSaveAsFirstItem. Leaving one out would shift every type after it.
    panel.popup.push_back({entry.label, entry.enabled});
  }
  panel.popupLabel = "File _type:";
  panel.radioLabels = {"Name after the document", "Name by the pattern"};
  panel.fieldLabels = {"Pattern:", "Next number:"};
  panel.buttonLabels = {"_Options\u2026", "Name To_kens\u2026"};
  return panel;
}

// The name the dialog starts from: the whole name of the document's file,
// which the window title may shorten or lack characters of; without a file
// the title (a recovered document takes it from its text).
std::string DocumentName(const CEqDocument& document) {
  if (const KVFile* file = document.GetFile()) return RemoveNameExtension(file->CopyName());
  Str255 title;
  return RemoveNameExtension(MacRomanToUtf8(ToText(document.GetDescriptor(title))));
}

// A HOME that is unset or not absolute counts as unknown, and the location token for it then stays
// unexpanded.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] == '/' ? home : "";
}

// The chosen path, its name made safe, when the file it names lies in the
// chosen folder: no "." or ".." step leads elsewhere.
std::optional<fs::path> PathInChosenFolder(const fs::path& chosen) {
  for (const fs::path& step : chosen)
    if (step == "." || step == "..") return std::nullopt;
  // A path ending in "/" has an empty last part, which gives an empty name and is refused below.
  const std::string name = SafeFileName(chosen.filename().string());
  if (name.empty() || !chosen.has_parent_path()) return std::nullopt;
  return chosen.parent_path() / name;
}

}  // namespace

void SaveAsDialog::SetClock(void (*clock)(std::tm& now)) { gClock = clock; }

SaveAsDialog::SaveAsDialog(CEqDocument& document, OSType fileType)
    : mDocumentName(DocumentName(document)), mFileType(fileType) {
  if (const KVFile* file = document.GetFile()) mDocumentFolder = file->GetPath().parent_path();
}

SaveFileRequest SaveAsDialog::MakeRequest() {
  const CPref& prefs = CPref::GetDefault();
  SaveFileRequest request;
  request.title = "Save As";
  request.button = "Save";
  request.folder = StartFolder();
  request.hasPanel = true;
  request.panel = MakePanel();
  SavePanelValues& values = request.panel.initial;
  // The panel counts from 0 and the menu from 1: 'PNGf' is item 10, so index 9. PanelChanged adds
  // the difference back.
  values.popupItem = FileTypeToMenu(mFileType, ExportEpsf_getEPSMode()) - kSaveAsFirstItem;
  values.firstRadio = prefs.saveAsNameUseDefault != 0;
  values.fields = {prefs.saveAsNameFormat, std::to_string(prefs.saveAsNextValue)};
  request.proposedName = UpdateName(true, values, "");
  // The callback holds this dialog's address, so the dialog must outlive the request.
  request.panelChanged = [this](SavePanelControl control, const SavePanelValues& changed, const std::string& name) {
    return PanelChanged(control, changed, name);
  };
  return request;
}

bool SaveAsDialog::ShowDialog() {
  const SaveFileReply reply = AskSaveFile(MakeRequest());
  if (!reply.chosen) return false;
  SavePreferences(reply.panel);
  const std::optional<fs::path> path = PathInChosenFolder(reply.path);
  if (!path) {
    CautionAlertToUser(kMessageStrings, docmsg::kCannotSave, docmsg::kCautionAlert);
    return false;
  }
  mPath = *path;
  return true;
}

std::string SaveAsDialog::PanelChanged(SavePanelControl control, const SavePanelValues& values,
                                       const std::string& name) {
  switch (control) {
    case SavePanelControl::kPopup:
      // The type has to change before the name is made, since UpdateName takes the extension from
      // mFileType.
      FileTypeChanged(values.popupItem + kSaveAsFirstItem);
      return UpdateName(false, values, name);
    case SavePanelControl::kFirstRadio:
    // Picking a radio button starts the name afresh, while a new type or an edited field keeps a
    // typed name and swaps only its extension.
    case SavePanelControl::kSecondRadio: return UpdateName(true, values, name);
    case SavePanelControl::kFirstField:
    case SavePanelControl::kSecondField: return UpdateName(false, values, name);
    case SavePanelControl::kFirstButton: RunImportExportOptions(kSaveOptionsPanel); return name;
    case SavePanelControl::kSecondButton: RunNamePatternHelp(); return name;
  }
  return name;
}

void SaveAsDialog::FileTypeChanged(int item) {
  int epsMode = ExportEpsf_getEPSMode();
  mFileType = FileTypeFromMenu(item, &epsMode);
  // The mode is an export setting outside this dialog, written as soon as the pop-up changes.
  // Items that set no mode leave epsMode as it was read, so nothing is written for them.
  if (epsMode != ExportEpsf_getEPSMode()) ExportEpsf_setEPSMode(epsMode);
}

NameTokenValues SaveAsDialog::TokenValues(std::int64_t counter) const { return {mDocumentName, Now(), counter}; }

// With the pattern "{DOCNAME}-{#3}", the counter "7" and a document named Energy, PNG gives
// "Energy-007.png".
std::string SaveAsDialog::UpdateName(bool fromDocument, const SavePanelValues& values,
                                     const std::string& current) const {
  const std::string extension(ExtensionOfType(mFileType));
  std::string name;
  if (!values.firstRadio)
    name = ExpandNamePattern(values.fields[0] + extension, TokenValues(ParseNameCounter(values.fields[1])));
  else if (fromDocument)
    name = mDocumentName + extension;
  else
    name = ReplaceNameExtension(current, extension);
  return SafeFileName(name);
}

std::string SaveAsDialog::UpdatePath(const std::string& pattern) const {
  LocationFolders folders;
  if (!mDocumentFolder.empty()) {
    folders.documentFolder = mDocumentFolder.string();
    folders.documentParent = mDocumentFolder.parent_path().string();
  }
  folders.desktop = FolderPath(kDesktopFolderType).string();
  folders.home = HomeFolder();
  folders.documents = FolderPath(kDocumentsFolderType).string();
  folders.root = "/";
  // Location patterns have no counter token, so the 0 is never seen.
  return ExpandLocationPattern(pattern, TokenValues(0), folders);
}

std::string SaveAsDialog::StartFolder() const {
  const CPref& prefs = CPref::GetDefault();
  if (!prefs.saveAsLocationUseDefault) return {};
  const fs::path folder = fs::path(UpdatePath(prefs.saveAsLocationPath)).lexically_normal();
  // A folder token left unexpanded, as in "{USERHOME}/x", makes the path relative. It is dropped
  // here, or the folder would be created under the process's working directory.
  if (!folder.is_absolute()) return {};
  std::error_code error;
  fs::create_directories(folder, error);
  // The result of creating the folder is not looked at; what counts is whether a folder is there
  // now.
  return fs::is_directory(folder, error) ? folder.string() : std::string();
}

void SaveAsDialog::SavePreferences(const SavePanelValues& values) const {
  CPref& prefs = CPref::GetDefault();
  prefs.saveAsNameUseDefault = values.firstRadio ? 1 : 0;
  prefs.saveAsNameFormat = values.fields[0];
  // The counter moves on only when the pattern made the name, whether or not the pattern holds a
  // counter token.
  if (!values.firstRadio) prefs.saveAsNextValue = NextNameCounter(ParseNameCounter(values.fields[1]));
  prefs.SavePref();
}
