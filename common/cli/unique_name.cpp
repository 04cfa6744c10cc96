/*
 * Puts a file under a name that nothing else in the folder holds, either by creating it or by
 * linking an open nameless one. Both entry points pass their system call to one retry loop, which
 * writes six letters or digits into the caller's pattern before each try.
 */
#include "unique_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Tries `make` on names from the pattern `name` until it does not answer
// EEXIST: its answer.
template <typename Make>
int EachName(char* name, Make make) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Searched for once, before the loop: the first try overwrites the X's, so a later search would
  // miss them.
  char* const letters = std::strstr(name, "XXXXXX");
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t seed = static_cast<uint64_t>(now.tv_sec) * 1000000007u + static_cast<uint64_t>(now.tv_nsec) +
                  (static_cast<uint64_t>(getpid()) << 32);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    uint64_t pick = seed >> 16;
    for (int i = 0; i < 6; ++i, pick /= sizeof kLetters - 1) letters[i] = kLetters[pick % (sizeof kLetters - 1)];
    const int made = make();
    if (made >= 0 || errno != EEXIST) return made;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

int CreateUniqueFile(int folder, char* name, int flags, mode_t mode) {
  return EachName(name, [&] { return openat(folder, name, flags | O_CREAT | O_EXCL | O_CLOEXEC, mode); });
}

int NameUniqueFile(int fd, int folder, char* name) {
  // sizeof counts the literal's NUL, so the 11 extra bytes fit even -2147483648.
  char path[sizeof "/proc/self/fd/" + 11];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  return EachName(name, [&] { return linkat(AT_FDCWD, path, folder, name, AT_SYMLINK_FOLLOW); });
}
