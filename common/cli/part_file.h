// The new file an output is written into beside its place before it is
// renamed there, so that a failure leaves no cut-short file behind. A
// signal whose default action ends the program (SIGINT, SIGTERM, SIGQUIT,
// SIGPIPE, SIGUSR1, an abort...; not those of a fault, such as SIGSEGV)
// removes it while it exists, and then ends the program as it would have
// (process 1 of a PID namespace, which that signal leaves running, exits
// with 128 plus its number); one the program ignores or handles itself
// keeps its action. The file is made, renamed and removed through a
// descriptor of its folder, so that the folder's path may be as long as the
// target's, and the folder may be moved meanwhile.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <string>

// Blocks the signals that end the program while it lives: one that comes
// meanwhile is handled after, when the part file is known, or gone, or an
// output written in place is whole.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

class PartFile {
 public:
  PartFile() = default;
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  ~PartFile();

  // A new file of a short name of its own (".halcyon-XXXXXX.part") in
  // `folder`, made with `mode` as open(O_CREAT) makes a file (the umask or
  // the folder's default access list applied): its descriptor, or -1 and
  // errno.
  int Create(const std::string& folder, mode_t mode);

  // The folder's descriptor, for looking at the target beside it.
  int FolderDescriptor() const { return folder_; }

  // Renames the file over `target`, a name in its folder, or on `failed`
  // removes it; 0, or the errno of the rename, after which it is removed.
  int Finish(const std::string& target, bool failed);

 private:
  int MakeNew(mode_t mode);
  void Forget();

  int folder_ = -1;
  char name_[sizeof ".halcyon-XXXXXX.part"] = {};
  sigset_t taken_{};  // the signals whose action it set
  struct sigaction before_[NSIG] {};
};
