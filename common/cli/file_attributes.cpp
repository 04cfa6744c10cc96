#include "file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// The names of a file's extended attributes, or errno.
int Names(int fd, std::vector<std::string>* names) {
  names->clear();
  ssize_t size = flistxattr(fd, nullptr, 0);
  std::string list;
  while (size > 0) {
    list.resize(static_cast<size_t>(size));
    const ssize_t got = flistxattr(fd, list.data(), list.size());
    if (got >= 0) {
      list.resize(static_cast<size_t>(got));
      break;
    }
    if (errno != ERANGE) return errno;
    size = flistxattr(fd, nullptr, 0);
  }
  if (size < 0) return errno == ENOTSUP ? 0 : errno;
  for (size_t at = 0; at < list.size();) {
    const size_t end = list.find('\0', at);
    names->push_back(list.substr(at, end - at));
    at = end == std::string::npos ? list.size() : end + 1;
  }
  return 0;
}

int CopyAttribute(int from, int to, const std::string& name) {
  std::string value;
  for (;;) {
    const ssize_t size = fgetxattr(from, name.c_str(), nullptr, 0);
    if (size < 0) return errno;
    value.resize(static_cast<size_t>(size));
    const ssize_t got = fgetxattr(from, name.c_str(), value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<size_t>(got));
      break;
    }
    if (errno != ERANGE) return errno;
  }
  return fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0 ? 0 : errno;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

}  // namespace

int CarryAttributes(int from, const struct stat& old, int to) {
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
