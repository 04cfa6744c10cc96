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
  if (!S_ISREG(st.st_mode)) return path + ": too long (more than " + std::to_string(maxBytes) + " bytes)";
  return path + ": too long (" + std::to_string(st.st_size) + " bytes; at most " + std::to_string(maxBytes) + ")";
}

// A whole file of at most maxBytes, or with `head` its first maxBytes.
std::string Read(const std::string& path, size_t maxBytes, bool head, std::string* bytes) {
  // Not blocking on a FIFO that has no writer yet; cleared below to read it.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return path + ": cannot open: " + std::strerror(errno);
  std::string error;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    error = path + ": cannot read: " + std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    error = path + ": is a directory, not a file";
  } else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    error = path + ": is a device, not a file or pipe";
  } else if (!head && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = too_long(path, st, maxBytes);
  } else if (S_ISFIFO(st.st_mode) && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = path + ": cannot read: " + std::strerror(errno);
  } else {
    // One byte more than a file's size shows a file that grew while it was
    // read, one more than maxBytes a pipe that holds more. A head is read
    // up to its length whatever the size says, so that a file that fails to
    // read (or a size of 0 that is not) shows as such.
    const size_t size = static_cast<size_t>(st.st_size);
    const size_t want = head ? maxBytes : S_ISREG(st.st_mode) ? size + 1 : maxBytes + 1;
    // A regular file's room is taken at once; a pipe's grows as it fills.
    bytes->assign(S_ISREG(st.st_mode) ? want : std::min<size_t>(want, 1 << 16), '\0');
    size_t got = 0;
    while (got < want) {
      if (got == bytes->size()) bytes->resize(std::min(want, 2 * got));
      const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = path + ": cannot read: " + std::strerror(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    bytes->resize(got);
    if (error.empty() && !head && S_ISREG(st.st_mode) && got > size) error = path + ": changed while it was read";
    if (error.empty() && !head && got > maxBytes) error = too_long(path, st, maxBytes);
  }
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
