// Writes every hostile input as a seed file FOLDER/TARGET/NAME.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/HostileInputs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hostile_seeds FOLDER\n");
    return 2;
  }
  for (const hostile::Seed& seed : hostile::FuzzSeeds()) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / seed.target;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / seed.name, std::ios::binary);
    out.write(seed.bytes.data(), std::streamsize(seed.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "hostile_seeds: cannot write %s\n", (folder / seed.name).c_str());
      return 1;
    }
  }
  return 0;
}
