/*
 * Fetches a version document on a worker thread and reports the outcome on the main thread.
 * CheckLatestVersion starts the worker, which fills a VersionCheck and marks it finished; the main
 * thread calls TakeUpdateCheckResult until that mark is seen, and then the reply is parsed, the
 * time stored and the dialog shown if there is something to say. gCheck holds the one check in
 * progress. The worker never touches gCheck, only the object it was given.
 */
#include "app/UpdateCheck.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>

#include "MathMLConvert/core/MlXML.h"
#include "app/CEqApp.h"
#include "platform/base/LException.h"
#include "platform/framework/controls/LButtons.h"
#include "platform/framework/controls/LStaticText.h"
#include "platform/framework/controls/LToggles.h"
#include "platform/framework/core/LView.h"
#include "platform/framework/dialogs/StDialogHandler.h"
#include "platform/prefstore/PrefStore.h"
#include "platform/resources/Resources.h"
#include "preferences/CEqPref.h"
#include "preferences/CPref.h"

namespace {

constexpr const char* kPlatform = "mac";
constexpr const char* kEdition = "Dezodavov Rire Edition";
// The lowest published version that is announced, in hundredths: 978 is shown as v9.78, and 977
// does not count as newer.
constexpr int kFirstNewerVersion = 978;
constexpr int kReleaseMonth = 11, kReleaseDay = 28, kReleaseYear = 2022;
constexpr size_t kReleaseDateLength = 8;  // MMDDYYYY

constexpr SInt16 kUpdateTexts = 204;
enum UpdateText : SInt16 {
  kCurrent = 1,
  kNewerLead = 2,
  kReleasedOn = 3,
  kNewerTail = 4,
  kThisVersionLead = 5,
  kThisReleasedOn = 6,
  kObtainingNote = 7,  // pane 1005
  kNoConnection = 10,
  kNoUsableEntry = 11,
};

constexpr ResIDT kUpdateDialog = 1010;
constexpr PaneIDT kGetNewVersion = 1001, kCheckAutomatically = 1002, kMessagePane = 1003, kVersionPane = 1004,
                  kNotePane = 1005;
constexpr MessageT kOpenMainPage = 1000;
constexpr SInt16 kDownloadLink = 9, kMainPageLink = 1;
constexpr int kNodeElement = 1, kNodeText = 3;

// ---- Reading the version document ----

// The value of a text from its leading decimal digits (white space before
// them skipped); -1 without digits or beyond an int.
int LeadingNumber(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  // Asking for a digit here also turns away a minus sign, which from_chars would accept, so -1 can
  // only mean failure. "12abc" gives 12 and "-5" gives -1. The cast is needed because isdigit is
  // undefined for negative char values.
  if (start == text.size() || !std::isdigit(static_cast<unsigned char>(text[start]))) return -1;
  int value = -1;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : -1;
}

// Looks only at direct children. An element without text gives an empty string, which
// LeadingNumber turns into -1.
std::string FirstText(const CMlXMLNode& element) {
  for (int i = 0; i < element.GetChildCount(); ++i) {
    const CMlXMLNode child = element.GetChild(i);
    if (child.GetNodeType() == kNodeText) return child.GetNodeValue();
  }
  return {};
}

std::string UpdateText(SInt16 index) { return IndString(kUpdateTexts, index); }

// ---- The worker ----

struct VersionCheck {
  bool automatic = false;
  // Set by the main thread and watched by the HTTP client in the worker.
  std::atomic<bool> abort{false};
  std::atomic<bool> finished{false};
  bool fetched = false;  // written by the worker before `finished`
  std::string reply;
  std::thread worker;

