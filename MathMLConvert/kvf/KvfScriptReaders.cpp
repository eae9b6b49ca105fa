// The readers of scripts: the under/over and operator script templates,
// the slots, and a base grouped with its sub- and superscript templates.
#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/elements/MlCharacter.h"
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

// The leaf items a run of characters or symbols is read from: each may
// make several nodes.
bool IsRunItem(const kvfscan::Item& item) {
  using kvfscan::Kind;
  return item.kind == Kind::kCharacter || item.kind == Kind::kWord || item.kind == Kind::kSymbol ||
         item.kind == Kind::kUnicode;
}

// The one character of a node cut from a run; 0 for any other node.
char SingleCharacter(const CMlBase* node) {
  const auto* c = dynamic_cast<const CMlCharacter*>(node);
  return c && !c->m_bWord && c->m_strText.size() == 1 ? c->m_strText[0] : 0;
}

// How many of the base box's nodes, from the end, the scripts stand on: the
// last one, or the number ("12", "2.5") a run cut character by character
// ends in.
std::size_t BaseNodeCount(const CMlBox& box) {
  const std::size_t n = box.m_vChildren.size();
  if (!MlIsAsciiDigit(SingleCharacter(box.GetChild(n - 1)))) return 1;
  std::size_t count = 1;
  for (; count < n; ++count) {
    const char c = SingleCharacter(box.GetChild(n - 1 - count));
    const bool point = c == '.' && count + 1 < n && MlIsAsciiDigit(SingleCharacter(box.GetChild(n - 2 - count)));
    if (!MlIsAsciiDigit(c) && !point) break;
  }
  return count;
}

// A piece of a run that is a name the engine knows is set upright, as the
// whole run would be, unless the item's own list gives it a face.
void SetNameFace(bool ownList, CMlCharacter& piece) {
  if (!ownList && CMlEntities::IsFaceNoneString(piece.m_strText)) piece.EditAttribute().m_iFace = 0;
}

// A script stands on the last character of the run before it (m c², not
// (mc)²), or on the name the run ends in (a sin²): a run read as the base
// of right scripts leaves its other characters before the script node, as
// items of their own. A run that is one name (sin, lim, log), a word set in
// a style of its own and a number stay whole. The node is the parent's last
// child.
void LeaveRunHeadBeforeScripts(CMlKvfReader& reader, const kvfscan::Item& item, CMlTemplate& parent,
                               CMlMultiScript& node) {
  CMlBox& base = *node.GetBaseBox();
  if (base.m_vChildren.empty()) return;
  if (auto* run = dynamic_cast<CMlCharacter*>(base.m_vChildren.back().get())) {
    if (const std::size_t start = run->ScriptBaseStart(); start > 0) {
      auto head = std::make_unique<CMlCharacter>(run->m_strText.substr(0, start), false, run->m_iStrut, run->Attribute());
      head->m_bRunContinued = run->m_bRunContinued;
      run->m_strText.erase(0, start);
      run->m_iStrut = 0;
      run->m_bRunContinued = true;
      const bool ownList = reader.GetAttribute(item.attribute).m_bSet;
      SetNameFace(ownList, *head);
      SetNameFace(ownList, *run);
      head->SetParent(&base);
      base.m_vChildren.insert(base.m_vChildren.end() - 1, std::move(head));
    }
  }
  const std::size_t leading = base.m_vChildren.size() - BaseNodeCount(base);
  if (leading == 0) return;
  MlChildList& row = parent.m_vChildren;
  for (std::size_t i = 0; i < leading; ++i) base.m_vChildren[i]->SetParent(&parent);
  row.insert(row.end() - 1, std::make_move_iterator(base.m_vChildren.begin()),
             std::make_move_iterator(base.m_vChildren.begin() + static_cast<std::ptrdiff_t>(leading)));
  base.m_vChildren.erase(base.m_vChildren.begin(), base.m_vChildren.begin() + static_cast<std::ptrdiff_t>(leading));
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
  if (group.left.empty() && group.base.size() == 1 && IsRunItem(group.base.front()))
    LeaveRunHeadBeforeScripts(reader, group.base.front(), parent, *node);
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
