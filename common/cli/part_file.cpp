#include "part_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "ending_signals.h"
#include "own_descriptor.h"
#include "unique_name.h"

namespace {

// The part file that exists now, for the handler: its folder's descriptor
// and its name, kept apart from the heap, which an abort may find broken;
// they are set and cleared only while the ending signals are blocked.
constexpr char kPartPattern[] = ".halcyon-XXXXXX.part";
int g_partFolder = -1;
char g_partName[sizeof kPartPattern];
std::atomic<bool> g_partMade{false};

extern "C" void RemovePartAndEnd(int sig) {
  RemovePartFileAtExit();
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

// Whether a rename flag is one the folder's file system does not have.
bool Unsupported(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

}  // namespace

void RemovePartFileAtExit() {
  if (g_partMade.exchange(false)) unlinkat(g_partFolder, g_partName, 0);
}

PartFile::~PartFile() { Remove(); }

int PartFile::Create(int folder, mode_t mode) {
  folder_ = folder;
  const EndingSignalsHeld held;
  const sigset_t ending = EndingSignals();
  sigemptyset(&taken_);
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
  std::memcpy(name_, kPartPattern, sizeof name_);
  const int fd = CreateUniqueFile(folder_, name_, O_WRONLY, mode);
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

int PartFile::Rename(const char* name, const struct stat* judged) {
  const EndingSignalsHeld held;
  return judged != nullptr ? Exchange(name, *judged) : TakeFreeName(name);
}

// The new file and the one at the name change places, and the one that
// left the name must be the file judged, of that one name: if not (a file
// put there meanwhile, or another name made for it), they change back.
// Where the file system cannot exchange, the name is looked at, then
// renamed over.
int PartFile::Exchange(const char* name, const struct stat& judged) {
  struct stat was {};
  if (renameat2(folder_, name_, folder_, name, RENAME_EXCHANGE) == 0) {
    const bool same = fstatat(folder_, name_, &was, AT_SYMLINK_NOFOLLOW) == 0 && SameInode(was, judged);
    if (same && was.st_nlink == 1) return 0;
    if (renameat2(folder_, name_, folder_, name, RENAME_EXCHANGE) == 0) return same ? EMLINK : EEXIST;
    // Whole at its name, and the other file at the part's, which stays.
    const int err = errno;
    Forget();
    return err;
  }
  if (!Unsupported(errno)) return errno;
  if (fstatat(folder_, name, &was, AT_SYMLINK_NOFOLLOW) != 0 || !SameInode(was, judged)) return EEXIST;
  if (was.st_nlink != 1) return EMLINK;
  return renameat(folder_, name_, folder_, name) == 0 ? 0 : errno;
}

// A name found free when judged is taken only if it still is; where the
// file system cannot refuse a name in the rename, a hard link does.
int PartFile::TakeFreeName(const char* name) {
  if (renameat2(folder_, name_, folder_, name, RENAME_NOREPLACE) == 0) return 0;
  if (!Unsupported(errno)) return errno;
  if (linkat(folder_, name_, folder_, name, 0) == 0) return 0;  // the part's name goes in Remove
  if (errno == EEXIST) return EEXIST;
  struct stat was {};
  if (fstatat(folder_, name, &was, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return renameat(folder_, name_, folder_, name) == 0 ? 0 : errno;
}

int PartFile::Remove() {
  if (folder_ < 0) return 0;
  const EndingSignalsHeld held;
  // After a rename the part's name holds the old file, or nothing.
  const int err = unlinkat(folder_, name_, 0) == 0 || errno == ENOENT ? 0 : errno;
  Forget();
  return err;
}

void PartFile::Forget() {
  g_partMade = false;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&taken_, sig) == 1) sigaction(sig, &before_[sig], nullptr);
  }
  sigemptyset(&taken_);
  folder_ = -1;
}
