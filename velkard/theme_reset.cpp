#include "theme_reset.h"

#include "log.h"
#include "paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

bool exists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0;
}

bool is_dot_or_dotdot(const char* name) { return strcmp(name, ".") == 0 || strcmp(name, "..") == 0; }

// The entry's own type: a link counts as a link, whatever it points at.
bool entry_is_directory(int dir_fd, const dirent* entry) {
  if (entry->d_type != DT_UNKNOWN) return entry->d_type == DT_DIR;
  struct stat st;
  if (fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return false;  // let unlinkat report what is wrong with it
  return S_ISDIR(st.st_mode);
}

int clear_directory_below(DIR* dir, int depth);

// Empties and removes one subdirectory. Gives 0 or -1.
int remove_subdirectory(int parent_fd, const char* name, int depth) {
  if (depth >= kClearDirectoryMaxDepth) {
    ALOGE("Couldn't clear %s: nested too deep\n", name);
    return -1;
  }
  // O_NOFOLLOW: an entry swapped for a link since readdir is not entered.
  int fd = openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    ALOGE("Couldn't openat %s: %s\n", name, strerror(errno));
    return -1;
  }
  DIR* sub = fdopendir(fd);
  if (sub == nullptr) {
    ALOGE("Couldn't fdopendir %s: %s\n", name, strerror(errno));
    close(fd);
    return -1;
  }
  int result = clear_directory_below(sub, depth + 1);
  closedir(sub);
  if (unlinkat(parent_fd, name, AT_REMOVEDIR) != 0) {
    ALOGE("Couldn't unlinkat %s: %s\n", name, strerror(errno));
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
        ALOGE("Couldn't readdir: %s\n", strerror(errno));
        result = -1;
      }
      break;
    }
    if (is_dot_or_dotdot(entry->d_name)) continue;
    if (entry_is_directory(dir_fd, entry)) {
      if (remove_subdirectory(dir_fd, entry->d_name, depth) != 0) result = -1;
    } else if (unlinkat(dir_fd, entry->d_name, 0) != 0) {
      ALOGE("Couldn't unlinkat %s: %s\n", entry->d_name, strerror(errno));
      result = -1;
    }
  }
  return result;
}

}  // namespace

int clear_directory_at(DIR* dir) { return clear_directory_below(dir, 0); }

int clear_directory(const char* path) {
  // O_NOFOLLOW: a theme directory replaced by a link must not send us
  // emptying whatever it points at.
  int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
  if (dir == nullptr) {
    int error = errno;
    ALOGE("Couldn't opendir %s: %s\n", path, strerror(error));
    if (fd >= 0) close(fd);
    return -error;
  }
  int result = clear_directory_at(dir);
  closedir(dir);
  return result;
}

void reset_theme_on_cache_wipe() {
  if (!exists(kCacheThemeMarker)) {
    if (exists(kDataThemeMarker)) {
      unlink(kBootAnimation);
      unlink(kBootAudio);
      clear_directory(kThemeDir);
      clear_directory(kFontsDir);
    }
    mkdir(kCacheThemeMarker, 0755);
  }
  if (!exists(kDataThemeMarker) && exists(kDataSystemDir)) mkdir(kDataThemeMarker, 0755);
}
