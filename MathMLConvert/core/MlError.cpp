/*
 * Turns an error code and its detail into the text a refusal shows, and keeps the list of warnings
 * a conversion gives. An error goes from SetError through Reason, which picks the most specific
 * wording the detail allows, to Explained, which joins it to the message of the code. The warnings
 * stand in a list beside a count of the texts in it. That count lags behind the list until a
 * once-only warning needs it, so code that shortens the list has to correct the count too.
 */
#include "MathMLConvert/core/MlError.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <string_view>

namespace {

// Indexed by the error code itself, 0 to 18, so the order of the rows is fixed and a new message
// goes at the end.
const char* const kMessages[] = {
    "Empty file or No error",
    "memory allocation error",
    "Parse error",
    "Illegal Kvf format",
    "export parameter is not correct",
    "Illegal MathML format",
    "import parameter is not correct",
    "The kvf version is not supported",
    "Illegal Latex format",
    "Math data is not found",
    "Kvf data is not found",
    "Illigal Parameter",
    "Logic error",
    "Illegal MathType data",
    "Can not extract MTEF",
    "Illegal MTEF format",
    "This MathType Version is not supported",
    "Not an ascii math data",
    "Not a math speech data",
};

constexpr std::string_view kXmlPlace = "at line ";
// The openings of reasons that continue the message's sentence.
constexpr std::string_view kContinuingPhrases[] = {"at ", "in ", "because ", "while "};

// What a routine that stops at malformed text found wrong with it.
struct RoutineReason {
  int code;
  std::string_view detail;
  std::string_view words;
};
// A row applies only when both the code and the whole detail match: CMlLatex::FindMath stands here
// under 10 and under 8, with different words.
constexpr RoutineReason kRoutineReasons[] = {
    {10, "CMlLatex::FindMath", "it holds no math"},
    {8, "CMlLatex::FindMath", "a piece of math opened by $, \\[ or \\begin is not closed, or its braces do not pair"},
    {8, "CMlLatex::GetInsideEnclose", "a \\left, \\begin or \\buildrel has no \\right, \\end or \\over to close it"},
    {8, "CMlLatex::GetSizeParameter", "a length has no number"},
    {8, "CMlLatex::ReadArray", "a table has no rows"},
    {8, "CMlLatex::ReadAlign", "an \\oalign has nothing in it"},
    {17, "ImportFromAsciiMath", "it is empty, or holds bytes that are no UTF-8 text"},
    {17, "CMlAsciiMath::ReadTop", "it is empty"},
    {18, "CMlMathSpeech::ReadTop", "it holds no spoken words, or characters that are none"},
    {18, "CMlMathSpeech::ReadFence", "a fence is spoken without its sides"},
    {18, "CMlMathSpeech::ReadRoot", "a root is spoken without what stands under it"},
    {18, "CMlMathSpeech::ReadUnderOver", "a decoration is spoken without its end"},
    {18, "CMlMathSpeech::ReadTable", "a table is not spoken by its rows and columns"},
};

// The reason of a code where the routine tells nothing more.
struct CodeReason {
  int code;
  std::string_view words;
};
// Codes 0, 4, 6, 9 and 11 have no row; for them Reason comes back empty unless the detail itself
// says something, and the message then stands alone.
constexpr CodeReason kCodeReasons[] = {
    {1, "there was not enough memory"},
    {2, "it is no well-formed XML"},
    {3, "the equation text is damaged"},
    {5, "an element lacks the parts MathML gives it"},
    {7, "it comes from a version the program does not read"},
    {8, "a command is not written as LaTeX writes it"},
    {10, "it holds no math"},
    {12, "the program met a case it does not handle"},
    {13, "the MathType data is damaged"},
    {14, "the MathType data is damaged"},
    {15, "the MathType data is damaged"},
    {16, "the MathType data is damaged"},
    {17, "it is no AsciiMath"},
    {18, "it is no spoken math"},
};

// Whether a detail names the routine that stopped ("CMlLatex::FindMath",
// "ImportFromAsciiMath", "CMlKvf::ReadKvf 1") rather than saying in words
// what went wrong.
bool NamesARoutine(std::string_view detail) {
  // Without a blank, find gives npos and first is the whole detail, so a single word counts as a
  // routine name. "a length has no number" gives "a", which passes none of the three tests and is
  // shown as words.
  const std::string_view first = detail.substr(0, detail.find(' '));
  return first.find("::") != std::string_view::npos || first.starts_with("CMl") || first.size() == detail.size();
}

std::string CutField(const std::string& text) {
  // strnlen stops at the first NUL but never reads past the string's own size.
  std::size_t n = strnlen(text.c_str(), text.size());
  return text.substr(0, n < CMlWarning::kFieldLength ? n : CMlWarning::kFieldLength);
}

}  // namespace

void CMlError::SetError(int code, const std::string& detail) {
  m_iCode = code;
  m_strDetail = detail;
}