  ~VersionCheck() {
    // The order matters: the flag is raised first so that the join need not wait for the whole
    // transfer. The join itself is required, because the worker writes into this object and
    // destroying a thread that is still joinable ends the program.
    abort = true;
    if (worker.joinable()) worker.join();
  }
};

std::unique_ptr<VersionCheck> gCheck;  // main thread only

void Fetch(VersionCheck& check, const UpdateServer& server) {
  CHttpClient client(server.baseURL, server.limits, server.caFile);
  client.SetAbortFlag(&check.abort);
  check.fetched = client.Connect() && client.GetHttp(kVersionDocumentPath, check.reply);
  client.Disconnect();
  // Must stay the last access to check. The release store pairs with the acquire load in
  // TakeUpdateCheckResult, so a main thread that sees true also sees the complete fetched and
  // reply.
  check.finished.store(true, std::memory_order_release);
}

void StoreCheckTime() {
  // The time is kept as 32 bits in a signed value. From 2147483648 on it is stored as a negative
  // number, so a reader has to convert it back through UInt32.
  SInt32 now = SInt32(UInt32(std::time(nullptr)));
  CPref::SetValueForKey(kLastUpdateCheckKey, now);
  CFPreferencesAppSynchronize(kPrefDomainID);
}

void ShowReport(const UpdateReport& report) {
  StDialogHandler handler(kUpdateDialog, theApp);
  LDialogBox& dialog = *handler.GetDialog();
  auto& button = *RequirePane<LStdButton>(dialog, kGetNewVersion);
  auto& checkBox = *RequirePane<LStdCheckBox>(dialog, kCheckAutomatically);
  RequirePane<LStaticText>(dialog, kMessagePane)->SetText(report.message);
  RequirePane<LStaticText>(dialog, kVersionPane)->SetText(ThisVersionText());
  auto& note = *RequirePane<LStaticText>(dialog, kNotePane);
  if (report.newer)
    note.SetText(UpdateText(kObtainingNote));
  else
    button.Hide();
  checkBox.SetValue(CEqPref::sCheckUpdate ? 1 : 0);
  dialog.Show();
  // Only OK and Cancel end the loop; the link buttons open their page and leave the dialog up.
  for (MessageT message = msg_Nothing; message != msg_OK && message != msg_Cancel;) {
    message = handler.DoDialog();
    if (message == kGetNewVersion) CEqApp::OpenLinkItem(kDownloadLink);
    if (message == kOpenMainPage) CEqApp::OpenLinkItem(kMainPageLink);
  }
  // Read after the loop whichever button closed the dialog, so Cancel keeps a changed check box
  // too.
  CEqPref::sCheckUpdate = checkBox.GetValue() != 0 ? 1 : 0;
}

long SettingOr(const char* key, long fallback) {
  SInt32 value = 0;
  // A missing, zero or negative setting gives the fallback, so a stored value cannot switch a time
  // limit off.
  return CPref::GetValueForKey(key, value) && value > 0 ? value : fallback;
}

}  // namespace

// ---- CLatestVersion ----

CLatestVersion::Result CLatestVersion::GetUpdate(bool fetched, const std::string& reply, const std::string& os,
                                                 const std::string& product, PublishedVersion& out) {
  if (!fetched) return kNoReply;
  return GetLatestVersion(reply, os, product, out) ? kFound : kNoEntry;
}

bool CLatestVersion::GetLatestVersion(const std::string& reply, const std::string& os, const std::string& product,
                                      PublishedVersion& out) {
  // Anything in front of the XML declaration is skipped, and a reply without a declaration is
  // refused before parsing.
  const size_t start = reply.find("<?xml");
  if (start == std::string::npos) return false;
  CMlXMLDocument document;
  if (!document.CreateByXML(reply.substr(start))) return false;
  const CMlXMLElement root = document.GetRootElement();
  for (int i = 0; i < root.GetChildCount(); ++i) {
    const CMlXMLNode child = root.GetChild(i);
    // The first product that matches both the system and the name decides. If its entry is
    // unusable the answer is false, and later matches are not tried.
    if (child.GetNodeType() == kNodeElement && child.GetNodeName() == "product" &&
        child.GetAttrValue("os") == os && child.GetAttrValue("name") == product)
      return ReadVersionNode(child, out);
  }
  return false;
}

bool CLatestVersion::ReadVersionNode(const CMlXMLNode& product, PublishedVersion& out) {
  // Reset first, so that no value from an earlier read can pass for one found in this element.
  out = PublishedVersion{};
  for (int i = 0; i < product.GetChildCount(); ++i) {
    const CMlXMLNode child = product.GetChild(i);
    if (child.GetNodeType() != kNodeElement) continue;
    const std::string name = child.GetNodeName();
    if (name == "version") {
      out.version = LeadingNumber(FirstText(child));
    } else if (name == "build") {
      out.build = LeadingNumber(FirstText(child));
    } else if (name == "releasedate") {
      const std::string date = FirstText(child);
      // The length is tested before the date is cut up, since substr throws when it starts beyond
      // the end. "03052024" gives month 3, day 5 and year 2024; characters after the eighth are
      // ignored.
      if (date.size() < kReleaseDateLength) return false;
      out.month = LeadingNumber(date.substr(0, 2));
      out.day = LeadingNumber(date.substr(2, 2));
      out.year = LeadingNumber(date.substr(4, 4));
    }
  }
  return out.version != -1 && out.build != -1 && out.year != -1 && out.month != -1 && out.day != -1;
}

