#include "output_file.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "ending_signals.h"
#include "file_attributes.h"
#include "file_message.h"
#include "own_descriptor.h"
#include "part_file.h"
#include "rollback_journal.h"

namespace {

// 0, or the errno of the write that failed. `at` is the offset to write
// from, or -1 for where the descriptor stands; `written`, if given, is told
// how many bytes were written.
int WriteAll(int fd, std::string_view bytes, off_t at = -1, size_t* written = nullptr) {
  size_t done = 0;
  int err = 0;
  while (done < bytes.size() && err == 0) {
    const char* from = bytes.data() + done;
    const size_t left = bytes.size() - done;
    const ssize_t n = at < 0 ? write(fd, from, left) : pwrite(fd, from, left, at + static_cast<off_t>(done));
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (written != nullptr) *written = done;
  return err;
}

// Written where the descriptor stands, so that its file keeps what it
// holds. What the program printed goes first when the output shares standard
// output's file; a failure to write that is then this output's, reported
// once, here.
int WriteToDescriptor(int fd, std::string_view bytes) {
  struct stat st {};
  if (fstat(fd, &st) == 0 && SameFile(st, STDOUT_FILENO) && std::fflush(stdout) != 0) {
    const int err = errno;
    std::clearerr(stdout);
    return err;
  }
  return WriteAll(fd, bytes);
}

// The last name of a path, in its folder.
std::string Name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// EFBIG when a file of `size` bytes passes the file size limit, which the
// programs meet as an error (they ignore SIGXFSZ): an in-place write stops
// before its first byte rather than half way.
int WithinSizeLimit(off_t size) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return static_cast<rlim_t>(size) > limit.rlim_cur ? EFBIG : 0;
}

// A failure to make a file beside the old one, or to give it all the old
// one has, that is the write's: no room, a quota, an I/O error, no memory or
// descriptor. Any other (a folder that takes no new file, an owner or
// attribute the writer may not give) comes of what the old file has, and
// chooses the in-place road.
bool WritesFailure(int err) {
  return err == ENOSPC || err == EDQUOT || err == EIO || err == ENOMEM || err == ENFILE || err == EMFILE ||
         err == EFBIG;
}

// Whether the program holds capability `cap` (CAP_FOWNER, CAP_CHOWN):
// privilege over files is the capability's, not user 0's (a root without
// it, or a user given it, is common in containers).
bool Holds(int cap) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  return (data[CAP_TO_INDEX(cap)].effective & CAP_TO_MASK(cap)) != 0;
}

// Whether the user may not rename over `file` in `folder`: a sticky folder
// keeps another user's file for its owner, the folder's and whoever holds
// CAP_FOWNER.
bool KeptBySticky(const struct stat& folder, const struct stat& file) {
  const uid_t me = geteuid();
  return (folder.st_mode & S_ISVTX) != 0 && file.st_uid != me && folder.st_uid != me && !Holds(CAP_FOWNER);
}

// Whether a new file cannot be given the owner of `file` and then its
// mode: giving a file away takes CAP_CHOWN, and changing what it then has,
// CAP_FOWNER.
bool CannotGiveAway(const struct stat& file) {
  return file.st_uid != geteuid() && !(Holds(CAP_CHOWN) && Holds(CAP_FOWNER));
}

