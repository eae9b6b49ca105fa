// A transfer takes libcurl, with its TLS, Kerberos and LDAP libraries, so it
// lives in the program's network module (platform/base/ProgramModule.h),
// loaded by the first transfer: a run that never fetches (every export) maps
// none of them. A program that links HttpTransfer.cpp itself (tests)
// transfers with its own copy.
#pragma once

#include <atomic>
#include <string>

#include "platform/net/HttpClient.h"

struct HttpTransfer {
  const std::string& url;  // an HTTPS URL (CHttpClient::IsHttpsURL)
  const HttpLimits& limits;
  const std::string& caFile;
  const std::atomic<bool>* abort;
};

// CHttpClient::GetHttp's transfer: true when the server answered with a
// success status and the whole body, within the limits, is in `reply`
// (else it is empty); `passedCap` says whether the reply would have passed
// its cap.
extern "C" [[gnu::weak]] bool dz_http_get(const HttpTransfer& transfer, std::string& reply, bool& passedCap);
using HttpGet = bool (*)(const HttpTransfer&, std::string&, bool&);
inline constexpr const char* kHttpGetEntry = "dz_http_get";
