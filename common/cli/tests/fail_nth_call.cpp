// A library preloaded into a program (LD_PRELOAD) that acts at one of the
// C library calls a file's write makes, to see what the program leaves when
// the call fails just there, or the program is killed there:
//   FAIL_CALL=NAME       the function acted on (write, pwrite64, openat,
//                        renameat2, ...: the names below)
//   FAIL_CALL_AT=N       at its Nth call, counted from 1 (none when 0 or unset)
//   FAIL_CALL_DO=ACTION  what happens there: an errno name (ENOSPC, EDQUOT,
//                        EIO, EINTR, ...), the call not made and -1 returned
//                        with it (a close is made, then -1 returned, as
//                        Linux closes the descriptor whatever it answers);
//                        "short", a write of half the bytes asked (at least
//                        one); "kill", SIGKILL before the call; "kill-after",
//                        SIGKILL once the call has returned
//   FAIL_CALL_AFTER=P    calls are counted only from the first open of a
//                        path that starts with P (that open counted), so
//                        that what the program reads first does not count
//   FAIL_CALL_REPORT=F   writes "NAME COUNT" lines to file F when the program
//                        ends (by exit or _exit), for each function called
//                        once counting began
// Every call not acted on goes on to the C library's own function.

// Each function wrapped under its own name: a 32-bit build's 64-bit file
// offsets would make open the same symbol as open64, and so on.
#undef _FILE_OFFSET_BITS
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The functions wrapped, in the order of the report; the list kept as
// written, a layout the formatter does not settle.
// clang-format off
#define FAIL_NTH_CALL_FUNCTIONS(X)                                                           \
  X(open) X(open64) X(openat) X(openat64) X(creat)                                           \
  X(read) X(pread) X(pread64)                                                                \
  X(write) X(pwrite) X(pwrite64) X(writev) X(pwritev) X(copy_file_range)                     \
  X(fallocate) X(fallocate64) X(ftruncate) X(ftruncate64) X(ioctl)                           \
  X(rename) X(renameat) X(renameat2) X(link) X(linkat) X(unlink) X(unlinkat)                 \
  X(fsync) X(fdatasync) X(fchown) X(fchownat) X(fchmod) X(fchmodat) X(fsetxattr) X(setxattr) \
  X(close)
// clang-format on

enum Function {
#define X(name) k_##name,
  FAIL_NTH_CALL_FUNCTIONS(X)
#undef X
      kFunctions
};

constexpr const char* kNames[] = {
#define X(name) #name,
    FAIL_NTH_CALL_FUNCTIONS(X)
#undef X
};

struct ErrnoName {
  const char* name;
  int value;
};
constexpr ErrnoName kErrnos[] = {
    {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT}, {"EIO", EIO},       {"EINTR", EINTR},   {"ENOMEM", ENOMEM},
    {"EMFILE", EMFILE}, {"ENFILE", ENFILE}, {"EPERM", EPERM},   {"EACCES", EACCES}, {"EBUSY", EBUSY},
    {"EXDEV", EXDEV},   {"EROFS", EROFS},   {"EFBIG", EFBIG},   {"EAGAIN", EAGAIN}, {"EOPNOTSUPP", EOPNOTSUPP},
    {"EINVAL", EINVAL}, {"ENOTTY", ENOTTY}, {"ENOENT", ENOENT}, {"EEXIST", EEXIST},
};

enum class Action { kNone, kErrno, kShort, kKill, kKillAfter };

struct Settings {
  int function = -1;
  unsigned long at = 0;
  Action action = Action::kNone;
  int error = 0;
  const char* after = nullptr;
  const char* report = nullptr;
};

Settings g_settings;
bool g_read = false;
bool g_counting = false;
unsigned long g_calls[kFunctions] = {};

