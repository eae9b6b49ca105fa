// The construct readers of the spoken-text reader: each reads its parts
// box by box up to its stop words; "," closes any construct in place of its
// closing words.
#include <algorithm>
#include <charconv>
#include <iterator>

#include "MathMLConvert/core/MlAscii.h"
#include "MathMLConvert/core/MlEntities.h"
#include "MathMLConvert/elements/MlAccent.h"
#include "MathMLConvert/elements/MlFence.h"
#include "MathMLConvert/elements/MlFraction.h"
#include "MathMLConvert/elements/MlIntegral.h"
#include "MathMLConvert/elements/MlMatrix.h"
#include "MathMLConvert/elements/MlMultiScript.h"
#include "MathMLConvert/elements/MlRoot.h"
#include "MathMLConvert/elements/MlScript.h"
#include "MathMLConvert/elements/MlSpace.h"
#include "MathMLConvert/elements/MlSum.h"
#include "MathMLConvert/elements/MlThrough.h"
#include "MathMLConvert/elements/MlUnderOver.h"
#include "MathMLConvert/speech/MlMathSpeech.h"

namespace {

constexpr std::string_view kComma = ",";
// A table larger than this is no formula anyone speaks.
constexpr long kTableLimit = 32;

// The leading decimal digits of the text as a count; 0 for none, -1 past
// the limit.
long CountOf(const std::string& text) {
  long count = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, count);
  // On overflow from_chars leaves count at 0, so without the test of result.ec a huge number would
  // pass as no number instead of one past the limit.
  if (result.ec == std::errc::result_out_of_range || count > kTableLimit) return -1;
  return result.ec == std::errc() ? count : 0;
}

// Accent words of the modifiers 2 to 13: position and accent kind.
struct SpeechAccent {
  int position;
  int kind;
};
// Indexed by the modifier number. Rows 0 and 1 are placeholders that keep the index aligned:
// ReadModifier turns those two into the scripts 2 and 3 before it looks here.
constexpr SpeechAccent kModifierAccents[14] = {
    {0, 0}, {0, 0}, {2, 2}, {2, 3}, {2, 4}, {2, 8}, {2, 9}, {2, 10}, {2, 12}, {2, 20}, {1, 5}, {1, 6}, {1, 7}, {1, 21},
};

// Constructs with an explicit base: template, separators and closing word.
struct SpeechScript {
  // The base runs up to first. When second is not empty, the lower part runs up to second and the
  // upper part up to closing; otherwise the one script part runs straight up to closing.
  int kind;
  int templateNumber;
  std::string_view first, second, closing;
};
// ReadScript finds its row by kind and then branches on the template number: 26 and 23 have an
// upper part only, 25 and 22 a lower part only, 24 and 21 both. A new row must fit that branching
// too.
constexpr SpeechScript kScripts[] = {
    {11, 26, "super", "", "end superscript"},      {12, 25, "sub", "", "end subscript"},
    {13, 23, "over", "", "end overscript"},        {14, 22, "under", "", "end underscript"},
    {15, 24, "sub", "super", "end subsuperscript"}, {16, 21, "under", "over", "end underoverscript"},
};

}  // namespace

// Only looks ahead: position is a copy, so the blanks skipped here stay unread for the caller.
// ReadOperator uses the answer to decide whether its operand goes on.
bool CMlMathSpeech::ScriptWordAt(const std::string& text, std::size_t position) {
  SkipBlank(text, position);
  const auto at = [&](std::string_view word) { return MlStartsAt(text, position, word); };
  // After an item "squared minus" is the square, then minus, as
  // GetNextElement reads it there.
  if (std::any_of(std::begin(astSpeechModifier), std::end(astSpeechModifier),
                  [&](const SpeechWord& row) { return at(row.word); }))
    return true;
  // These two words must stand alone, so a blank or the end of the text has to follow. Without
  // that test "subscript" would count as "sub". The word is matched before text[after] is read,
  // which keeps the index inside the text.
  return std::any_of(std::begin(astSpeechCommand), std::end(astSpeechCommand), [&](const SpeechWord& row) {
    const std::size_t after = position + row.word.size();
    return (row.number == kSpeechSuper || row.number == kSpeechSub) && at(row.word) &&
           (after == text.size() || text[after] == ' ');
  });
}

