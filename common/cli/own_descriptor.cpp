#include "own_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Taken before main, where the program's command line may hold a closed
// standard descriptor on /dev/null. Nothing here allocates.
const int g_closedAtStart = [] {
  int closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) closed |= 1 << fd;
  }
  return closed;
}();

// A number as the kernel writes one in /proc (no sign, no leading zero, so
// "01" is none), or -1.
int KernelNumber(std::string_view text) {
  int n = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  const bool canonical = !text.empty() && text.front() != '-' && (text.size() == 1 || text.front() != '0');
  return canonical && ec == std::errc() && end == text.data() + text.size() ? n : -1;
}

// The descriptor of ours that a path in our own descriptor folder names, or
// -1 for none.
int DescriptorNumber(const std::string& path) {
  return KernelNumber(std::string_view(path).substr(path.rfind('/') + 1));
}

// The number /proc gives this process: that of the PID namespace /proc
// was mounted in, which is getpid()'s only when it is the program's own.
int ProcNumberOfThisProcess() {
  char self[32];
  const ssize_t n = readlink("/proc/self", self, sizeof self);
  return n > 0 ? KernelNumber(std::string_view(self, static_cast<size_t>(n))) : -1;
}

Holder DescriptorFolder(const std::string& dir) {
  char real[PATH_MAX];
  if (realpath(dir.c_str(), real) == nullptr) {
    // Without /proc (the links of /dev lead nowhere) they still say whose
    // descriptors they mean, as the shell reads /dev/fd/N where the system
    // has none. A folder that cannot be looked into names none.
    if (errno != ENOENT) return Holder::kNone;
    for (const char* ours : {"/proc/self/fd", "/proc/thread-self/fd", "/dev/fd"})
      if (dir == ours) return Holder::kThisProcess;
    return Holder::kNone;
  }
  int pid = 0, tid = 0, end = 0;
  const bool processFolder = std::sscanf(real, "/proc/%d/fd%n", &pid, &end) == 1 && end > 0 && real[end] == '\0';
  const bool threadFolder = !processFolder && std::sscanf(real, "/proc/%d/task/%d/fd%n", &pid, &tid, &end) == 2 &&
                            end > 0 && real[end] == '\0';
  if (!processFolder && !threadFolder) return Holder::kNone;
  // Every thread of the process shares its descriptors.
  return pid == ProcNumberOfThisProcess() ? Holder::kThisProcess : Holder::kAnother;
}

}  // namespace

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The links are followed one at a time: the last, a descriptor folder's
// entry, leads to no path at all for a pipe or a socket.
Destination Follow(const std::string& path) {
  Destination d;
  d.path = path;
  for (int hops = 0; hops < 40; ++hops) {
    d.holder = DescriptorFolder(Folder(d.path));
    if (d.holder == Holder::kThisProcess) d.descriptor = DescriptorNumber(d.path);
    if (d.holder != Holder::kNone) return d;
    struct stat st {};
    if (lstat(d.path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return d;
    char to[PATH_MAX];
    const ssize_t n = readlink(d.path.c_str(), to, sizeof to);
    if (n < 0) {
      d.error = errno;
      return d;
    }
    if (static_cast<size_t>(n) == sizeof to) {
      d.error = ENAMETOOLONG;
      return d;
    }
    const std::string next(to, static_cast<size_t>(n));
    d.path = next.front() == '/' ? next : Folder(d.path) + "/" + next;
  }
  d.error = ELOOP;
  return d;
}

int OwnDescriptor(const std::string& path) { return Follow(path).descriptor; }

bool SameFile(const struct stat& st, int fd) {
  struct stat other {};
  return fstat(fd, &other) == 0 && SameInode(other, st);
}

bool ClosedAtStart(int fd) { return fd >= 0 && fd <= 2 && (g_closedAtStart & (1 << fd)) != 0; }
