#include "MathMLConvert/core/MlInformation.h"

#include <cctype>

#include "MathMLConvert/core/MlLineString.h"
#include "MathMLConvert/core/MlNumber.h"

const stversion astWinVersion[8] = {
    {200, 530, "2, 1, 0"}, {360, 538, "2, 1, 0"}, {370, 538, "2, 1, 0"}, {372, 672, "3, 8, 0"},
    {450, 672, "4, 2, 0"}, {500, 675, "4, 8, 0"}, {710, 715, "5, 4, 0"}, {750, 715, "5, 6, 0"},
};

const stversion astMacVersion[24] = {
    {440, 544, "3, 9, 0"}, {450, 642, "3, 9, 0"}, {500, 656, "3, 9, 0"}, {503, 666, "3, 9, 0"},
    {543, 670, "3, 9, 0"}, {551, 672, "3, 9, 0"}, {570, 672, "4, 0, 0"}, {585, 672, "4, 1, 9"},
    {600, 672, "4, 2, 0"}, {610, 672, "4, 3, 0"}, {640, 672, "4, 3, 1"}, {650, 675, "4, 5, 0"},
    {670, 675, "4, 7, 0"}, {700, 675, "5, 0, 0"}, {751, 675, "5, 2, 0"}, {800, 715, "5, 5, 0"},
    {810, 715, "6, 0, 0"}, {820, 715, "6, 1, 0"}, {860, 715, "6, 3, 0"}, {900, 715, "7, 0, 0"},
    {910, 715, "7, 1, 0"}, {930, 715, "7, 2, 0"}, {932, 715, "7, 2, 1"}, {940, 715, "7, 2, 2"},
};

// "9.77" is 977 and "7.2" 720: the major number times 100 and the first two
// digits after it. A major number of two digits stays whole ("10.2" is
// 1020, above every table row); a word whose first number has three digits
// or more is read by its first three ("977").
bool CMlInformation::SetVersion(int platform, const std::string& versionText) {
  m_sPlatform = static_cast<short>(platform);
  m_strVersion = versionText;
  std::size_t i = versionText.find_first_of("0123456789");
  int major = 0, majorDigits = 0;
  for (; i < versionText.size() && std::isdigit(static_cast<unsigned char>(versionText[i])) && majorDigits < 3; ++i) {
    major = major * 10 + (versionText[i] - '0');
    ++majorDigits;
  }
  if (majorDigits == 3) {
    m_sVersion = static_cast<short>(major);
    return CheckVersion();
  }
  int minor = 0, minorDigits = 0;
  for (; i < versionText.size() && minorDigits < 2; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(versionText[i]))) continue;
    minor = minor * 10 + (versionText[i] - '0');
    ++minorDigits;
  }
  if (minorDigits == 1) minor *= 10;
  m_sVersion = static_cast<short>(major * 100 + minor);
  return CheckVersion();
}

bool CMlInformation::SetVersionNumber(int platform, int version) {
  m_sPlatform = static_cast<short>(platform);
  m_sVersion = static_cast<short>(version);
  if (version >= 100 && version <= 999) {
    const char d1 = char('0' + version / 100), d2 = char('0' + version / 10 % 10), d3 = char('0' + version % 10);
    m_strVersion = platform == 0 && version < 372 ? std::string{d1, '.', d2, '.', d3} : std::string{d1, '.', d2, d3};
  } else {
    m_strVersion = std::to_string(version);
  }
  return CheckVersion();
}

bool CMlInformation::CheckVersion() {
  const stversion* rows = m_sPlatform == 0 ? astWinVersion : astMacVersion;
  int count = m_sPlatform == 0 ? 8 : 24;
  // The last row the version reaches; its triple is copied once.
  const stversion* reached = nullptr;
  for (int i = 0; i < count; ++i)
    if (rows[i].version <= m_sVersion) reached = &rows[i];
  m_sMaxSymbolId = reached != nullptr ? reached->maxSymbolId : short(-1);
  m_strTriple = reached != nullptr ? reached->triple : "";
  return m_sMaxSymbolId != -1;
}

std::string CMlInformation::GenerateKvf(const st_import_param& params) const {
  // The block changes with the second it is dated: a thread's imports in
  // one second share the text (a short paste's header was a tenth of it).
  struct Dated {
    std::time_t when = -1;
    short platform = -1;
    std::string version, text;
  };
  thread_local Dated last;
  const std::time_t now = std::time(nullptr);
  if (now != last.when || m_sPlatform != last.platform || m_strVersion != last.version) {
    std::tm local{};
    localtime_r(&now, &local);
    last = {now, m_sPlatform, m_strVersion, GenerateKvf(params, local)};
  }
  return last.text;
}

std::string CMlInformation::GenerateKvf(const st_import_param&, const std::tm& date) const {
  CMlLineString lines("\n");
  lines.AddLine("\\INFORMATION");
  lines.AddLine("{");
  lines.AddItemLine("\\CREATOR", (m_sPlatform == 0 ? "Dezodavov KVF converter Win v" : "Dezodavov KVF converter Mac v") +
                                     m_strVersion);
  // "%d, %d, %d, %02d:%02d:%02d": month, day, year, time.
  std::string when;
  MlAppendInteger(when, date.tm_mon + 1);
  when += ", ";
  MlAppendInteger(when, date.tm_mday);
  when += ", ";
  MlAppendInteger(when, date.tm_year + 1900L);
  when += ", ";
  MlAppendInteger(when, date.tm_hour, 2);
  when += ':';
  MlAppendInteger(when, date.tm_min, 2);
  when += ':';
  MlAppendInteger(when, date.tm_sec, 2);
  lines.AddItemLine("\\DATE", when);
  if (m_sPlatform == 1) lines.AddLine("\\WINLOC(100,100,600,800)");
  lines.AddLine("\\EXPLAIN()");
  lines.AddLine("}");
  return lines.TakeString();
}
