#pragma once

// DZ_UNDER_ADDRESS_SANITIZER is 1 in a build with AddressSanitizer. GCC says
// so with __SANITIZE_ADDRESS__, Clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define DZ_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DZ_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef DZ_UNDER_ADDRESS_SANITIZER
#define DZ_UNDER_ADDRESS_SANITIZER 0
#endif