// Leaves the position alone when the word is absent, so callers can try several words in turn. It
// skips no blanks; the caller has to do that first.
bool CMlMathSpeech::Pass(const std::string& text, std::size_t& position, std::string_view word) {
  if (!MlStartsAt(text, position, word)) return false;
  position += word.size();
  return true;
}

// Appends elements to the box until a stop word, the end of the text or a failure. The stop word
// is left unread, so the caller must add its length. With the stops {"over"}, "a over b" puts a in
// the box and returns stop 0 with the position on "over". Stop -1 without failed means that the
// text ended or that a lenient box gave up.
CMlMathSpeech::BoxEnd CMlMathSpeech::ReadBox(const Call& call, CMlTemplate& box,
                                             std::initializer_list<std::string_view> stops, Mode mode) {
  std::size_t& position = call.position;
  while (true) {
    SkipBlank(call.text, position);
    if (position >= call.text.size()) return {};
    int k = 0;
    // Stops are tested before each element, so an empty box is possible and a stop word is not
    // read as content at this level. The first match in list order wins, and callers rely on the
    // index to know which word to pass.
    for (std::string_view stop : stops) {
      if (MlStartsAt(call.text, position, stop)) return {k, false};
      ++k;
    }
    // A lenient box keeps what it read and ends at a failed element.
    if (!ReadContent(call.text, position, call.attribute, box)) return {-1, mode == Mode::kStrict};
  }
}

// Looks ahead without moving the caller's position. The test of what follows the name tells a
// decoration from ordinary content that merely starts with the same word; in that case the caller
// reads the box element by element.
template <std::size_t N>
const SpeechDecoration* CMlMathSpeech::DecorationAt(const std::string& text, std::size_t position,
                                                    const SpeechDecoration (&rows)[N], std::string_view closing) {
  for (const SpeechDecoration& row : rows) {
    // A row that fails either test does not end the search, so a later row whose name begins with
    // the same letters can still match.
    if (!MlStartsAt(text, position, row.name)) continue;
    std::size_t after = position + row.name.size();
    SkipBlank(text, after);
    if (after == text.size() || MlStartsAt(text, after, closing) || MlStartsAt(text, after, kComma)) return &row;
  }
  return nullptr;
}

// Needs the script to be the last child of call.parent and base to be that script's own box.
// Neither the script nor base may be used after the call.
bool CMlMathSpeech::Decorate(const Call& call, CMlTemplate& base, const SpeechDecoration& row) {
  call.position += row.name.size();
  auto decoration = std::make_unique<CMlUnderOver>(row.templateNumber, row.variable);
  // The children have to move out before the script is removed, because base is part of the
  // script.
  for (auto& child : base.RemoveAllChildren()) decoration->GetBox()->AddChild(std::move(child));
  call.parent.RemoveLastChild();  // the script, now empty
  CMlUnderOver* node = Append(call.parent, std::move(decoration));
  if (!node) return false;
  node->SetAttribute(call.attribute);
  return true;
}

namespace {

// The short names other speech engines give a fence after "open" and
// "close" ("open paren a plus b close paren"): the left fence's variable;
// the right one's is the next.
constexpr SpeechWord kShortFenceNames[] = {{"paren", 3}, {"bracket", 5}, {"brace", 7}};

// The variable of the fence named at the position, past it; -1 for none.
template <std::size_t N>
int PassFenceName(const std::string& text, std::size_t& position, const SpeechWord (&rows)[N], int shortOffset) {
  for (const SpeechWord& row : rows)
    if (MlStartsAt(text, position, row.word)) {
      position += row.word.size();
      return row.number;
    }
  for (const SpeechWord& row : kShortFenceNames) {
    // A short name must not run on into more letters, or "paren" would match the start of
    // "parenthesis" and leave "thesis" to be read as content.
    const std::size_t after = position + row.word.size();
    if (MlStartsAt(text, position, row.word) && (after == text.size() || !MlIsAsciiLetter(text[after]))) {
      position = after;
      return row.number + shortOffset;
    }
  }
  return -1;
}

}  // namespace

