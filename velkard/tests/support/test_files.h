#pragma once

// Files under the scratch root through which the tests steer the test build
// of the daemon and its fakes.
#include "paths.h"

inline constexpr char kTestClockFile[] = VELKARD_ROOT "/clock";             // clock second, text
inline constexpr char kCorvidStartsFile[] = VELKARD_ROOT "/corvid.starts";  // one pid per start
inline constexpr char kCorvidLifeFile[] = VELKARD_ROOT "/corvid.life";      // ms to live; absent: until killed
inline constexpr char kCorvidChildFile[] = VELKARD_ROOT "/corvid.child";    // present: corvid forks a child
inline constexpr char kSecurityStartedFile[] = VELKARD_ROOT "/security.started";
