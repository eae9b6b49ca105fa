// Whatever the update server replies, reading the reply and making the
// report never crashes: an entry found has every value read, and the report
// is a message the alert can show.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/UpdateCheck.h"
#include "tests/support/FuzzOptions.h"

namespace {

[[noreturn]] void Fault(const std::string& what) {
  std::fprintf(stderr, "update_reply: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The reply is capped by the transfer at well under this.
  AddDefaultFlags(argc, argv, {"-max_len=262144"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  PublishedVersion published;
  const CLatestVersion::Result result =
      CLatestVersion::GetUpdate(true, reply, "mac", "Dezodavov Rire Edition", published);
  if (result == CLatestVersion::kNoReply) Fault("a fetched reply read as none");
  if (result == CLatestVersion::kFound &&
      (published.version == -1 || published.build == -1 || published.year == -1 || published.month == -1 ||
       published.day == -1))
    Fault("an entry found with a value unread");
  for (const bool automatic : {false, true}) {
    const UpdateReport report = MakeUpdateReport(automatic, result, published);
    if (report.newer && result != CLatestVersion::kFound) Fault("a newer version without an entry");
  }
  return 0;
}