// Read at the first call: getenv allocates nothing.
const Settings& Read() {
  if (g_read) return g_settings;
  g_read = true;
  Settings& s = g_settings;
  s.after = std::getenv("FAIL_CALL_AFTER");
  s.report = std::getenv("FAIL_CALL_REPORT");
  g_counting = s.after == nullptr;
  const char* name = std::getenv("FAIL_CALL");
  const char* at = std::getenv("FAIL_CALL_AT");
  const char* action = std::getenv("FAIL_CALL_DO");
  if (name == nullptr || at == nullptr || action == nullptr) return s;
  for (int f = 0; f < kFunctions; ++f) {
    if (std::strcmp(name, kNames[f]) == 0) s.function = f;
  }
  s.at = std::strtoul(at, nullptr, 10);
  if (std::strcmp(action, "short") == 0) s.action = Action::kShort;
  if (std::strcmp(action, "kill") == 0) s.action = Action::kKill;
  if (std::strcmp(action, "kill-after") == 0) s.action = Action::kKillAfter;
  for (const ErrnoName& e : kErrnos) {
    if (std::strcmp(action, e.name) == 0) {
      s.action = Action::kErrno;
      s.error = e.value;
    }
  }
  return s;
}

void Kill() {
  syscall(SYS_kill, getpid(), SIGKILL);
  for (;;) pause();
}

// Counting begins at the first open of a path under the prefix.
void Opening(const char* path) {
  const Settings& s = Read();
  if (!g_counting && path != nullptr && std::strncmp(path, s.after, std::strlen(s.after)) == 0) g_counting = true;
}

// The action at this call of function f: kNone where it is not the one.
Action Count(Function f) {
  const Settings& s = Read();
  if (!g_counting) return Action::kNone;
  const unsigned long call = ++g_calls[f];
  if (f != s.function || call != s.at) return Action::kNone;
  if (s.action == Action::kKill) Kill();
  return s.action;
}

// The function's next definition, found once.
template <typename F>
F Next(F& cached, const char* name) {
  if (cached == nullptr) cached = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
  return cached;
}

// Runs the call, or fails it, as the action says; `call` makes it with
// `half` telling a short write.
template <typename R, typename Call>
R Act(Function f, Call call) {
  const Action action = Count(f);
  if (action == Action::kErrno) {
    errno = g_settings.error;
    return static_cast<R>(-1);
  }
  const R r = call(action == Action::kShort);
  if (action == Action::kKillAfter) Kill();
  return r;
}

size_t Half(size_t n, bool half) { return half && n > 1 ? n / 2 : n; }