// A fence ends at its right fence's name (with "close" or "," after it, or
// a script word that raises the whole fence), at "close" with or without a
// name, or at ",".
bool CMlMathSpeech::ReadFence(const Call& call) {
  // Starts as a fence with both sides and is cut down to one side as names turn out to be missing:
  // template 2 without a left name, template 1 without a right one. With neither the read fails
  // with code 18.
  auto* node = Make<CMlFence>("CMlMathSpeech::ReadFence", call.parent, &call.attribute, 0, 3, 4);
  if (!node) return false;
  const std::string& text = call.text;
  std::size_t& position = call.position;
  SkipBlank(text, position);
  const int left = PassFenceName(text, position, astSpeechLeftFence, 0);
  if (left >= 0) node->SetLeftVariable(left);
  else node->SetTemplateNumber(2);
  int right = -1;
  while (right < 0) {
    SkipBlank(text, position);
    if (position >= text.size() || Pass(text, position, kComma)) break;
    // "close" ends the fence whether or not a name follows. For "open paren a plus b close paren"
    // left is 3, the content is a plus b, and the name after "close" gives 3 + 1 = 4. A bare
    // "close" leaves right at -1, so the fence stays open on that side.
    if (Pass(text, position, "close")) {
      SkipBlank(text, position);
      right = PassFenceName(text, position, astSpeechRightFence, 1);
      break;
    }
    // The right name is tested before ReadContent, otherwise it would be read as part of the
    // content. The word "close" or a comma after it is optional, and one of them is passed if
    // present.
    if ((right = PassFenceName(text, position, astSpeechRightFence, 1)) >= 0) {
      SkipBlank(text, position);
      if (!Pass(text, position, "close")) Pass(text, position, kComma);
      break;
    }
    if (!ReadContent(text, position, call.attribute, *node->GetContentBox())) return false;
  }
  if (right < 0 && left < 0) return Fail(18, "ReadFence");
  if (right < 0) node->SetTemplateNumber(1);
  else node->SetRightVariable(right);
  return true;
}

// Reads both "a over b end fraction" and the vertical division. Only the division can end after
// its first part; a fraction's first box stops at "over" alone, so a comma there goes to
// ReadContent as content.
bool CMlMathSpeech::ReadFraction(const Call& call) {
  const bool division = call.token.kind == 2;
  const std::string_view separator = division ? "with result" : "over";
  const std::string_view closing = division ? "end vertical division" : "end fraction";
  auto* node = Make<CMlFraction>("CMlMathSpeech::ReadFraction", call.parent, &call.attribute, division ? 14 : 6, -1);
  if (!node) return false;
  SkipBlank(call.text, call.position);
  const BoxEnd numerator = division ? ReadBox(call, *node->GetNumeBox(), {separator, closing, kComma}, Mode::kStrict)
                                    : ReadBox(call, *node->GetNumeBox(), {separator}, Mode::kStrict);
  if (numerator.failed) return false;
  // Stops 1 and 2 exist only in the division's list, so this is a division closed before "with
  // result". Template 13 is the form without a result.
  if (numerator.stop > 0) {
    node->SetTemplateNumber(13);
    call.position += (numerator.stop == 1 ? closing : kComma).size();
    return true;
  }
  if (numerator.stop < 0) {
    // The text ended before any result: a division without one, as at its
    // closing word (the dividend must not become the result).
    if (division) node->SetTemplateNumber(13);
    return true;
  }
  call.position += separator.size();
  CMlTemplate* second = node->GetDenoBox();
  if (division) {
    // The words name the dividend first and the result after "with result",
    // but the division keeps its dividend in the lower box and the result in
    // the upper one, as the writer speaks them.
    for (auto& child : node->GetNumeBox()->RemoveAllChildren()) second->AddChild(std::move(child));
    second = node->GetNumeBox();
  }
  // Lenient, so a denominator or result that breaks off still leaves a usable fraction holding
  // what was read so far.
  const BoxEnd denominator = ReadBox(call, *second, {closing, kComma}, Mode::kLenient);
  if (denominator.stop >= 0) call.position += (denominator.stop == 0 ? closing : kComma).size();
  return true;
}

