#include "platform/text/ThreadConverters.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A document meets a few encodings; a hostile one may name any number, so
// the least recently used converter is closed beyond these.
constexpr std::size_t kKeptConverters = 8;

class KeptConverters {
 public:
  KeptConverters() = default;
  KeptConverters(const KeptConverters&) = delete;
  KeptConverters& operator=(const KeptConverters&) = delete;
  ~KeptConverters() {
    for (const Kept& kept : kept_) iconv_close(kept.cd);
  }

  iconv_t Get(const char* to, const char* from) {
    ++uses_;
    for (Kept& kept : kept_)
      if (kept.to == to && kept.from == from) {
        kept.lastUse = uses_;
        iconv(kept.cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
        return kept.cd;
      }
    const iconv_t cd = iconv_open(to, from);
    if (cd == kNoConverter) return cd;
    if (kept_.size() < kKeptConverters) {
      kept_.push_back({to, from, cd, uses_});
    } else {
      Kept& oldest = *std::min_element(kept_.begin(), kept_.end(),
                                       [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
      iconv_close(oldest.cd);
      oldest = {to, from, cd, uses_};
    }
    return cd;
  }

 private:
  struct Kept {
    std::string to, from;
    iconv_t cd;
    std::uint64_t lastUse;
  };
  std::vector<Kept> kept_;
  std::uint64_t uses_ = 0;
};

}  // namespace

iconv_t ThreadConverter(const char* to, const char* from) {
  thread_local KeptConverters converters;
  return converters.Get(to, from);
}