// Written with system calls alone: the report may come where memory ran out.
void Report() {
  const Settings& s = Read();
  if (s.report == nullptr) return;
  const int fd =
      static_cast<int>(syscall(SYS_openat, AT_FDCWD, s.report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd < 0) return;
  for (int f = 0; f < kFunctions; ++f) {
    if (g_calls[f] == 0) continue;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s %lu\n", kNames[f], g_calls[f]);
    if (n > 0) (void)!syscall(SYS_write, fd, line, static_cast<size_t>(n));
  }
  syscall(SYS_close, fd);
}

struct AtEnd {
  ~AtEnd() { Report(); }
} g_atEnd;

mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

#define NEXT(name) Next(next_##name, #name)

int open(const char* path, int flags, ...) {
  static int (*next_open)(const char*, int, ...);
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  Opening(path);
  return Act<int>(k_open, [&](bool) { return NEXT(open)(path, flags, mode); });
}

int open64(const char* path, int flags, ...) {
  static int (*next_open64)(const char*, int, ...);
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  Opening(path);
  return Act<int>(k_open64, [&](bool) { return NEXT(open64)(path, flags, mode); });
}

int openat(int dir, const char* path, int flags, ...) {
  static int (*next_openat)(int, const char*, int, ...);
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  Opening(path);
  return Act<int>(k_openat, [&](bool) { return NEXT(openat)(dir, path, flags, mode); });
}

int openat64(int dir, const char* path, int flags, ...) {
  static int (*next_openat64)(int, const char*, int, ...);
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  Opening(path);
  return Act<int>(k_openat64, [&](bool) { return NEXT(openat64)(dir, path, flags, mode); });
}

int creat(const char* path, mode_t mode) {
  static int (*next_creat)(const char*, mode_t);
  Opening(path);
  return Act<int>(k_creat, [&](bool) { return NEXT(creat)(path, mode); });
}

ssize_t read(int fd, void* to, size_t n) {
  static ssize_t (*next_read)(int, void*, size_t);
  return Act<ssize_t>(k_read, [&](bool half) { return NEXT(read)(fd, to, Half(n, half)); });
}

ssize_t pread(int fd, void* to, size_t n, off_t at) {
  static ssize_t (*next_pread)(int, void*, size_t, off_t);
  return Act<ssize_t>(k_pread, [&](bool half) { return NEXT(pread)(fd, to, Half(n, half), at); });
}

ssize_t pread64(int fd, void* to, size_t n, off64_t at) {
  static ssize_t (*next_pread64)(int, void*, size_t, off64_t);
  return Act<ssize_t>(k_pread64, [&](bool half) { return NEXT(pread64)(fd, to, Half(n, half), at); });
}

ssize_t write(int fd, const void* from, size_t n) {
  static ssize_t (*next_write)(int, const void*, size_t);
  return Act<ssize_t>(k_write, [&](bool half) { return NEXT(write)(fd, from, Half(n, half)); });
}

ssize_t pwrite(int fd, const void* from, size_t n, off_t at) {
  static ssize_t (*next_pwrite)(int, const void*, size_t, off_t);
  return Act<ssize_t>(k_pwrite, [&](bool half) { return NEXT(pwrite)(fd, from, Half(n, half), at); });
}

ssize_t pwrite64(int fd, const void* from, size_t n, off64_t at) {
  static ssize_t (*next_pwrite64)(int, const void*, size_t, off64_t);
  return Act<ssize_t>(k_pwrite64, [&](bool half) { return NEXT(pwrite64)(fd, from, Half(n, half), at); });
}

// A short vector write is its first buffer alone, or half of it.
ssize_t writev(int fd, const struct iovec* v, int count) {
  static ssize_t (*next_writev)(int, const struct iovec*, int);
  return Act<ssize_t>(k_writev, [&](bool half) {
    if (!half || count < 1) return NEXT(writev)(fd, v, count);
    const iovec first{v[0].iov_base, count > 1 ? v[0].iov_len : Half(v[0].iov_len, true)};
    return NEXT(writev)(fd, &first, 1);
  });
}

ssize_t pwritev(int fd, const struct iovec* v, int count, off_t at) {
  static ssize_t (*next_pwritev)(int, const struct iovec*, int, off_t);
  return Act<ssize_t>(k_pwritev, [&](bool half) {
    if (!half || count < 1) return NEXT(pwritev)(fd, v, count, at);
    const iovec first{v[0].iov_base, count > 1 ? v[0].iov_len : Half(v[0].iov_len, true)};
    return NEXT(pwritev)(fd, &first, 1, at);
  });
}

ssize_t copy_file_range(int from, off64_t* fromAt, int to, off64_t* toAt, size_t n, unsigned flags) {
  static ssize_t (*next_copy_file_range)(int, off64_t*, int, off64_t*, size_t, unsigned);
  return Act<ssize_t>(k_copy_file_range,
                      [&](bool half) { return NEXT(copy_file_range)(from, fromAt, to, toAt, Half(n, half), flags); });
}

int fallocate(int fd, int mode, off_t at, off_t n) {
  static int (*next_fallocate)(int, int, off_t, off_t);
  return Act<int>(k_fallocate, [&](bool) { return NEXT(fallocate)(fd, mode, at, n); });
}

int fallocate64(int fd, int mode, off64_t at, off64_t n) {
  static int (*next_fallocate64)(int, int, off64_t, off64_t);
  return Act<int>(k_fallocate64, [&](bool) { return NEXT(fallocate64)(fd, mode, at, n); });
}

int ftruncate(int fd, off_t n) {
  static int (*next_ftruncate)(int, off_t);
  return Act<int>(k_ftruncate, [&](bool) { return NEXT(ftruncate)(fd, n); });
}

int ftruncate64(int fd, off64_t n) {
  static int (*next_ftruncate64)(int, off64_t);
  return Act<int>(k_ftruncate64, [&](bool) { return NEXT(ftruncate64)(fd, n); });
}

int ioctl(int fd, unsigned long request, ...) {
  static int (*next_ioctl)(int, unsigned long, ...);
  va_list args;
  va_start(args, request);
  void* arg = va_arg(args, void*);
  va_end(args);
  return Act<int>(k_ioctl, [&](bool) { return NEXT(ioctl)(fd, request, arg); });
}

int rename(const char* from, const char* to) {
  static int (*next_rename)(const char*, const char*);
  return Act<int>(k_rename, [&](bool) { return NEXT(rename)(from, to); });
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static int (*next_renameat)(int, const char*, int, const char*);
  return Act<int>(k_renameat, [&](bool) { return NEXT(renameat)(fromDir, from, toDir, to); });
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  static int (*next_renameat2)(int, const char*, int, const char*, unsigned);
  return Act<int>(k_renameat2, [&](bool) { return NEXT(renameat2)(fromDir, from, toDir, to, flags); });
}

int link(const char* from, const char* to) {
  static int (*next_link)(const char*, const char*);
  return Act<int>(k_link, [&](bool) { return NEXT(link)(from, to); });
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  static int (*next_linkat)(int, const char*, int, const char*, int);
  return Act<int>(k_linkat, [&](bool) { return NEXT(linkat)(fromDir, from, toDir, to, flags); });
}

int unlink(const char* path) {
  static int (*next_unlink)(const char*);
  return Act<int>(k_unlink, [&](bool) { return NEXT(unlink)(path); });
}

int unlinkat(int dir, const char* path, int flags) {
  static int (*next_unlinkat)(int, const char*, int);
  return Act<int>(k_unlinkat, [&](bool) { return NEXT(unlinkat)(dir, path, flags); });
}

int fsync(int fd) {
  static int (*next_fsync)(int);
  return Act<int>(k_fsync, [&](bool) { return NEXT(fsync)(fd); });
}

int fdatasync(int fd) {
  static int (*next_fdatasync)(int);
  return Act<int>(k_fdatasync, [&](bool) { return NEXT(fdatasync)(fd); });
}

int fchown(int fd, uid_t user, gid_t group) {
  static int (*next_fchown)(int, uid_t, gid_t);
  return Act<int>(k_fchown, [&](bool) { return NEXT(fchown)(fd, user, group); });
}

int fchownat(int dir, const char* path, uid_t user, gid_t group, int flags) {
  static int (*next_fchownat)(int, const char*, uid_t, gid_t, int);
  return Act<int>(k_fchownat, [&](bool) { return NEXT(fchownat)(dir, path, user, group, flags); });
}

int fchmod(int fd, mode_t mode) {
  static int (*next_fchmod)(int, mode_t);
  return Act<int>(k_fchmod, [&](bool) { return NEXT(fchmod)(fd, mode); });
}

int fchmodat(int dir, const char* path, mode_t mode, int flags) {
  static int (*next_fchmodat)(int, const char*, mode_t, int);
  return Act<int>(k_fchmodat, [&](bool) { return NEXT(fchmodat)(dir, path, mode, flags); });
}

int fsetxattr(int fd, const char* name, const void* value, size_t n, int flags) {
  static int (*next_fsetxattr)(int, const char*, const void*, size_t, int);
  return Act<int>(k_fsetxattr, [&](bool) { return NEXT(fsetxattr)(fd, name, value, n, flags); });
}

int setxattr(const char* path, const char* name, const void* value, size_t n, int flags) {
  static int (*next_setxattr)(const char*, const char*, const void*, size_t, int);
  return Act<int>(k_setxattr, [&](bool) { return NEXT(setxattr)(path, name, value, n, flags); });
}

// Linux gives the descriptor up whatever close answers: a failed close
// closes it too.
int close(int fd) {
  static int (*next_close)(int);
  const Action action = Count(k_close);
  const int r = NEXT(close)(fd);
  if (action == Action::kKillAfter) Kill();
  if (action != Action::kErrno) return r;
  errno = g_settings.error;
  return -1;
}

// A program that ends at once, as where memory runs out, reports too.
[[noreturn]] void _exit(int status) {
  static void (*next__exit)(int);
  Report();
  NEXT(_exit)(status);
  for (;;) syscall(SYS_exit_group, status);
}

#undef NEXT

}  // extern "C"
