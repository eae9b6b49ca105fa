#include "MathMLConvert/kvf/KvfDecorations.h"

#include "MathMLConvert/elements/MlAccent.h"
#include "MathMLConvert/elements/MlTempBox.h"
#include "MathMLConvert/elements/MlThrough.h"
#include "MathMLConvert/elements/MlWide.h"

namespace kvfdecorations {

namespace {

// An accent (an object, or the accent template of that number), or for the
// through position the strike it draws.
std::unique_ptr<CMlDecoration> MakeAccent(int position, int kind, int templateNumber = -1) {
  if (position == kAccentThrough) return std::make_unique<CMlThrough>(-1, kind);
  return std::make_unique<CMlAccent>(position, kind, templateNumber);
}

// A template body: the content item, then the sign item that names the
// node with its numbers.
struct SignedBody {
  std::span<const kvfscan::Item> items;
  std::vector<int> numbers;
  std::string_view signList;  // the sign's attribute list
};

// Cuts the body; false (error 3 under the reader's name) unless item 1 is
// the sign with at least the needed numbers. Numbers past those are kept
// too, for the signs with optional ones.
bool ReadSignedBody(CMlKvfReader& reader, const kvfscan::Item& item, kvfscan::Kind sign, std::size_t needed,
                    const char* where, SignedBody& out) {
  out.items = reader.Children(item);
  if (out.items.size() < 2) return reader.Fail(3, where);
  const kvfscan::Item& signItem = out.items[1];
  if (signItem.kind != sign) return reader.Fail(3, where);
  out.signList = signItem.attribute;
  const std::vector<std::string_view> fields = kvfscan::SplitString(signItem.parameter);
  if (fields.size() < needed) return reader.Fail(3, where);
  for (std::string_view field : fields) out.numbers.push_back(kvfscan::ReadInt(field));
  return true;
}

// Adds the node, styles it by the sign item (the last item of the body),
// and reads the content item into its box.
bool AddAndRead(CMlKvfReader& reader, const kvfscan::Item& item, const SignedBody& body,
                std::unique_ptr<CMlDecoration> node, CMlTemplate& parent) {
  CMlDecoration* added = parent.AddChild(std::move(node));
  reader.GetAttributeIfExist(item.attribute, body.items.back(), parent, added->EditAttribute());
  return reader.ReadItem(body.items[0], *added->m_pBox);
}

}  // namespace

bool ReadAccent(CMlKvfReader& reader, const kvfscan::Item& item, CMlTemplate& container) {
  const kvfscan::FirstFields<2> fields(item.parameter);
  if (fields.size() < 2) return reader.Fail(3, "ReadAccent");
  CMlDecoration* node = container.AddChild(MakeAccent(kvfscan::ReadInt(fields[0]), kvfscan::ReadInt(fields[1])));
  node->SetAttribute(reader.GetAttribute(item.attribute));
  // The accented content is the body's first item; an accent on nothing
  // keeps an empty box.
  const std::span<const kvfscan::Item> content = reader.Children(item);
  return content.empty() || reader.ReadItem(content.front(), *node->m_pBox);
}

bool ReadAccentTemplate(CMlKvfReader& reader, int templateNumber, const kvfscan::Item& item, CMlTemplate& parent) {
  SignedBody body;
  if (!ReadSignedBody(reader, item, kvfscan::Kind::kAccent, 2, "ReadAccent2", body)) return false;
  return AddAndRead(reader, item, body, MakeAccent(body.numbers[0], body.numbers[1], templateNumber), parent);
}

bool ReadWide(CMlKvfReader& reader, int, const kvfscan::Item& item, CMlTemplate& parent) {
  SignedBody body;
  if (!ReadSignedBody(reader, item, kvfscan::Kind::kVariableSymbol, 1, "ReadWide", body)) return false;
  return AddAndRead(reader, item, body, std::make_unique<CMlWide>(body.numbers[0]), parent);
}

bool ReadNegate(CMlKvfReader& reader, int, const kvfscan::Item& item, CMlTemplate& parent) {
  SignedBody body;
  if (!ReadSignedBody(reader, item, kvfscan::Kind::kVariable, 1, "ReadNegate", body)) return false;
  return AddAndRead(reader, item, body, std::make_unique<CMlThrough>(body.numbers[0], -1), parent);
}

// The frame's first number is its stretchy variable; the second its kind;
// an optional third the extra lines drawn over it.
bool ReadTempBox(CMlKvfReader& reader, int, const kvfscan::Item& item, CMlTemplate& parent) {
  SignedBody body;
  if (!ReadSignedBody(reader, item, kvfscan::Kind::kVariable, 2, "ReadTempBox", body)) return false;
  const int extraLines = body.numbers.size() > 2 ? body.numbers[2] : 0;
  auto frame = std::make_unique<CMlTempBox>(body.numbers[1], extraLines);
  frame->m_Background = reader.GetBackground(body.signList);  // the frame's fill
  return AddAndRead(reader, item, body, std::move(frame), parent);
}

}  // namespace kvfdecorations
