// The update check: reading the version document, the report it makes, and
// whole checks against a stand-in server on 127.0.0.1 that speaks HTTPS with
// a certificate of a test authority made here (no test reaches the network).
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/UpdateCheck.h"
#include "platform/framework/core/LPeriodical.h"
#include "platform/framework/core/LWindow.h"
#include "platform/events/Events.h"
#include "platform/windows/MacWindows.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using apptest::AppTest;

// Makes one entry with the build fixed at 70. The date is eight digits, month, day, year:
// "03152024" is expected back as 3, 15, 2024. Nothing is escaped, so arguments must not hold XML's
// special characters.
std::string Product(const char* os, const char* name, const char* version, const char* date) {
  return std::string("<product os=\"") + os + "\" name=\"" + name + "\"><version>" + version +
         "</version><build>70</build><releasedate>" + date + "</releasedate></product>";
}

std::string VersionDocument(const std::string& products) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<versions>" + products + "</versions>\n";
}

// The reader matches an entry on this name as well as on the system, so the constant has to agree
// with the edition ThisVersionText reports, or the whole checks would find no entry.
constexpr const char* kEdition = "Dezodavov Rire Edition";

// ---- The test authority and the stand-in server ----

// Made once for the run: a test authority, a server certificate it signed
// for 127.0.0.1, and one for the same address that it did not sign.
struct Certificates {
  fs::path folder;
  fs::path ca, cert, key, strangerCert, strangerKey;
  // Stays false unless all three openssl runs succeed; the fixture's SetUp stops a test on it.
  bool made = false;
};

// The lambda runs at the first call and its result is kept in a local static, so the slow key
// making happens once a process and every server and client shares the same files.
const Certificates& TestCertificates() {
  static const Certificates certificates = [] {
    Certificates c;
    // One folder a process: ctest runs these tests side by side.
    c.folder = fs::path(DZ_TEST_OUTPUT_DIR) / ("update-check-certificates-" + std::to_string(getpid()));
    // A process number can come round again, so whatever an earlier run left under this name goes
    // first.
    fs::remove_all(c.folder);
    fs::create_directories(c.folder);
    c.ca = c.folder / "ca.pem";
    c.cert = c.folder / "server.pem";
    c.key = c.folder / "server.key";
    c.strangerCert = c.folder / "stranger.pem";
    c.strangerKey = c.folder / "stranger.key";
    const fs::path caKey = c.folder / "ca.key";
    // "-nodes" leaves the private keys unencrypted, so no passphrase is asked for. Two days of
    // validity are enough, because the certificates are made afresh by each process.
    const std::vector<std::string> ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                         "-days", "2"};
    // Runs "openssl req -x509" with the common key options and the caller's own, and counts only
    // exit status 0 as success.
    const auto req = [&](std::vector<std::string> args) {
      std::vector<std::string> all = {"openssl", "req", "-x509"};
      all.insert(all.end(), ec.begin(), ec.end());
      all.insert(all.end(), args.begin(), args.end());
      return dztest::RunWithFiles(all, "/dev/null", "/dev/null", "/dev/null") == 0;
    };
    const std::string address = "subjectAltName=IP:127.0.0.1";
    // The order matters: the second call signs with the authority's certificate and key, which the
    // first one writes, and a failure skips the rest. The third call names no "-CA", so its
    // certificate signs itself; it carries the same address as the server's, which leaves the
    // signer as the only difference a client can object to.
    c.made = req({"-keyout", caKey, "-out", c.ca, "-subj", "/CN=Dezodavov Test Authority"}) &&
             req({"-CA", c.ca, "-CAkey", caKey, "-keyout", c.key, "-out", c.cert, "-subj", "/CN=127.0.0.1",
                  "-addext", address}) &&
             req({"-keyout", c.strangerKey, "-out", c.strangerCert, "-subj", "/CN=127.0.0.1", "-addext", address});
    return c;
  }();
  return certificates;
}

