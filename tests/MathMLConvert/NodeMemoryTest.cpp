// The conversion nodes' memory: slots whole and apart in every size class,
// freed slots used again before any new block, objects too large for the
// lists from the heap, and slots and blocks' rests that pass between threads;
// a conversion's arena: slots in the order they are made, taken back whole,
// and never while one is in use; every export and import frees its nodes
// in it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/core/MlNodeMemory.h"
#include "tests/MathMLConvert/ExportFormats.h"
#include "tests/MathMLConvert/LatexImport.h"
#include "tests/support/EquationFixtures.h"

namespace {

TEST(NodeMemory, SlotsOfEveryClassAreAlignedWholeAndApart) {
  struct Made {
    unsigned char* slot;
    std::size_t bytes;
  };
  std::vector<Made> made;
  // Every size up to the largest the lists serve, and some beyond (the heap's).
  for (std::size_t bytes = 1; bytes <= mlnodes::kLargestSlot + 64; bytes += 7)
    for (int copy = 0; copy < 3; ++copy) {
      auto* slot = static_cast<unsigned char*>(mlnodes::Allocate(bytes));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(slot) % 16, 0u) << bytes;
      std::memset(slot, int(made.size() & 0xFF), bytes);
      made.push_back({slot, bytes});
    }
  for (std::size_t i = 0; i < made.size(); ++i)
    for (std::size_t b = 0; b < made[i].bytes; ++b)
      ASSERT_EQ(made[i].slot[b], i & 0xFF) << "object " << i << " of " << made[i].bytes << " bytes, byte " << b;
  for (const Made& m : made) mlnodes::Free(m.slot, m.bytes);
  mlnodes::Free(nullptr, 40);
}

TEST(NodeMemory, FreedSlotsAreUsedAgainBeforeAnyNewBlock) {
  constexpr std::size_t kBytes = 200, kSameClass = 193;  // both in the slots of 208 bytes
  std::vector<void*> first;
  for (int i = 0; i < 2000; ++i) first.push_back(mlnodes::Allocate(kBytes));
  const std::size_t blocks = mlnodes::BlockCount();
  for (void* slot : first) mlnodes::Free(slot, kBytes);
  // Any size of the class takes the same slots.
  std::set<void*> again;
  for (int i = 0; i < 2000; ++i) again.insert(mlnodes::Allocate(kSameClass));
  EXPECT_EQ(mlnodes::BlockCount(), blocks);
  EXPECT_EQ(again, std::set<void*>(first.begin(), first.end()));
  for (void* slot : again) mlnodes::Free(slot, kSameClass);
}

// A node may be freed on another thread than the one that made it, and a
// thread's free slots outlive it: the next thread that needs slots of their
// class takes them, and no block is cut for it.
TEST(NodeMemory, SlotsPassBetweenThreads) {
  constexpr std::size_t kBytes = 1000;
  constexpr int kCount = 500;
  std::vector<void*> made;
  std::thread maker([&] {
    for (int i = 0; i < kCount; ++i) made.push_back(mlnodes::Allocate(kBytes));
  });
  maker.join();
  std::thread freer([&] {
    for (void* slot : made) mlnodes::Free(slot, kBytes);
  });
  freer.join();
  const std::size_t blocks = mlnodes::BlockCount();
  std::set<void*> taken;
  std::thread taker([&] {
    for (int i = 0; i < kCount; ++i) taken.insert(mlnodes::Allocate(kBytes));
    for (void* slot : taken) std::memset(slot, 0xAB, kBytes);
    for (void* slot : taken) mlnodes::Free(slot, kBytes);
  });
  taker.join();
  EXPECT_EQ(taken, std::set<void*>(made.begin(), made.end()));
  EXPECT_EQ(mlnodes::BlockCount(), blocks);
}

