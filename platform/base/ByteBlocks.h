// Blocks of 64 bytes of a text as bit masks, one bit a byte (bit i for the
// block's byte i): a scan of a text's structure looks at each block's few
// special bytes instead of at every byte. Both readers of KVF text find
// their groups' braces so.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline constexpr int kByteBlock = 64;

// A bit for each byte of the block at p that equals one of cs.
template <class... Chars>
inline std::uint64_t BlockBytesAmong(const char* p, Chars... cs) {
  std::uint64_t bits = 0;
#if defined(__SSE2__)
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i hits = (_mm_cmpeq_epi8(v, _mm_set1_epi8(cs)) | ...);
    bits |= std::uint64_t(unsigned(_mm_movemask_epi8(hits))) << (16 * k);
  }
#else
  for (int i = 0; i < kByteBlock; ++i)
    if (((p[i] == cs) || ...)) bits |= std::uint64_t(1) << i;
#endif
  return bits;
}

inline std::uint64_t BlockBytesEqual(const char* p, char c) { return BlockBytesAmong(p, c); }

// A bit for each byte of the block at p below c (as unsigned bytes).
inline std::uint64_t BlockBytesBelow(const char* p, unsigned char c) {
  std::uint64_t bits = 0;
#if defined(__SSE2__)
  // SSE2 has no unsigned byte compare: x < c where min(x, c - 1) is x.
  const __m128i highest = _mm_set1_epi8(static_cast<char>(c - 1));
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i below = _mm_cmpeq_epi8(_mm_min_epu8(v, highest), v);
    bits |= std::uint64_t(unsigned(_mm_movemask_epi8(below))) << (16 * k);
  }
#else
  for (int i = 0; i < kByteBlock; ++i)
    if (static_cast<unsigned char>(p[i]) < c) bits |= std::uint64_t(1) << i;
#endif
  return bits;
}

// A bit for each byte of the block at p of 0x80 and above.
inline std::uint64_t BlockHighBytes(const char* p) {
  std::uint64_t bits = 0;
#if defined(__SSE2__)
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    bits |= std::uint64_t(unsigned(_mm_movemask_epi8(v))) << (16 * k);
  }
#else
  for (int i = 0; i < kByteBlock; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) bits |= std::uint64_t(1) << i;
#endif
  return bits;
}

// The bytes of a block that a backslash escapes, the block beginning a
// character: each backslash not itself escaped takes the byte after it.
// escapes_next is set when the block's last byte escapes the next block's
// first.
//
// Without a loop over the backslashes (a text of commands has one every few
// bytes): a run of backslashes escapes every second byte from its second on,
// and the byte after it when the run is odd. Subtracting the run from its
// bits shifted up, odd bits set, turns each run into those bytes: the borrow
// of a run starting at an even bit runs through it to its end, where the
// odd bits then tell which byte was reached.
inline std::uint64_t BlockEscapedBytes(std::uint64_t backslashes, bool& escapes_next) {
  constexpr std::uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAu;
  const std::uint64_t series = ((backslashes << 1) | kOddBits) - backslashes;
  const std::uint64_t escapes_and_ends = series ^ kOddBits;
  // The backslashes that escape the byte after them (not themselves escaped).
  const std::uint64_t escaping = escapes_and_ends & backslashes;
  escapes_next = (escaping >> (kByteBlock - 1)) != 0;
  return escapes_and_ends ^ backslashes;
}
