#include "output_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "file_attributes.h"
#include "own_descriptor.h"
#include "part_file.h"

namespace {

std::string Error(const std::string& path, const char* what, int err) {
  return path + ": " + what + ": " + std::strerror(err);
}

// 0, or the errno of the write that failed. `at` is the offset to write
// from, or -1 for where the descriptor stands.
int WriteAll(int fd, std::string_view bytes, off_t at = -1) {
  size_t done = 0;
  while (done < bytes.size()) {
    const char* from = bytes.data() + done;
    const size_t left = bytes.size() - done;
    const ssize_t n = at < 0 ? write(fd, from, left) : pwrite(fd, from, left, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return 0;
}

bool SameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Written where the descriptor stands, so that its file keeps what it
// holds. What the program printed goes first when the output shares standard
// output's file; a failure to write that is then this output's, reported
// once, here.
std::string WriteToDescriptor(const std::string& path, int fd, std::string_view bytes) {
  struct stat st {};
  if (fstat(fd, &st) == 0 && SameFile(st, STDOUT_FILENO) && std::fflush(stdout) != 0) {
    const int err = errno;
    std::clearerr(stdout);
    return Error(path, "cannot write", err);
  }
  const int err = WriteAll(fd, bytes);
  return err != 0 ? Error(path, "cannot write", err) : "";
}

// The last name of a path, in its folder.
std::string Name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// EFBIG when `size` bytes pass the file size limit, which the programs meet
// as an error (they ignore SIGXFSZ): an in-place write stops before its first
// byte rather than half way.
int WithinSizeLimit(size_t size) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return size > limit.rlim_cur ? EFBIG : 0;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  const Destination to = Follow(path_);
  if (to.error != 0) {
    error_ = Error(path_, "cannot write", to.error);
    return;
  }
  if (to.descriptor >= 0) {
    kind_ = Kind::kOurDescriptor;
    fd_ = to.descriptor;
    return;
  }
  // A descriptor folder's entry (another process's, or a name that holds
  // none of ours) is opened through its link, whatever it names; any other
  // path where its links lead. Opened once, to write, without truncating:
  // what it is decides the road.
  const bool throughLink = to.holder != Holder::kNone;
  fd_ = open(throughLink ? path_.c_str() : to.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) {
    const int err = errno;
    if (err == ENOENT && !throughLink && !to.path.empty() && to.path.back() == '/') {
      // A name that ends in a slash names a folder, as the shell's ">" finds.
      error_ = path_ + ": is a directory, not a file";
    } else if (err == ENOENT && !throughLink) {
      kind_ = Kind::kNew;
      target_ = to.path;
    } else if (err == EISDIR) {
      error_ = path_ + ": is a directory, not a file";
    } else {
      error_ = Error(path_, throughLink ? "cannot open" : "cannot write", err);
    }
    return;
  }
  owned_ = true;
  if (fstat(fd_, &file_) != 0) {
    error_ = Error(path_, "cannot write", errno);
    return;
  }
  kind_ = S_ISREG(file_.st_mode) ? Kind::kRegular : Kind::kThrough;
  // A file reached through a descriptor's link has no name to rename over.
  if (!throughLink) target_ = to.path;
}

OutputFile::~OutputFile() {
  if (owned_) close(fd_);
}

OutputFile::Beside OutputFile::StandardOutputBeside() const {
  // A closed standard output, held read-only, takes nothing anyway.
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  struct stat out {};
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || fstat(STDOUT_FILENO, &out) != 0) return Beside::kApart;
  switch (kind_) {
    case Kind::kRefused:
    case Kind::kNew: return Beside::kApart;
    case Kind::kOurDescriptor: return SameFile(out, fd_) ? Beside::kSameStream : Beside::kApart;
    case Kind::kThrough:
      // A pipe takes both in turn; a terminal or /dev/null opened anew
      // keeps nothing to lose; a disk is written from its start.
      if (!SameInode(out, file_) || S_ISCHR(file_.st_mode)) return Beside::kApart;
      return S_ISFIFO(file_.st_mode) || S_ISSOCK(file_.st_mode) ? Beside::kSameStream : Beside::kLost;
    case Kind::kRegular:
      // Replaced or written in place, standard output's file then holds the
      // output from its start, under every name.
      return SameInode(out, file_) ? Beside::kLost : Beside::kApart;
  }
  return Beside::kApart;
}

std::FILE* OutputFile::NoteStream() const { return StandardOutputBeside() == Beside::kApart ? stdout : stderr; }

std::FILE* OutputFile::AnswerStream() const { return StandardOutputBeside() == Beside::kLost ? stderr : stdout; }

std::string OutputFile::Write(std::string_view bytes) {
  switch (kind_) {
    case Kind::kRefused: return error_;
    case Kind::kOurDescriptor:
    case Kind::kThrough: return WriteToDescriptor(path_, fd_, bytes);
    case Kind::kRegular: return target_.empty() ? InPlace(bytes) : Replace(bytes);
    case Kind::kNew: return Create(bytes);
  }
  return error_;
}

// A new file, renamed over the old one where it can carry all the old one
// had; else the old one written in place. Nothing of the old file changes
// before that choice is final.
std::string OutputFile::Replace(std::string_view bytes) {
  if (file_.st_nlink != 1) return InPlace(bytes);
  PartFile part;
  // The writer's alone until it carries the old file's owner and mode.
  const int fd = part.Create(Folder(target_), S_IRUSR | S_IWUSR);
  if (fd < 0) return InPlace(bytes);
  int err = WriteAll(fd, bytes);
  if (err == 0) err = CarryAttributes(fd_, file_, fd);
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  // The name must still hold the file judged, or the one judged is written.
  struct stat now {};
  if (err == 0 && (fstatat(part.FolderDescriptor(), Name(target_).c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
                   !SameInode(now, file_)))
    err = ESTALE;
  if (part.Finish(Name(target_), err != 0) != 0 || err != 0) return InPlace(bytes);
  return "";
}

// As the shell's ">" writes it, in its own file, under all its names; its
// room taken first, so that a full disk or the size limit stops the write
// before the first byte changes, and the ending signals held until it is
// whole.
std::string OutputFile::InPlace(std::string_view bytes) {
  const EndingSignalsHeld held;
  const off_t size = static_cast<off_t>(bytes.size());
  int err = WithinSizeLimit(bytes.size());
  if (err == 0 && size > 0 && fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS)
    err = errno;
  if (err == 0) err = WriteAll(fd_, bytes, 0);
  if (err == 0 && ftruncate(fd_, size) != 0) err = errno;
  // The set-ID bits go, as from a replaced file, where the writer may drop them.
  struct stat now {};
  if (err == 0 && fstat(fd_, &now) == 0 && (now.st_mode & (S_ISUID | S_ISGID)) != 0)
    fchmod(fd_, WithoutSetId(now.st_mode));
  if (err == 0 && fsync(fd_) != 0 && errno != EINVAL) err = errno;
  return err != 0 ? Error(path_, "cannot write", err) : "";
}

// Made as the shell's ">" makes a file: open(O_CREAT) with mode 0666 applies
// the umask, or the folder's default access list.
std::string OutputFile::Create(std::string_view bytes) {
  const std::string folder = Folder(target_);
  PartFile part;
  const int fd = part.Create(folder, 0666);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) return path_ + ": cannot write: its folder " + folder + " does not exist";
    return path_ + ": cannot write: no file can be made in its folder " + folder + ": " + std::strerror(err);
  }
  int err = WriteAll(fd, bytes);
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (const int renameErr = part.Finish(Name(target_), err != 0); err == 0) err = renameErr;
  return err != 0 ? Error(path_, "cannot write", err) : "";
}

std::string WriteOutputFile(const std::string& path, std::string_view bytes) { return OutputFile(path).Write(bytes); }

std::string_view ByteView(const std::vector<uint8_t>& table) {
  return std::string_view(reinterpret_cast<const char*>(table.data()), table.size());
}
