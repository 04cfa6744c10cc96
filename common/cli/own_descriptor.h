// Whether a path names one of the program's own descriptors: /dev/stdin,
// /dev/fd/N, /proc/self/fd/N, /proc/PID/fd/N of its own PID, or a link to
// one of them. Such a path is no file name: opening it anew would make a
// new open file of what the descriptor holds, which for a pipe whose
// writer has gone waits for good, and for a socket fails.
#pragma once
#include <string>

// The descriptor `path` names, whether it is open or not, or -1 when it
// names none of the program's own.
int OwnDescriptor(const std::string& path);

// Whether standard descriptor `fd` (0, 1 or 2) was closed when the program
// started, before anything could take its number.
bool ClosedAtStart(int fd);
