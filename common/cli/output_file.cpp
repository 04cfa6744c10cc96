#include "output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "own_descriptor.h"

namespace {

std::string Error(const std::string& path, const char* what, int err) {
  return path + ": " + what + ": " + std::strerror(err);
}

// 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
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

// Opened by its name, as the shell's ">" opens it.
std::string WriteThrough(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return Error(path, "cannot open", errno);
  std::string error = WriteToDescriptor(path, fd, bytes);
  if (close(fd) != 0 && error.empty()) error = Error(path, "cannot write", errno);
  return error;
}

// The last name of a path, in its folder.
std::string Name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

mode_t Umask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

sigset_t NoSignals() {
  sigset_t set;
  sigemptyset(&set);
  return set;
}

// The signals whose default action ends the program, from outside or by a
// limit: a part file is removed before they end it. SIGABRT is among them,
// an abort ending the program in its own way; the signals of a fault
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS) are not, so that the
// program stops where it went wrong and runs no more code with its memory
// in doubt. SIGKILL cannot be caught.
sigset_t EndingSignals() {
  sigset_t set = NoSignals();
  for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT,
                        SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR})
    sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
  return set;
}

// The part file that exists now, for the handler: its folder's descriptor
// and its name, kept apart from the heap, which an abort may find broken;
// they are set and cleared only while the ending signals are blocked.
constexpr char kPartPattern[] = ".halcyon-XXXXXX.part";
int g_partFolder = -1;
char g_partName[sizeof kPartPattern];
std::atomic<bool> g_partMade{false};

