// The one list of structure readers. Each structure element adds its
// entries here when it is built.
#include "MathMLConvert/kvf/KvfStructures.h"

#include "MathMLConvert/kvf/KvfDecorations.h"

namespace {

struct TemplateEntry {
  int number;
  KvfTemplateReader read;
};

constexpr TemplateEntry kTemplateEntries[] = {
    {48, kvfdecorations::ReadAccentTemplate},  // left accent
    {49, kvfdecorations::ReadAccentTemplate},  // upper accent
    {50, kvfdecorations::ReadAccentTemplate},  // right accent
    {53, kvfdecorations::ReadWide},
    {56, kvfdecorations::ReadNegate},
    {57, kvfdecorations::ReadTempBox},
};

constexpr std::array<KvfTemplateReader, 64> ByNumber() {
  std::array<KvfTemplateReader, 64> table{};
  for (const TemplateEntry& entry : kTemplateEntries) table[entry.number] = entry.read;
  return table;
}

}  // namespace

const std::array<KvfTemplateReader, 64> kKvfTemplateReaders = ByNumber();

const KvfAccentReader kKvfAccentReader = kvfdecorations::ReadAccent;
const KvfMultiLineMaker kKvfMultiLineMaker = nullptr;
const KvfMultiScriptReader kKvfMultiScriptReader = nullptr;