// Whether the kernel's protection of sticky folders (fs.protected_regular,
// fs.protected_fifos) is what refused opening `name` to write: another
// user's file there, which the user's rights would let it write. No
// capability lifts it.
bool RefusedBySticky(int folder, const std::string& name, const struct stat& file) {
  struct stat dir {};
  return fstat(folder, &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 && file.st_uid != dir.st_uid &&
         file.st_uid != geteuid() && faccessat(folder, name.c_str(), W_OK, AT_EACCESS) == 0;
}

// Whether `attribute` is one the kernel tells for descriptor `fd` and the
// file has.
bool HasAttribute(int fd, unsigned long long attribute) {
  struct statx sx {};
  return statx(fd, "", AT_EMPTY_PATH, 0, &sx) == 0 && (sx.stx_attributes_mask & attribute) != 0 &&
         (sx.stx_attributes & attribute) != 0;
}

// Whether the file is mounted on its own (a bind-mounted file, as a
// container's volume gives), which no rename replaces.
bool MountedOnItsOwn(int fd) { return HasAttribute(fd, STATX_ATTR_MOUNT_ROOT); }

// Whether a folder keeps its names (append-only or immutable): no rename
// there, and no file made there could be removed.
bool KeepsItsNames(int folder) { return HasAttribute(folder, STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE); }

// A rename refused for the name itself, with nothing changed: the target a
// mount point, a folder that keeps its names, another file system, or a
// security module's refusal. The shell's ">" writes such a file in place.
bool RefusedForTheName(int err) { return err == EBUSY || err == EPERM || err == EACCES || err == EXDEV; }

// The bytes written into a part file, made safe on the disk; the
// descriptor closed whatever happens. 0, or errno.
int Settle(int fd, std::string_view bytes) {
  int err = WriteAll(fd, bytes);
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  return err;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  const Destination to = Follow(path_);
  if (to.error != 0) {
    error_ = FileMessage(path_, "cannot write", to.error);
  } else if (to.descriptor >= 0) {
    kind_ = Kind::kOurDescriptor;
    fd_ = to.descriptor;
  } else if (to.holder == Holder::kNone) {
    Judge(to.path);
  } else {
    // A descriptor folder's entry (another process's, or a name that holds
    // none of ours) is opened through its link, whatever it names: a file
    // so reached has no name to rename over.
    fd_ = open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    owned_ = fd_ >= 0;
    if (fd_ < 0) {
      error_ = errno == EISDIR ? path_ + ": is a directory, not a file" : FileMessage(path_, "cannot open", errno);
    } else if (fstat(fd_, &file_) != 0) {
      error_ = Failed(errno);
    } else {
      kind_ = S_ISREG(file_.st_mode) ? Kind::kRegular : Kind::kThrough;
    }
  }
}

// The path where its links lead: its folder opened and held, the file in
// it opened once, to write, without truncating it, with O_CREAT as ">"
// opens it; what it is decides the road.
void OutputFile::Judge(const std::string& target) {
  name_ = Name(target);
  // A name that ends in a slash names a folder, as the shell's ">" finds.
  if (name_.empty()) {
    error_ = path_ + ": is a directory, not a file";
    return;
  }
  folderName_ = Folder(target);
  folder_ = open(folderName_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) {
    error_ = errno == ENOENT ? path_ + ": cannot write: its folder " + folderName_ + " does not exist" : Failed(errno);
    return;
  }
  struct stat found {};
  if (fstatat(folder_, name_.c_str(), &found, 0) != 0) {
    if (errno == ENOENT)
      kind_ = Kind::kNew;
    else
      error_ = Failed(errno);
    return;
  }
  fd_ = openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  owned_ = fd_ >= 0;
  if (fd_ < 0) {
    const int err = errno;
    if (err == EISDIR) {
      error_ = path_ + ": is a directory, not a file";
    } else if (err == EACCES && RefusedBySticky(folder_, name_, found)) {
      error_ = Failed(err) + " (another user's " + (S_ISFIFO(found.st_mode) ? "FIFO" : "file") +
               " in a sticky folder, which fs.protected_" + (S_ISFIFO(found.st_mode) ? "fifos" : "regular") +
               " keeps from being opened to write)";
    } else {
      error_ = Failed(err);
    }
  } else if (fstat(fd_, &file_) != 0) {
    error_ = Failed(errno);
  } else {
    kind_ = S_ISREG(file_.st_mode) ? Kind::kRegular : Kind::kThrough;
  }
}

OutputFile::~OutputFile() {
  if (owned_) close(fd_);
  if (folder_ >= 0) close(folder_);
}

std::string OutputFile::Failed(int err) const { return FileMessage(path_, "cannot write", err); }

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
    case Kind::kThrough: {
      const int err = WriteToDescriptor(fd_, bytes);
      return err != 0 ? Failed(err) : "";
    }
    case Kind::kRegular: return Replace(bytes);
    case Kind::kNew: return Create(bytes);
  }
  return error_;
}

