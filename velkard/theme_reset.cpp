#include "theme_reset.h"

#include "log.h"
#include "paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

bool is_dot_or_dotdot(const char* name) { return strcmp(name, ".") == 0 || strcmp(name, "..") == 0; }

// The entry's own type: a link counts as a link, whatever it points at.
bool entry_is_directory(int dir_fd, const dirent* entry) {
  if (entry->d_type != DT_UNKNOWN) return entry->d_type == DT_DIR;
  struct stat st;
  if (fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return false;  // let unlinkat report what is wrong with it
  return S_ISDIR(st.st_mode);
}

// Closes fd and leaves errno as it was.
void close_keeping_errno(int fd) {
  int error = errno;
  close(fd);
  errno = error;
}

// Opens the directory `name` below dir_fd, never through a link, and logs a
// link it refuses, failing with ELOOP. path up to `end` names it in the log.
int open_step(int dir_fd, const std::string& name, const char* path, size_t end) {
  int fd = openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    struct stat st;
    if (fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
      ALOGE("Not following link %.*s", static_cast<int>(end), path);
      error = ELOOP;  // O_DIRECTORY answers ENOTDIR for a link
    }
    errno = error;
  }
  return fd;
}

// Walks path down from the root one directory at a time, so that a link at
// any level is refused rather than followed, and opens the directory holding
// its last component, which `leaf` then names. Gives the descriptor, or -1
// with errno set; a path outside the root, or one that climbs with "." or
// "..", is refused with EINVAL.
int open_parent(const char* path, std::string* leaf) {
  const size_t root_length = strlen(kRootDir);
  if (strncmp(path, kRootDir, root_length) != 0) {
    errno = EINVAL;
    return -1;
  }
  int dir_fd = open(kRootDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const char* at = path + root_length;
  while (dir_fd >= 0) {
    while (*at == '/') ++at;
    const char* end = strchrnul(at, '/');
    std::string name(at, end);
    if (name.empty() || is_dot_or_dotdot(name.c_str())) {
      close(dir_fd);
      errno = EINVAL;
      return -1;
    }
    const char* next = end;
    while (*next == '/') ++next;
    if (*next == '\0') {
      *leaf = std::move(name);
      return dir_fd;
    }
    int fd = open_step(dir_fd, name, path, static_cast<size_t>(end - path));
    close_keeping_errno(dir_fd);
    dir_fd = fd;
    at = next;
  }
  return -1;
}

// Removes the file at path, refusing a link on the way to it. A link that is
// the file itself goes, and what it points at stays. A file that is not
// there is no failure; any other is logged. Gives 0 or -1.
int remove_file(const char* path) {
  std::string leaf;
  int dir_fd = open_parent(path, &leaf);
  int result = dir_fd < 0 ? -1 : unlinkat(dir_fd, leaf.c_str(), 0);
  if (dir_fd >= 0) close_keeping_errno(dir_fd);
  if (result != 0 && errno == ENOENT) return 0;
  if (result != 0) ALOGE("Couldn't remove %s: %s", path, strerror(errno));
  return result;
}

// Opens the directory at path, refusing a link at any level, its own name
// included. Gives the descriptor or -1.
int open_directory(const char* path) {
  std::string leaf;
  int parent_fd = open_parent(path, &leaf);
  if (parent_fd < 0) return -1;
  int fd = open_step(parent_fd, leaf, path, strlen(path));
  close_keeping_errno(parent_fd);
  return fd;
}

int clear_directory_below(DIR* dir, int depth);

// Empties and removes one subdirectory. Gives 0 or -1.
int remove_subdirectory(int parent_fd, const char* name, int depth) {
  if (depth >= kClearDirectoryMaxDepth) {
    ALOGE("Couldn't clear %s: nested too deep", name);
    return -1;
  }
  // O_NOFOLLOW: an entry swapped for a link since readdir is not entered.
  int fd = openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    ALOGE("Couldn't openat %s: %s", name, strerror(errno));
    return -1;
  }
  DIR* sub = fdopendir(fd);
  if (sub == nullptr) {
    ALOGE("Couldn't fdopendir %s: %s", name, strerror(errno));
    close(fd);
    return -1;
  }
  int result = clear_directory_below(sub, depth + 1);
  closedir(sub);
  if (unlinkat(parent_fd, name, AT_REMOVEDIR) != 0) {
    ALOGE("Couldn't unlinkat %s: %s", name, strerror(errno));
    result = -1;
  }
  return result;
}