// The stand-in server (tests/app/update_server.py) in one of its modes,
// stopped when the object goes.
class LoopbackServer {
 public:
  // Starts the server as a child process and waits until it has told its port. A failure is not
  // thrown: the object is made all the same, and a test must ask Running() before it uses the URL.
  LoopbackServer(const fs::path& folder, const std::string& mode, const std::string& body = {},
                 bool trusted = true) {
    const Certificates& c = TestCertificates();
    // The suffix keeps two servers of one mode in one folder apart: "serve" uses body-serve.xml
    // and port-serve, its stranger body-serve-stranger.xml and port-serve-stranger.
    const std::string name = mode + (trusted ? "" : "-stranger");
    mBodyFile = folder / ("body-" + name + ".xml");
    // Written before the child starts, so the file it is given already exists.
    SetBody(body);
    const fs::path portFile = folder / ("port-" + name);
    std::vector<std::string> args = {dztest::InstalledProgram("python3"),
                                     std::string(DZ_SOURCE_DIR) + "/tests/app/update_server.py",
                                     (trusted ? c.cert : c.strangerCert).string(),
                                     (trusted ? c.key : c.strangerKey).string(),
                                     mode,
                                     mBodyFile.string()};
    // These pointers lead into the strings of args, which must neither change nor go away before
    // the spawn call. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the port file, and that is how the port gets back here.
    // Truncating drops a number left by an earlier server of the same name.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, portFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawnp(&mPid, argv[0], &actions, nullptr, argv.data(), environ) != 0) mPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Looks every 50 ms for at most 20 s. While the file is missing or empty the read fails and
    // mPort stays 0, so the loop goes on; after a failed spawn mPid is -1 and it does not run at
    // all.
    for (auto until = Clock::now() + std::chrono::seconds(20); mPid > 0 && mPort == 0 && Clock::now() < until;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::ifstream(portFile) >> mPort;
    }
  }
  ~LoopbackServer() {
    // Needed for the failed spawn too: kill with -1 would signal every process this one may
    // signal.
    if (mPid <= 0) return;
    kill(mPid, SIGKILL);
    // Collects the killed child, which would otherwise stay behind as a zombie.
    waitpid(mPid, nullptr, 0);
  }
  bool Running() const { return mPort != 0; }
  // What a GET answers from now on.
  void SetBody(const std::string& body) { std::ofstream(mBodyFile, std::ios::binary) << body; }
  std::string URL() const { return "https://127.0.0.1:" + std::to_string(mPort); }

 private:
  fs::path mBodyFile;
  pid_t mPid = -1;
  int mPort = 0;
};

// Someone in front of the report once it is up: reads it, then clicks OK.
struct Reader : LPeriodical {
  Reader() { StartRepeating(); }
  void SpendTime(const EventRecord&) override {
    LWindow* front = LWindow::FetchWindowObject(FrontWindow());
    // The report is recognised by its pane 1003; with no window, or another one in front, the next
    // pass looks again. Once a report has been read the object does nothing more, so each expected
    // report needs a Reader of its own.
    if (shown || !front || !front->FindPaneByID(1003)) return;
    DialogDriver driver(front);
    message = driver.Text(1003);
    version = driver.Text(1004);
    note = driver.Text(1005);
    getButtonShown = driver.IsVisible(1001);
    // Set before the click, so that the test above already holds during whatever the click sets
    // off. The texts are read earlier for a like reason: OK dismisses the window they are in.
    shown = true;
    driver.Click(900);
  }
  bool shown = false;
  bool getButtonShown = false;
  std::string message, version, note;
};

// Counts the loop's passes while a check runs.
struct Ticker : LPeriodical {
  Ticker() { StartRepeating(); }
  void SpendTime(const EventRecord&) override { ++ticks; }
  long ticks = 0;
};