// A thread that ends leaves the rest of its block to the threads after it,
// however short: a slot longer than that rest still comes whole, from a new
// block, and the rest stays for slots it holds.
TEST(NodeMemory, AnEndedThreadsShortRestServesOnlySlotsThatFit) {
  constexpr std::size_t kBlockBytes = std::size_t(64) << 10, kLargest = mlnodes::kLargestSlot;
  std::vector<std::pair<void*, std::size_t>> kept;  // never freed before the end: every slot is cut
  std::thread([&] {
    // Slots until one comes from a new block, then that block filled but 16 bytes.
    const std::size_t blocks = mlnodes::BlockCount();
    while (mlnodes::BlockCount() == blocks) kept.emplace_back(mlnodes::Allocate(kLargest), kLargest);
    for (std::size_t used = kLargest; used + kLargest < kBlockBytes; used += kLargest)
      kept.emplace_back(mlnodes::Allocate(kLargest), kLargest);
    kept.emplace_back(mlnodes::Allocate(kLargest - 16), kLargest - 16);
  }).join();
  std::thread([&] {
    for (const std::size_t bytes : {kLargest, std::size_t(16)}) {
      auto* slot = static_cast<unsigned char*>(mlnodes::Allocate(bytes));
      ASSERT_NE(slot, nullptr) << bytes << " bytes";
      std::memset(slot, 0xCD, bytes);
      kept.emplace_back(slot, bytes);
    }
  }).join();
  for (const auto& [slot, bytes] : kept) mlnodes::Free(slot, bytes);
}

// Slots of any size lie one after the other in the order they are made,
// whole and aligned; freeing one gives nothing back until the scope ends,
// and the next scope cuts the same memory again.
TEST(NodeMemory, AnArenaCutsSlotsInOrderAndIsTakenBackWhole) {
  constexpr std::size_t kSizes[] = {216, 248, 24, 1, 16, 1000, 4096, 176};
  std::vector<unsigned char*> first;
  {
    const mlnodes::ConversionArena arena;
    unsigned char* expected = nullptr;
    for (const std::size_t bytes : kSizes) {
      auto* slot = static_cast<unsigned char*>(mlnodes::Allocate(bytes));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(slot) % 16, 0u) << bytes;
      if (expected) EXPECT_EQ(slot, expected) << bytes;
      expected = slot + (bytes + 15) / 16 * 16;
      std::memset(slot, 0xEF, bytes);
      first.push_back(slot);
    }
    EXPECT_EQ(mlnodes::ArenaBytesCut(), std::size_t(expected - first.front()));
    mlnodes::Free(first[1], kSizes[1]);
    EXPECT_EQ(mlnodes::Allocate(kSizes[1]), expected) << "a slot freed in the scope is not cut again";
    mlnodes::Free(expected, kSizes[1]);
    for (std::size_t i = 0; i < first.size(); ++i)
      if (i != 1) mlnodes::Free(first[i], kSizes[i]);
  }
  EXPECT_EQ(mlnodes::ArenaBytesCut(), 0u);
  const mlnodes::ConversionArena again;
  void* slot = mlnodes::Allocate(64);
  EXPECT_EQ(slot, first.front());
  mlnodes::Free(slot, 64);
}

// A node with the default record cuts its own slot and nothing more; a
// record written for it is a slot next to it, given back with the node.
TEST(NodeMemory, ANodesRecordIsCutOnlyWhenWrittenAndFreedWithIt) {
  if (DZ_UNDER_ADDRESS_SANITIZER) GTEST_SKIP() << "nodes come from the heap";
  const mlnodes::ConversionArena arena;
  auto plain = std::make_unique<CMlBox>();
  const std::size_t nodeBytes = mlnodes::ArenaBytesCut();
  EXPECT_EQ(mlnodes::ArenaSlotsInUse(), 1u);
  auto styled = std::make_unique<CMlBox>();
  styled->EditAttribute().m_strFontName = "a font name too long to be kept in place";
  EXPECT_EQ(mlnodes::ArenaSlotsInUse(), 3u);
  EXPECT_EQ(reinterpret_cast<const char*>(&styled->Attribute()),
            reinterpret_cast<const char*>(styled.get()) + nodeBytes);
  plain.reset();
  EXPECT_EQ(mlnodes::ArenaSlotsInUse(), 2u);
  styled.reset();
  EXPECT_EQ(mlnodes::ArenaSlotsInUse(), 0u);
}

