// Parameter records, the error record, the warning list, the reports of
// conversions and the line collector.
#include <gtest/gtest.h>

#include <cstddef>
#include <thread>

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/core/MlConvert.h"
#include "MathMLConvert/core/MlError.h"
#include "MathMLConvert/core/MlLineString.h"
#include "MathMLConvert/core/MlParam.h"
#include "tests/MathMLConvert/ExportTestSupport.h"

TEST(ParamRecords, PackedLayout) {
  EXPECT_EQ(sizeof(st_export_param_ltx), 20u);
  EXPECT_EQ(offsetof(st_export_param_ltx, ulPackages), 4u);
  EXPECT_EQ(offsetof(st_export_param_ltx, szLineEnd), 14u);
  EXPECT_EQ(sizeof(st_import_param), 270u);
  EXPECT_EQ(offsetof(st_import_param, szDTDPath), 8u);
  EXPECT_EQ(offsetof(st_import_param, nAnyText), 268u);
  EXPECT_EQ(sizeof(st_export_param), 18u);
  EXPECT_EQ(offsetof(st_export_param, nMinimizeAttr), 16u);
  EXPECT_EQ(sizeof(st_export_param_asciimath), 4u);
  EXPECT_EQ(sizeof(st_export_param_mathspeech), 12u);
}

TEST(ParamRecords, FieldTextStopsAtTheFieldEnd) {
  st_export_param_ltx p{};
  std::memcpy(p.szLineEnd, "\r\n\0xx", 6);
  EXPECT_EQ(MlFieldText(p.szLineEnd), "\r\n");
  std::memcpy(p.szLineEnd, "abcdef", 6);  // no terminator
  EXPECT_EQ(MlFieldText(p.szLineEnd), "abcdef");
}

TEST(EngineError, MessageOfEveryCode) {
  const char* expected[] = {"Empty file or No error",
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
                            "Not a math speech data"};
  CMlError record;
  CMlError* error = &record;
  for (int code = 0; code <= 18; ++code) {
    error->SetError(code, "X::Y");
    EXPECT_EQ(error->GetErrorMessage(), expected[code]) << code;
  }
  for (int code : {19, -1, 1000}) {
    error->SetError(code, "X::Y");
    EXPECT_EQ(error->GetErrorMessage(), "Unknown error");
  }
  error->SetError(8, "CMlLatex::ReadLatex");
  error->SetError(3, "CMlKvf::ReadKvf");
  EXPECT_EQ(error->m_iCode, 3);
  EXPECT_EQ(error->m_strDetail, "CMlKvf::ReadKvf");
  error->ResetError();
  EXPECT_EQ(error->m_iCode, 0);
  EXPECT_EQ(error->m_strDetail, "");
}

// Each conversion reports into its own context, and each thread keeps the
// report of its own last call: conversions at once never mix their records.
TEST(EngineReport, ConversionsAndThreadsReportApart) {
  CMlContext first, second;
  first.SetError(3, "first");
  second.SetWarning("second", "1");
  EXPECT_EQ(first.Warnings().OutputToString(), "");
  EXPECT_EQ(second.Error().m_iCode, 0);

  std::string out;
  EXPECT_FALSE(ExportToAsciiMath("no KVF text", out, {0, 0}));
  std::thread other([] {
    std::string text;
    EXPECT_TRUE(ExportToAsciiMath(EmptyEquation(), text, {0, 0}));
    EXPECT_EQ(MlLastReport().error.m_iCode, 0);
  });
  other.join();
  EXPECT_EQ(MlLastReport().error.m_iCode, 3);
  EXPECT_EQ(MlLastReport().error.m_strDetail, "CMlKvfAsciiMath::ReadKvf");
}

TEST(EngineWarning, OrderTruncationAndNumbers) {
  CMlWarning list;
  CMlWarning* w = &list;
  EXPECT_EQ(w->OutputToString(), "");
  w->SetWarning("The Equation was not converted", "fraction");
  w->SetWarning("The Symbol is not supported. Converted to '?'", -42);
  w->SetWarning("The Equation was not converted", "fraction");  // never merged
  EXPECT_EQ(w->OutputToString(),
            "The Equation was not converted : fraction\n"
            "The Symbol is not supported. Converted to '?' : -42\n"
            "The Equation was not converted : fraction\n");

  w->ResetWarning();
  std::string longText(300, 'd');
  w->SetWarning(longText, longText);
  EXPECT_EQ(w->OutputToString(), std::string(255, 'd') + " : " + std::string(255, 'd') + "\n");

  w->ResetWarning();
  w->SetWarning(std::string("ab\0cd", 5), "x");  // a field ends at its NUL
  EXPECT_EQ(w->OutputToString(), "ab : x\n");
}

// A warning given once stands once, whether first given once or not, and
// the list forgets it when reset; fields compare as they are held (cut).
TEST(EngineWarning, OnceAddsOnlyWhatTheListLacks) {
  CMlWarning w;
  w.SetWarning("For better output", "a");
  w.SetWarningOnce("For better output", "a");
  w.SetWarningOnce("For better output", "b");
  w.SetWarningOnce("For better output", "b");
  w.SetWarningOnce("Other", "a");
  w.SetWarning("For better output", "b");  // never merged
  w.SetWarningOnce(std::string(300, 'm'), "c");
  w.SetWarningOnce(std::string(255, 'm'), "c");
  EXPECT_EQ(w.OutputToString(),
            "For better output : a\n"
            "For better output : b\n"
            "Other : a\n"
            "For better output : b\n" +
                std::string(255, 'm') + " : c\n");
  w.ResetWarning();
  w.SetWarningOnce("For better output", "a");
  EXPECT_EQ(w.OutputToString(), "For better output : a\n");
}

// A part written ahead of its turn reports at its turn: its warnings after
// those of the part before it (a once-only one dropped when that part gave
// it too), its error over that part's; a part that set no error leaves the
// other's standing.
TEST(EngineReport, HeldPartReportsAtItsTurn) {
  for (const bool laterFails : {true, false}) {
    SCOPED_TRACE(laterFails);
    CMlContext context;
    context.SetWarning("W", "before");
    MlHeldReport later(context);
    context.SetWarningOnce("W", "both");
    context.SetWarning("W", "later");
    if (laterFails) context.SetError(12, "Later");
    later.Hold();
    EXPECT_EQ(context.Error().m_iCode, 0);
    context.SetWarningOnce("W", "both");
    context.SetWarning("W", "earlier");
    context.SetError(3, "Earlier");
    later.PutBack();
    EXPECT_EQ(context.Warnings().OutputToString(), "W : before\nW : both\nW : earlier\nW : later\n");
    EXPECT_EQ(context.Error().m_iCode, laterFails ? 12 : 3);
  }
}

TEST(LineString, LinesAndItemLines) {
  CMlLineString lines("\n");
  lines.AddLine("a");
  lines.AddItemLine("\\VERSION", "7, 3, 0");
  EXPECT_EQ(lines.GetString(), "a\n\\VERSION(7, 3, 0)\n");
  CMlLineString crlf("\r\n");
  crlf.AddLine("");
  EXPECT_EQ(crlf.GetString(), "\r\n");
}
