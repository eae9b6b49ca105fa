#include "tests/support/OutsideReaders.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/sixbit.h"
#include "foundation/zip.h"

extern char** environ;

namespace dztest {

namespace {

// Runs args from an argument vector with its error output, and its standard
// output too when `withOutput`, going to a file that is read back.
int Spawn(const std::vector<std::string>& args, bool withOutput, std::string* captured) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string file =
      std::filesystem::temp_directory_path() / ("dz-run-" + std::to_string(getpid()) + ".out");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (withOutput) posix_spawn_file_actions_adddup2(&fa, 2, 1);
  pid_t pid;
  const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(file);
  captured->assign(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(file);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, std::string* err) { return Spawn(args, false, err); }

int RunProgramWithOutput(const std::vector<std::string>& args, std::string* output) {
  return Spawn(args, true, output);
}

OutsideImage ReadPictWithImageMagick(const void* pict, size_t size) {
  OutsideImage image;
  const auto dir = std::filesystem::temp_directory_path() / ("dz-pict-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string pictPath = dir / "picture.pict", ppmPath = dir / "picture.ppm";
  {
    std::ofstream out(pictPath, std::ios::binary);
    const std::string header(512, '\0');
    out.write(header.data(), std::streamsize(header.size()));
    out.write(static_cast<const char*>(pict), std::streamsize(size));
  }
  image.status = RunProgram({"convert", "pict:" + pictPath, "-depth", "8", "ppm:" + ppmPath}, &image.err);
  std::ifstream in(ppmPath, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> image.width >> image.height >> maxval;
  in.get();
  if (magic == "P6" && image.width > 0 && image.height > 0) {
    std::vector<unsigned char> rgb(size_t(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
    for (size_t i = 0; i < rgb.size(); i += 3)
      image.pixels.push_back(UInt32(rgb[i]) << 16 | UInt32(rgb[i + 1]) << 8 | rgb[i + 2]);
  } else {
    image.width = image.height = 0;
  }
  std::filesystem::remove_all(dir);
  return image;
}

std::string EquationTextOf(const std::vector<UInt8>& comment) {
  const std::string data(comment.begin(), comment.end());
  if (data.size() < 26 || data.compare(0, 16, "KVCL35##########") != 0) return "(no magic)";
  if (data.compare(data.size() - 10, 10, "##########") != 0) return "(no end mark)";
  const std::string packed = data.substr(16, data.size() - 26);
  if (packed.find('#') != std::string::npos) return "(a # in the packed text)";
  return UnpackedKvfText(packed);
}

std::string UnpackedKvfText(std::string_view packed) {
  std::vector<unsigned char> bytes(packed.size() * 6 / 8 + 1);
  const SInt32 n = make8BitData(packed.data(), bytes.data(), SInt32(packed.size()));
  Handle text = unzip(bytes.data(), UInt32(n));
  if (text == nullptr) return "(not a compressed block)";
  std::string out(*text, size_t(GetHandleSize(text)) - 10);
  DisposeHandle(text);
  return out;
}

}  // namespace dztest