class UpdateCheck : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SetManualTickCount(1000);
    ASSERT_TRUE(TestCertificates().made) << "openssl made no test certificates";
    // An empty address means no server: a test that wants one calls UseServer again with the URL
    // of its own.
    UseServer("", 1, 2);
  }
  void TearDown() override {
    // Comes before the base class takes the application down, so that no check is still running
    // when its surroundings go.
    AbortUpdateCheck();
    AppTest::TearDown();
  }

  // The check takes its settings from the preferences, so they have to be stored before it starts.
  // The authority's file is always the test one, and both time-outs are in seconds.
  static void UseServer(std::string url, SInt32 connectSeconds = 1, SInt32 totalSeconds = 2) {
    std::string ca = TestCertificates().ca.string();
    CPref::SetValueForKey(kUpdateServerKey, url);
    CPref::SetValueForKey(kUpdateCAFileKey, ca);
    CPref::SetValueForKey(kUpdateConnectTimeoutKey, connectSeconds);
    CPref::SetValueForKey(kUpdateTimeoutKey, totalSeconds);
  }

  // Runs the loop until the check has ended (at most 20 s).
  void RunUntilChecked() {
    // Each turn gives the application's loop one pass and then sleeps 5 ms to spare the processor.
    // The deadline only keeps a stuck check from hanging the run; the expectation below then
    // reports it.
    for (auto until = Clock::now() + std::chrono::seconds(20); IsCheckingForUpdate() && Clock::now() < until;) {
      shell->ProcessNextEvent();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(IsCheckingForUpdate());
  }

  static bool CommandEnabled(CommandT command) {
    // Starts as false, so a command whose status nobody fills in counts as disabled.
    bool enabled = false, usesMark = false;
    UInt16 mark = 0;
    theApp->FindCommandStatus(command, enabled, usesMark, mark, nullptr);
    return enabled;
  }

  static SInt32 LastCheck() {
    // A preference never stored reads as 0, which is earlier than any time a test compares it
    // with.
    SInt32 last = 0;
    return CPref::GetValueForKey(kLastUpdateCheckKey, last) ? last : 0;
  }
};

// ---- Reading the version document ----

