#pragma once

// Every path the daemon touches. A test build bakes a scratch root in front
// of them; the product build leaves the prefix empty.
#ifndef VELKARD_ROOT
#define VELKARD_ROOT ""
#endif

#define VELKARD_PATH(p) VELKARD_ROOT p

// The directory every path hangs below. The daemon trusts it as it stands and
// walks down from it to whatever it looks at, removes or makes.
inline constexpr const char kRootDir[] = VELKARD_PATH("/");

inline constexpr const char kCacheThemeMarker[] = VELKARD_PATH("/cache/enable_theme");
inline constexpr const char kDataThemeMarker[] = VELKARD_PATH("/data/system/enable_theme");
inline constexpr const char kBootAnimation[] = VELKARD_PATH("/data/local/bootanimation.zip");
inline constexpr const char kBootAudio[] = VELKARD_PATH("/data/system/theme/boots/bootaudio.mp3");
inline constexpr const char kThemeDir[] = VELKARD_PATH("/data/system/theme");
inline constexpr const char kFontsDir[] = VELKARD_PATH("/data/fonts");
inline constexpr const char kSecurityLibrary[] = VELKARD_PATH("/system/lib/libkswsec.so");
inline constexpr const char kCorvidPath[] = VELKARD_PATH("/system/xbin/corvid");
