// Whether a path names one of the program's own descriptors: /dev/stdin,
// /dev/fd/N, /proc/self/fd/N, /proc/PID/fd/N of its own PID as /proc
// numbers it (in a PID namespace of its own under its parent's /proc,
// another than getpid()'s), or a link to one of them; without /proc, the
// links of /dev that name /proc/self/fd. Such a path is no file name: opening it anew would make a
// new open file of what the descriptor holds, which for a pipe whose
// writer has gone waits for good, and for a socket fails.
#pragma once
#include <sys/stat.h>

#include <string>

// The folder a path's last name lies in.
std::string Folder(const std::string& path);

// Whose descriptors a folder holds, wherever the links to it lead:
// /proc/PID/fd, or a thread's /proc/PID/task/TID/fd (/dev/fd and
// /proc/self/fd are this process's).
enum class Holder { kNone, kThisProcess, kAnother };

// Where the links starting at a path lead.
struct Destination {
  // A descriptor folder's entry is where the walk stops: its link may name
  // no path at all (a pipe, a socket, a deleted file), and opening anew
  // what one of ours names would make a new file description (at offset 0,
  // or none at all for a socket), and a rename would replace the file.
  Holder holder = Holder::kNone;
  int descriptor = -1;  // the descriptor of ours it names, if any;
  std::string path;     // else the path the walk ends at, whether a file is there or not,
  int error = 0;        // or the errno that stopped the walk
};

Destination Follow(const std::string& path);

// The descriptor `path` names, whether it is open or not, or -1 when it
// names none of the program's own.
int OwnDescriptor(const std::string& path);

// Whether two descriptions are of one file.
inline bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether descriptor `fd` holds the file `st` describes.
bool SameFile(const struct stat& st, int fd);

// Whether standard descriptor `fd` (0, 1 or 2) was closed when the program
// started, before anything could take its number.
bool ClosedAtStart(int fd);
