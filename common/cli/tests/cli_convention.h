// What the command-line convention tests share: running a program as a user
// would, under the limits and outputs a user may meet, and a fixture of
// inputs in a temporary folder of its own.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli_programs.h"  // kPrograms, kEmulator, the data files and samples

namespace cli_convention {

namespace fs = std::filesystem;

constexpr int kFileError = 3;

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p);

// How a program is run: the limits a user may meet, where its standard
// output goes, and whether it runs as an ordinary user (root may write any
// file).
struct Setting {
  // A file size limit stands for a disk that fills up: a write past it
  // raises SIGXFSZ, which the programs must ignore to report the failure.
  rlim_t fileSize = RLIM_INFINITY;
  rlim_t addressSpace = RLIM_INFINITY;
  enum Output {
    kToFile,        // ">": a new file
    kAppendToFile,  // ">>": a file that holds `before`, opened to append
    kAtEndOfFile,   // a file that holds `before`, the descriptor at its end (as after a write)
    kToPipe,        // "|", read to its end
    kToSocket,      // a socket, read to its end
    kToGonePipe,    // a pipe whose reader has gone
    kToFullDisk,
    kClosed,
    kToNull,  // /dev/null
  } output = kToFile;
  // Descriptor 3 is standard output's too (3>&1), taken before standard
  // output is closed, if it is.
  bool descriptor3 = false;
  std::string before;  // what standard output's file holds first
  bool unprivileged = false;
  uid_t user = 65534;               // the ordinary user
  gid_t group = 65534;              // and its group
  std::vector<gid_t> groups;        // the ordinary user's supplementary groups
  std::vector<int> ignoredSignals;  // as nohup or a background job leaves them
  // Standard input: a pipe that carries these bytes when `piped`, else
  // descriptor `standardInput` of the test's, or none when that is -1.
  bool piped = false;
  std::string input;
  int standardInput = 0;
  // Called with the program's pid while it runs (its output going to a file).
  std::function<void(pid_t)> whileRunning;
  // The program is traced: whileRunning finds it stopped at its start.
  bool traced = false;
  // The program is process 1 of a PID namespace of its own, as a
  // container's entry program is.
  bool init = false;
  // The program runs in a user namespace of its own that maps its user
  // alone, to root, as a rootless container does: files of other owners
  // are unmapped there.
  bool ownUserNamespace = false;
  // The program runs where no /proc is mounted, as in a chroot or a
  // minimal container (root only).
  bool withoutProc = false;
};

// Whether a child can be made process 1 of a PID namespace of its own here.
bool CanForkAsInit();

// The file beside `dir` that takes the standard output of a program run in it.
fs::path StandardOutputFile(const fs::path& dir);

// Runs argv in `dir`, its standard output and error caught in files beside
// it (standard output read from the pipe or socket it goes to).
Outcome RunIn(const fs::path& dir, std::vector<std::string> argv, const Setting& setting = {});

// A system call a traced program is about to make.
struct SystemCall {
  pid_t pid;
  long number;
  unsigned long long args[6];
};

// Runs a program started traced one system call at a time until `at`
// answers true at the entry of one, calls `act` while the program stands
// still there, and lets it go on. False when the program ends first or
// `act` fails.
bool ActAtSystemCall(pid_t pid, const std::function<bool(const SystemCall&)>& at, const std::function<bool()>& act);

// Whether `dir` holds a file other than `output`.
bool HoldsAnotherFile(const fs::path& dir, const std::string& output);

// Runs a traced program one system call at a time until `dir` holds a file
// other than `output`, calls `act` while it stands still there, and lets it
// go on. False when the program ends first or `act` fails.
bool ActOnceAFileIsMade(pid_t pid, const fs::path& dir, const std::string& output, const std::function<bool()>& act);

// Holds the kernel's protection of sticky folders (fs.protected_regular,
// fs.protected_fifos) still while it lives, for a test whose programs write
// in a sticky folder: a test that changes it locks its files (flock) and
// waits for this shared hold meanwhile.
class ProtectionHeldStill {
 public:
  ProtectionHeldStill();
  ~ProtectionHeldStill();
  ProtectionHeldStill(const ProtectionHeldStill&) = delete;
  ProtectionHeldStill& operator=(const ProtectionHeldStill&) = delete;

 private:
  std::vector<int> fds_;
};

// The kernel's protection of sticky folders: fs.protected_regular, then
// fs.protected_fifos.
extern const char* const kProtectionSettings[2];

// Holds the protection settings for a test that changes them: each locked
// (flock on its file) so that other tests wait, and a process of its own
// that puts back what they were once the test lets go of it or ends,
// however it ends: out of the test's process group and deaf to the
// terminal's signals, it outlives a Ctrl-C, and holds the locks until the
// settings are back.
class KernelSettings {
 public:
  KernelSettings();
  ~KernelSettings();
  KernelSettings(const KernelSettings&) = delete;
  KernelSettings& operator=(const KernelSettings&) = delete;

  bool guarded() const { return guard_ > 0; }

  static bool Put(const char* setting, const std::string& value);

 private:
  std::vector<int> locks_;
  std::vector<std::string> old_;
  pid_t guard_ = -1;
  int release_ = -1;
};

// Whether the build made `program`: the card benchmark is not built for the device.
bool Built(const std::string& program);

std::string Path(const std::string& program);

// The inputs the programs are given, made anew for each test in a folder
// of the test process's own.
class Programs : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Write(const std::string& name, const std::string& bytes);
  void Sparse(const std::string& name, const std::string& head, off_t size);

  // "{NAME}" in an argument becomes the file NAME of the fixture.
  std::vector<std::string> Expand(const std::vector<std::string>& args) const;

  // Each run gets an empty folder of its own, to show what it wrote.
  fs::path FreshDir();

  // The dictionary qdf-write makes of words.txt.
  std::string Dictionary();

  fs::path root_;
  int runs_ = 0;
};

}  // namespace cli_convention
