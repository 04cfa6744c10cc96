#include "rollback_journal.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "unique_name.h"

namespace {

constexpr char kJournalPattern[] = ".halcyon-XXXXXX.old";

// 0, or the errno of the write that failed.
int WriteAt(int fd, const char* bytes, off_t from, off_t to) {
  while (from < to) {
    const ssize_t n = pwrite(fd, bytes + from, static_cast<size_t>(to - from), from);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    from += n;
  }
  return 0;
}

// The folder temporary files go in, as the shell's tools choose it.
std::string TemporaryFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && dir[0] == '/' ? dir : "/tmp";
}

}  // namespace

RollbackJournal::~RollbackJournal() {
  if (journal_ >= 0) close(journal_);
  if (temporary_ >= 0) close(temporary_);
}

int RollbackJournal::Read(int reader, int folder, const std::string& folderName) {
  struct stat st {};
  if (fstat(reader, &st) != 0) return errno;
  old_.resize(static_cast<size_t>(st.st_size));
  off_t done = 0;
  while (done < st.st_size) {
    const ssize_t n = pread(reader, old_.data() + done, old_.size() - static_cast<size_t>(done), done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    done += n;
  }
  // Cut short meanwhile by another writer: what it holds now is what is kept.
  old_.resize(static_cast<size_t>(done));
  const off_t size = Size();
  // Where the file system tells no holes, the whole file is data.
  data_.clear();
  for (off_t at = 0; at < size;) {
    const off_t data = lseek(reader, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;
    if (data < 0) {
      data_.emplace_back(at, size);
      break;
    }
    if (data >= size) break;
    off_t hole = lseek(reader, data, SEEK_HOLE);
    if (hole < 0 || hole > size) hole = size;
    data_.emplace_back(data, hole);
    at = hole;
  }
  folder_ = folder;
  if (folder >= 0) path_ = folderName + "/" + kJournalPattern;
  temporaryPath_ = TemporaryFolder();
  temporary_ = open(temporaryPath_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  temporaryPath_ += std::string("/") + kJournalPattern;
  return 0;
}

int RollbackJournal::Keep(int reader) {
  int err = folder_ >= 0 ? KeepIn(folder_, reader, false) : ENOENT;
  // A folder without room for a copy may take one that shares the old
  // file's blocks (btrfs, xfs), which takes no room for data, and puts them
  // back taking none either.
  if ((err == ENOSPC || err == EDQUOT) && KeepIn(folder_, reader, true) == 0) return 0;
  if (err != 0 && temporary_ >= 0) {
    err = KeepIn(temporary_, reader, false);
    if (err == 0) path_.swap(temporaryPath_);
  }
  return err;
}

// The journal made in `folder`, a copy of the bytes read or, when `shared`,
// a reflink of the file `reader` holds; its name written into the path
// kept. It is made nameless and named once whole and safe on the disk, so
// that a kill meanwhile leaves no journal that lacks some of the old bytes;
// a file system without nameless files, or no /proc to name one by, gets it
// named from the start. On failure none is left there.
int RollbackJournal::KeepIn(int folder, int reader, bool shared) {
  std::memcpy(name_, kJournalPattern, sizeof name_);
  int fd = -1;
  bool nameless = access("/proc/self/fd", F_OK) == 0;
  if (nameless) {
    fd = openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    nameless = fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL);
  }
  if (!nameless) fd = CreateUniqueFile(folder, name_, O_RDWR, S_IRUSR | S_IWUSR);
  if (fd < 0) return errno;
  int err = shared && ioctl(fd, FICLONE, reader) != 0 ? errno : 0;
  // Written as sparse as the file, so that its holes take no room here either.
  for (const auto& [from, to] : data_)
    if (err == 0 && !shared) err = WriteAt(fd, old_.data(), from, to);
  if (err == 0 && ftruncate(fd, Size()) != 0) err = errno;
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (err == 0 && nameless && NameUniqueFile(fd, folder, name_) != 0) err = errno;
  if (err != 0) {
    close(fd);
    if (!nameless) unlinkat(folder, name_, 0);
    return err;
  }
  // Its name too, against a power cut, where the folder can be opened to
  // be made safe.
  const int dir = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  std::string& path = folder == folder_ ? path_ : temporaryPath_;
  path.replace(path.size() - (sizeof name_ - 1), sizeof name_ - 1, name_);
  journal_ = fd;
  shared_ = shared;
  kept_ = folder;
  return 0;
}

int RollbackJournal::PutBack(int fd, off_t tried, off_t written, bool cut) const {
  int err = PutBackOnce(fd, tried, written, cut);
  // A file system that writes every change anew (btrfs) frees the blocks
  // the failed write replaced only once it commits them: asked to, it has
  // the room to take the old bytes back.
  if (err == ENOSPC || err == EDQUOT) {
    syncfs(fd);
    err = PutBackOnce(fd, tried, written, cut);
  }
  return err;
}

int RollbackJournal::PutBackOnce(int fd, off_t tried, off_t written, bool cut) const {
  const off_t size = Size();
  // Cut back first: the room the write took past the old end is free
  // before any old byte is written back.
  if (ftruncate(fd, size) != 0) return errno;
  // A journal that shares the old blocks gives back their data whole; the
  // holes the write filled are punched back as below (xfs clones no hole).
  const file_clone_range all{journal_, 0, 0, 0};
  const bool cloned = shared_ && ioctl(fd, FICLONERANGE, &all) == 0;
  // Where the new bytes lie; past them, what was cut comes back as the
  // holes and data it was.
  const off_t overwritten = std::min(written, size);
  const off_t changed = cut ? size : overwritten;
  const auto hole = [&](off_t from, off_t to) {
    const off_t filled = std::min(to, tried);
    if (from >= filled) return 0;
    if (fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, from, filled - from) == 0) return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    return from < overwritten ? WriteAt(fd, old_.data(), from, std::min(to, overwritten)) : 0;
  };
  off_t at = 0;
  for (const auto& [from, to] : data_) {
    if (const int err = hole(at, from); err != 0) return err;
    if (!cloned && from < changed)
      if (const int err = WriteAt(fd, old_.data(), from, std::min(to, changed)); err != 0) return err;
    at = to;
  }
  if (const int err = hole(at, size); err != 0) return err;
  return fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
}

int RollbackJournal::Remove() {
  if (kept_ < 0) return 0;
  const int err = unlinkat(kept_, name_, 0) == 0 ? 0 : errno;
  kept_ = -1;
  return err;
}