void CMlError::ResetError() { SetError(0, std::string()); }

std::string CMlError::GetErrorMessage() const {
  constexpr int count = sizeof(kMessages) / sizeof(kMessages[0]);
  // Codes may come from outside the table's range, so both ends are checked before indexing.
  if (m_iCode < 0 || m_iCode >= count) return "Unknown error";
  return kMessages[m_iCode];
}

// The tests run from the most specific to the most general. The table of routines has to come
// before the test for a worded detail, and the reason by code is the last resort.
std::string CMlError::Reason() const {
  if (m_strDetail.starts_with(kXmlPlace)) return m_strDetail;
  // IsOverLimit has already found ": ", so find cannot fail here: "CMlLatex: more than 100000
  // nodes" gives "more than 100000 nodes".
  if (IsOverLimit()) return m_strDetail.substr(m_strDetail.find(": ") + 2);
  for (const RoutineReason& r : kRoutineReasons)
    if (r.code == m_iCode && r.detail == m_strDetail) return std::string(r.words);
  if (!m_strDetail.empty() && !NamesARoutine(m_strDetail)) return m_strDetail;
  for (const CodeReason& r : kCodeReasons)
    if (r.code == m_iCode) return std::string(r.words);
  return {};
}

std::string CMlError::Explained() const { return MlExplained(GetErrorMessage(), Reason()); }

// The continuing phrases end in a blank, so a reason that starts with "input" is not taken for one
// that starts with "in " and gets the colon.
std::string MlExplained(const std::string& message, const std::string& reason) {
  if (reason.empty()) return message;
  // The XML reader's reasons go on the message's sentence ("Parse error at
  // line 2", "... because the program's XML reader could not start").
  for (std::string_view phrase : kContinuingPhrases)
    if (reason.starts_with(phrase)) return message + " " + reason;
  return message + ": " + reason;
}

void CMlWarning::SetWarning(const std::string& message, const std::string& detail) {
  m_vEntries.push_back({CutField(message), CutField(detail)});
}

void CMlWarning::SetWarning(const std::string& message, int number) {
  SetWarning(message, std::to_string(number));
}

// The texts are cut before the lookup, because the list holds cut texts. The comparison ignores
// the once flag, so an equal warning from plain SetWarning also suppresses this one.
void CMlWarning::SetWarningOnce(const std::string& message, const std::string& detail) {
  TakeInSeen();
  Entry entry{CutField(message), CutField(detail), true};
  if (m_Seen.contains(entry)) return;
  m_vEntries.push_back(std::move(entry));
}

// Keeps the rule that m_Seen counts exactly the entries before m_lSeen. Each call goes on where
// the last one stopped.
void CMlWarning::TakeInSeen() {
  for (; m_lSeen < m_vEntries.size(); ++m_lSeen) ++m_Seen[m_vEntries[m_lSeen]];
}

std::vector<CMlWarning::Entry> CMlWarning::TakeFrom(std::size_t mark) {
  if (mark >= m_vEntries.size()) return {};
  // Entries at or after mark that were already counted are uncounted first, while their texts are
  // still there to look up. With 5 entries, m_lSeen 4 and mark 2, entries 3 and 2 are uncounted
  // and m_lSeen ends at 2.
  for (; m_lSeen > mark; --m_lSeen) {
    const auto seen = m_Seen.find(m_vEntries[m_lSeen - 1]);
    // A key with count zero must go, since SetWarningOnce asks only whether the key is present.
    if (--seen->second == 0) m_Seen.erase(seen);
  }
  std::vector<Entry> taken(std::make_move_iterator(m_vEntries.begin() + std::ptrdiff_t(mark)),
                           std::make_move_iterator(m_vEntries.end()));
  m_vEntries.resize(mark);
  return taken;
}

void CMlWarning::PutBack(std::vector<Entry> taken) {
  for (Entry& entry : taken) {
    if (entry.once) {
      // Brought up to date inside the loop, so that entries put back a moment ago are seen as
      // well.
      TakeInSeen();
      if (m_Seen.contains(entry)) continue;
    }
    m_vEntries.push_back(std::move(entry));
  }
}

void CMlWarning::ResetWarning() {
  // All three are reset together: a stale m_lSeen would make TakeInSeen pass over new entries.
  m_vEntries.clear();
  m_Seen.clear();
  m_lSeen = 0;
}

std::size_t CMlWarning::EntryHash::operator()(const Entry& e) const {
  // Hashes just the two texts EntryEqual compares; with the once flag mixed in, equal entries
  // could hash apart.
  const std::hash<std::string> hash;
  return hash(e.message) * 31 + hash(e.detail);
}

std::string CMlWarning::OutputToString() const {
  std::string out;
  for (const Entry& e : m_vEntries) {
    out += e.message;
    out += " : ";
    out += e.detail;
    out += '\n';
  }
  return out;
}
