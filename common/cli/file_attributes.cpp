#include "file_attributes.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

// Fills `into` by `call(buffer, size)`, which gives the size it needs when
// asked with none (flistxattr, fgetxattr); asked again when the value grew
// meanwhile. 0, or errno.
template <typename Call>
int ReadGrown(const Call& call, std::string* into) {
  for (;;) {
    const ssize_t size = call(nullptr, 0);
    if (size < 0) return errno;
    into->resize(static_cast<size_t>(size));
    if (size == 0) return 0;
    const ssize_t got = call(into->data(), into->size());
    if (got >= 0) {
      into->resize(static_cast<size_t>(got));
      return 0;
    }
    if (errno != ERANGE) return errno;
  }
}

// The names of a file's extended attributes, or errno.
int Names(int fd, std::vector<std::string>* names) {
  names->clear();
  std::string list;
  const int err = ReadGrown([fd](char* buffer, size_t size) { return flistxattr(fd, buffer, size); }, &list);
  if (err != 0) return err == ENOTSUP ? 0 : err;
  for (size_t at = 0; at < list.size();) {
    const size_t end = std::min(list.find('\0', at), list.size());
    names->push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return 0;
}

int CopyAttribute(int from, int to, const std::string& name) {
  std::string value;
  const auto get = [&](char* buffer, size_t size) { return fgetxattr(from, name.c_str(), buffer, size); };
  if (const int err = ReadGrown(get, &value); err != 0) return err;
  return fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0 ? 0 : errno;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The inode flags a file system sets by itself, which no one gives a file:
// its block map, data held in the inode, a large file's units.
constexpr unsigned kFlagsOfTheFileSystem = FS_EXTENT_FL | FS_INLINE_DATA_FL | FS_HUGE_FILE_FL | FS_INDEX_FL |
                                           FS_VERITY_FL | FS_ENCRYPT_FL | FS_EA_INODE_FL | FS_EOFBLOCKS_FL;

// A file's inode flags, or 0 on a file system that has none.
int Flags(int fd, unsigned* flags) {
  int value = 0;
  *flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &value) != 0) return errno == ENOTTY || errno == EOPNOTSUPP ? 0 : errno;
  *flags = static_cast<unsigned>(value);
  return 0;
}

// The flags chattr sets (synchronous writes, no access times, not dumped,
// no copy on write...), and the project whose quota a file counts in,
// given while the new file is empty (a file system takes "no copy on
// write" on an empty file alone) and its writer's; the file system's own
// flags stay as the new file has them. EOPNOTSUPP where they cannot be
// given.
int CarryFlags(int from, int to) {
  unsigned had = 0, has = 0;
  if (const int err = Flags(from, &had); err != 0) return err;
  if (const int err = Flags(to, &has); err != 0) return err;
  const unsigned wanted = (has & kFlagsOfTheFileSystem) | (had & ~kFlagsOfTheFileSystem);
  if (wanted != has) {
    int value = static_cast<int>(wanted);
    if (ioctl(to, FS_IOC_SETFLAGS, &value) != 0) return errno == ENOTTY ? EOPNOTSUPP : errno;
    if (const int err = Flags(to, &has); err != 0) return err;
    if ((has & ~kFlagsOfTheFileSystem) != (had & ~kFlagsOfTheFileSystem)) return EOPNOTSUPP;
  }
  fsxattr old{}, now{};
  if (ioctl(from, FS_IOC_FSGETXATTR, &old) != 0 || ioctl(to, FS_IOC_FSGETXATTR, &now) != 0) return 0;
  if (old.fsx_projid == now.fsx_projid) return 0;
  now.fsx_projid = old.fsx_projid;
  return ioctl(to, FS_IOC_FSSETXATTR, &now) == 0 ? 0 : errno;
}

}  // namespace

int CarryAttributes(int from, const struct stat& old, int to) {
  if (const int err = CarryFlags(from, to); err != 0) return err;
  // Owner and group first, while the new file is still its writer's alone
  // (made 0600): the old group's rights never reach the writer's group.
  struct stat now {};
  if (fstat(to, &now) != 0) return errno;
  // Only root gives a file away (and only to an owner its user namespace
  // maps); another user gives a group of its own.
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && fchown(to, old.st_uid, old.st_gid) != 0) return errno;
  std::vector<std::string> had, has;
  if (const int err = Names(from, &had); err != 0) return err;
  if (const int err = Names(to, &has); err != 0) return err;
  for (const std::string& name : has)
    if (!Holds(had, name) && fremovexattr(to, name.c_str()) != 0) return errno;
  for (const std::string& name : had) {
    // File capabilities go as the set-ID bits go, and as a write drops them.
    if (name == "security.capability") continue;
    if (const int err = CopyAttribute(from, to, name); err != 0) return err;
  }
  // Last, so that the mode's group bits are the access list's mask, as they were.
  return fchmod(to, WithoutSetId(old.st_mode)) == 0 ? 0 : errno;
}
