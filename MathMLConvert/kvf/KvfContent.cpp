// The content reader: the items of a content text dispatched by a command
// table, the strut commands, the grouping of scripts with their base, and
// the container items (boxes, multi-line boxes, templates, accents).
#include <algorithm>
#include <array>
#include <optional>

#include "MathMLConvert/core/MlAlign.h"
#include "MathMLConvert/core/MlBox.h"
#include "MathMLConvert/core/MlDepth.h"
#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/elements/MlStructureText.h"
#include "MathMLConvert/kvf/KvfItems.h"
#include "MathMLConvert/kvf/KvfStructures.h"

namespace {

using ItemReader = bool (*)(CMlKvfReader&, const kvfscan::Item&, int strut, CMlTemplate&);

struct KvfCommand {
  kvfscan::Kind kind;
  ItemReader read;
  bool takesStrut;  // a strut before the item is used up by it
};

constexpr KvfCommand kCommands[] = {
    {kvfscan::Kind::kTemplate, kvfitems::ReadTemplate, false},
    {kvfscan::Kind::kBox, kvfitems::ReadBox, false},
    {kvfscan::Kind::kMultiBox, kvfitems::ReadMultiBox, false},
    {kvfscan::Kind::kAccent, kvfitems::ReadAccent, false},
    {kvfscan::Kind::kCharacter, kvfitems::ReadCharacter, true},
    {kvfscan::Kind::kWord, kvfitems::ReadWord, false},
    {kvfscan::Kind::kSymbol, kvfitems::ReadSymbol, true},
    {kvfscan::Kind::kUnicode, kvfitems::ReadUnicode, true},
    {kvfscan::Kind::kSpace, kvfitems::ReadSpace, false},
    {kvfscan::Kind::kLineSpacing, kvfitems::ReadLineSpacing, false},
    {kvfscan::Kind::kFill, kvfitems::ReadFill, false},
};

// The command of each kind (null for a kind no command reads), looked up
// by the item's kind rather than searched for.
constexpr auto kCommandOfKind = [] {
  std::array<const KvfCommand*, 1 << 8 * sizeof(kvfscan::Kind)> commands{};
  for (const KvfCommand& command : kCommands) commands[static_cast<std::size_t>(command.kind)] = &command;
  return commands;
}();

// The strut commands and the strut kind each sets; "\MSH" by its parameter.
std::optional<int> StrutOf(const kvfscan::Item& item, int current) {
  switch (item.kind) {
    case kvfscan::Kind::kStrut: return 1;
    case kvfscan::Kind::kStrutAscent: return 2;
    case kvfscan::Kind::kStrutDescent: return 3;
    case kvfscan::Kind::kStrutHeight: {
      const int height = kvfscan::ReadInt(item.parameter);
      return height >= 3 && height <= 5 ? height + 1 : current;
    }
    default: return std::nullopt;
  }
}

// The phantom commands and the extent each keeps.
std::optional<CMlPhantom::Extent> PhantomOf(kvfscan::Kind kind) {
  if (kind == kvfscan::Kind::kWholePhantom) return CMlPhantom::kWholeExtent;
  if (kind == kvfscan::Kind::kHeightPhantom) return CMlPhantom::kHeightOnly;
  return std::nullopt;
}

// "&", "#" and "|": marks and a strut of one character.
bool IsSingleCharacter(kvfscan::Kind kind) {
  return kind == kvfscan::Kind::kAlign || kind == kvfscan::Kind::kTab || kind == kvfscan::Kind::kBar;
}

enum class ScriptSide { kNone, kLeft, kRight };

ScriptSide SideOf(int number) {
  if (number >= 15 && number <= 17) return ScriptSide::kRight;
  if (number >= 18 && number <= 20) return ScriptSide::kLeft;
  return ScriptSide::kNone;
}

// Reads the items of one content text in order, with the strut kind in
// force.
class ContentReader {
 public:
  ContentReader(CMlKvfReader& reader, std::span<const kvfscan::Item> items, CMlTemplate& container)
      : m_reader(reader), m_items(items), m_container(container) {}

