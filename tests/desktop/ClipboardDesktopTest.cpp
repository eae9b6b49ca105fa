// The clipboard bridge on a desktop of its own, with xclip as the other
// program: what the program copies is offered under its MIME targets, its
// promises made once when first asked for; another program's text arrives
// in the program's encoding; an owner that never answers costs a time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/DesktopSession.h"

namespace {

using namespace std::chrono_literals;

using dztest::kPatience;

class DesktopClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(session.Error(), "");
    for (const char* tool : {"xclip", "qpdf", "pngcheck"}) {
      std::string why;
      ASSERT_FALSE(dztest::FindTool(tool, &why).empty()) << why;
    }
  }
  void TearDown() override {
    if (probe > 0) session.Stop(probe);
  }

  std::string Output(const std::string& name) {
    std::ifstream in(session.Folder() + "/" + name + ".out");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // Starts the probe with `mode` and waits until it prints `ready`.
  void StartProbe(const std::string& mode, const std::string& ready) {
    probe = session.Start({DZ_PROBE, mode}, mode, {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_GT(probe, 0);
    ASSERT_TRUE(dztest::WaitUntil([&] { return Output(mode).find(ready) != std::string::npos; }, kPatience))
        << Output(mode);
  }
  // Runs a shell command in the session: its exit status and output.
  int Shell(const std::string& command, std::string* out = nullptr) {
    return session.Run({"sh", "-c", command}, out, 20s);
  }
  std::string Paste(const std::string& type) {
    std::string out;
    EXPECT_EQ(session.Run({DZ_PROBE, "paste", type}, &out, kPatience, {"ASAN_OPTIONS=detect_leaks=0"}), 0) << out;
    return out;
  }

  dztest::DesktopSession session;
  pid_t probe = -1;
};

TEST_F(DesktopClipboard, WhatTheProgramCopiesIsOfferedAndPromisesAreMadeOnce) {
  StartProbe("copy", "copied");
  std::string targets;
  ASSERT_EQ(Shell("xclip -selection clipboard -t TARGETS -o", &targets), 0) << targets;
  for (const char* target : {"application/x-dezodavov-kvf", "text/plain;charset=utf-8", "image/png", "application/pdf"})
    EXPECT_NE(targets.find(target), std::string::npos) << target << " in " << targets;
  EXPECT_EQ(Count(Output("copy"), "made"), 0u) << "nothing is made until asked for";

  std::string out;
  for (int request = 0; request < 2; ++request) {
    ASSERT_EQ(Shell("xclip -selection clipboard -t application/pdf -o > c.pdf && qpdf --check c.pdf", &out), 0) << out;
    EXPECT_EQ(Count(Output("copy"), "made application/pdf"), 1u) << "request " << request;
  }
  EXPECT_EQ(Shell("xclip -selection clipboard -t image/png -o > c.png && pngcheck c.png", &out), 0) << out;
  ASSERT_EQ(Shell("xclip -selection clipboard -t UTF8_STRING -o", &out), 0);
  EXPECT_EQ(out, "a\nb \xC3\xA9");
}

TEST_F(DesktopClipboard, AnotherProgramsTextArrivesInTheProgramsEncoding) {
  ASSERT_EQ(Shell("printf 'a\\nb \\303\\251' | xclip -selection clipboard"), 0);
  EXPECT_NE(Paste("TEXT").find("TEXT \"a\\x0Db \\x8E\""), std::string::npos);
}

TEST_F(DesktopClipboard, AnotherProgramsTextMacOSRomanCannotHoldArrivesAsUtf8Only) {
  ASSERT_EQ(Shell("printf '\\316\\261+\\316\\262' | xclip -selection clipboard"), 0);
  EXPECT_NE(Paste("utf8").find("utf8 \"\\xCE\\xB1+\\xCE\\xB2\""), std::string::npos);
  EXPECT_NE(Paste("TEXT").find("error -102"), std::string::npos) << "no Mac OS Roman has the Greek letters";
}

TEST_F(DesktopClipboard, AnOwnerThatNeverAnswersGivesNoFlavourWithinTheTimeOut) {
  StartProbe("hold", "holding");
  const std::string out = Paste("TEXT");
  // The probe ends, and with no flavour: its wait ran out (the probe prints
  // how long that took; the run's allowance guards against a hang).
  EXPECT_NE(out.find("error -102"), std::string::npos) << out;
}

}  // namespace