// A scope inside another (a conversion inside a conversion) leaves the
// arena to the outer one: what the inner one made is not cut again.
TEST(NodeMemory, AnInnerArenaScopeTakesNothingBack) {
  const mlnodes::ConversionArena outer;
  void* before = mlnodes::Allocate(100);
  void* inside = nullptr;
  {
    const mlnodes::ConversionArena inner;
    inside = mlnodes::Allocate(100);
  }
  void* after = mlnodes::Allocate(100);
  EXPECT_LT(before, inside);
  EXPECT_LT(inside, after);
  for (void* slot : {before, inside, after}) mlnodes::Free(slot, 100);
}

// A slot still in use when its scope ends keeps its memory: the next scope
// cuts another range, and the slot stays whole until it is freed.
TEST(NodeMemory, ASlotInUseAtTheScopesEndIsNeverCutAgain) {
  constexpr std::size_t kBytes = 200;
  unsigned char* kept = nullptr;
  {
    const mlnodes::ConversionArena arena;
    kept = static_cast<unsigned char*>(mlnodes::Allocate(kBytes));
    std::memset(kept, 0x5A, kBytes);
  }
  {
    const mlnodes::ConversionArena arena;
    std::vector<unsigned char*> made;
    for (int i = 0; i < 100; ++i) {
      made.push_back(static_cast<unsigned char*>(mlnodes::Allocate(kBytes)));
      std::memset(made.back(), 0xA5, kBytes);
      EXPECT_TRUE(made.back() + kBytes <= kept || made.back() >= kept + kBytes) << i;
    }
    for (unsigned char* slot : made) mlnodes::Free(slot, kBytes);
  }
  for (std::size_t b = 0; b < kBytes; ++b) ASSERT_EQ(kept[b], 0x5A) << b;
  mlnodes::Free(kept, kBytes);
}

// Every export of every fixture makes its tree in the arena of the scope it
// runs in and frees every node of it there.
TEST(NodeMemory, EveryExportFreesItsNodesInItsArena) {
  for (const auto& entry : eqtest::ReadEquationIndex()) {
    const std::string kvf = eqtest::ReadEquationFixture(entry);
    for (const exporttest::Format& format : exporttest::kFormats) {
      const mlnodes::ConversionArena arena;
      std::string out;
      ASSERT_TRUE(format.convert(kvf, out)) << entry.file << " " << format.name;
      // Under AddressSanitizer nodes come from the general heap (NewNode).
      EXPECT_EQ(mlnodes::ArenaBytesCut() > 0, !DZ_UNDER_ADDRESS_SANITIZER) << entry.file << " " << format.name;
      EXPECT_EQ(mlnodes::ArenaSlotsInUse(), 0u) << entry.file << " " << format.name;
    }
  }
}

// The same for each import, of a text that makes a template, a script and
// a fence.
TEST(NodeMemory, EveryImportFreesItsNodesInItsArena) {
  const st_import_param params = latextest::MacParams();
  const struct {
    const char* name;
    bool (*import)(const std::string& text, std::string& out, const st_import_param& params);
    const char* text;
  } kImports[] = {
      {"MathML", [](const std::string& t, std::string& o, const st_import_param& p) { return ImportFromMathML(t, o, p); },
       "<math><mfrac><msup><mi>x</mi><mn>2</mn></msup><mrow><mo>(</mo><mi>y</mi><mo>)</mo></mrow></mfrac></math>"},
      {"LaTeX",
       [](const std::string& t, std::string& o, const st_import_param& p) {
         bool more = false;
         std::string rest;
         return ImportFromLatex(t, o, p, more, rest);
       },
       "$\\frac{x^2}{\\left(y\\right)}$"},
      {"AsciiMath", ImportFromAsciiMath, "(x^2)/((y))"},
      {"speech", ImportFromMathSpeech, "x squared over y"},
  };
  for (const auto& import : kImports) {
    const mlnodes::ConversionArena arena;
    std::string kvf;
    ASSERT_TRUE(import.import(import.text, kvf, params)) << import.name;
    EXPECT_EQ(mlnodes::ArenaBytesCut() > 0, !DZ_UNDER_ADDRESS_SANITIZER) << import.name;
    EXPECT_EQ(mlnodes::ArenaSlotsInUse(), 0u) << import.name;
  }
}

}  // namespace
