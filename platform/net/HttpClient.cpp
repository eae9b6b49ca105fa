#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cctype>

#include "platform/base/ProgramModule.h"
#include "platform/net/HttpTransfer.h"

namespace {

constexpr char kScheme[] = "https://";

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
  static const HttpGet get = ProgramPartEntry(&dz_http_get, kNetworkModule, kHttpGetEntry);
  if (get == nullptr) return false;
  const std::string url = mBaseURL + path;
  return get({url, mLimits, mCAFile, mAbort}, reply, mPassedCap);
}