  bool Read() {
    // Mostly an item makes one node: the children's list grows once (and
    // still by doubling, for a container read into more than once).
    MlChildList& children = m_container.m_vChildren;
    if (const std::size_t needed = children.size() + m_items.size(); needed > children.capacity())
      children.reserve(std::max(needed, 2 * children.capacity()));
    if (!m_reader.ChargeNodes(m_items)) return false;
    // A script template is read with its base, not dispatched.
    for (const kvfscan::Item& item : m_items)
      if (item.kind == kvfscan::Kind::kTemplate) kvfitems::NoteAttributesNotWritten(m_reader, item);
    for (std::size_t i = 0; i < m_items.size();) {
      std::size_t next = i + 1;
      if (!ReadAt(i, next)) return false;
      i = next;
    }
    return true;
  }

 private:
  // Item i's template number (-1 for items other than "\T"). An item is
  // asked when it is read and, as a possible script, when the one before
  // it is: the last number is kept for the second time.
  bool TemplateNumber(std::size_t i, int& number) {
    const kvfscan::Item& item = m_items[i];
    if (i == m_described) {
      number = m_describedNumber;
      return true;
    }
    number = -1;
    if (item.kind == kvfscan::Kind::kTemplate) {
      const kvfscan::FirstFields<1> params(item.parameter);
      if (params.empty()) return m_reader.Fail(3, "ReadContent");
      number = kvfscan::ReadInt(params[0]);
    }
    m_described = i;
    m_describedNumber = number;
    return true;
  }

  bool ReadAt(std::size_t i, std::size_t& next) {
    const kvfscan::Kind kind = m_items[i].kind;
    if (kind == kvfscan::Kind::kAlign) {
      ReadAlign();
      return true;
    }
    if (IsSingleCharacter(kind)) return true;
    if (const std::optional<CMlPhantom::Extent> extent = PhantomOf(kind)) {
      // A phantom with scripts is their base, with its box object.
      const std::size_t end = BaseEnd(i);
      KvfScriptGroup group;
      next = end;
      if (!ReadRightScripts(end, group, next)) return false;
      if (group.right.empty()) return ReadPhantom(*extent, i, next);
      group.base = m_items.subspan(i, end - i);
      return ReadScripts(group);
    }
    const kvfscan::Item& item = m_items[i];
    int number;
    if (!TemplateNumber(i, number)) return false;
    if (SideOf(number) == ScriptSide::kLeft) return ReadLeftGroup(i, next);
    KvfScriptGroup group;
    // A right script with nothing before it hangs on an empty base, as it
    // is drawn.
    const bool baseless = SideOf(number) == ScriptSide::kRight;
    if (!ReadRightScripts(i + 1, group, next)) return false;
    // Most items have no scripts: the group is made only for those that do.
    if (group.right.empty() && !baseless) return Dispatch(item);
    if (baseless)
      group.right = m_items.subspan(i, group.right.size() + 1);
    else
      group.base = m_items.subspan(i, 1);
    return ReadScripts(group);
  }

  // The right scripts from item `from` on into the group; `next` follows
  // the last one.
  bool ReadRightScripts(std::size_t from, KvfScriptGroup& group, std::size_t& next) {
    std::size_t end = from;
    for (int scriptNumber; end < m_items.size(); ++end) {
      if (!TemplateNumber(end, scriptNumber)) return false;
      if (SideOf(scriptNumber) != ScriptSide::kRight) break;
    }
    group.right = m_items.subspan(from, end - from);
    if (end > from) next = end;
    return true;
  }

  // The item after the base at i: a phantom takes the box object after it.
  std::size_t BaseEnd(std::size_t i) const {
    const bool boxed = PhantomOf(m_items[i].kind) && m_items[i].body.empty() && i + 1 < m_items.size() &&
                       m_items[i + 1].kind == kvfscan::Kind::kBox;
    return boxed ? i + 2 : i + 1;
  }

  // Left scripts, then at most one base, then right scripts.
  bool ReadLeftGroup(std::size_t i, std::size_t& next) {
    KvfScriptGroup group;
    std::size_t j = i + 1;
    int number = -1;
    for (; j < m_items.size(); ++j) {
      if (!TemplateNumber(j, number)) return false;
      if (SideOf(number) != ScriptSide::kLeft) break;
    }
    group.left = m_items.subspan(i, j - i);
    if (j < m_items.size() && SideOf(number) != ScriptSide::kRight) {
      const std::size_t end = BaseEnd(j);
      group.base = m_items.subspan(j, end - j);
      j = end;
    }
    next = j;
    return ReadRightScripts(j, group, next) && ReadScripts(group);
  }

