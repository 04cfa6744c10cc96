// The kernel's protection of files in shared folders (fs.protected_regular
// and fs.protected_fifos) decides for the programs as it decides for the
// shell's ">": an existing file of another owner in a sticky folder is
// written, or refused for its cause, exactly where the shell's is. The
// settings are the whole machine's: the test sets each level in turn and
// a guard process puts them back when it ends, however it ends; CTest runs
// it alone.
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli_convention.h"

namespace cli_convention {
namespace {

constexpr uid_t kOwner = 65534;  // owns the files written
constexpr uid_t kWriter = 12345;
constexpr gid_t kShared = 4242;  // the group-writable folder's

// Copies what comes out of the FIFO into a file, until the last writer
// closes it.
pid_t StartReader(const fs::path& fifo, const fs::path& into) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(30);
    const int in = open(fifo.c_str(), O_RDONLY);
    const int out = open(into.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char buf[65536];
    ssize_t n;
    while (in >= 0 && (n = read(in, buf, sizeof buf)) > 0) {
      if (write(out, buf, static_cast<size_t>(n)) != n) _exit(1);
    }
    _exit(0);
  }
  return pid;
}

// Lets a reader still waiting for a writer go: one opens and closes, once
// the reader has come to its open (on a loaded machine it may not have yet).
void EndReader(const fs::path& fifo, pid_t reader) {
  for (;;) {
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      close(fd);
      break;
    }
    if (errno != ENXIO) {
      kill(reader, SIGKILL);
      break;
    }
    if (waitpid(reader, nullptr, WNOHANG) == reader) return;
    usleep(1000);
  }
  waitpid(reader, nullptr, 0);
}

TEST_F(Programs, ASharedFoldersProtectionDecidesAsForTheShell) {
  if (geteuid() != 0) GTEST_SKIP() << "cannot make files of other owners: not root";
  if (*kEmulator) GTEST_SKIP() << "the emulator stands between the programs and the kernel";
  const std::string dictionary = Dictionary();
  Write("dictionary.qdf", dictionary);
  KernelSettings settings;
  ASSERT_TRUE(settings.guarded());
  enum Kind { kFile, kFifo };
  enum Folder { kWorldWritable, kGroupWritable };
  int row = 0, passed = 0, skipped = 0;
  for (const Kind kind : {kFile, kFifo}) {
    const char* setting = kProtectionSettings[kind];
    for (const char* level : {"0", "1", "2"}) {
      if (!KernelSettings::Put(setting, level)) {
        std::printf("SKIP %s at %s: cannot be set here: %s\n", setting, level, strerror(errno));
        ++skipped;
        continue;
      }
      for (const Folder folder : {kWorldWritable, kGroupWritable}) {
        for (const bool asRoot : {true, false}) {
          // The writer must reach the group's folder: root alone does.
          if (folder == kGroupWritable && !asRoot) continue;
          const std::string sentence = std::string(asRoot ? "root" : "another user") + " writes another user's " +
                                       (kind == kFifo ? "FIFO" : "file") + " in a " +
                                       (folder == kWorldWritable ? "world" : "group") + "-writable sticky folder, " +
                                       setting + " at " + level;
          // The shell's write, then the program's, each on a fixture of its own.
          Outcome outcomes[2];
          std::string wrote[2], bytes[2];
          for (int writer = 0; writer < 2; ++writer) {
            const fs::path dir = root_ / ("shared" + std::to_string(row) + "_" + std::to_string(writer));
            fs::create_directories(dir);
            EXPECT_EQ(chown(dir.c_str(), 0, kShared), 0);
            EXPECT_EQ(chmod(dir.c_str(), folder == kWorldWritable ? 01777 : 01770), 0);
            const fs::path out = dir / "out.qdf";
            if (kind == kFifo) {
              EXPECT_EQ(mkfifo(out.c_str(), 0666), 0);
            } else {
              Write(out.lexically_relative(root_).string(), "old");
            }
            EXPECT_EQ(chown(out.c_str(), kOwner, kOwner), 0);
            EXPECT_EQ(chmod(out.c_str(), 0666), 0);
            const fs::path read = dir.string() + ".read";
            const pid_t reader = kind == kFifo ? StartReader(out, read) : -1;
            Setting as;
            as.unprivileged = !asRoot;
            as.user = kWriter;
            as.group = kWriter;
            outcomes[writer] =
                writer == 0 ? RunIn(FreshDir(),
                                    {"/bin/sh", "-c", "exec cat \"$0\" >\"$1\"", (root_ / "dictionary.qdf").string(),
                                     out.string()},
                                    as)
                            : RunIn(FreshDir(), {Path("qdf-write"), (root_ / "words.txt").string(), out.string()}, as);
            if (reader > 0) EndReader(out, reader);
            wrote[writer] = kind == kFifo ? Slurp(read) : Slurp(out);
            struct stat st {};
            bytes[writer] =
                lstat(out.c_str(), &st) == 0 ? std::to_string(st.st_uid) + " " + std::to_string(st.st_mode) : "gone";
          }
          ++row;
          const bool shellWrote = outcomes[0].exitCode == 0;
          const bool same = (outcomes[1].exitCode == 0) == shellWrote && bytes[0] == bytes[1] &&
                            (shellWrote ? wrote[1] == dictionary : wrote[1] == (kind == kFifo ? "" : "old"));
          const bool named = shellWrote || outcomes[1].err.find(strerror(EACCES)) != std::string::npos;
          EXPECT_TRUE(same) << sentence << ": the shell " << (shellWrote ? "wrote" : "was refused")
                            << ", qdf-write exited " << outcomes[1].exitCode << " leaving " << wrote[1].size()
                            << " bytes (" << bytes[1] << ", the shell's " << bytes[0] << ")\n"
                            << outcomes[1].err;
          EXPECT_TRUE(named) << sentence << ": the refusal names its cause\n" << outcomes[1].err;
          passed += same && named;
          std::printf("%s %s: %s\n", same && named ? "PASS" : "FAIL", sentence.c_str(),
                      shellWrote ? "written" : "refused");
          std::fflush(stdout);
        }
      }
    }
  }
  std::printf("%d rows, %d passed, %d failed, %d levels skipped\n", row, passed, row - passed, skipped);
}

