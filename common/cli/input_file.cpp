#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// A whole file of at most maxBytes, or with `head` its first maxBytes.
std::string Read(const std::string& path, size_t maxBytes, bool head, std::string* bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return path + ": cannot open: " + std::strerror(errno);
  std::string error;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    error = path + ": cannot read: " + std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    error = path + ": is a directory, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    error = path + ": is a device or pipe, not a regular file";
  } else if (!head && static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = path + ": too long (" + std::to_string(st.st_size) + " bytes; at most " + std::to_string(maxBytes) + ")";
  } else {
    // One byte more than its size shows a file that grew while it was read.
    // A head is read up to its length whatever the size says, so that a
    // file that fails to read (or a size of 0 that is not) shows as such.
    const size_t size = static_cast<size_t>(st.st_size);
    bytes->assign(head ? maxBytes : size + 1, '\0');
    size_t got = 0;
    while (got < bytes->size()) {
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
    if (error.empty() && !head && got > size) error = path + ": changed while it was read";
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