// One reader for four kinds. The square root has no index, the cube and fourth roots get the index
// 3 or 4 written for them, and kind 4 reads its index from the text up to the word "root".
bool CMlMathSpeech::ReadRoot(const Call& call) {
  const int kind = call.token.kind;
  const bool square = kind == 3;
  const std::string_view closing = square ? "end squareroot" : "end root";
  auto* node = Make<CMlRoot>("CMlMathSpeech::ReadRoot", call.parent, &call.attribute, square ? 11 : 12);
  if (!node) return false;
  if ((kind == 30 || kind == 31) && !CreateCharacter(kind == 30 ? "3" : "4", call.attribute, *node->GetIndexBox()))
    return false;
  if (kind == 4) {
    SkipBlank(call.text, call.position);
    const BoxEnd index = ReadBox(call, *node->GetIndexBox(), {"root"}, Mode::kStrict);
    if (index.failed) return false;
    if (index.stop == 0) call.position += 4;
    // Covers both a missing "root" and a "root" with nothing after it: a spoken index without a
    // radicand is an error, not an empty root.
    if (call.position >= call.text.size()) return Fail(18, "ReadRoot");
  }
  SkipBlank(call.text, call.position);
  const BoxEnd radicand = ReadBox(call, *node->GetRadicandBox(), {closing, kComma}, Mode::kLenient);
  if (radicand.stop >= 0) call.position += (radicand.stop == 0 ? closing : kComma).size();
  return true;
}

// The script belongs to the element before it, which stays where it is.
bool CMlMathSpeech::ReadSubSuper(const Call& call) {
  const bool sub = call.token.kind == 6;
  // The node is appended after its base and does not hold it. For "x sub i super 2 end subsuper" x
  // stays a sibling, i goes to the lower box and 2 to the upper one, and the template changes from
  // 16 to 15. A lone "super" uses 17.
  auto* node = Make<CMlMultiScript>("CMlMathSpeech::ReadSubSpuer", call.parent, &call.attribute, 0, 1);
  if (!node) return false;
  node->SetRightTemplateNumber(0, sub ? 16 : 17);
  SkipBlank(call.text, call.position);
  std::string_view closing = "end super";
  if (sub) {
    const BoxEnd lower = ReadBox(call, *node->GetRightDownScriptBox(0), {"end sub", kComma, "super"}, Mode::kStrict);
    if (lower.failed) return false;
    if (lower.stop == 0 || lower.stop == 1) {
      call.position += (lower.stop == 0 ? std::string_view("end sub") : kComma).size();
      return true;
    }
    if (lower.stop < 0) return true;
    // The lower part ended at "super", so both scripts are present and the closing word becomes
    // "end subsuper". The 5 is the length of "super".
    node->SetRightTemplateNumber(0, 15);
    closing = "end subsuper";
    call.position += 5;
  }
  const BoxEnd upper = ReadBox(call, *node->GetRightUpScriptBox(0), {closing, kComma}, Mode::kLenient);
  if (upper.stop >= 0) call.position += (upper.stop == 0 ? closing : kComma).size();
  return true;
}

