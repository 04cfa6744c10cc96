#include "part_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace {

sigset_t NoSignals() {
  sigset_t set;
  sigemptyset(&set);
  return set;
}

// The signals whose default action ends the program, from outside or by a
// limit. SIGABRT is among them, an abort ending the program in its own way;
// the signals of a fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS)
// are not, so that the program stops where it went wrong and runs no more
// code with its memory in doubt. SIGKILL cannot be caught.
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

}  // namespace

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t set = EndingSignals();
  sigprocmask(SIG_BLOCK, &set, &before_);
}

EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

PartFile::~PartFile() {
  if (folder_ >= 0) close(folder_);
}

int PartFile::Create(const std::string& folder, mode_t mode) {
  folder_ = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return -1;
  const EndingSignalsHeld held;
  const sigset_t ending = EndingSignals();
  taken_ = NoSignals();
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
  const int fd = MakeNew(mode);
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

int PartFile::Finish(const std::string& target, bool failed) {
  const EndingSignalsHeld held;
  int err = 0;
  if (!failed && renameat(folder_, name_, folder_, target.c_str()) != 0) err = errno;
  if (failed || err != 0) unlinkat(folder_, name_, 0);
  Forget();
  return err;
}

// A name taken meanwhile is tried again with other letters.
int PartFile::MakeNew(mode_t mode) {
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
    const int fd = openat(folder_, name_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void PartFile::Forget() {
  g_partMade = false;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&taken_, sig) == 1) sigaction(sig, &before_[sig], nullptr);
  }
  taken_ = NoSignals();
}