  bool ReadScripts(const KvfScriptGroup& group) {
    if (kKvfMultiScriptReader) return kKvfMultiScriptReader(m_reader, group, m_container);
    // Until scripts are built, the base stands alone.
    m_reader.Warn("The KVF command is not supported. Ignored.", "ReadMultiScript");
    return group.base.empty() || m_reader.ReadContent(group.base, kvfscan::TextOf(group.base), m_container);
  }

  bool Dispatch(const kvfscan::Item& item) {
    if (const std::optional<int> strut = StrutOf(item, m_strut)) {
      m_strut = *strut;
      return true;
    }
    const KvfCommand* command = kCommandOfKind[static_cast<std::size_t>(item.kind)];
    if (!command) {
      kvfitems::SkipUnsupported(m_reader, item.name, m_container);
      return true;
    }
    if (!command->read(m_reader, item, m_strut, m_container)) return false;
    if (command->takesStrut) m_strut = 0;
    return true;
  }

  // A phantom and the box object after it; the older form has the content
  // straight in braces.
  bool ReadPhantom(CMlPhantom::Extent extent, std::size_t i, std::size_t& next) {
    CMlPhantom* phantom = m_container.AddChild(std::make_unique<CMlPhantom>(extent));
    const kvfscan::Item& item = m_items[i];
    if (BaseEnd(i) == i + 2) {
      next = i + 2;
      return kvfitems::ReadBox(m_reader, m_items[i + 1], 0, *phantom);
    }
    return m_reader.ReadBody(item, *phantom->AddChild(std::make_unique<CMlBox>()));
  }

  // An alignment mark; inside a line of a multi-line node it marks the node
  // as aligned.
  void ReadAlign() {
    m_container.AddChild(std::make_unique<CMlAlign>());
    for (CMlBase* node = &m_container; node; node = node->m_pParent) {
      if (node->m_iKind == kMlKindBox && node->m_pParent && node->m_pParent->m_iKind == kMlKindMultiLine) {
        static_cast<CMlTemplate*>(node->m_pParent)->m_bAlign = true;
        return;
      }
    }
  }

  CMlKvfReader& m_reader;
  std::span<const kvfscan::Item> m_items;
  CMlTemplate& m_container;
  int m_strut = 0;
  std::size_t m_described = SIZE_MAX;  // the item last asked about, and its number
  int m_describedNumber = -1;
};

}  // namespace

bool CMlKvfReader::ReadContent(std::span<const kvfscan::Item> items, std::string_view where,
                               CMlTemplate& container) {
  // The content group itself is no level: its box is the first, as the
  // model counts.
  if (&container == m_pRoot.get()) return ContentReader(*this, items, container).Read();
  MlDepthLevel level(m_iDepth);
  if (level.Depth() > m_Budget.depth)
    return FailOverBudget("nesting deeper than " + std::to_string(m_Budget.depth) + " levels", where);
  return ContentReader(*this, items, container).Read();
}