bool CMlMathSpeech::ReadUnderOver(const Call& call) {
  const bool under = call.token.kind == 8;
  std::string_view closing = under ? "end under" : "end over";
  std::unique_ptr<CMlScript> made;
  try {
    made = std::make_unique<CMlScript>(under ? 22 : 23);
  } catch (const std::bad_alloc&) {
    return Fail(1, "ReadUnderOver");
  }
  // Unlike ReadSubSuper, this reader takes the element before it out of the parent and makes it
  // the base. With nothing before it the base box stays empty. The node is allocated first, so a
  // lack of memory leaves the parent unchanged.
  if (call.parent.GetNumOfChildren() > 0) made->GetBaseBox()->AddChild(call.parent.RemoveLastChild());
  CMlScript* node = Append(call.parent, std::move(made));
  if (!node) return false;
  node->SetAttribute(call.attribute);
  SkipBlank(call.text, call.position);
  const SpeechDecoration* row = under ? DecorationAt(call.text, call.position, astSpeechUnderDecoration, closing)
                                      : DecorationAt(call.text, call.position, astSpeechOverDecoration, closing);
  // The script is already appended at this point, as Decorate requires. After it succeeds node is
  // gone, so every path from here returns without touching it.
  if (row) {
    if (!Decorate(call, *node->GetBaseBox(), *row)) return false;
    SkipBlank(call.text, call.position);
    if (Pass(call.text, call.position, closing) || Pass(call.text, call.position, kComma)) return true;
    return Fail(18, "ReadUnderOver");
  }
  if (under) {
    const BoxEnd lower = ReadBox(call, *node->GetLowerBox(), {closing, kComma, "over"}, Mode::kStrict);
    if (lower.failed) return false;
    if (lower.stop == 0 || lower.stop == 1) {
      call.position += (lower.stop == 0 ? closing : kComma).size();
      return true;
    }
    if (lower.stop < 0) return true;
    // "over" after the lower part turns the under script into one with both parts, closed by "end
    // underover". The 4 is the length of "over"; if the text ends there, the upper box stays
    // empty.
    node->SetTemplateNumber(21);
    closing = "end underover";
    call.position += 4;
    if (call.position >= call.text.size()) return true;
  }
  SkipBlank(call.text, call.position);
  const BoxEnd upper = ReadBox(call, *node->GetUpperBox(), {closing, kComma}, Mode::kLenient);
  if (upper.stop >= 0) call.position += (upper.stop == 0 ? closing : kComma).size();
  return true;
}

// "table R by C row 1 column 1 ... end table": the counts are read first
// and bounded, so a spoken table never asks for more cells than it can be.
bool CMlMathSpeech::ReadTable(const Call& call) {
  const std::string& text = call.text;
  std::size_t& position = call.position;
  SkipBlank(text, position);
  // For "2 by 3 row 1 column 1" the text before "by" gives 2 rows and the text between "by" and
  // "row" gives 3 columns. Both counts are checked before the matrix is built, since its size
  // depends on them.
  const std::size_t by = text.find("by", position);
  if (by == std::string::npos) return Fail(18, "ReadTable");
  const std::size_t row = text.find("row", by + 2);
  if (row == std::string::npos) return Fail(18, "ReadTable");
  const long rows = CountOf(TrimString(text.substr(position, by - position)));
  const long columns = CountOf(TrimString(text.substr(by + 2, row - by - 2)));
  if (rows < 0 || columns < 0) return FailOverBudget("a table of more than 32 rows or columns");
  if (rows == 0 || columns == 0) return Fail(18, "ReadTable");
  position = row;
  auto* node = Make<CMlMatrix>("CMlMathSpeech::ReadTable", call.parent, &call.attribute, static_cast<int>(rows),
                               static_cast<int>(columns), 0, 1);
  if (!node) return false;
  const std::size_t first = text.find("row 1", position);
  if (first == std::string::npos) return Fail(18, "ReadTable");
  position = first + 5;
  for (long r = 1; r <= rows; ++r) {
    // The search jumps over whatever stands before the marker. This matters when a comma closed
    // the last cell of a row, because the words "row 2" are then still unread.
    const std::size_t marker = text.find("column 1", position);
    if (marker == std::string::npos) return Fail(18, "ReadTable");
    position = marker + 8;
    SkipBlank(text, position);
    for (long c = 1; c <= columns; ++c) {
      // Each cell ends at the words that open the next one. In a 2 by 3 table the first row stops
      // at "column 2", "column 3" and "row 2", and the last cell of the table at "end table".
      const std::string terminator = c < columns ? "column " + std::to_string(c + 1)
                                     : r < rows  ? "row " + std::to_string(r + 1)
                                                 : "end table";
      const BoxEnd cell = ReadBox(call, *node->GetElementBox(static_cast<int>(r - 1), static_cast<int>(c - 1)),
                                  {terminator, kComma}, Mode::kStrict);
      if (cell.failed) return false;
      // If the text ends inside a cell, the rest of that row stays empty. In the last row this is
      // accepted; in an earlier row the search for the next "column 1" fails with code 18.
      if (cell.stop >= 0) position += cell.stop == 0 ? terminator.size() : 1;
      SkipBlank(text, position);
    }
  }
  return true;
}