extern "C" void RemovePartAndEnd(int sig) {
  if (g_partMade.load()) unlinkat(g_partFolder, g_partName, 0);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(sig, &fallback, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  raise(sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  // Still here: the program is process 1 of its PID namespace, whose
  // kernel drops a default-action signal it sends itself.
  _exit(128 + sig);
}

// Blocks the ending signals while it lives: a signal that comes meanwhile
// is handled after, when the part file is known, or gone.
class SignalsHeld {
 public:
  SignalsHeld() {
    const sigset_t set = EndingSignals();
    sigprocmask(SIG_BLOCK, &set, &before_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// A part file beside the target that the ending signals remove, from
// before it is made until it is renamed or removed. It is made, renamed and
// removed through a descriptor of its folder, so that the folder's path
// may be as long as the target's, and the folder may be moved meanwhile.
class PartFile {
 public:
  PartFile() = default;
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  ~PartFile() {
    if (folder_ >= 0) close(folder_);
  }

  // The new file's descriptor in `folder`, or -1 and errno.
  int Create(const std::string& folder) {
    folder_ = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return -1;
    const SignalsHeld held;
    const sigset_t ending = EndingSignals();
    for (int sig = 1; sig < NSIG; ++sig) {
      if (sigismember(&ending, sig) != 1) continue;
      sigaction(sig, nullptr, &before_[sig]);
      // A signal the program ignores (nohup, a background job), or handles
      // itself, keeps its action.
      if (before_[sig].sa_handler != SIG_DFL) continue;
      struct sigaction remove {};
      remove.sa_handler = RemovePartAndEnd;
      remove.sa_mask = ending;
      if (sigaction(sig, &remove, nullptr) == 0) sigaddset(&taken_, sig);
    }
    const int fd = MakeNew();
    const int err = errno;
    if (fd >= 0) {
      g_partFolder = folder_;
      std::memcpy(g_partName, name_, sizeof name_);
      g_partMade = true;
    } else {
      Forget();
    }
    errno = err;
    return fd;
  }

  // Renames the file over `target`, a name in its folder, or on `failed`
  // removes it; 0, or the errno of the rename.
  int Finish(const std::string& target, bool failed) {
    const SignalsHeld held;
    int err = 0;
    if (!failed && renameat(folder_, name_, folder_, target.c_str()) != 0) err = errno;
    if (failed || err != 0) unlinkat(folder_, name_, 0);
    Forget();
    return err;
  }

 private:
  // A new file of a short name of its own, which fits beside a target of
  // any length; a name taken meanwhile is tried again with other letters.
  int MakeNew() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t seed = static_cast<uint64_t>(now.tv_sec) * 1000000007u + static_cast<uint64_t>(now.tv_nsec) +
                    (static_cast<uint64_t>(getpid()) << 32);
    for (int attempt = 0; attempt < 1000; ++attempt) {
      std::memcpy(name_, kPartPattern, sizeof name_);
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      uint64_t letters = seed >> 16;
      for (char* x = name_ + sizeof ".halcyon-" - 1; *x == 'X'; ++x, letters /= sizeof kLetters - 1)
        *x = kLetters[letters % (sizeof kLetters - 1)];
      const int fd = openat(folder_, name_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
  }

  void Forget() {
    g_partMade = false;
    for (int sig = 1; sig < NSIG; ++sig) {
      if (sigismember(&taken_, sig) == 1) sigaction(sig, &before_[sig], nullptr);
    }
    sigemptyset(&taken_);
  }

  int folder_ = -1;
  char name_[sizeof kPartPattern] = {};
  sigset_t taken_ = NoSignals();  // the signals whose action it set
  struct sigaction before_[NSIG] {};
};

// What writing an output to a path does, judged from the path as it stands.
struct Route {
  enum Kind {
    kRefused,        // `error` says why
    kOurDescriptor,  // written where `descriptor` stands
    kOpened,         // opened by its name, truncated, and written through
    kReplaced,       // a new file renamed over `target`
  } kind = kRefused;
  std::string error;
  int descriptor = -1;
  std::string target;
  bool exists = false;  // a file is there: the one opened, or the one replaced
  struct stat file {};
};

Route RouteOf(const std::string& path) {
  const Destination to = Follow(path);
  Route route;
  if (to.error != 0) {
    route.error = Error(path, "cannot write", to.error);
    return route;
  }
  if (to.descriptor >= 0) {
    route.kind = Route::kOurDescriptor;
    route.descriptor = to.descriptor;
    return route;
  }
  route.target = to.path;
  // Another process's descriptor is opened through its link, whatever it names.
  route.exists = stat(to.holder != Holder::kNone ? path.c_str() : to.path.c_str(), &route.file) == 0;
  if (to.holder != Holder::kNone || (route.exists && !S_ISREG(route.file.st_mode) && !S_ISDIR(route.file.st_mode))) {
    route.kind = Route::kOpened;
    return route;
  }
  if (route.exists && S_ISDIR(route.file.st_mode)) {
    route.error = path + ": is a directory, not a file";
    return route;
  }
  // As the shell's ">" would not write it, a file the user may not write is
  // not replaced either.
  if (route.exists && faccessat(AT_FDCWD, to.path.c_str(), W_OK, AT_EACCESS) != 0) {
    route.error = Error(path, "cannot write", errno);
    return route;
  }
  route.kind = Route::kReplaced;
  return route;
}

// What becomes of what the program prints on standard output once the
// output is written.
enum class Beside {
  kApart,       // it stays apart from the output
  kSameStream,  // the output is written after it, into the same file, pipe or socket
  kLost,        // the output truncates its file, or the replace takes its file's last name
};

Beside StandardOutputBeside(const std::string& path) {
  // A closed standard output, held read-only, takes nothing anyway.
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  struct stat out {};
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || fstat(STDOUT_FILENO, &out) != 0) return Beside::kApart;
  const Route route = RouteOf(path);
  switch (route.kind) {
    case Route::kRefused: return Beside::kApart;
    case Route::kOurDescriptor: return SameFile(out, route.descriptor) ? Beside::kSameStream : Beside::kApart;
    case Route::kOpened:
      // A pipe takes both in turn; a terminal or /dev/null opened anew
      // keeps nothing to lose; a file or disk is written from its start.
      if (!route.exists || !SameInode(out, route.file) || S_ISCHR(route.file.st_mode)) return Beside::kApart;
      return S_ISFIFO(route.file.st_mode) ? Beside::kSameStream : Beside::kLost;
    case Route::kReplaced:
      // The file under another name keeps what it is given.
      return route.exists && SameInode(out, route.file) && route.file.st_nlink == 1 ? Beside::kLost : Beside::kApart;
  }
  return Beside::kApart;
}

// A replaced file keeps what the shell's ">" keeps: its owner and group, as
// far as the writer may give them, and its mode. The set-user-ID and
// set-group-ID bits are dropped, as a write through ">" drops them: they
// would vouch for bytes their owner never saw. 0, or the errno that failed.
int TakeOver(int fd, const struct stat& old) {
  if (fchmod(fd, old.st_mode & 07777 & ~(S_ISUID | S_ISGID)) != 0) return errno;
  if (fchown(fd, old.st_uid, old.st_gid) == 0) return 0;
  if (errno != EPERM) return errno;
  // Only root gives a file away; a member of its group may still give it that group.
  if (fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0 || errno == EPERM) return 0;
  return errno;
}

std::string Replace(const std::string& path, const Route& route, std::string_view bytes) {
  const std::string folder = Folder(route.target);
  PartFile part;
  const int fd = part.Create(folder);
  if (fd < 0) {
    // The file itself may be writable: the folder is what refuses.
    const int err = errno;
    if (err == ENOENT) return path + ": cannot write: its folder " + folder + " does not exist";
    return path + ": cannot write: no new file can be made in its folder " + folder +
           ", where it is written whole first: " + std::strerror(err);
  }
  int err = WriteAll(fd, bytes);
  if (err == 0 && route.exists) err = TakeOver(fd, route.file);
  // A new file gets the umask's mode, as the shell's ">" makes it.
  if (err == 0 && !route.exists && fchmod(fd, 0666 & ~Umask()) != 0) err = errno;
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (const int renameErr = part.Finish(Name(route.target), err != 0); err == 0) err = renameErr;
  return err != 0 ? Error(path, "cannot write", err) : "";
}

}  // namespace

std::FILE* NoteStream(const std::string& path) {
  return StandardOutputBeside(path) == Beside::kApart ? stdout : stderr;
}

std::FILE* AnswerStream(const std::string& path) {
  return StandardOutputBeside(path) == Beside::kLost ? stderr : stdout;
}

std::string_view ByteView(const std::vector<uint8_t>& table) {
  return std::string_view(reinterpret_cast<const char*>(table.data()), table.size());
}

std::string WriteOutputFile(const std::string& path, std::string_view bytes) {
  const Route route = RouteOf(path);
  switch (route.kind) {
    case Route::kRefused: return route.error;
    case Route::kOurDescriptor: return WriteToDescriptor(path, route.descriptor, bytes);
    case Route::kOpened: return WriteThrough(path, bytes);
    case Route::kReplaced: return Replace(path, route, bytes);
  }
  return route.error;
}