// ---- The report ----

UpdateServer UpdateServerSettings() {
  UpdateServer server;
  CPref::GetValueForKey(kUpdateServerKey, server.baseURL);
  CPref::GetValueForKey(kUpdateCAFileKey, server.caFile);
  server.limits.connectSeconds = SettingOr(kUpdateConnectTimeoutKey, server.limits.connectSeconds);
  server.limits.totalSeconds = SettingOr(kUpdateTimeoutKey, server.limits.totalSeconds);
  return server;
}

UpdateReport MakeUpdateReport(bool automatic, CLatestVersion::Result result, const PublishedVersion& published) {
  UpdateReport report;
  if (result == CLatestVersion::kFound && published.version >= kFirstNewerVersion) {
    char text[1100];
    // The version is divided by 100.0 to keep the decimals, so 1005 reads "v10.05". snprintf cuts
    // a text that is too long for the buffer and still closes it with a zero.
    std::snprintf(text, sizeof text, "%s v%.2f, %s%02d/%02d/%04d\n %s", UpdateText(kNewerLead).c_str(),
                  published.version / 100.0, UpdateText(kReleasedOn).c_str(), published.month, published.day,
                  published.year, UpdateText(kNewerTail).c_str());
    report.message = text;
    report.newer = true;
    return report;
  }
  // An automatic check speaks up only for a newer version. The empty message returned here is what
  // makes TakeUpdateCheckResult leave the dialog closed.
  if (automatic) return report;
  switch (result) {
    case CLatestVersion::kNoReply: report.message = UpdateText(kNoConnection); break;
    case CLatestVersion::kNoEntry: report.message = UpdateText(kNoUsableEntry); break;
    case CLatestVersion::kFound: report.message = UpdateText(kCurrent); break;
  }
  return report;
}

std::string ThisVersionText() {
  char date[16];
  std::snprintf(date, sizeof date, "%02d/%02d/%04d", kReleaseMonth, kReleaseDay, kReleaseYear);
  return UpdateText(kThisVersionLead) + "\n" + CEqApp::AboutCaption() + "\n" + UpdateText(kThisReleasedOn) + date + ".";
}

// ---- Running a check ----

void CheckLatestVersion(bool automatic) {
  // One check runs at a time: a request made meanwhile is dropped, and the running check keeps its
  // own automatic flag.
  if (gCheck) return;
  gCheck = std::make_unique<VersionCheck>();
  gCheck->automatic = automatic;
  // std::thread copies its arguments, so std::ref is needed to let the worker write into this very
  // object. The server settings are read here on the main thread and travel as a copy, so the
  // worker does not read the preferences itself.
  gCheck->worker = std::thread(Fetch, std::ref(*gCheck), UpdateServerSettings());
}

bool IsCheckingForUpdate() { return gCheck != nullptr; }

bool TakeUpdateCheckResult() {
  if (!gCheck || !gCheck->finished.load(std::memory_order_acquire)) return false;
  // Taken off the list first: the dialog's own loop comes back here.
  const std::unique_ptr<VersionCheck> check = std::move(gCheck);
  // Returns almost at once, because setting finished is the last thing the worker does.
  check->worker.join();
  PublishedVersion published;
  const CLatestVersion::Result result =
      CLatestVersion::GetUpdate(check->fetched, check->reply, kPlatform, kEdition, published);
  // Stored whatever the result was, so a check that got no reply counts as made.
  StoreCheckTime();
  const UpdateReport report = MakeUpdateReport(check->automatic, result, published);
  if (!report.message.empty()) ShowReport(report);
  return true;
}

// The destructor raises the abort flag and waits for the worker. Nothing is reported and no check
// time is stored; without a check in progress this does nothing.
void AbortUpdateCheck() { gCheck.reset(); }
