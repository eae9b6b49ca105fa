// One HTTPS GET of a small document from a server named by a base URL
// ("https://host[:port]"). Only HTTPS is spoken, with the server's
// certificate and host name checked; redirects may only lead to HTTPS. The
// transfer is bounded: a connect time-out, a total time-out and a cap on the
// reply's size, so that a stalled or endless server can neither hang the
// caller for long nor exhaust memory. It may run on any thread; another
// thread can abort it.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

struct HttpLimits {
  long connectSeconds = 5;
  long totalSeconds = 15;
  size_t replyCap = 64 * 1024;
};

class CHttpClient {
 public:
  // caFile: a file of trusted certificates in place of the system's (empty:
  // the system's).
  CHttpClient(std::string baseURL, HttpLimits limits = {}, std::string caFile = {});

  // True when the base URL is an HTTPS one with a host: nothing else is
  // ever fetched.
  bool Connect();
  // GET of the path (beginning with '/'): true when the server answered with
  // a success status and the whole body, within the limits, is in `reply`.
  bool GetHttp(const std::string& path, std::string& reply);
  // Whether the last GET ended because the reply would have passed its cap.
  bool ReplyPassedTheCap() const { return mPassedCap; }
  void Disconnect() { mConnected = false; }

  // While the flag is set the transfer ends at its next progress report
  // (about once a second even when nothing arrives).
  void SetAbortFlag(const std::atomic<bool>* abort) { mAbort = abort; }

  // Whether a URL is one the client may fetch: "https://" and a host.
  static bool IsHttpsURL(const std::string& url);

 private:
  std::string mBaseURL;
  HttpLimits mLimits;
  std::string mCAFile;
  const std::atomic<bool>* mAbort = nullptr;
  bool mConnected = false;
  bool mPassedCap = false;
};
