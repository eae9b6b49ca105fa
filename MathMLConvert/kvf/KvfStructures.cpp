// The one list of structure readers. Each structure element adds its
// entries here when it is built.
#include "MathMLConvert/kvf/KvfStructures.h"

#include "MathMLConvert/kvf/KvfDecorations.h"
#include "MathMLConvert/kvf/KvfTemplateReaders.h"

namespace {

// The templates first to last that one reader reads.
struct TemplateEntry {
  int first, last;
  KvfTemplateReader read;
};

constexpr TemplateEntry kTemplateEntries[] = {
    {0, 2, kvftemplates::ReadFence},                // fences
    {3, 4, kvftemplates::ReadUpperLowerHorizontal}, // horizontal braces with a label
    {5, 5, kvftemplates::ReadMid},                  // middle bar
    {6, 10, kvftemplates::ReadFraction},            // fractions
    {11, 12, kvftemplates::ReadRoot},               // roots
    {13, 14, kvftemplates::ReadFraction},           // long divisions
    {21, 29, kvftemplates::ReadScript},             // under/over and operator scripts
    {30, 34, kvftemplates::ReadIntegral},           // integrals
    {35, 39, kvftemplates::ReadSum},                // big operators
    {40, 42, kvftemplates::ReadLongArrow},          // long arrows with text
    {43, 46, kvftemplates::ReadUnderOver},          // decorations under and over
    {47, 47, kvftemplates::ReadMatrix},             // matrices
    {48, 50, kvfdecorations::ReadAccentTemplate},   // left, upper and right accents
    {51, 51, kvftemplates::ReadMultiLineTemplate},  // box around a multi-line box
    {52, 52, kvftemplates::ReadFraction},           // stack without a bar
    {53, 53, kvfdecorations::ReadWide},
    {54, 55, kvftemplates::ReadFraction},           // reverse divisions
    {56, 56, kvfdecorations::ReadNegate},
    {57, 57, kvfdecorations::ReadTempBox},
    {58, 59, kvftemplates::ReadSlot},               // full and symbol slots
    {60, 60, kvftemplates::ReadFraction},           // angle division
    {61, 62, kvftemplates::ReadRoot},               // right-to-left roots
    {63, 63, kvftemplates::ReadUnderOver},          // arrow through the middle
};

constexpr std::array<KvfTemplateReader, 64> MakeTemplateTable() {
  std::array<KvfTemplateReader, 64> table{};
  for (const TemplateEntry& entry : kTemplateEntries)
    for (int number = entry.first; number <= entry.last; ++number) table[number] = entry.read;
  return table;
}

}  // namespace

const std::array<KvfTemplateReader, 64> kKvfTemplateReaders = MakeTemplateTable();

const KvfAccentReader kKvfAccentReader = kvfdecorations::ReadAccent;
const KvfMultiLineMaker kKvfMultiLineMaker = kvftemplates::MakeMultiLine;
const KvfMultiScriptReader kKvfMultiScriptReader = kvftemplates::ReadMultiScript;
