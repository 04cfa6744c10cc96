#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

std::string too_long(const std::string& path, const struct stat& st, size_t maxBytes) {
  if (!S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) <= maxBytes)
    return path + ": too long (more than " + std::to_string(maxBytes) + " bytes)";
  return path + ": too long (" + std::to_string(st.st_size) + " bytes; at most " + std::to_string(maxBytes) + ")";
}

// A directory or a device is judged by its path before it is opened: the
// open of a device may wait (a terminal's line) or act (a tape's rewind).
// A socket's open fails and says so.
std::string Refused(const std::string& path, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return path + ": is a directory, not a file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return path + ": is a device, not a file or pipe";
  return "";
}

// Reads an open file: a whole file of at most maxBytes, or with `head` its
// first maxBytes.
std::string ReadOpen(int fd, const std::string& path, const struct stat& st, size_t maxBytes, bool head,
                     std::string* bytes) {
  // A file that states no size (one of /proc or /sys) is read to its end,
  // as a pipe is. One byte more than a file's size shows a file that grew
  // while it was read, one more than maxBytes a pipe that holds more. A
  // head is read up to its length whatever the size says, so that a file
  // that fails to read shows as such.
  const size_t size = static_cast<size_t>(st.st_size);
  const bool sized = S_ISREG(st.st_mode) && size > 0;
  if (!head && sized && size > maxBytes) return too_long(path, st, maxBytes);
  const size_t want = head ? maxBytes : sized ? size + 1 : maxBytes + 1;
  // A sized file's room is taken at once; any other's grows as it fills.
  bytes->assign(sized ? want : std::min<size_t>(want, 1 << 16), '\0');
  size_t got = 0;
  while (got < want) {
    if (got == bytes->size()) bytes->resize(std::min(want, 2 * got));
    const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return path + ": cannot read: " + std::strerror(errno);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes->resize(got);
  if (!head && sized && got > size) return path + ": changed while it was read";
  if (!head && got > maxBytes) return too_long(path, st, maxBytes);
  return "";
}

std::string Read(const std::string& path, size_t maxBytes, bool head, std::string* bytes) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (std::string refused = Refused(path, st); !refused.empty()) return refused;
  }
  // A FIFO's open waits for its writer, as cat's does.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return path + ": cannot open: " + std::strerror(errno);
  std::string error = fstat(fd, &st) != 0 ? path + ": cannot read: " + std::strerror(errno) : Refused(path, st);
  if (error.empty()) error = ReadOpen(fd, path, st, maxBytes, head, bytes);
  close(fd);
  if (!error.empty()) bytes->clear();
  return error;
}

void DropByteOrderMark(std::string* text) {
  if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
}

}  // namespace

std::string ReadInputFile(const std::string& path, size_t maxBytes, std::string* bytes) {
  return Read(path, maxBytes, false, bytes);
}

std::string ReadToolInput(const std::string& path) {
  std::string bytes;
  if (std::string failed = ReadInputFile(path, kMaxToolInputBytes, &bytes); !failed.empty())
    throw std::runtime_error(failed);
  return bytes;
}

std::string ReadInputText(const std::string& path, size_t maxBytes, std::string* text) {
  std::string failed = ReadInputFile(path, maxBytes, text);
  DropByteOrderMark(text);
  return failed;
}

std::string ReadToolText(const std::string& path) {
  std::string text = ReadToolInput(path);
  DropByteOrderMark(&text);
  return text;
}

std::string ReadInputHead(const std::string& path, size_t headBytes, std::string* bytes) {
  return Read(path, headBytes, true, bytes);
}

std::string InputTooLong(const std::string& path, size_t maxBytes) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) st.st_mode = S_IFIFO;
  return too_long(path, st, maxBytes);
}
