// The new file an output is written into beside its place before it is
// renamed there, so that a failure leaves no cut-short file behind. It is
// made, renamed and removed through a descriptor of the folder that was
// judged, so that the folder's path may be as long as the target's, and a
// folder moved, or its path made to lead elsewhere, meanwhile changes
// nothing.
//
// While it exists, a signal whose default action ends the program removes
// it, and then ends the program as it would have (process 1 of a PID
// namespace, which that signal leaves running, exits with 128 plus its
// number); one the program ignores or handles itself keeps its action.
// Memory that runs out removes it too (RemovePartFileAtExit), and so does
// the PartFile's end, when it was not renamed.
#pragma once
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

class PartFile {
 public:
  PartFile() = default;
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  ~PartFile();

  // A new file of a short name of its own (".halcyon-XXXXXX.part") in the
  // folder `folder` (a descriptor the caller keeps open), made with `mode`
  // as open(O_CREAT) makes a file (the umask or the folder's default access
  // list applied): its descriptor, which the caller closes, or -1 and errno.
  int Create(int folder, mode_t mode);

  // Renames the file to `name` in its folder, replacing only the file
  // `judged` describes there, while it has no other name, or with none,
  // taking a free name only. 0, after which the part's name holds the file
  // replaced, or nothing; or the errno of the rename (EEXIST: the name holds
  // another file now; EMLINK: the file judged has another name now), after
  // which the name holds what it held and the part's name the new file. Only
  // where the new file took the name and changing back failed too does the
  // name keep the new file, and the part's name the file that was there:
  // that part is forgotten, not removed.
  int Rename(const char* name, const struct stat* judged);

  // Removes what the part's name holds, if anything: 0, or the errno of the
  // removal.
  int Remove();

  // The part's name in its folder, while it exists.
  const char* Name() const { return name_; }

 private:
  int Exchange(const char* name, const struct stat& judged);
  int TakeFreeName(const char* name);
  void Forget();

  int folder_ = -1;
  char name_[sizeof ".halcyon-XXXXXX.part"] = {};
  sigset_t taken_{};  // the signals whose action it set
  struct sigaction before_[NSIG] {};
};

// Removes the part file that exists now, if any: for the end of a program
// that cannot go on (memory run out). Safe in a signal handler.
void RemovePartFileAtExit();
