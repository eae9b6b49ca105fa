// The stream a document is saved through, in a file of its own: the stream's
// header and the resource headers each name the open permissions.
#include "tests/preferences/StreamSave.h"

#include "platform/base/LException.h"
#include "platform/framework/core/LFileStream.h"

OSErr SaveThroughStream(const std::filesystem::path& path, std::string_view bytes) {
  LFileStream stream(path);
  try {
    stream.OpenDataFork(fsWrPerm);
    SInt32 count = SInt32(bytes.size());
    stream.PutBytes(bytes.data(), count);
    stream.CloseDataFork();
  } catch (const LException& e) {
    return OSErr(e.GetErrorCode());
  }
  return noErr;
}