TEST(UpdateCheckReading, TheFirstMatchingProductOfAReadableReplyCounts) {
  const std::string mac978 = Product("mac", kEdition, "978", "03152024");
  struct Case {
    const char* what;
    std::string reply;
    CLatestVersion::Result result;
    int version, month, day, year;
  };
  // A damaged field spoils its entry: a date of seven digits, a version that overflows or has no
  // digits, or a missing build gives kNoEntry, not a partly filled result. Entries for another
  // system or edition are passed over, and the search goes on behind them.
  const Case cases[] = {
      {"headers and text before the document", "HTTP/1.1 200 OK\r\nServer: x\r\n\r\nnoise " + VersionDocument(mac978),
       CLatestVersion::kFound, 978, 3, 15, 2024},
      {"two matching products: the first counts",
       VersionDocument(Product("mac", kEdition, "981", "01022025") + mac978), CLatestVersion::kFound, 981, 1, 2, 2025},
      {"another system's entry is skipped",
       VersionDocument(Product("win", kEdition, "990", "01012030") + mac978), CLatestVersion::kFound, 978, 3, 15,
       2024},
      {"another edition's entry is skipped",
       VersionDocument(Product("mac", "Dezodavov Lite", "990", "01012030") + mac978), CLatestVersion::kFound, 978, 3,
       15, 2024},
      {"a release date of 7 characters", VersionDocument(Product("mac", kEdition, "978", "0315202")),
       CLatestVersion::kNoEntry, 0, 0, 0, 0},
      {"a version too long for a number", VersionDocument(Product("mac", kEdition, "99999999999999999999", "03152024")),
       CLatestVersion::kNoEntry, 0, 0, 0, 0},
      {"a version without digits", VersionDocument(Product("mac", kEdition, "new", "03152024")),
       CLatestVersion::kNoEntry, 0, 0, 0, 0},
      {"no build", VersionDocument("<product os=\"mac\" name=\"Dezodavov Rire Edition\"><version>978</version>"
                                   "<releasedate>03152024</releasedate></product>"),
       CLatestVersion::kNoEntry, 0, 0, 0, 0},
      {"no entry for this edition", VersionDocument(Product("win", kEdition, "978", "03152024")),
       CLatestVersion::kNoEntry, 0, 0, 0, 0},
      {"no XML", "<html>Not found</html>", CLatestVersion::kNoEntry, 0, 0, 0, 0},
      {"XML that does not parse", "<?xml version=\"1.0\"?><versions><product", CLatestVersion::kNoEntry, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    PublishedVersion published;
    EXPECT_EQ(CLatestVersion::GetUpdate(true, c.reply, "mac", kEdition, published), c.result) << c.what;
    // The zeros in the other rows are only fillers; the numbers are compared for kFound alone.
    if (c.result != CLatestVersion::kFound) continue;
    EXPECT_EQ(published.version, c.version) << c.what;
    EXPECT_EQ(published.build, 70) << c.what;
    EXPECT_EQ(published.month, c.month) << c.what;
    EXPECT_EQ(published.day, c.day) << c.what;
    EXPECT_EQ(published.year, c.year) << c.what;
  }
  PublishedVersion none;
  // The first argument says whether a reply came. When it is false the result is kNoReply, even
  // though the text handed over here is readable and matches.
  EXPECT_EQ(CLatestVersion::GetUpdate(false, VersionDocument(mac978), "mac", kEdition, none),
            CLatestVersion::kNoReply);
}

TEST_F(UpdateCheck, TheReportSaysWhatTheCheckFoundAndIsSilentWhenAutomaticAndNothingIsNew) {
  // The order here is version, build, year, month, day, unlike the month, day, year of the table
  // above. This copy is 977, build 63, so 977 with build 70 is expected to count as nothing new:
  // the version decides, not the build.
  PublishedVersion v977{977, 70, 2024, 3, 15};
  PublishedVersion v978{978, 70, 2024, 3, 15};
  const std::string newer =
      "A newer version is available: v9.78, released 03/15/2024\n Choose Get the New Version to download it.";
  struct Case {
    bool automatic;
    CLatestVersion::Result result;
    PublishedVersion published;
    std::string message;
    bool newer;
  };
  // The rows come in pairs, on request and automatic. Only 978 gives both the same message; in the
  // other pairs the automatic check's message is empty, which stands for showing no report.
  const Case cases[] = {
      {false, CLatestVersion::kFound, v977, "You have the latest version of Dezodavov.", false},
      {true, CLatestVersion::kFound, v977, "", false},
      {false, CLatestVersion::kFound, v978, newer, true},
      {true, CLatestVersion::kFound, v978, newer, true},
      {false, CLatestVersion::kNoReply, {}, "The update server could not be reached. Try again later.", false},
      {true, CLatestVersion::kNoReply, {}, "", false},
      {false, CLatestVersion::kNoEntry, {}, "The update server's answer could not be read.", false},
      {true, CLatestVersion::kNoEntry, {}, "", false},
  };
  for (const Case& c : cases) {
    const UpdateReport report = MakeUpdateReport(c.automatic, c.result, c.published);
    EXPECT_EQ(report.message, c.message) << c.automatic << " " << c.result << " " << c.published.version;
    EXPECT_EQ(report.newer, c.newer);
  }
  EXPECT_EQ(ThisVersionText(), "This copy:\nDezodavov Rire Edition  v9.77  build 63\nReleased 11/28/2022.");
}

// ---- Whole checks against the stand-in server ----

TEST_F(UpdateCheck, ACheckAgainstTheServerShowsItsReportFromTheLoop) {
  struct Case {
    const char* version;
    bool automatic;
    bool shown;
    const char* message;  // its start
  };
  const Case cases[] = {
      {"977", false, true, "You have the latest version"},
      {"977", true, false, ""},
      {"978", false, true, "A newer version is available: v9.78, released 03/15/2024\n"},
      {"978", true, true, "A newer version is available: v9.78, released 03/15/2024\n"},
  };
  LoopbackServer server(folder, "serve");
  ASSERT_TRUE(server.Running());
  UseServer(server.URL());
  for (const Case& c : cases) {
    server.SetBody(VersionDocument(Product("mac", kEdition, c.version, "03152024")));
    // Set anew for each row, so the last expectation sees what this row's report did to the
    // setting.
    CEqPref::sCheckUpdate = 1;
    Reader reader;
    // A request goes through the menu command, an automatic check straight to the function. The
    // cast to void gives both branches of the conditional the same type.
    c.automatic ? CheckLatestVersion(true) : (void)theApp->ObeyCommand(2310, nullptr);
    RunUntilChecked();
    const std::string what = std::string(c.version) + (c.automatic ? " automatic" : " on request");
    EXPECT_EQ(reader.shown, c.shown) << what;
    // Tests for a beginning: rfind from position 0 can match only there. An empty expected message
    // matches any text, so the silent row rests on reader.shown.
    EXPECT_EQ(reader.message.rfind(c.message, 0), 0u) << what << ": " << reader.message;
    if (!c.shown) continue;
    EXPECT_EQ(reader.getButtonShown, std::string(c.version) == "978") << what;
    EXPECT_EQ(reader.version, ThisVersionText()) << what;
    EXPECT_EQ(CEqPref::sCheckUpdate, 1) << "the check box keeps the setting: " << what;
  }
}

TEST_F(UpdateCheck, ASilentServerEndsTheCheckAtItsTimeOutWhileTheLoopRuns) {
  LoopbackServer server(folder, "silent");
  ASSERT_TRUE(server.Running());
  UseServer(server.URL(), 1, 2);
  Reader reader;
  Ticker ticker;
  const auto start = Clock::now();
  ASSERT_TRUE(theApp->ObeyCommand(2310, nullptr));
  // The command has returned while the check is still under way: the waiting is left to the loop,
  // and the command stays disabled until the check ends.
  EXPECT_TRUE(IsCheckingForUpdate());
  EXPECT_FALSE(CommandEnabled(2310)) << "one check at a time";
  RunUntilChecked();
  // The total time-out of 2 s ends it: not before (a lower bound, which a
  // busy machine cannot break), and within RunUntilChecked's wait of ten
  // times that, which a silent server would outlast.
  EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 1.5);
  // With 5 ms of sleep a pass, two seconds allow at most about 400 passes; 50 leaves room for a
  // slow machine and still fails if the loop is blocked.
  EXPECT_GT(ticker.ticks, 50) << "the loop went on meanwhile";
  EXPECT_EQ(reader.message, "The update server could not be reached. Try again later.");
  EXPECT_TRUE(CommandEnabled(2310));
}

