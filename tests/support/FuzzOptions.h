// Flags fuzz targets give libFuzzer at start-up (from LLVMFuzzerInitialize),
// as if they began the command line: flags given there still win.
//
// Left to itself, libFuzzer tries inputs no longer than the largest seed or
// 4 KB, which keeps out the inputs whose size is what a reader must bound:
// such targets ask for "-max_len=...".
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

inline void AddDefaultFlags(int* argc, char*** argv, std::initializer_list<std::string> flags) {
  static std::vector<std::string> texts;
  static std::vector<char*> args;
  texts.assign(*argv, *argv + *argc);
  texts.insert(texts.begin() + 1, flags.begin(), flags.end());  // later flags override these
  args.clear();
  for (std::string& text : texts) args.push_back(text.data());
  args.push_back(nullptr);
  *argc = static_cast<int>(texts.size());
  *argv = args.data();
}
