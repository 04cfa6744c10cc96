#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string Error(const std::string& path, const char* what, int err) {
  return path + ": " + what + ": " + std::strerror(err);
}

// 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return 0;
}

std::string WriteThrough(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return Error(path, "cannot open", errno);
  int err = WriteAll(fd, bytes);
  if (close(fd) != 0 && err == 0) err = errno;
  return err != 0 ? Error(path, "cannot write", err) : "";
}

std::string Directory(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The path that the links starting at `path` end at, whether a file is
// there or not; 0, or the errno that stopped the walk.
int FollowLinks(const std::string& path, std::string* target) {
  *target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(target->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    char to[4096];
    const ssize_t n = readlink(target->c_str(), to, sizeof to);
    if (n < 0) return errno;
    if (static_cast<size_t>(n) == sizeof to) return ENAMETOOLONG;
    const std::string next(to, static_cast<size_t>(n));
    *target = next.front() == '/' ? next : Directory(*target) + "/" + next;
  }
  return ELOOP;
}

mode_t Umask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

std::string WriteOutputFile(const std::string& path, std::string_view bytes) {
  std::string target;
  if (const int err = FollowLinks(path, &target); err != 0) return Error(path, "cannot write", err);
  struct stat st {};
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return path + ": is a directory, not a file";
  if (exists && !S_ISREG(st.st_mode)) return WriteThrough(path, bytes);
  // As the shell's ">" would not write it, a file the user may not write is
  // not replaced either.
  if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Error(path, "cannot write", errno);
  // A short name of its own, so that it fits beside a target of any length.
  std::string part = Directory(target) + "/.halcyon-XXXXXX.part";
  const int fd = mkostemps(part.data(), 5, O_CLOEXEC);
  if (fd < 0) return Error(path, "cannot write", errno);
  // A replaced file keeps its permissions; a new one gets the umask's.
  int err = WriteAll(fd, bytes);
  if (err == 0 && fchmod(fd, exists ? st.st_mode & 07777 : 0666 & ~Umask()) != 0) err = errno;
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && rename(part.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(part.c_str());
    return Error(path, "cannot write", err);
  }
  return "";
}
