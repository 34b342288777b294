#pragma once
// CON_ASAN when built with AddressSanitizer: g++ says so by one macro, clang
// by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define CON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CON_ASAN 1
#endif
#endif
