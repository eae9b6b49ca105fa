// Inputs of the fuzz targets that make several files: the input cut into
// pieces at a marker, and, where each piece is a file, its first byte a set
// of flags that say how the file is named and made, the rest its bytes; the
// folder the files are made in, and the files.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folders/Folders.h"
#include "tests/support/UserFileBytes.h"

// The input cut at each marker into at most `most` pieces (the last takes
// the rest); an empty input is one empty piece.
inline std::vector<std::string_view> SplitAtMarkers(std::string_view input, std::string_view marker, size_t most) {
  std::vector<std::string_view> pieces;
  while (true) {
    const size_t at = pieces.size() + 1 < most ? input.find(marker) : std::string_view::npos;
    pieces.push_back(input.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    input.remove_prefix(at + marker.size());
  }
}

struct FuzzFile {
  unsigned char flags = 0;
  std::string_view bytes;
};

inline std::vector<FuzzFile> FuzzFiles(std::string_view input, std::string_view marker, size_t most) {
  std::vector<FuzzFile> files;
  for (std::string_view piece : SplitAtMarkers(input, marker, most)) {
    FuzzFile file;
    if (!piece.empty()) {
      file.flags = static_cast<unsigned char>(piece[0]);
      piece.remove_prefix(1);
    }
    file.bytes = piece;
    files.push_back(file);
  }
  return files;
}

// A folder of the process's own under the temporary folder, made at the
// first call and emptied at each: where a target makes its files.
inline const std::filesystem::path& EmptiedFuzzFolder(const char* name) {
  static const std::filesystem::path folder = [name] {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    std::filesystem::remove_all(entry.path(), ec);
  return folder;
}

// Writes a file of the bytes at `file`, or, when `outside` is given, there
// with a link to it at `file`; of that type (and creator 'BWKV') when it is
// not 0. The path of the bytes.
inline std::filesystem::path MakeFuzzFile(const std::filesystem::path& file, const std::string& bytes,
                                          const std::filesystem::path& outside, OSType type) {
  const std::filesystem::path written = outside.empty() ? file : outside;
  std::filesystem::create_directories(file.parent_path());
  if (!outside.empty()) std::filesystem::create_symlink(outside, file);
  dztest::PutFileBytes(written, bytes);
  if (type != 0) SetFileTypeAndCreator(written, type, FourCC("BWKV"));
  return written;
}
