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

// A new file beside target, open for writing, or -1 with errno set.
int CreateBeside(const std::string& target, mode_t mode, std::string* name) {
  for (int k = 0; k < 100; ++k) {
    *name = target + "." + std::to_string(getpid()) + "-" + std::to_string(k) + ".part";
    const int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string WriteOutputFile(const std::string& path, std::string_view bytes) {
  std::string target = path;
  struct stat st {};
  const bool exists = stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return path + ": is a directory, not a file";
  if (exists && !S_ISREG(st.st_mode)) return WriteThrough(path, bytes);
  if (exists) {
    if (char* real = realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  // A replaced file keeps its permissions; a new one gets the umask's.
  std::string part;
  const int fd = CreateBeside(target, exists ? st.st_mode & 07777 : 0666, &part);
  if (fd < 0) return Error(path, "cannot write", errno);
  int err = WriteAll(fd, bytes);
  if (err == 0 && exists && fchmod(fd, st.st_mode & 07777) != 0) err = errno;
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && rename(part.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(part.c_str());
    return Error(path, "cannot write", err);
  }
  return "";
}
