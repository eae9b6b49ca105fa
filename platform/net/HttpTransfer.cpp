#include "platform/net/HttpTransfer.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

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

bool dz_http_get(const HttpTransfer& request, std::string& reply, bool& passedCap) {
  InitializeOnce();
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return false;
  CURL* c = curl.get();
  Transfer transfer{&reply, request.limits.replyCap, request.abort};
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMostRedirects);
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.caFile.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, request.limits.connectSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, request.limits.totalSeconds);
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  // No signals: the transfer runs on a worker thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  const bool done = curl_easy_perform(c) == CURLE_OK;
  passedCap = transfer.passedCap;
  if (done) return true;
  reply.clear();
  return false;
}