int clear_directory_below(DIR* dir, int depth) {
  if (dir == nullptr) return -1;
  int dir_fd = dirfd(dir);
  if (dir_fd < 0) return -1;

  int result = 0;
  for (;;) {
    // readdir answers null both at the end and on a failed read.
    errno = 0;
    dirent* entry = readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) {
        ALOGE("Couldn't readdir: %s", strerror(errno));
        result = -1;
      }
      break;
    }
    if (is_dot_or_dotdot(entry->d_name)) continue;
    if (entry_is_directory(dir_fd, entry)) {
      if (remove_subdirectory(dir_fd, entry->d_name, depth) != 0) result = -1;
    } else if (unlinkat(dir_fd, entry->d_name, 0) != 0) {
      ALOGE("Couldn't unlinkat %s: %s", entry->d_name, strerror(errno));
      result = -1;
    }
  }
  return result;
}

// What lies where a marker belongs, seen without following a link.
enum class Marker {
  kPresent,  // a directory
  kMissing,  // nothing there; the directory it belongs in may be missing too
  kRefused,  // a link, or something other than a directory, there or on the way
};

// One marker, looked at once, walking down from the root. The directory it
// belongs in stays open, so that a missing marker is made in the directory
// that was looked at, not wherever a link swapped in since leads.
class MarkerSlot {
 public:
  explicit MarkerSlot(const char* path) : path_(path), state_(look()) {}
  ~MarkerSlot() {
    if (dir_fd_ >= 0) close(dir_fd_);
  }
  MarkerSlot(const MarkerSlot&) = delete;
  MarkerSlot& operator=(const MarkerSlot&) = delete;

  Marker state() const { return state_; }
  bool directory_exists() const { return dir_fd_ >= 0; }

  // Makes a missing marker. mkdirat does not follow a link at the marker's
  // own name either: one planted since makes it fail with EEXIST.
  void make() const {
    if (state_ != Marker::kMissing) return;
    errno = ENOENT;  // for a missing directory above it
    if (dir_fd_ < 0 || mkdirat(dir_fd_, leaf_.c_str(), 0755) != 0)
      ALOGE("Couldn't make %s: %s", path_, strerror(errno));
  }

 private:
  Marker look() {
    dir_fd_ = open_parent(path_, &leaf_);
    struct stat st;
    if (dir_fd_ >= 0 && fstatat(dir_fd_, leaf_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      if (S_ISDIR(st.st_mode)) return Marker::kPresent;
      // Not made by us: left as it is, and no marker is made over it.
      if (S_ISLNK(st.st_mode)) {
        ALOGE("Not following link %s", path_);
      } else {
        ALOGE("Not a marker directory: %s", path_);
      }
      return Marker::kRefused;
    }
    if (errno == ENOENT) return Marker::kMissing;
    ALOGE("Couldn't look for %s: %s", path_, strerror(errno));
    return Marker::kRefused;
  }

  const char* path_;
  std::string leaf_;
  int dir_fd_ = -1;
  Marker state_;  // last: look() fills the members above
};

}  // namespace

int clear_directory_at(DIR* dir) { return clear_directory_below(dir, 0); }

int clear_directory(const char* path) {
  // A theme directory, or one above it, replaced by a link must not send us
  // emptying whatever it points at.
  int fd = open_directory(path);
  DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
  if (dir == nullptr) {
    int error = errno;
    ALOGE("Couldn't opendir %s: %s", path, strerror(error));
    if (fd >= 0) close(fd);
    return -error;
  }
  int result = clear_directory_at(dir);
  closedir(dir);
  return result;
}

void reset_theme_on_cache_wipe() {
  MarkerSlot cache(kCacheThemeMarker);
  MarkerSlot data(kDataThemeMarker);
  // A marker that cannot be read decides nothing: no reset, and no cache
  // marker that would record the wipe as handled.
  if (cache.state() == Marker::kMissing && data.state() != Marker::kRefused) {
    if (data.state() == Marker::kPresent) {
      remove_file(kBootAnimation);
      remove_file(kBootAudio);
      clear_directory(kThemeDir);
      clear_directory(kFontsDir);
    }
    cache.make();
  }
  if (data.directory_exists()) data.make();
}
