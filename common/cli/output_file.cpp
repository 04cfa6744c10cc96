#include "output_file.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "ending_signals.h"
#include "file_attributes.h"
#include "file_message.h"
#include "own_descriptor.h"
#include "part_file.h"

namespace {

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

// Whether the user may not rename over `file` in `folder`: a sticky folder
// keeps another user's file for its owner, the folder's and root.
bool KeptBySticky(const struct stat& folder, const struct stat& file) {
  const uid_t me = geteuid();
  return (folder.st_mode & S_ISVTX) != 0 && me != 0 && file.st_uid != me && folder.st_uid != me;
}

// Whether the kernel's protection of sticky folders (fs.protected_regular,
// fs.protected_fifos) is what refused opening `name` to write: another
// user's file there, which the user's rights would let it write.
bool RefusedBySticky(int folder, const std::string& name, const struct stat& file) {
  struct stat dir {};
  return fstat(folder, &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 && file.st_uid != dir.st_uid &&
         file.st_uid != geteuid() && faccessat(folder, name.c_str(), W_OK, AT_EACCESS) == 0;
}

// Whether an overwrite of the file takes new room, which no reservation
// holds: a file system that writes every change anew (btrfs without
// "no copy on write" on the file, bcachefs, ZFS).
bool OverwritesByCopy(int fd) {
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0) return false;
  constexpr long kBcachefs = 0xca451a4e, kZfs = 0x2fc12fc1;
  const long type = static_cast<long>(fs.f_type);
  if (type != static_cast<long>(BTRFS_SUPER_MAGIC) && type != kBcachefs && type != kZfs) return false;
  int flags = 0;
  return ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || (flags & FS_NOCOW_FL) == 0;
}

// Cuts the file back to its old size, giving back the room a failed write
// took past it; a file that cannot be cut keeps its failure as it is.
void GiveBack(int fd, off_t oldSize) {
  if (ftruncate(fd, oldSize) != 0) return;
}

// Whether some of the file's first `length` bytes lie in blocks it shares
// with another file (a reflink copy), which an overwrite must copy first.
bool SharesBlocks(int fd, off_t length) {
  constexpr unsigned kExtents = 32;
  alignas(fiemap) unsigned char buffer[sizeof(fiemap) + kExtents * sizeof(fiemap_extent)];
  fiemap* map = reinterpret_cast<fiemap*>(buffer);
  for (__u64 from = 0; from < static_cast<__u64>(length);) {
    *map = fiemap{};
    map->fm_start = from;
    map->fm_length = static_cast<__u64>(length) - from;
    map->fm_extent_count = kExtents;
    if (ioctl(fd, FS_IOC_FIEMAP, map) != 0 || map->fm_mapped_extents == 0) return false;
    for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
      const fiemap_extent& extent = map->fm_extents[i];
      if ((extent.fe_flags & FIEMAP_EXTENT_SHARED) != 0) return true;
      if ((extent.fe_flags & FIEMAP_EXTENT_LAST) != 0) return false;
      from = extent.fe_logical + extent.fe_length;
    }
  }
  return false;
}

// Room for the overwrite of the file's first `length` bytes, where the file
// system holds it: its blocks shared with another file made its own (xfs),
// its holes filled (ext4, xfs, tmpfs). A file system without fallocate
// (ext2, ext3) overwrites its blocks where they lie.
int HoldOverwriteRoom(int fd, off_t length) {
  if (length == 0) return 0;
  if (SharesBlocks(fd, length) && fallocate(fd, FALLOC_FL_UNSHARE_RANGE | FALLOC_FL_KEEP_SIZE, 0, length) != 0 &&
      errno != EOPNOTSUPP && errno != EINVAL && errno != ENOSYS)
    return errno;
  // Each hole filled in turn; on failure the filled ones are holes again.
  std::vector<std::pair<off_t, off_t>> filled;
  for (off_t hole = lseek(fd, 0, SEEK_HOLE); hole >= 0 && hole < length; hole = lseek(fd, hole, SEEK_HOLE)) {
    off_t data = lseek(fd, hole, SEEK_DATA);
    if (data < 0 || data > length) data = length;
    filled.emplace_back(hole, data);
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, hole, data - hole) != 0) {
      const int err = errno;
      if (err == EOPNOTSUPP || err == ENOSYS) return 0;
      for (const auto& [from, to] : filled)
        if (fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, from, to - from) != 0) break;
      return err;
    }
    hole = data;
  }
  return 0;
}

// Writes the file in place where an overwrite takes no new room: what
// passes its old size first, which takes the room the file grows by and on
// failure is given back, then the old bytes' room held, then the old bytes
// overwritten.
int OverwriteInPlace(int fd, std::string_view bytes, off_t oldSize) {
  const off_t newSize = static_cast<off_t>(bytes.size());
  const off_t common = std::min(oldSize, newSize);
  int err = newSize > oldSize ? WriteAll(fd, bytes.substr(static_cast<size_t>(oldSize)), oldSize) : 0;
  if (err == 0) err = HoldOverwriteRoom(fd, common);
  if (err != 0) {
    GiveBack(fd, oldSize);
    return err;
  }
  return WriteAll(fd, bytes.substr(0, static_cast<size_t>(common)), 0);
}

