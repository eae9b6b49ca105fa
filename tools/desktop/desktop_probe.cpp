// A small program for the desktop tests: it starts the GTK backend and runs
// one platform service through it, printing what the service answered, so a
// test can drive the desktop's own dialogs with xdotool.
//
//   desktop_probe save FOLDER NAME   the save chooser with a panel
//   desktop_probe open               the open chooser, several files
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/gtk/GtkDesktop.h"
#include "platform/nav/FileChooser.h"

namespace {

int Save(const std::string& folder, const std::string& name) {
  SaveFileRequest request;
  request.title = "Probe Save";
  request.button = "Export";
  request.folder = folder;
  request.proposedName = name;
  request.hasPanel = true;
  request.panel.popup = {{"Equation", true}, {"", false}, {"Picture (disabled)", false}, {"PNG", true}};
  request.panel.radioLabels = {"Name after the document", "Name by pattern"};
  request.panel.fieldLabels = {"Pattern", "Counter"};
  request.panel.buttonLabels = {"Options...", "Tokens..."};
  request.panel.initial.fields = {"{DOCNAME} {#3}", "7"};
  request.panelChanged = [](SavePanelControl, const SavePanelValues& values, const std::string& current) {
    std::printf("changed popup=%d\n", values.popupItem);
    return values.popupItem == 3 ? std::string("probe.png") : current;
  };
  const SaveFileReply reply = AskSaveFile(request);
  std::printf(reply.chosen ? "chosen %s\n" : "cancelled%s\n", reply.path.c_str());
  return 0;
}

int Open() {
  OpenFilesRequest request{"Probe Open", {{"Equations", {"*.kvf"}}}, "All Files", true};
  const std::vector<std::string> paths = AskOpenFiles(request);
  for (const std::string& path : paths) std::printf("chosen %s\n", path.c_str());
  if (paths.empty()) std::printf("cancelled\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const DesktopRole role = StartGtkDesktop(DesktopRequest{}, nullptr);
  if (role != DesktopRole::kFirst && role != DesktopRole::kAlone) return 2;
  int status = 64;
  if (args.size() == 3 && args[0] == "save") status = Save(args[1], args[2]);
  if (args.size() == 1 && args[0] == "open") status = Open();
  std::fflush(stdout);
  StopGtkDesktop();
  return status;
}