// A descriptor open to read the file judged, which fd_ holds open to
// write: reopened through /proc, or, without /proc, by its name in the
// folder judged while that still holds it. -1 and errno where neither can.
int OutputFile::OpenToRead() const {
  const int fd = open(("/proc/self/fd/" + std::to_string(fd_)).c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0 || errno != ENOENT || folder_ < 0) return fd;
  const int named = openat(folder_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (named < 0 || SameFile(file_, named)) return named;
  close(named);
  errno = ENOENT;
  return -1;
}

// The message of a rename's failure.
std::string OutputFile::RenameFailed(int err) const {
  if (err == EEXIST) return path_ + ": cannot write: another file took its name while it was written";
  if (err == EMLINK) return path_ + ": cannot write: it was given another name while it was written";
  return Failed(err);
}

// `message` ("" for a write that ended whole), and what a part that could
// not be removed (errno `err`) leaves: the new file, or after the rename
// the old one.
std::string OutputFile::Left(std::string message, const PartFile& part, int err, bool holdsOld) const {
  if (err == 0) return message;
  const std::string left = folderName_ + "/" + part.Name();
  message =
      (message.empty() ? path_ + ": written whole" : message) + "; cannot remove " + left + ": " + std::strerror(err);
  return holdsOld ? message + "; its old bytes are kept in " + left : message;
}

// A new file, renamed over the old one, where it can carry all the old one
// had; else the old one written in place. The road is chosen before the
// first byte is written, and changes only where the rename is refused for
// the name itself, the old file still as it was.
std::string OutputFile::Replace(std::string_view bytes) {
  // As the file stands now: a name made for it since it was judged keeps it
  // from a rename.
  struct stat now {};
  struct stat folder {};
  if (fstat(fd_, &now) != 0) return Failed(errno);
  if (folder_ < 0 || now.st_nlink != 1 || fstat(folder_, &folder) != 0 || KeptBySticky(folder, now) ||
      CannotGiveAway(now) || MountedOnItsOwn(fd_) || KeepsItsNames(folder_))
    return InPlace(bytes);
  PartFile part;
  // The writer's alone until it carries the old file's owner and mode.
  const int fd = part.Create(folder_, S_IRUSR | S_IWUSR);
  if (fd < 0) return WritesFailure(errno) ? Failed(errno) : InPlace(bytes);
  if (const int err = CarryAttributes(fd_, now, fd); err != 0) {
    // Given away, it is taken back, so that a sticky folder lets it go.
    (void)!fchown(fd, geteuid(), getegid());
    close(fd);
    const int removed = part.Remove();
    return Left(WritesFailure(err) ? Failed(err) : InPlace(bytes), part, removed, false);
  }
  int err = Settle(fd, bytes);
  const bool settled = err == 0;
  if (settled) err = part.Rename(name_.c_str(), &now);
  const int removed = part.Remove();
  if (settled && RefusedForTheName(err)) return Left(InPlace(bytes), part, removed, false);
  return Left(err != 0 ? RenameFailed(err) : "", part, removed, err == 0);
}

// As the shell's ">" writes it, in its own file, under all its names, with
// its old bytes kept first (RollbackJournal): a failure puts them back, so
// that the file is as it was, or, where putting them back fails too, names
// the journal that keeps them. Nothing is allocated once an old byte
// changes, and the ending signals wait until the file is whole again. A
// file that cannot be written at an offset (one of /proc) is written as
// ">" writes it, from its start.
std::string OutputFile::InPlace(std::string_view bytes) {
  const EndingSignalsHeld held;
  if (pwrite(fd_, "", 0, 0) != 0 && errno == ESPIPE) {
    const int err = WriteAll(fd_, bytes);
    return err != 0 ? Failed(err) : "";
  }
  const off_t size = static_cast<off_t>(bytes.size());
  if (const int err = WithinSizeLimit(size); err != 0) return Failed(err);
  RollbackJournal journal;
  const int beside = folder_ >= 0 && !KeepsItsNames(folder_) ? folder_ : -1;
  const int reader = OpenToRead();
  int err = reader < 0 ? errno : journal.Read(reader, beside, folderName_);
  if (err != 0) {
    if (reader >= 0) close(reader);
    return path_ + ": cannot write: cannot read it to keep its old bytes: " + std::strerror(err);
  }
  std::string message;
  message.reserve(path_.size() + journal.LongestPath() + 256);
  const int kept = journal.Keep(reader);
  close(reader);
  if (kept != 0) return path_ + ": cannot write: cannot keep its old bytes: " + std::strerror(kept);
  size_t written = 0;
  err = WriteAll(fd_, bytes, 0, &written);
  const bool cut = err == 0 && size < journal.Size();
  if (err == 0 && ftruncate(fd_, size) != 0) err = errno;
  if (err == 0 && fsync(fd_) != 0 && errno != EINVAL) err = errno;
  if (err == 0) {
    // The set-ID bits go, as from a replaced file, where the writer may drop them.
    struct stat now {};
    if (fstat(fd_, &now) == 0 && (now.st_mode & (S_ISUID | S_ISGID)) != 0) fchmod(fd_, WithoutSetId(now.st_mode));
  } else {
    message.append(path_).append(": cannot write: ").append(std::strerror(err));
    if (journal.PutBack(fd_, size, static_cast<off_t>(written), cut) != 0)
      return message.append("; its old bytes are kept in ").append(journal.Path());
  }
  if (const int removed = journal.Remove(); removed != 0) {
    if (message.empty()) message.append(path_).append(": written whole");
    return message.append("; cannot remove its journal: ")
        .append(std::strerror(removed))
        .append("; its old bytes are kept in ")
        .append(journal.Path());
  }
  return message;
}

// Made as the shell's ">" makes a file: open(O_CREAT) with mode 0666 applies
// the umask, or the folder's default access list.
std::string OutputFile::Create(std::string_view bytes) {
  PartFile part;
  const int fd = part.Create(folder_, 0666);
  if (fd < 0)
    return path_ + ": cannot write: no file can be made in its folder " + folderName_ + ": " + std::strerror(errno);
  int err = Settle(fd, bytes);
  if (err == 0) err = part.Rename(name_.c_str(), nullptr);
  const int removed = part.Remove();
  return Left(err != 0 ? RenameFailed(err) : "", part, removed, false);
}

std::string WriteOutputFile(const std::string& path, std::string_view bytes) { return OutputFile(path).Write(bytes); }

std::string_view ByteView(const std::vector<uint8_t>& table) {
  return std::string_view(reinterpret_cast<const char*>(table.data()), table.size());
}