// The transfer sees the abort at its next progress report, about once a
// second; the time-outs are ten times the bound, which is ten times that.
TEST_F(UpdateCheck, QuittingAbortsARunningCheck) {
  LoopbackServer server(folder, "silent");
  ASSERT_TRUE(server.Running());
  UseServer(server.URL(), 100, 200);
  CheckLatestVersion(false);
  // Gives the transfer time to get going, so that the abort meets a running one. The loop is not
  // run here, so the check has to be over when AbortUpdateCheck returns.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto start = Clock::now();
  AbortUpdateCheck();
  EXPECT_FALSE(IsCheckingForUpdate());
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 10.0) << "the abort ends it, not a time-out";
}

TEST_F(UpdateCheck, AFailedAutomaticCheckStillStoresItsTime) {
  Reader reader;
  // Taken before the check and in the type the preference has, so the stored time must lie between
  // this second and, with a little slack, five seconds later.
  const SInt32 before = SInt32(UInt32(std::time(nullptr)));
  CheckLatestVersion(true);  // no server set: nothing can be fetched
  RunUntilChecked();
  EXPECT_FALSE(reader.shown);
  EXPECT_GE(LastCheck(), before);
  EXPECT_LE(LastCheck(), before + 5);
  // Asks as if an hour had passed since the failed check. Its stored time alone must keep the next
  // one from being due, or a server that is down would be asked again at every chance.
  EXPECT_FALSE(CEqApp::IsUpdateCheckDue(true, UInt32(before + 3600), UInt32(LastCheck())))
      << "the next automatic check waits a week";
}

