#include "own_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>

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

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether a folder, wherever the links to it lead, is this process's or
// this thread's descriptor folder.
bool OwnDescriptorFolder(const std::string& folder) {
  char real[PATH_MAX];
  if (realpath(folder.c_str(), real) == nullptr) return false;
  int pid = 0, tid = 0, end = 0;
  if (std::sscanf(real, "/proc/%d/fd%n", &pid, &end) == 1 && end > 0 && real[end] == '\0') return pid == getpid();
  return std::sscanf(real, "/proc/%d/task/%d/fd%n", &pid, &tid, &end) == 2 && end > 0 && real[end] == '\0' &&
         pid == getpid() && tid == gettid();
}

int Number(const std::string& name) {
  int fd = -1;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), fd);
  return name.empty() || ec != std::errc() || end != name.data() + name.size() ? -1 : fd;
}

}  // namespace

int OwnDescriptor(const std::string& path) {
  // The links are followed one at a time: the last, a descriptor folder's
  // entry, leads to no path at all for a pipe or a socket.
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    if (OwnDescriptorFolder(Folder(at))) return Number(at.substr(at.rfind('/') + 1));
    char to[PATH_MAX];
    const ssize_t n = readlink(at.c_str(), to, sizeof to);
    if (n < 0 || static_cast<size_t>(n) == sizeof to) return -1;
    const std::string next(to, static_cast<size_t>(n));
    at = next.front() == '/' ? next : Folder(at) + "/" + next;
  }
  return -1;
}

bool ClosedAtStart(int fd) { return fd >= 0 && fd <= 2 && (g_closedAtStart & (1 << fd)) != 0; }
