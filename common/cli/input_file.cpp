#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "file_message.h"
#include "own_descriptor.h"

namespace {

// A regular file's size, or 0 for an input that states none.
unsigned long long StatedSize(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<unsigned long long>(st.st_size) : 0;
}

// A directory or a device is judged on the file itself before it is opened
// to be read: the open of a device may wait (a terminal's line) or act (a
// tape's rewind).
std::string Refused(const std::string& path, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return path + ": is a directory, not a file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return path + ": is a device, not a file or pipe";
  return "";
}

// An input open for reading, judged by what it is.
struct Source {
  int fd = -1;
  bool owned = false;      // opened here, so closed here
  bool fromStart = false;  // one of ours, read from its start by position
  struct stat st {};
  std::string error;
};

// A path of one of the program's own descriptors is read from that
// descriptor: a pipe, FIFO or socket where it stands, since its writer may
// have gone and a socket cannot be opened again; a regular file from its
// start, as Linux has always read /dev/stdin, leaving the descriptor's
// offset as it was. Nothing here asks /proc, which may be missing. One held
// for writing only, or held without access (O_PATH), is opened anew to be
// read, as cat opens it.
Source OpenOwn(const std::string& path, int own) {
  static const char* const kStandard[] = {"standard input", "standard output", "standard error"};
  Source s;
  const int flags = fcntl(own, F_GETFL);
  if (ClosedAtStart(own)) {
    s.error = path + ": cannot open: " + kStandard[own] + " is closed";
  } else if (flags < 0 || fstat(own, &s.st) != 0) {
    // As the kernel says of a descriptor folder's missing entry.
    s.error = FileMessage(path, "cannot open", ENOENT);
  } else if (s.error = Refused(path, s.st); s.error.empty()) {
    s.fd = own;
    s.fromStart = S_ISREG(s.st.st_mode);
    if ((s.fromStart && (flags & O_ACCMODE) == O_WRONLY) || (flags & O_PATH) != 0) {
      s.fromStart = false;
      s.fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
      s.owned = s.fd >= 0;
      if (s.fd < 0) s.error = FileMessage(path, "cannot open", errno);
    }
  }
  return s;
}

// Any other path is opened once without reading (O_PATH), judged on what
// that opened, and opened again through that descriptor to be read, so that
// the file read is the file judged. Where no /proc is mounted to reopen it
// through, it is opened again by name, and read only if it is the file
// judged.
Source Open(const std::string& path) {
  if (const int own = OwnDescriptor(path); own >= 0) return OpenOwn(path, own);
  const int judged = open(path.c_str(), O_PATH | O_CLOEXEC);
  Source s;
  if (judged < 0) {
    s.error = FileMessage(path, "cannot open", errno);
  } else if (fstat(judged, &s.st) != 0) {
    s.error = FileMessage(path, "cannot read", errno);
  } else if (s.error = Refused(path, s.st); s.error.empty()) {
    // A FIFO's open waits for its writer, as cat's does; a socket's fails.
    s.fd = open(("/proc/self/fd/" + std::to_string(judged)).c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (s.fd < 0 && errno == ENOENT) s.fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    s.owned = s.fd >= 0;
    if (s.fd < 0) {
      s.error = FileMessage(path, "cannot open", errno);
    } else if (!SameFile(s.st, s.fd)) {
      s.error = path + ": changed while it was read";
    }
  }
  if (judged >= 0) close(judged);
  return s;
}

std::string TooLong(const std::string& path, unsigned long long size, size_t maxBytes) {
  if (size <= maxBytes) return path + ": too long (more than " + std::to_string(maxBytes) + " bytes)";
  return path + ": too long (" + std::to_string(size) + " bytes; at most " + std::to_string(maxBytes) + ")";
}

// Reads an open file: a whole file of at most maxBytes, or with `head` its
// first maxBytes.
std::string ReadOpen(const Source& s, const std::string& path, size_t maxBytes, bool head, std::string* bytes) {
  // A file that states no size (one of /proc) is read to its end, as a pipe
  // is, up to one byte more than maxBytes to show a pipe that holds more. A
  // regular file is read up to one byte past its size, to show one that
  // grew while it was read; one whose size is another after the read has
  // changed too. A file of /sys may hold less than its size says.
  const unsigned long long size = StatedSize(s.st);
  if (!head && size > maxBytes) return TooLong(path, size, maxBytes);
  const size_t past = size > 0 ? static_cast<size_t>(size) + 1 : maxBytes + 1;
  const size_t want = head ? std::min(maxBytes, past) : past;
  // A sized file's room is taken at once; any other's grows as it fills.
  bytes->assign(size > 0 ? want : std::min<size_t>(want, 1 << 16), '\0');
  size_t got = 0;
  while (got < want) {
    if (got == bytes->size()) bytes->resize(std::min(want, 2 * got));
    const ssize_t n = s.fromStart ? pread(s.fd, bytes->data() + got, bytes->size() - got, static_cast<off_t>(got))
                                  : read(s.fd, bytes->data() + got, bytes->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileMessage(path, "cannot read", errno);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes->resize(got);
  struct stat after {};
  if (size > 0 && (got > size || fstat(s.fd, &after) != 0 || StatedSize(after) != size))
    return path + ": changed while it was read";
  if (!head && got > maxBytes) return TooLong(path, size, maxBytes);
  return "";
}

std::string Read(const std::string& path, size_t maxBytes, bool head, std::string* bytes,
                 unsigned long long* fileSize) {
  const Source source = Open(path);
  std::string error = source.error;
  if (error.empty()) error = ReadOpen(source, path, maxBytes, head, bytes);
  if (source.owned) close(source.fd);
  if (fileSize != nullptr) *fileSize = StatedSize(source.st);
  if (!error.empty()) bytes->clear();
  return error;
}

void DropByteOrderMark(std::string* text) {
  if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
}

}  // namespace

std::string ReadInputFile(const std::string& path, size_t maxBytes, std::string* bytes) {
  return Read(path, maxBytes, false, bytes, nullptr);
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

std::string ReadInputHead(const std::string& path, size_t headBytes, std::string* bytes, unsigned long long* fileSize) {
  return Read(path, headBytes, true, bytes, fileSize);
}

std::string InputTooLong(const std::string& path, unsigned long long fileSize, size_t maxBytes) {
  return TooLong(path, fileSize, maxBytes);
}