// ---- The transfer's guards ----

TEST_F(UpdateCheck, OnlyAVerifiedHttpsServerIsRead) {
  const std::string document = VersionDocument(Product("mac", kEdition, "978", "03152024"));
  const std::string ca = TestCertificates().ca.string();
  std::string reply;

  LoopbackServer trusted(folder, "serve", document);
  ASSERT_TRUE(trusted.Running());
  // The braces hold the connect and total time-outs in seconds; the last argument names the file
  // of authorities to accept.
  CHttpClient good(trusted.URL(), {1, 2}, ca);
  ASSERT_TRUE(good.Connect());
  EXPECT_TRUE(good.GetHttp(kVersionDocumentPath, reply));
  EXPECT_EQ(reply, document);
  EXPECT_FALSE(good.ReplyPassedTheCap());

  CHttpClient systemAuthorities(trusted.URL(), {1, 2});
  // Connect succeeds here and for the stranger below, so it does not judge the certificate; the
  // refusal comes from GetHttp.
  ASSERT_TRUE(systemAuthorities.Connect());
  EXPECT_FALSE(systemAuthorities.GetHttp(kVersionDocumentPath, reply)) << "the test authority is trusted only when named";

  LoopbackServer stranger(folder, "serve", document, false);
  ASSERT_TRUE(stranger.Running());
  CHttpClient unsigned_(stranger.URL(), {1, 2}, ca);
  ASSERT_TRUE(unsigned_.Connect());
  EXPECT_FALSE(unsigned_.GetHttp(kVersionDocumentPath, reply)) << "a certificate the authority did not sign";
  // The string held the whole document after the first request, so this also shows that a failed
  // one leaves nothing of an earlier reply behind.
  EXPECT_TRUE(reply.empty());

  // Keeps the colon, as in ":50000". The first two addresses below thus lead to the running
  // server, and what is wrong with them is the scheme, not a dead port.
  const std::string port = trusted.URL().substr(trusted.URL().rfind(':'));
  // A braced list needs one element type, which is why the two plain literals are wrapped in
  // std::string. They stand for an address without a host and for none at all; the last one has
  // text after the port.
  for (const std::string& url : {"http://127.0.0.1" + port, "ftp://127.0.0.1" + port, std::string("https://"),
                                std::string(""), "https://127.0.0.1" + port + " x"}) {
    CHttpClient refused(url, {1, 2}, ca);
    EXPECT_FALSE(refused.Connect()) << url;
    // A client whose Connect failed must also refuse the request itself, for a caller that goes on
    // regardless.
    EXPECT_FALSE(refused.GetHttp(kVersionDocumentPath, reply)) << url;
  }

  LoopbackServer redirecting(folder, "to-http");
  ASSERT_TRUE(redirecting.Running());
  CHttpClient redirected(redirecting.URL(), {1, 2}, ca);
  ASSERT_TRUE(redirected.Connect());
  EXPECT_FALSE(redirected.GetHttp(kVersionDocumentPath, reply)) << "a redirect may not leave HTTPS";
}

TEST_F(UpdateCheck, AnEndlessReplyStopsAtTheCap) {
  LoopbackServer server(folder, "endless");
  ASSERT_TRUE(server.Running());
  // The third number caps the reply at 65536 bytes. The 30 seconds are generous on purpose, so
  // that the cap is reached well before the time-out.
  CHttpClient client(server.URL(), {1, 30, 64 * 1024}, TestCertificates().ca.string());
  ASSERT_TRUE(client.Connect());
  std::string reply;
  EXPECT_FALSE(client.GetHttp(kVersionDocumentPath, reply));
  // What had arrived up to the cap is dropped, so a caller never takes a cut-off document for a
  // whole one.
  EXPECT_TRUE(reply.empty());
  EXPECT_TRUE(client.ReplyPassedTheCap()) << "the cap ends it, not the time-out";
}

}  // namespace
