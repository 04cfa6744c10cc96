// Runs the programs of the build in the settings their users meet beside
// the plain one: other users and groups, access lists, sticky and locked
// folders, a user namespace, a PID namespace under its parent's /proc, no
// /proc at all. What they write must grant what the shell's ">" would
// leave granted, and what names their own descriptors must stay theirs.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_convention.h"

namespace cli_convention {
namespace {

constexpr char kAccessListName[] = "system.posix_acl_access";

// user::rw- user:65534:r-- group::--- mask::r-- other::---, as setfacl
// stores it: the mode's group bits are the mask, not the group's entry.
std::string NobodyMayRead() {
  const struct {
    uint16_t tag, perm;
    uint32_t id;
  } entries[] = {
      {0x01, 6, 0xFFFFFFFF}, {0x02, 4, 65534}, {0x04, 0, 0xFFFFFFFF}, {0x10, 4, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}};
  std::string bytes("\x02\x00\x00\x00", 4);
  for (const auto& e : entries) bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
  return bytes;
}

std::string Attribute(const fs::path& file, const char* name) {
  std::string value(256, '\0');
  const ssize_t n = getxattr(file.c_str(), name, value.data(), value.size());
  value.resize(static_cast<size_t>(std::max<ssize_t>(n, 0)));
  return value;
}

// A replaced file keeps what the shell's ">" keeps, whoever writes it and
// wherever: its owner, group, mode, access list and extended attributes,
// and its other names, which see the new bytes. The set-user-ID and
// set-group-ID bits go, which would vouch for bytes their owner never saw.
TEST_F(Programs, AReplacedFileKeepsWhatTheShellKeeps) {
  if (geteuid() != 0) GTEST_SKIP() << "files of other owners, and other users, need root";
  const ProtectionHeldStill held;
  constexpr uid_t kNobody = 65534, kSomeone = 1234, kUser = 12345;
  constexpr gid_t kNogroup = 65534, kUsers = 100, kShared = 4242;
  enum Writer { kRoot, kNobodyInUsers, kNobodyAlone, kUserOfUsers, kRootOfItsOwnNamespace };
  enum Folder { kOpen, kSticky, kLocked, kUsersFolder };
  // NobodyMayRead() and an attribute user.note, kept; or file capabilities, dropped.
  enum Attributes { kPlain, kAccessList, kCapabilities };
  const struct {
    const char* sentence;
    const char* program;
    Writer writer;
    Folder folder;
    uid_t owner;  // before, and as the shell's ">" leaves it
    gid_t group;
    mode_t mode;
    Attributes attributes;
    bool secondName;
    mode_t modeAfter;
  } rows[] = {
      {"root's own set-user-ID file loses the bit", "qdf-write", kRoot, kOpen, 0, 0, 04755, kPlain, false, 0755},
      {"root's own set-user-ID, set-group-ID file loses both", "qdf-write", kRoot, kOpen, 0, 0, 06775, kPlain, false,
       0775},
      {"another user's set-user-ID file keeps its owner and group, not the bit", "qdf-write", kRoot, kOpen, kNobody,
       kNogroup, 04755, kPlain, false, 0755},
      {"another user's crop keeps its owner and group, not the set-ID bits", "krd-cli", kRoot, kOpen, kNobody, kNogroup,
       06755, kPlain, false, 0755},
      {"another user's set-user-ID file of file capabilities loses both", "qdf-write", kRoot, kOpen, kNobody, kNogroup,
       04755, kCapabilities, false, 0755},
      {"a user's own file of a group the user is in keeps that group", "qdf-write", kNobodyInUsers, kOpen, kNobody,
       kUsers, 0660, kPlain, false, 0660},
      {"another user's file of a group the writer is in keeps its owner", "qdf-write", kNobodyInUsers, kOpen, kSomeone,
       kUsers, 0666, kPlain, false, 0666},
      {"another user's file of a group the writer is not in keeps its owner and group", "qdf-write", kNobodyAlone,
       kOpen, kSomeone, kUsers, 0666, kPlain, false, 0666},
      {"a user's own file of a group the user has left keeps that group from the user's group", "qdf-write",
       kUserOfUsers, kUsersFolder, kUser, kShared, 0640, kPlain, false, 0640},
      {"a file with an access list keeps it, and its attributes", "qdf-write", kRoot, kOpen, 0, 0, 0640, kAccessList,
       false, 0640},
      {"a crop with an access list keeps it", "krd-cli", kRoot, kOpen, kNobody, kNogroup, 0640, kAccessList, false,
       0640},
      {"a file of two names is written under both", "qdf-write", kRoot, kOpen, kNobody, kNogroup, 0644, kPlain, true,
       0644},
      {"another user's writable file in a sticky folder is written", "qdf-write", kNobodyAlone, kSticky, 0, 0, 0666,
       kPlain, false, 0666},
      {"a writable file in a folder the writer may not write is written", "qdf-write", kNobodyAlone, kLocked, kNobody,
       kNogroup, 0644, kPlain, false, 0644},
      {"a file whose owner a user namespace does not map is written", "qdf-write", kRootOfItsOwnNamespace, kOpen,
       kSomeone, kSomeone, 0666, kPlain, false, 0666},
  };
  for (const auto& row : rows) {
    // The emulator runs threads, and a process of several threads cannot
    // enter a user namespace of its own; the host build runs this row.
    if (row.writer == kRootOfItsOwnNamespace && *kEmulator) continue;
    const fs::path dir = FreshDir();
    const bool crop = std::string(row.program) == "krd-cli";
    const fs::path output = dir / (crop ? "crop.ppm" : "out.qdf");
    std::ofstream(output) << "old";
    ASSERT_EQ(chown(output.c_str(), row.owner, row.group), 0) << row.sentence;
    ASSERT_EQ(chmod(output.c_str(), row.mode), 0) << row.sentence;
    const std::string list = NobodyMayRead();
    // cap_net_raw permitted and effective, as setcap stores it.
    const std::string capabilities("\x01\x00\x00\x02\x00\x20\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00",
                                   20);
    if (row.attributes == kCapabilities) {
      ASSERT_EQ(setxattr(output.c_str(), "security.capability", capabilities.data(), capabilities.size(), 0), 0)
          << std::strerror(errno);
    } else if (row.attributes == kAccessList) {
      ASSERT_EQ(setxattr(output.c_str(), kAccessListName, list.data(), list.size(), 0), 0) << std::strerror(errno);
      ASSERT_EQ(setxattr(output.c_str(), "user.note", "kept", 4, 0), 0) << std::strerror(errno);
    }
    if (row.secondName) fs::create_hard_link(output, dir / "other");
    Setting setting;
    setting.unprivileged = row.writer != kRoot && row.writer != kRootOfItsOwnNamespace;
    setting.ownUserNamespace = row.writer == kRootOfItsOwnNamespace;
    if (row.writer == kNobodyInUsers) setting.groups = {kUsers};
    if (row.writer == kUserOfUsers) setting.user = kUser, setting.group = kUsers;
    const mode_t folderMode = row.folder == kSticky ? 01777 : row.folder == kLocked ? 0555 : 0777;
    ASSERT_EQ(chmod(dir.c_str(), folderMode), 0);
    if (row.folder == kUsersFolder) {
      ASSERT_EQ(chown(dir.c_str(), kUser, kUsers), 0);
    }
    const std::vector<std::string> args =
        crop ? std::vector<std::string>{Path("krd-cli"), "--data",        kClassifierData,
                                        "--crop",        output.string(), kCardSample}
             : std::vector<std::string>{Path("qdf-write"), (root_ / "words.txt").string(), output.string()};
    const Outcome r = RunIn(dir, args, setting);
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(r.exitCode, 0) << row.sentence << "\n" << r.err;
    EXPECT_EQ(Slurp(output).substr(0, 3), crop ? "P6\n" : "QDW") << row.sentence;
    struct stat st {};
    ASSERT_EQ(stat(output.c_str(), &st), 0) << row.sentence;
    EXPECT_EQ(st.st_uid, row.owner) << row.sentence;
    EXPECT_EQ(st.st_gid, row.group) << row.sentence;
    EXPECT_EQ(st.st_mode & 07777, row.modeAfter) << row.sentence << std::oct << ": " << (st.st_mode & 07777);
    EXPECT_EQ(Attribute(output, kAccessListName), row.attributes == kAccessList ? list : "") << row.sentence;
    EXPECT_EQ(Attribute(output, "user.note"), row.attributes == kAccessList ? "kept" : "") << row.sentence;
    EXPECT_EQ(Attribute(output, "security.capability"), "") << row.sentence;
    EXPECT_EQ(st.st_nlink, row.secondName ? 2u : 1u) << row.sentence;
    if (row.secondName) {
      EXPECT_TRUE(Slurp(dir / "other") == Slurp(output)) << row.sentence << ": both names";
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
      EXPECT_TRUE(entry.path() == output || entry.path() == dir / "other") << row.sentence << ": " << entry.path();
    }
  }
}

// The new file that replaces another is its writer's alone until it has the
// old file's owner and group; only then does it get the old mode, so that
// the writer's own group never holds it with the old group's rights.
TEST_F(Programs, AReplacingFileTakesItsOwnerAndGroupBeforeItsMode) {
  if (*kEmulator) GTEST_SKIP() << "the program is traced, not the emulator";
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kShared = 4242;
  const fs::path dir = FreshDir();
  std::ofstream(dir / "out.qdf") << "old";
  ASSERT_EQ(chown((dir / "out.qdf").c_str(), kNobody, kShared), 0);
  ASSERT_EQ(chmod((dir / "out.qdf").c_str(), 0660), 0);
  Setting setting;
  setting.traced = true;
  bool seen = false;
  std::string atMode;  // what the new file was when its mode was set
  setting.whileRunning = [&](pid_t pid) {
    seen = ActAtSystemCall(
        pid, [](const SystemCall& call) { return call.number == SYS_fchmod; },
        [&] {
          for (const auto& entry : fs::directory_iterator(dir)) {
            struct stat st {};
            if (entry.path().filename() == "out.qdf" || stat(entry.path().c_str(), &st) != 0) continue;
            atMode =
                std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " " + std::to_string(st.st_mode & 0777);
          }
          return true;
        });
  };
  const Outcome r = RunIn(dir, {Path("qdf-write"), (root_ / "words.txt").string(), "out.qdf"}, setting);
  EXPECT_TRUE(seen) << "the mode is set";
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(atMode, "65534:4242 " + std::to_string(0600)) << "owner, group and mode of the new file as it got its mode";
}

// How a program is run in a setting of OwnDescriptorsStayOwn: its standard
// output appended to, or its standard input a FIFO whose writer has gone.
struct NamespaceRow {
  const char* sentence;
  std::vector<std::string> args;
  bool finishedFifo;  // standard input is a FIFO whose writer wrote the ink and went
  bool appended;      // standard output is opened with ">>" on a line
  enum Written { kAnswer, kDictionaryOnStandardOutput, kDictionaryInOutQdf } written;
};

class OwnDescriptorsStayOwn : public Programs {
 protected:
  void Check(const NamespaceRow& row, Setting setting, const std::string& where) {
    const std::string kBefore = "earlier entry\n";
    const std::string sentence = std::string(row.sentence) + ", " + where;
    std::vector<std::string> argv = Expand(row.args);
    argv[0] = Path(argv[0]);
    const fs::path dir = FreshDir();
    if (row.appended) {
      setting.output = Setting::kAppendToFile;
      setting.before = kBefore;
    }
    int fifo = -1;
    if (row.finishedFifo) {
      const fs::path name = dir.parent_path() / (dir.filename().string() + ".fifo");
      ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
      fifo = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      const int writer = open(name.c_str(), O_WRONLY | O_CLOEXEC);
      const std::string ink = Slurp(kInkSample);
      ASSERT_EQ(write(writer, ink.data(), ink.size()), static_cast<ssize_t>(ink.size()));
      close(writer);
      ASSERT_EQ(fcntl(fifo, F_SETFL, 0), 0);
      setting.standardInput = fifo;
    }
    // A program that waits for good is ended, and fails the row.
    setting.whileRunning = [](pid_t pid) {
      for (int i = 0; i < 600; ++i) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
          return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      kill(pid, SIGKILL);
    };
    const Outcome r = RunIn(dir, argv, setting);
    if (fifo >= 0) close(fifo);
    EXPECT_EQ(r.exitCode, 0) << sentence << "\n" << r.err;
    const std::string held = row.appended ? kBefore : "";
    EXPECT_EQ(r.out.substr(0, held.size()), held) << sentence << ": what standard output held is kept";
    const std::string written = r.out.substr(std::min(held.size(), r.out.size()));
    switch (row.written) {
      case NamespaceRow::kAnswer: EXPECT_EQ(written, Answer()) << sentence; break;
      case NamespaceRow::kDictionaryInOutQdf: EXPECT_TRUE(Slurp(dir / "out.qdf") == Dictionary()) << sentence; break;
      case NamespaceRow::kDictionaryOnStandardOutput:
        EXPECT_TRUE(written == Dictionary()) << sentence << ": " << written.size() << " bytes";
        break;
    }
  }