namespace kvfitems {

void SkipUnsupported(CMlKvfReader& reader, std::string_view name, CMlTemplate& container) {
  static const std::string kMessage = "The KVF command is not supported. Ignored.";
  if (reader.WarningComments()) container.AddChild(std::make_unique<CMlComment>(kMessage + " : " + std::string(name)));
  reader.Context().SetWarning(kMessage, std::string(name));
}

// A template's own colour is none of the loss: the program reads no such
// colour back from a text of its own, and draws none.
void NoteAttributesNotWritten(CMlKvfReader& reader, const kvfscan::Item& item) {
  if (item.kind != kvfscan::Kind::kTemplate || item.attribute.empty()) return;
  // Positions in an attribute list.
  constexpr std::size_t kNudgeX = 1, kNudgeY = 2;
  const kvfscan::FirstFields<kNudgeY> fields(item.attribute);
  const auto named = [&](std::size_t position) {
    return fields.size() >= position && kvfscan::ReadInt(fields[position - 1]) != 0;
  };
  const CMlContext& context = reader.Context();
  if (!reader.Policy().readsNudges && (named(kNudgeX) || named(kNudgeY)))
    context.SetWarningOnce(kMlEquationNotConverted, kKvfNudgeDetail);
}

bool ReadBox(CMlKvfReader& reader, const kvfscan::Item& item, int, CMlTemplate& container) {
  CMlBox* box = container.AddChild(std::make_unique<CMlBox>());
  // The box's list is read once: its content's lists take the reader's
  // reading of it, so the nudges are kept for after the content.
  const CMlKvfReader::ListReading& reading = reader.ReadList(item.attribute);
  const int nudgeX = reading.nudgeX, nudgeY = reading.nudgeY;
  box->m_Background = reading.background;
  // The colour the program gives a box (with its background) reaches the
  // box's content.
  const CMlAttribute& list = reading.attribute;
  if (list.m_bSet && list.m_iColorIndex != 0) {
    CMlAttribute a = container.Attribute().m_bSet    ? container.Attribute()
                     : container.GetExistAttribute() ? *container.GetExistAttribute()
                                                     : CMlAttribute();
    a.m_bSet = true;
    a.m_uiColor = list.m_uiColor;
    a.m_iColorIndex = list.m_iColorIndex;
    box->SetAttribute(std::move(a));
  }
  if (!reader.ReadBody(item, *box)) return false;
  // The program draws a box's nudge otherwise than the same nudge of each
  // item: the writers have the items' alone.
  if (reader.Policy().readsNudges && (nudgeX != 0 || nudgeY != 0))
    reader.Context().SetWarningOnce(kMlForBetterOutput, std::string(reader.Policy().formatName) +
                                                            " has no nudge of a box: written as nudges of its items");
  reader.NudgeItems(nudgeX, nudgeY, *box);
  return true;
}

namespace {

// Whether the box is read into a line of a multi-line box.
bool IsLineOfMultiLine(const CMlTemplate& box) {
  const CMlTemplate* line = box.m_pParent;
  return line && line->m_pParent && line->m_pParent->m_iKind == kMlKindMultiLine;
}

}  // namespace

// A box's line spacing (which: 1 before the line, 2 after it) moves the
// lines of a multi-line box apart; in any other box the program draws
// nothing of it. No format spaces one line of a stack by its own measure.
bool ReadLineSpacing(CMlKvfReader& reader, const kvfscan::Item& item, int, CMlTemplate& container) {
  const kvfscan::FirstFields<3> params(item.parameter);
  if (params.size() < 3 || !IsLineOfMultiLine(container)) return true;
  const int which = kvfscan::ReadInt(params[0]);
  if ((which != 1 && which != 2) || kvfscan::ReadReal(params[2]) == 0) return true;
  reader.Context().SetWarningOnce(
      kMlForBetterOutput, std::string(reader.Policy().formatName) +
                              " has no line spacing of one line: written with the format's own line spacing");
  return true;
}

// A fill is laid out with no width: nothing of it is drawn to carry.
bool ReadFill(CMlKvfReader&, const kvfscan::Item&, int, CMlTemplate&) { return true; }

bool ReadMultiBox(CMlKvfReader& reader, const kvfscan::Item& item, int, CMlTemplate& container) {
  const std::vector<std::string_view> params = kvfscan::SplitString(item.parameter);
  if (params.size() < 2) return reader.Fail(3, "ReadMultiBox");
  if (!kKvfMultiLineMaker) {
    SkipUnsupported(reader, item.name, container);
    return true;
  }
  const std::span<const kvfscan::Item> lines = reader.Children(item);
  CMlTemplate* node = container.AddChild(
      kKvfMultiLineMaker(kvfscan::ReadInt(params[0]), kvfscan::ReadInt(params[1]), static_cast<int>(lines.size())));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto* line = dynamic_cast<CMlTemplate*>(node->GetChild(i));
    if (!line || !reader.ReadItem(lines[i], *line)) return line ? false : reader.Fail(12, "ReadMultiBox");
  }
  return true;
}

bool ReadAccent(CMlKvfReader& reader, const kvfscan::Item& item, int, CMlTemplate& container) {
  if (kKvfAccentReader) return kKvfAccentReader(reader, item, container);
  SkipUnsupported(reader, item.name, container);
  return true;
}

}  // namespace kvfitems