bool CMlMathSpeech::ReadThrough(const Call& call) {
  // The strike node itself gets a default attribute, while its content is still read with the
  // style of the call.
  const CMlAttribute fresh;
  auto* node = Make<CMlThrough>("CMlMathSpeech::ReadThrough", call.parent, &fresh, 21, -1);
  if (!node) return false;
  const BoxEnd content = ReadBox(call, *node->m_pBox, {"end crossout", kComma}, Mode::kStrict);
  if (content.failed) return false;
  // 12 is the length of "end crossout" and 1 that of the comma.
  if (content.stop >= 0) call.position += content.stop == 0 ? 12 : 1;
  return true;
}

// The token's kind must be one of 11 to 16, since s stays null for others. For kind 15, "x sub i
// super 2 end subsuperscript" fills base, lower and upper in turn. If the text ends early, the
// later ReadBox calls return at once and leave their boxes empty.
bool CMlMathSpeech::ReadScript(const Call& call) {
  const SpeechScript* s = nullptr;
  for (const SpeechScript& row : kScripts)
    if (row.kind == call.token.kind) s = &row;
  SkipBlank(call.text, call.position);
  auto* node = Make<CMlScript>("CMlMathSpeech::ReadScript", call.parent, &call.attribute, s->templateNumber);
  if (!node) return false;
  const BoxEnd base = ReadBox(call, *node->GetBaseBox(), {s->first}, Mode::kStrict);
  if (base.failed) return false;
  if (base.stop == 0) call.position += s->first.size();
  SkipBlank(call.text, call.position);
  const int t = s->templateNumber;
  if (t == 23 || t == 22) {
    const SpeechDecoration* row = t == 23 ? DecorationAt(call.text, call.position, astSpeechOverDecoration, s->closing)
                                          : DecorationAt(call.text, call.position, astSpeechUnderDecoration, s->closing);
    if (row) {
      if (!Decorate(call, *node->GetBaseBox(), *row)) return false;
      SkipBlank(call.text, call.position);
      // DecorationAt matched only because the end, the closing word or a comma follows. With text
      // left and no closing word, the character here must be the comma, so stepping over one
      // character is enough.
      if (call.position < call.text.size() && !Pass(call.text, call.position, s->closing)) ++call.position;
      return true;
    }
  }
  // Templates 26 and 23 have no lower part and go straight to the upper box. For 25 and 22 the
  // lower part is the last one; these rows have an empty second word, so they must return before
  // it is used as a stop.
  if (t != 26 && t != 23) {
    if (t == 25 || t == 22) {
      const BoxEnd lower = ReadBox(call, *node->GetLowerBox(), {s->closing, kComma}, Mode::kStrict);
      if (lower.failed) return false;
      if (lower.stop >= 0) call.position += lower.stop == 0 ? s->closing.size() : 1;
      return true;
    }
    const BoxEnd lower = ReadBox(call, *node->GetLowerBox(), {s->second}, Mode::kStrict);
    if (lower.failed) return false;
    if (lower.stop == 0) call.position += s->second.size();
  }
  const BoxEnd upper = ReadBox(call, *node->GetUpperBox(), {s->closing, kComma}, Mode::kStrict);
  if (upper.failed) return false;
  if (upper.stop >= 0) call.position += upper.stop == 0 ? s->closing.size() : 1;
  return true;
}