// The guard that puts the settings back outlives a Ctrl-C at the terminal,
// which reaches the whole process group of the test. Stand-in files,
// bind-mounted over the settings in a mount namespace of the test's own,
// take what it writes; the guard holds their locks until it has put them
// back.
TEST_F(Programs, TheSettingsComeBackAfterACtrlC) {
  if (geteuid() != 0) GTEST_SKIP() << "cannot mount stand-ins over the settings: not root";
  std::vector<fs::path> standIns;
  for (int i = 0; i < 2; ++i) {
    standIns.push_back(root_ / ("setting" + std::to_string(i)));
    Write(standIns.back().filename().string(), "2\n");
  }
  int ready[2];
  ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
  const pid_t test = fork();
  if (test == 0) {
    // A job of a shell: a process group of its own.
    setpgid(0, 0);
    close(ready[0]);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(2);
    for (int i = 0; i < 2; ++i) {
      if (mount(standIns[i].c_str(), kProtectionSettings[i], nullptr, MS_BIND, nullptr) != 0) _exit(3);
    }
    const KernelSettings settings;
    if (!settings.guarded() || !KernelSettings::Put(kProtectionSettings[0], "0") ||
        !KernelSettings::Put(kProtectionSettings[1], "1") || write(ready[1], "r", 1) != 1)
      _exit(4);
    for (;;) pause();
  }
  close(ready[1]);
  char c = 0;
  const bool started = read(ready[0], &c, 1) == 1;
  close(ready[0]);
  if (started) kill(-test, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(test, &status, 0), test);
  ASSERT_TRUE(started) << "the test's stand-in did not start: exit " << WEXITSTATUS(status);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  for (const fs::path& standIn : standIns) {
    const int fd = open(standIn.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX), 0);
    close(fd);
    EXPECT_EQ(Slurp(standIn), "2\n") << standIn.filename() << " is put back";
  }
}

}  // namespace
}  // namespace cli_convention
