#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace {

constexpr char kScheme[] = "https://";
constexpr long kMostRedirects = 3;

void InitializeOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::string* reply;
  size_t cap;
  const std::atomic<bool>* abort;
  bool passedCap = false;
};

// Refuses (ends the transfer) once the reply would pass its cap.
size_t Append(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (n > t->cap - t->reply->size()) {
    t->passedCap = true;
    return 0;
  }
  t->reply->append(data, n);
  return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* t = static_cast<Transfer*>(user);
  return t->abort != nullptr && t->abort->load() ? 1 : 0;
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

CHttpClient::CHttpClient(std::string baseURL, HttpLimits limits, std::string caFile)
    : mBaseURL(std::move(baseURL)), mLimits(limits), mCAFile(std::move(caFile)) {
  while (!mBaseURL.empty() && mBaseURL.back() == '/') mBaseURL.pop_back();
}

bool CHttpClient::IsHttpsURL(const std::string& url) {
  const size_t scheme = sizeof kScheme - 1;
  if (url.size() <= scheme) return false;
  if (!std::equal(kScheme, kScheme + scheme, url.begin(),
                  [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
    return false;
  if (url[scheme] == '/') return false;  // no host
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

bool CHttpClient::Connect() {
  mConnected = IsHttpsURL(mBaseURL);
  return mConnected;
}

bool CHttpClient::GetHttp(const std::string& path, std::string& reply) {
  reply.clear();
  mPassedCap = false;
  if (!mConnected || path.empty() || path.front() != '/') return false;
  InitializeOnce();
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return false;
  CURL* c = curl.get();
  Transfer transfer{&reply, mLimits.replyCap, mAbort};
  const std::string url = mBaseURL + path;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMostRedirects);
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!mCAFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, mCAFile.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, mLimits.connectSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, mLimits.totalSeconds);
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  // No signals: the transfer runs on a worker thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  const bool done = curl_easy_perform(c) == CURLE_OK;
  mPassedCap = transfer.passedCap;
  if (done) return true;
  reply.clear();
  return false;
}
