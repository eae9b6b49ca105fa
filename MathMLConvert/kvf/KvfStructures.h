// The readers of structure elements (fractions, roots, scripts, arrows,
// matrices, accents, multi-line boxes, ...), kept in one place: each element
// plugs in with one table entry. A kind whose entry is null is not built
// yet; the KVF reader skips it with the unsupported-command warning and
// reads on.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "MathMLConvert/kvf/KvfReader.h"

// A "\T" item of the kind, read into a node appended to the parent. number
// is the template number as the policy dispatches it.
using KvfTemplateReader = bool (*)(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent);
// Templates by number, 0 to 63 (the sub- and superscripts 15 to 20 come
// through the script group, never through this table).
extern const std::array<KvfTemplateReader, 64> kKvfTemplateReaders;

// "\A": an accent over the content of its body.
using KvfAccentReader = bool (*)(CMlKvfReader& reader, const kvfscan::Item& item, CMlTemplate& parent);
extern const KvfAccentReader kKvfAccentReader;

// "\M": the multi-line node with its line boxes (children 0 to lines - 1).
using KvfMultiLineMaker = std::unique_ptr<CMlTemplate> (*)(int alignH, int alignV, int lines);
extern const KvfMultiLineMaker kKvfMultiLineMaker;

// A script group: the base items (none for left scripts without a base;
// a phantom with its box object is two), the left-script and right-script
// template items in order (each side's stand side by side in the body).
struct KvfScriptGroup {
  std::span<const kvfscan::Item> base;
  std::span<const kvfscan::Item> left;
  std::span<const kvfscan::Item> right;
};
using KvfMultiScriptReader = bool (*)(CMlKvfReader& reader, const KvfScriptGroup& group, CMlTemplate& parent);
extern const KvfMultiScriptReader kKvfMultiScriptReader;
