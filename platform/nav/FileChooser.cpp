#include "platform/nav/FileChooser.h"

#include <deque>
#include <filesystem>
#include <utility>

namespace {

struct ChooserState {
  FileChooserPresenter* presenter = nullptr;
  std::vector<OpenFilesRequest> openRequests;
  std::vector<SaveFileRequest> saveRequests;
  std::vector<ChooseFolderRequest> folderRequests;
  std::deque<std::vector<std::string>> openReplies;
  std::deque<ScriptedSave> saveReplies;
  std::deque<std::string> folderReplies;
};

ChooserState& State() {
  static ChooserState state;
  return state;
}

// Plays a scripted save dialog through, calling back as the user's changes
// would.
SaveFileReply PlaySave(const SaveFileRequest& request, const ScriptedSave& script) {
  SaveFileReply reply;
  reply.panel = request.panel.initial;
  std::string name = request.proposedName;
  for (const ScriptedSave::Change& change : script.changes) {
    reply.panel = change.values;
    if (request.panelChanged) name = request.panelChanged(change.control, reply.panel, name);
  }
  if (!script.accept) return reply;
  if (!script.name.empty()) name = script.name;
  const std::string& folder = script.folder.empty() ? request.folder : script.folder;
  reply.chosen = true;
  reply.path = (std::filesystem::path(folder) / name).string();
  return reply;
}

}  // namespace

std::vector<std::string> AskOpenFiles(const OpenFilesRequest& request) {
  ChooserState& s = State();
  s.openRequests.push_back(request);
  if (s.presenter) return s.presenter->AskOpenFiles(request);
  if (s.openReplies.empty()) return {};
  std::vector<std::string> paths = std::move(s.openReplies.front());
  s.openReplies.pop_front();
  return paths;
}

SaveFileReply AskSaveFile(const SaveFileRequest& request) {
  ChooserState& s = State();
  s.saveRequests.push_back(request);
  if (s.presenter) return s.presenter->AskSaveFile(request);
  if (s.saveReplies.empty()) return SaveFileReply{false, {}, request.panel.initial};
  const ScriptedSave script = std::move(s.saveReplies.front());
  s.saveReplies.pop_front();
  return PlaySave(request, script);
}

std::string AskChooseFolder(const ChooseFolderRequest& request) {
  ChooserState& s = State();
  s.folderRequests.push_back(request);
  if (s.presenter) return s.presenter->AskChooseFolder(request);
  if (s.folderReplies.empty()) return {};
  std::string path = std::move(s.folderReplies.front());
  s.folderReplies.pop_front();
  return path;
}

void SetFileChooserPresenter(FileChooserPresenter* presenter) { State().presenter = presenter; }

const std::vector<OpenFilesRequest>& OpenFilesRequests() { return State().openRequests; }
const std::vector<SaveFileRequest>& SaveFileRequests() { return State().saveRequests; }
const std::vector<ChooseFolderRequest>& ChooseFolderRequests() { return State().folderRequests; }
void ScriptOpenFiles(std::vector<std::string> paths) { State().openReplies.push_back(std::move(paths)); }
void ScriptSaveFile(ScriptedSave reply) { State().saveReplies.push_back(std::move(reply)); }
void ScriptChooseFolder(std::string path) { State().folderReplies.push_back(std::move(path)); }

void ResetFileChooser() {
  ChooserState& s = State();
  s.openRequests.clear();
  s.saveRequests.clear();
  s.folderRequests.clear();
  s.openReplies.clear();
  s.saveReplies.clear();
  s.folderReplies.clear();
}