 private:
  // inkrec-cli's answer for the sample ink, read as a plain file.
  std::string Answer() {
    if (answer_.empty()) answer_ = RunIn(FreshDir(), {Path("inkrec-cli"), "--lang", "130", kInkSample}).out;
    return answer_;
  }
  std::string answer_;
};

// In a PID namespace of its own under its parent's /proc, as sandboxes bind
// it, /proc numbers the program otherwise than getpid(): what names its own
// descriptors stays its own. An output appended to is not truncated; a FIFO
// whose writer has gone is read to its end.
TEST_F(OwnDescriptorsStayOwn, InAPidNamespaceUnderItsParentsProc) {
  if (*kEmulator) GTEST_SKIP() << "the emulator's namespaces are not the program's";
  if (!CanForkAsInit()) GTEST_SKIP() << "no PID namespace can be made here";
  const NamespaceRow rows[] = {
      {"qdf-write to /dev/stdout appends",
       {"qdf-write", "{words.txt}", "/dev/stdout"},
       false,
       true,
       NamespaceRow::kDictionaryOnStandardOutput},
      {"qdf-write to /proc/self/fd/1 appends",
       {"qdf-write", "{words.txt}", "/proc/self/fd/1"},
       false,
       true,
       NamespaceRow::kDictionaryOnStandardOutput},
      {"inkrec-cli reads /dev/stdin of a FIFO its writer has left",
       {"inkrec-cli", "--lang", "130", "/dev/stdin"},
       true,
       false,
       NamespaceRow::kAnswer},
  };
  Setting setting;
  setting.init = true;
  for (const NamespaceRow& row : rows) Check(row, setting, "in a PID namespace");
}

// Where no /proc is mounted (a chroot, a minimal container), a plain file is
// read and written, and /dev's names of the program's descriptors still
// name them. AddressSanitizer cannot run there: CI runs it in a build
// without the sanitizers.
TEST_F(OwnDescriptorsStayOwn, WithoutProc) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reads /proc to start";
#endif
  if (*kEmulator) GTEST_SKIP() << "the emulator's mounts are not the program's";
  if (geteuid() != 0) GTEST_SKIP() << "unmounting /proc needs root";
  const NamespaceRow rows[] = {
      {"inkrec-cli reads a file", {"inkrec-cli", "--lang", "130", "{ink}"}, false, false, NamespaceRow::kAnswer},
      {"qdf-write reads a file and writes one",
       {"qdf-write", "{words.txt}", "out.qdf"},
       false,
       false,
       NamespaceRow::kDictionaryInOutQdf},
      {"qdf-write to /dev/fd/1 appends",
       {"qdf-write", "{words.txt}", "/dev/fd/1"},
       false,
       true,
       NamespaceRow::kDictionaryOnStandardOutput},
      {"inkrec-cli reads /dev/stdin of a FIFO its writer has left",
       {"inkrec-cli", "--lang", "130", "/dev/stdin"},
       true,
       false,
       NamespaceRow::kAnswer},
  };
  Setting setting;
  setting.withoutProc = true;
  for (const NamespaceRow& row : rows) Check(row, setting, "without /proc");
}

// A descriptor's name is read as the kernel reads it: /dev/fd/01 names no
// descriptor, as open() finds none there.
TEST_F(Programs, ADescriptorIsNamedAsTheKernelNamesIt) {
  const struct {
    const char* sentence;
    std::vector<std::string> args;
    int exitCode;
    std::string error;
  } rows[] = {
      {"qdf-write to /dev/fd/01",
       {"qdf-write", "{words.txt}", "/dev/fd/01"},
       1,
       "qdf-write: /dev/fd/01: cannot open: No such file or directory\n"},
      {"inkrec-cli from /dev/fd/00",
       {"inkrec-cli", "/dev/fd/00"},
       kFileError,
       "inkrec-cli: /dev/fd/00: cannot open: No such file or directory\n"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> argv = Expand(row.args);
    argv[0] = Path(argv[0]);
    Setting setting;
    setting.piped = true;
    setting.input = Slurp(kInkSample);
    const Outcome r = RunIn(FreshDir(), argv, setting);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    EXPECT_EQ(r.err, row.error) << row.sentence;
    EXPECT_EQ(r.out, "") << row.sentence;
  }
}

// An output is judged once, by the file its path opens: a name moved to
// another file after that leaves the other file as it was.
TEST_F(Programs, AnOutputIsWrittenToTheFileItWasJudgedOn) {
  if (*kEmulator) GTEST_SKIP() << "the program is traced, not the emulator";
  const fs::path dir = FreshDir();
  std::ofstream(dir / "victim") << "keep";
  fs::create_symlink("/dev/null", dir / "out");
  fs::create_symlink("victim", dir / "moved");
  Setting setting;
  setting.traced = true;
  bool moved = false;
  // The program asks where standard output stands once it has judged its output.
  setting.whileRunning = [&](pid_t pid) {
    moved = ActAtSystemCall(
        pid,
        [](const SystemCall& call) { return call.number == SYS_fcntl && call.args[0] == 1 && call.args[1] == F_GETFL; },
        [&] { return rename((dir / "moved").c_str(), (dir / "out").c_str()) == 0; });
  };
  const Outcome r = RunIn(dir, {Path("qdf-write"), (root_ / "words.txt").string(), "out"}, setting);
  EXPECT_TRUE(moved);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Slurp(dir / "victim"), "keep") << "the file the name moved to is left as it was";
}

}  // namespace
}  // namespace cli_convention
