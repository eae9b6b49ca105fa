// The update check: whether the maker's server publishes a newer version.
// It runs automatically at start when the last check is over a week old and
// on request (command 2310). A worker thread fetches the version document
// over HTTPS (platform/net), so a slow or silent server never holds up the
// user interface; the main thread takes the reply from its idle time, reads
// it, stores the time of the attempt and shows the report (dialog 1010).
//
// The server is a setting of the preference domain: kUpdateServerKey, an
// HTTPS base URL, empty by default (no check can succeed until one is set).
// kUpdateCAFileKey names a file of trusted certificates in place of the
// system's; the two time-out keys (seconds) replace the usual 5 s to connect
// and 15 s in all.
#pragma once

#include <string>

#include "platform/net/HttpClient.h"

class CMlXMLNode;

inline constexpr const char kUpdateServerKey[] = "Update Check Server";
inline constexpr const char kUpdateCAFileKey[] = "Update Check CA File";
inline constexpr const char kUpdateConnectTimeoutKey[] = "Update Check Connect Timeout";
inline constexpr const char kUpdateTimeoutKey[] = "Update Check Timeout";
inline constexpr const char kLastUpdateCheckKey[] = "Last Check for Update";
inline constexpr const char kVersionDocumentPath[] = "/verschk/versionmac.xml";

// The entry of the version document for one platform and edition; every
// value is -1 until read.
struct PublishedVersion {
  int version = -1;  // times 100: 978 is 9.78
  int build = -1;
  int year = -1, month = -1, day = -1;
};

class CLatestVersion {
 public:
  enum Result { kNoReply = 0, kNoEntry = 1, kFound = 2 };

  // The outcome of a fetch: kNoReply when nothing was fetched, else 1 plus
  // whether the entry was found and read.
  static Result GetUpdate(bool fetched, const std::string& reply, const std::string& os, const std::string& product,
                          PublishedVersion& out);
  // The first "product" child of the root with these "os" and "name"
  // attributes, read from the reply's first "<?xml" on.
  static bool GetLatestVersion(const std::string& reply, const std::string& os, const std::string& product,
                               PublishedVersion& out);
  // True when all five values were read.
  static bool ReadVersionNode(const CMlXMLNode& product, PublishedVersion& out);
};

// Where and how the version document is fetched, from the settings.
struct UpdateServer {
  std::string baseURL;
  std::string caFile;
  HttpLimits limits;
};
UpdateServer UpdateServerSettings();

// The report of a check: the message of pane 1003 (empty: nothing to show)
// and whether a newer version exists.
struct UpdateReport {
  std::string message;  // Mac OS Roman
  bool newer = false;
};
UpdateReport MakeUpdateReport(bool automatic, CLatestVersion::Result result, const PublishedVersion& published);
// Pane 1004: this program's edition, version, build and release date.
std::string ThisVersionText();

// Starts a check unless one runs; its report comes later from
// TakeUpdateCheckResult.
void CheckLatestVersion(bool automatic);
bool IsCheckingForUpdate();
// From the main thread's idle time: when the worker has finished, stores
// the time of the attempt and shows the report. True when it did.
bool TakeUpdateCheckResult();
// Ends a running check at once (the program quits): the transfer is
// aborted, the worker joined, nothing reported.
void AbortUpdateCheck();
