// The readers of scripts: the under/over and operator script templates,
// the slots, and a base grouped with its sub- and superscript templates.
#include "MathMLConvert/elements/MlMultiScript.h"
#include "MathMLConvert/elements/MlScript.h"
#include "MathMLConvert/kvf/KvfStructures.h"
#include "MathMLConvert/kvf/KvfTemplateReaders.h"

namespace kvftemplates {

namespace {

// Reads the body's items into the boxes in order, as far as the body has
// items (a script template short of items leaves its last boxes empty);
// stops at the first box that fails. The nudges of a script template's
// list move what its boxes hold.
bool ReadBoxes(CMlKvfReader& reader, std::span<const kvfscan::Item> items, std::initializer_list<CMlBox*> boxes,
               std::string_view nudgeList = {}) {
  std::size_t i = 0;
  for (CMlBox* box : boxes) {
    if (i >= items.size()) break;
    if (!reader.ReadItem(items[i++], *box)) return false;
    reader.NudgeItems(nudgeList, *box);
  }
  return true;
}

// The script templates of one side: each one's number, and its body's
// items in the boxes its number uses.
template <class Boxes>
bool ReadSide(CMlKvfReader& reader, std::span<const kvfscan::Item> scripts, CMlMultiScript& node,
              void (CMlMultiScript::*setNumber)(int, int), const Boxes& boxesFor) {
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    const kvfscan::Item& script = scripts[i];
    const int number = kvfscan::ReadInt(script.parameter);
    const int index = static_cast<int>(i);
    (node.*setNumber)(index, number);
    if (!boxesFor(number, index, reader.Children(script), script.attribute)) return false;
  }
  return true;
}

}  // namespace

// Body: the base, then the lower and the upper script as the template has
// them.
bool ReadScript(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent) {
  const bool both = CMlScript::HasLower(number) && CMlScript::HasUpper(number);
  std::span<const kvfscan::Item> items;
  if (!SplitBody(reader, item, both ? 3 : 2, "ReadScript", items)) return false;
  CMlScript* node = parent.AddChild(std::make_unique<CMlScript>(number));
  ReadNodeAttribute(reader, item, items.back(), parent, *node);
  CMlBox* second = CMlScript::HasLower(number) ? node->GetLowerBox() : node->GetUpperBox();
  if (both) return ReadBoxes(reader, items, {node->GetBaseBox(), second, node->GetUpperBox()});
  return ReadBoxes(reader, items, {node->GetBaseBox(), second});
}

bool ReadSlot(CMlKvfReader& reader, int number, const kvfscan::Item& item, CMlTemplate& parent) {
  std::span<const kvfscan::Item> items;
  if (!SplitBody(reader, item, 1, "ReadSlot", items)) return false;
  CMlSlot* node = parent.AddChild(std::make_unique<CMlSlot>(number));
  ReadNodeAttribute(reader, item, items.back(), parent, *node);
  return reader.ReadItem(items[0], *node->m_pBox);
}

// The node's attribute comes from the base item (none when the group has
// no base).
bool ReadMultiScript(CMlKvfReader& reader, const KvfScriptGroup& group, CMlTemplate& parent) {
  auto* node = parent.AddChild(
      std::make_unique<CMlMultiScript>(static_cast<int>(group.left.size()), static_cast<int>(group.right.size())));
  if (!group.base.empty()) reader.GetAttributeIfExist({}, group.base.front(), parent, node->EditAttribute());
  if (!group.base.empty() && !reader.ReadContent(group.base, kvfscan::TextOf(group.base), *node->GetBaseBox()))
    return false;
  auto left = [&](int number, int i, std::span<const kvfscan::Item> items, std::string_view list) {
    if (number == kMlLeftSubSuperscript)
      return ReadBoxes(reader, items, {node->GetLeftDownScriptBox(i), node->GetLeftUpScriptBox(i)}, list);
    return ReadBoxes(reader, items,
                     {number == kMlLeftSubscript ? node->GetLeftDownScriptBox(i) : node->GetLeftUpScriptBox(i)}, list);
  };
  auto right = [&](int number, int i, std::span<const kvfscan::Item> items, std::string_view list) {
    if (number == kMlSubSuperscript)
      return ReadBoxes(reader, items, {node->GetRightDownScriptBox(i), node->GetRightUpScriptBox(i)}, list);
    return ReadBoxes(reader, items,
                     {number == kMlSubscript ? node->GetRightDownScriptBox(i) : node->GetRightUpScriptBox(i)}, list);
  };
  return ReadSide(reader, group.left, *node, &CMlMultiScript::SetLeftTemplateNumber, left) &&
         ReadSide(reader, group.right, *node, &CMlMultiScript::SetRightTemplateNumber, right);
}

}  // namespace kvftemplates
