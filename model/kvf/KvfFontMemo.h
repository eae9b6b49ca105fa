// The last answers to a question about a style line's font that costs
// look-ups among the installed fonts. Those do not change while one text is
// read or written, and a text's style lines name a few fonts many times.
#pragma once

#include <algorithm>
#include <cstring>

#include "platform/base/MacTypes.h"

class KvfFontMemo {
 public:
  // name (a Pascal string with room for 255 bytes) and face become what
  // ask makes of them, ask called only for a font not met before.
  template <typename Ask>
  void answer(unsigned char* name, SInt32& face, Ask ask) {
    const Font* const first = m_asked;
    const Font* const end = first + m_count;
    const Font* known = std::find_if(first, end, [&](const Font& f) { return f.face == face && f.same_name(name); });
    if (known != end) {
      const Font& answered = m_answers[known - first];
      std::memcpy(name, answered.name, size_t(answered.name[0]) + 1);
      face = answered.face;
      return;
    }
    const Font asked(name, face);
    ask(name, face);
    if (asked.kept && name[0] <= kLongestName) remember(asked, Font(name, face));
  }
  void clear() { m_count = m_next = 0; }

 private:
  static constexpr unsigned char kLongestName = 63;
  static constexpr int kFonts = 8;
  struct Font {
    Font() = default;
    Font(const unsigned char* n, SInt32 f) : face(f), kept(n[0] <= kLongestName) {
      if (kept) std::memcpy(name, n, size_t(n[0]) + 1);
    }
    bool same_name(const unsigned char* n) const { return std::memcmp(name, n, size_t(name[0]) + 1) == 0; }
    unsigned char name[kLongestName + 1] = {0};
    SInt32 face = 0;
    bool kept = false;
  };
  void remember(const Font& asked, const Font& answered) {
    m_asked[m_next] = asked;
    m_answers[m_next] = answered;
    m_next = (m_next + 1) % kFonts;
    m_count = std::min(m_count + 1, kFonts);
  }

  Font m_asked[kFonts];
  Font m_answers[kFonts];
  int m_count = 0;
  int m_next = 0;
};
