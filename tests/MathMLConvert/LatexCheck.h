// Runs pdflatex over a LaTeX document, from an argument vector, in a folder
// of its own; no shell escape.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

// True when pdflatex makes a PDF of the document without an error.
inline bool PdflatexCompiles(const std::string& document) {
  namespace fs = std::filesystem;
  char folderName[] = "/tmp/dz_pdflatex_XXXXXX";
  if (!mkdtemp(folderName)) return false;
  const fs::path folder = folderName;
  std::ofstream(folder / "eq.tex", std::ios::binary) << document;
  std::vector<std::string> args = {"pdflatex", "-no-shell-escape", "-interaction=nonstopmode", "-halt-on-error",
                                   "-output-directory=" + folder.string(), (folder / "eq.tex").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid;
  int status = -1;
  if (posix_spawnp(&pid, "pdflatex", &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  const bool made = WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(folder / "eq.pdf");
  fs::remove_all(folder);
  return made;
}
