// The Windows API as every file of ours that calls it includes it: the lean header set, and
// no min/max macros over the standard library's. Include it only in code built for Windows.
#pragma once

#if !defined(_WIN32)
#error "platform/windows_api.h is for code built for Windows"
#endif

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX // the C++ library's Windows configuration may define it first
#define NOMINMAX
#endif
#include <windows.h>
