// The program's compressed block: 1F 8B, the uncompressed length plus 10
// (32-bit little-endian), one raw deflate stream (level 6 unless the caller
// asks for another, 32 KB window) and the CRC-32 of the uncompressed data. It
// wraps stored arrays and lists and the equation text embedded in pictures,
// exports and the clipboard. Readers inflate any valid stream: the level
// changes the bytes, never what they read back.
#pragma once

#include <string>

#include "platform/memory/MacMemory.h"

// The longest text a document may be (the KVF reader's budget refuses longer
// ones), and so the most a block packs or unpacks: a block claiming more is
// refused before anything is inflated.
inline constexpr UInt32 kMaxDocumentTextBytes = UInt32(16) << 20;
// The most that deflate can expand a byte of input to (258 bytes per two
// bits): a claimed length the input cannot back is refused as well.
inline constexpr UInt32 kDeflateMaxRatio = 1032;

inline constexpr int kZipLevel = 6;

// A new block holding the compressed block of the n bytes at data, deflated
// at level (1 to 9), sized to exactly its bytes; null for more than
// kMaxDocumentTextBytes, when memory runs out or the compressor fails.
Handle zip(const void* data, UInt32 n, int level = kZipLevel);

// The same block for n bytes whose reusedSize bytes at reusedAt come back
// from call to call (an equation's settings in a batch): the stream packs
// them (at level 6) as blocks of their own, kept per thread and copied while
// the same bytes return, so that such a call packs only the bytes after them
// (at level 1); those before are stored as they are. Still one raw deflate
// stream any inflater reads. A part outside the n bytes, an empty one, or
// more than a few hundred bytes before it make zip()'s block at level 1.
// Null as for zip().
Handle zipReusing(const void* data, UInt32 n, UInt32 reusedAt, UInt32 reusedSize);

// Makes a complete raw deflate stream (of `expanded` bytes inflated) one
// that other whole deflate blocks may follow in a longer stream: its final
// block made not final, and an empty stored block written after its last
// bit, which ends it on a byte boundary. False when the stream does not end
// within its bytes. On any thread.
bool MakeDeflateStreamJoinable(std::string& stream, size_t expanded);

// A new block of L bytes: the inflated data followed by 10 zero bytes (a NUL
// for readers of text). Null for a wrong signature, an L below 10 or beyond
// what n bytes can inflate to or a document may be, a damaged or cut stream,
// a CRC or length mismatch, or no memory. Bytes after the CRC are ignored.
Handle unzip(const void* data, UInt32 n);