bool CMlMathSpeech::ReadModifier(const Call& call) {
  const int modifier = call.token.modifier;
  // "squared" and "cubed" style modifiers become a superscript beside the base, as in
  // ReadSubSuper, so they need no look at the parent.
  if (modifier <= 1) {
    auto* node = Make<CMlMultiScript>("CMlMathSpeech::ReadModifier", call.parent, &call.attribute, 0, 1);
    if (!node) return false;
    node->SetRightTemplateNumber(0, 17);
    return CreateCharacter(modifier == 0 ? "2" : "3", call.attribute, *node->GetRightUpScriptBox(0));
  }
  const int count = call.parent.GetNumOfChildren();
  // An accent needs something to sit on. With no element before it the word is dropped and reading
  // goes on without an error.
  if (count == 0) return true;
  const SpeechAccent accent = kModifierAccents[modifier];
  // An accent object holds only a leaf; a structure (a fence, a fraction)
  // takes the accent template, which the document keeps.
  const int base = call.parent.GetChild(static_cast<unsigned long>(count - 1))->m_iKind;
  const bool leaf = base == kMlKindCharacter || base == kMlKindSymbol || base == kMlKindAccent || base == kMlKindSpace;
  const int templateNumber = leaf ? -1 : accent.position == kAccentRight ? 50 : 49;
  std::unique_ptr<CMlAccent> made;
  // The accent is allocated before the base leaves the parent, so running out of memory does not
  // lose the base.
  try {
    made = std::make_unique<CMlAccent>(accent.position, accent.kind, templateNumber);
  } catch (const std::bad_alloc&) {
    return Fail(1, "ReadModifier");
  }
  made->m_pBox->AddChild(call.parent.RemoveLastChild());
  CMlAccent* node = Append(call.parent, std::move(made));
  if (!node) return false;
  node->SetAttribute(call.attribute);
  return true;
}

// Limits after "sub" or "under", then exactly one element as the operand.
// A word alone at the end of the text is the sign with an empty operand.
bool CMlMathSpeech::ReadOperator(const Call& call, CMlTemplate& node, CMlTemplate& lower, CMlTemplate& upper,
                                 CMlTemplate& operand, int oneLimit, int twoLimits) {
  const std::string& text = call.text;
  std::size_t& position = call.position;
  int chosen = -1;
  for (const bool underForm : {false, true}) {
    const std::string_view word = underForm ? "under" : "sub";
    if (!Pass(text, position, word)) continue;
    const std::string_view second = underForm ? "over" : "super";
    const std::string_view endOne = underForm ? "end under" : "end sub";
    const std::string_view endTwo = underForm ? "end underover" : "end subsuper";
    SkipBlank(text, position);
    const BoxEnd low = ReadBox(call, lower, {second, endOne, kComma}, Mode::kStrict);
    if (low.failed) return false;
    // The templates of the under form lie two above those of the sub form. An integral gets 31 or
    // 33 for one limit and 32 or 34 for two; a large operator gets 36 or 38 and 37 or 39. Without
    // limits chosen stays -1 and the node keeps its first template.
    chosen = oneLimit + (underForm ? 2 : 0);
    if (low.stop == 0) {
      position += second.size();
      chosen = twoLimits + (underForm ? 2 : 0);
      SkipBlank(text, position);
      const BoxEnd high = ReadBox(call, upper, {endTwo, kComma}, Mode::kStrict);
      if (high.failed) return false;
      if (high.stop >= 0) position += high.stop == 0 ? endTwo.size() : 1;
    } else if (low.stop > 0) {
      position += low.stop == 1 ? endOne.size() : 1;
    }
    break;
  }
  if (chosen >= 0) {
    // The template setter is called on the concrete class, so the node's real type is looked up
    // here. A third class of operator would need its own line, or its limits would be read without
    // changing the template.
    if (auto* integral = dynamic_cast<CMlIntegral*>(&node)) integral->SetTemplateNumber(chosen);
    if (auto* sum = dynamic_cast<CMlSum*>(&node)) sum->SetTemplateNumber(chosen);
  }
  if (position >= text.size()) return true;
  SkipBlank(text, position);
  // One element only: in "sum x plus 1" the operand is x, and "plus 1" is left for the box that
  // holds the sum.
  if (!ReadContent(text, position, call.attribute, operand)) return false;
  // A script word after the operand raises the operand's last item, not
  // the operator: "integral x squared d x" integrates x squared.
  while (ScriptWordAt(text, position))
    if (!ReadContent(text, position, call.attribute, operand)) return false;
  return true;
}