// Writes the file in place where every overwrite takes new room: the new
// bytes written whole into a nameless file beside it (which takes all the
// room they need, and on failure gives it all back as it closes), then
// shared into its start by a reflink, which takes no room for data, and the
// rest cut off. Where no such file can be made in its folder, they go past
// its own end, at a block's boundary, and are cut off on failure. ENOTSUP
// where the file cannot be shared so (no reflink, the file not readable).
int CloneInPlace(int fd, int folder, std::string_view bytes, off_t oldSize, blksize_t block) {
  const off_t newSize = static_cast<off_t>(bytes.size());
  const auto blocks = [block](off_t n) { return (n + block - 1) / block * block; };
  const off_t length = blocks(newSize);
  int source = folder >= 0 ? openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR) : -1;
  // A file mounted on its own lies on another file system than its folder.
  struct stat file {};
  struct stat made {};
  if (source >= 0 && (fstat(fd, &file) != 0 || fstat(source, &made) != 0 || file.st_dev != made.st_dev)) {
    close(source);
    source = -1;
  }
  const bool beside = source >= 0;
  // Past its own end, the reflink reads from a descriptor open to read.
  if (!beside) source = open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return ENOTSUP;
  const int written = beside ? source : fd;
  const off_t at = beside ? 0 : blocks(std::max(oldSize, newSize));
  int err = WithinSizeLimit(std::max(at + length, oldSize));
  if (err == 0) err = WriteAll(written, bytes, at);
  if (err == 0) err = WriteAll(written, std::string(static_cast<size_t>(length - newSize), '\0'), at + newSize);
  const file_clone_range range{source, static_cast<__u64>(at), static_cast<__u64>(length), 0};
  if (err == 0 && length > 0 && ioctl(fd, FICLONERANGE, &range) != 0) err = errno;
  close(source);
  if (err != 0) {
    if (!beside) GiveBack(fd, oldSize);
    return err == EOPNOTSUPP || err == EXDEV || err == EINVAL ? ENOTSUP : err;
  }
  return ftruncate(fd, newSize) == 0 ? 0 : errno;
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

// The bytes written into the part file, made safe on the disk, and the part
// renamed to the name, over the file judged (`replacing`) or a free name.
std::string OutputFile::Fill(PartFile& part, int fd, std::string_view bytes, const struct stat* replacing) {
  int err = WriteAll(fd, bytes);
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0) err = part.Rename(name_.c_str(), replacing);
  if (err == EEXIST) return path_ + ": cannot write: another file took its name while it was written";
  if (err == EMLINK) return path_ + ": cannot write: it was given another name while it was written";
  return err != 0 ? Failed(err) : "";
}

// A new file, renamed over the old one, where it can carry all the old one
// had; else the old one written in place. The road is chosen before the
// first byte is written.
std::string OutputFile::Replace(std::string_view bytes) {
  // As the file stands now: a name made for it since it was judged keeps it
  // from a rename.
  struct stat now {};
  struct stat folder {};
  if (fstat(fd_, &now) != 0) return Failed(errno);
  if (folder_ < 0 || now.st_nlink != 1 || fstat(folder_, &folder) != 0 || KeptBySticky(folder, now))
    return InPlace(bytes);
  PartFile part;
  // The writer's alone until it carries the old file's owner and mode.
  const int fd = part.Create(folder_, S_IRUSR | S_IWUSR);
  int err = fd < 0 ? errno : CarryAttributes(fd_, now, fd);
  if (err == 0) return Fill(part, fd, bytes, &now);
  if (fd >= 0) close(fd);
  part.Remove();
  return WritesFailure(err) ? Failed(err) : InPlace(bytes);
}

// As the shell's ">" writes it, in its own file, under all its names. The
// old bytes stay whole until the room for the new ones is held: a full disk
// or the size limit stops the write with the file as it was, and any room
// it took given back. The ending signals wait until it is whole. A file
// that cannot be written at an offset (one of /proc) is written as ">"
// writes it, from its start.
std::string OutputFile::InPlace(std::string_view bytes) {
  const EndingSignalsHeld held;
  if (pwrite(fd_, "", 0, 0) != 0 && errno == ESPIPE) {
    const int err = WriteAll(fd_, bytes);
    return err != 0 ? Failed(err) : "";
  }
  struct stat now {};
  if (fstat(fd_, &now) != 0) return Failed(errno);
  int err = WithinSizeLimit(static_cast<off_t>(bytes.size()));
  bool cloned = false;
  if (err == 0 && OverwritesByCopy(fd_)) {
    err = CloneInPlace(fd_, folder_, bytes, now.st_size, now.st_blksize);
    cloned = err == 0;
    if (err == ENOTSUP) err = 0;
  }
  if (err == 0 && !cloned) err = OverwriteInPlace(fd_, bytes, now.st_size);
  if (err == 0 && ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0) err = errno;
  // The set-ID bits go, as from a replaced file, where the writer may drop them.
  if (err == 0 && fstat(fd_, &now) == 0 && (now.st_mode & (S_ISUID | S_ISGID)) != 0)
    fchmod(fd_, WithoutSetId(now.st_mode));
  if (err == 0 && fsync(fd_) != 0 && errno != EINVAL) err = errno;
  return err != 0 ? Failed(err) : "";
}

// Made as the shell's ">" makes a file: open(O_CREAT) with mode 0666 applies
// the umask, or the folder's default access list.
std::string OutputFile::Create(std::string_view bytes) {
  PartFile part;
  const int fd = part.Create(folder_, 0666);
  if (fd < 0)
    return path_ + ": cannot write: no file can be made in its folder " + folderName_ + ": " + std::strerror(errno);
  return Fill(part, fd, bytes, nullptr);
}

std::string WriteOutputFile(const std::string& path, std::string_view bytes) { return OutputFile(path).Write(bytes); }

std::string_view ByteView(const std::vector<uint8_t>& table) {
  return std::string_view(reinterpret_cast<const char*>(table.data()), table.size());
}