// The integral signs as the integral node counts them: the family (0
// integrals, 1 contour integrals) and the count of signs.
bool CMlMathSpeech::ReadIntegral(const Call& call) {
  const int kind = call.token.kind;
  const bool contour = kind >= kSpeechContourIntegral;
  // Both families number their kinds by count of signs, so the distance from the first kind plus
  // one is the count: kind 19 gives 19 - 18 + 1 = 2, and kind 34 gives 34 - 32 + 1 = 3 in the
  // contour family.
  const int signs = kind - (contour ? kSpeechContourIntegral : kSpeechIntegral) + 1;
  SkipBlank(call.text, call.position);
  auto* node = Make<CMlIntegral>("CMlMathSpeech::ReadIntegral", call.parent, &call.attribute, 30, true,
                                 contour ? 1 : 0, signs);
  return node && ReadOperator(call, *node, *node->GetLowerBox(), *node->GetUpperBox(), *node->GetIntegrandBox(), 31,
                              32);
}

bool CMlMathSpeech::ReadSum(const Call& call) {
  // One symbol per kind from 21 to 25, in that order. The index is not checked, so the table and
  // the range of kinds have to change together.
  static constexpr int kOperators[] = {450, 389, 145, 84, 86};
  SkipBlank(call.text, call.position);
  auto* node = Make<CMlSum>("CMlMathSpeech::ReadSum", call.parent, &call.attribute, 35, kOperators[call.token.kind - 21]);
  return node && ReadOperator(call, *node, *node->GetLowerBox(), *node->GetUpperBox(), *node->GetOperandBox(), 36, 37);
}

bool CMlMathSpeech::ReadSymbol(const Call& call) {
  return CreateSymbol(call.token.symbol, 0, call.attribute, call.parent);
}

bool CMlMathSpeech::ReadText(const Call& call) { return CreateCharacter(call.token.text, call.attribute, call.parent); }

bool CMlMathSpeech::ReadSpace(const Call& call) {
  return Make<CMlSpace>("CMlMathSpeech::ReadSpace", call.parent, nullptr, 5) != nullptr;
}

bool CMlMathSpeech::ReadSlash(const Call& call) {
  std::unique_ptr<CMlFraction> made;
  try {
    made = std::make_unique<CMlFraction>(10, -1);
  } catch (const std::bad_alloc&) {
    return Fail(1, "ReadSlash");
  }
  // Only the last element becomes the numerator: "a plus b" before the slash gives a plus, then b
  // over what follows. The denominator is likewise a single ReadContent call, with no closing
  // word.
  if (call.parent.GetNumOfChildren() > 0) made->GetNumeBox()->AddChild(call.parent.RemoveLastChild());
  CMlFraction* node = Append(call.parent, std::move(made));
  if (!node) return false;
  node->SetAttribute(call.attribute);
  return ReadContent(call.text, call.position, call.attribute, *node->GetDenoBox());
}

bool CMlMathSpeech::ReadNothing(const Call&) { return true; }

// "binomial n choose k end binomial": the stack without a bar in
// parentheses, n over k, as the program keeps binomials.
bool CMlMathSpeech::ReadBinomial(const Call& call) {
  static constexpr char kDetail[] = "CMlMathSpeech::ReadBinomial";
  static constexpr std::string_view kChoose = "choose", kClosing = "end binomial";
  // The stack is built inside the fence's content box, so a failed fence must skip it; the one
  // null test below covers both.
  auto* fence = Make<CMlFence>(kDetail, call.parent, &call.attribute, 0, 3, 4);
  auto* stack = fence ? Make<CMlFraction>(kDetail, *fence->GetContentBox(), &call.attribute, kMlBuildRelation, -1)
                      : nullptr;
  if (!stack) return false;
  stack->BecomeBinomialStack();
  SkipBlank(call.text, call.position);
  const BoxEnd upper = ReadBox(call, *stack->GetNumeBox(), {kChoose}, Mode::kStrict);
  if (upper.failed) return false;
  // Without "choose" the text has ended, and the binomial is kept with an empty lower box.
  if (upper.stop < 0) return true;
  call.position += kChoose.size();
  const BoxEnd lower = ReadBox(call, *stack->GetDenoBox(), {kClosing, kComma}, Mode::kLenient);
  if (lower.stop >= 0) call.position += (lower.stop == 0 ? kClosing : kComma).size();
  return true;
}
