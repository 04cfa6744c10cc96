// Runs the programs on small file systems of each kind, made on loop
// devices in a mount namespace of the test's own (nothing stays mounted if
// it dies), filled to the brim: a rewrite that does not fit leaves the old
// file whole and gives back every block it took, and a signal during an
// in-place write leaves a whole file. Each file system that cannot be made
// here is printed, and its rows skipped.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_convention.h"
#include "loop_filesystems.h"

namespace cli_convention {
namespace {

constexpr uid_t kOther = 65534;  // the owner of the file another user writes
constexpr uid_t kWriter = 12345;

class FileSystems : public Programs {
 protected:
  // The road a rewrite takes: a file of one name is replaced; one of two
  // hard links, or another user's file in a sticky folder that the writer
  // may write but not replace, is written in place.
  enum Road { kOneName, kTwoLinks, kOtherUsersFile };
  enum Size { kLarger, kSameSize, kSmaller };
  enum Program { kQdfWrite, kKrdCli };

  static const char* Name(Road road) {
    return road == kOneName    ? "one name"
           : road == kTwoLinks ? "two hard links"
                               : "another user's file in a sticky folder";
  }
  static const char* Name(Size size) {
    return size == kLarger ? "larger" : size == kSameSize ? "of the same size" : "smaller";
  }

  void SetUp() override {
    Programs::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "cannot make file systems: not root";
    if (*kEmulator) GTEST_SKIP() << "the emulator stands between the programs and the file systems";
    if (const std::string why = MountImages(root_ / "fs"); !why.empty())
      GTEST_SKIP() << "cannot make file systems: " << why;
    images_ = root_ / "fs";
    std::string list;
    for (int i = 0; i < 26 * 26 * 26; ++i)
      list += std::string{char('a' + i % 26), char('a' + i / 26 % 26), char('a' + i / 676)} + "ing\n";
    Write("list.txt", list);
    const fs::path ref = FreshDir();
    ASSERT_EQ(RunIn(ref, Args(kQdfWrite, ref / "new.qdf")).exitCode, 0);
    ASSERT_EQ(RunIn(ref, Args(kKrdCli, ref / "new.ppm")).exitCode, 0);
    expected_[kQdfWrite] = Slurp(ref / "new.qdf");
    expected_[kKrdCli] = Slurp(ref / "new.ppm");
  }
  void TearDown() override {
    if (!images_.empty()) UnmountImages(images_);
    Programs::TearDown();
  }

  std::vector<std::string> Args(Program program, const fs::path& output) const {
    if (program == kKrdCli) return {Path("krd-cli"), "--data", kClassifierData, "--crop", output.string(), kCardSample};
    return {Path("qdf-write"), (root_ / "list.txt").string(), output.string()};
  }

  // Lays out the old file of a road in `dir`; the names it made.
  std::vector<std::string> Lay(Road road, const fs::path& dir, const std::string& output, const std::string& old,
                               Setting& setting) {
    const fs::path file = dir / output;
    std::ofstream(file, std::ios::binary) << old;
    std::vector<std::string> names{output};
    if (road == kTwoLinks) {
      fs::create_hard_link(file, dir / "link");
      names.push_back("link");
    }
    if (road == kOtherUsersFile) {
      // The folder is the file's owner's: the kernel's protection of
      // shared folders lets the writer open it.
      EXPECT_EQ(chown(dir.c_str(), kOther, kOther), 0);
      EXPECT_EQ(chmod(dir.c_str(), 01777), 0);
      EXPECT_EQ(chown(file.c_str(), kOther, kOther), 0);
      EXPECT_EQ(chmod(file.c_str(), 0666), 0);
      setting.unprivileged = true;
      setting.user = kWriter;
      setting.group = kWriter;
    }
    return names;
  }

  fs::path images_;
  std::string expected_[2];
};

// A rewrite on a full disk fails with the old file whole, its blocks and
// the disk's free room as they were, and no part file left; or, where it
// needs no more room than it has (in place, no larger), writes the new
// bytes whole.
TEST_F(FileSystems, AFullDiskLeavesTheOldFileAsItWas) {
  // Less than any output here: a write that needs new room meets the end.
  constexpr size_t kRoom = 16 << 10;
  const ProtectionHeldStill held;
  for (const std::string kind : {"ext2", "ext3", "ext4", "xfs", "btrfs", "tmpfs"}) {
    const FileSystem disk(kind, images_, FreshDir());
    if (!disk.why().empty()) {
      Say("SKIP " + kind + ": cannot make it: " + disk.why());
      continue;
    }
    int row = 0;
    for (const Program program : {kQdfWrite, kKrdCli}) {
      for (const Road road : {kOneName, kTwoLinks, kOtherUsersFile}) {
        for (const Size size : {kLarger, kSameSize, kSmaller}) {
          // krd-cli's crop, megabytes long, takes the same road as
          // qdf-write's dictionary: shown where it needs new room alone.
          if (program == kKrdCli && size != kLarger) continue;
          const std::string& fresh = expected_[program];
          const std::string output = program == kKrdCli ? "crop.ppm" : "dict.qdf";
          const std::string sentence = kind + ": " + (program == kKrdCli ? "krd-cli --crop" : "qdf-write") +
                                       " rewrites " + Name(road) + " " + Name(size) + " on a disk of 16 KiB free";
          const size_t oldSize = size == kLarger     ? fresh.size() / 2
                                 : size == kSameSize ? fresh.size()
                                                     : fresh.size() * 2;
          std::string old(oldSize, 'o');
          for (size_t i = 0; i < old.size(); i += 4096) old[i] = static_cast<char>('0' + i / 4096 % 10);
          const fs::path dir = disk.dir() / ("row" + std::to_string(row++));
          fs::create_directories(dir);
          Setting setting;
          const std::vector<std::string> names = Lay(road, dir, output, old, setting);
          disk.Fill(disk.dir() / "filler", kRoom);
          const FileState before = StateOf(dir / output);
          const long long freeBefore = disk.Free();
          const Outcome r = RunIn(FreshDir(), Args(program, dir / output), setting);
          const FileState after = StateOf(dir / output);
          const long long freeAfter = disk.Free();
          bool right = true;
          const auto expect = [&](bool ok, const std::string& what) {
            EXPECT_TRUE(ok) << sentence << ": " << what << "\n" << r.err;
            right = right && ok;
          };
          if (r.exitCode == 0) {
            expect(after.bytes == fresh, "the new file is whole (" + std::to_string(after.bytes.size()) + " of " +
                                             std::to_string(fresh.size()) + " bytes)");
          } else {
            expect(after.bytes == old, "the old bytes are kept (" + std::to_string(after.bytes.size()) + " bytes, " +
                                           std::to_string(old.size()) + " before)");
            // ext4 keeps with the file the block of its extent index that a
            // write past the end in scattered pieces made: no data of its own,
            // and a file cut back does not give it up.
            const long long index = kind == "ext4" ? disk.Block() : 0;
            expect(after.blocks >= before.blocks && after.blocks <= before.blocks + index,
                   "the file's blocks are given back (du " + std::to_string(before.blocks / 1024) + " -> " +
                       std::to_string(after.blocks / 1024) + " KiB)");
            expect(freeAfter <= freeBefore && freeAfter >= freeBefore - index,
                   "the disk's free room is given back (" + std::to_string(freeBefore / 1024) + " -> " +
                       std::to_string(freeAfter / 1024) + " KiB)");
          }
          expect(after.uid == before.uid, "the owner is kept");
          if (road == kTwoLinks)
            expect(StateOf(dir / "link").bytes == after.bytes && after.links == 2, "the link holds it");
          const std::vector<std::string> left = OthersIn(dir, names);
          expect(left.empty(), "no part file is left" + (left.empty() ? "" : ": " + left.front()));
          Say(std::string(right ? "PASS " : "FAIL ") + sentence + ": " +
              (r.exitCode == 0 ? "written" : "refused: " + r.err.substr(0, r.err.find('\n'))));
          fs::remove(disk.dir() / "filler");
          fs::remove_all(dir);
        }
      }
    }
  }
}

// A signal that ends the program while it writes a file in place leaves the
// old bytes or the new ones, whole.
TEST_F(FileSystems, ASignalDuringAnInPlaceWriteLeavesAWholeFile) {
  for (const std::string kind : {"ext2", "ext4", "xfs", "btrfs", "tmpfs"}) {
    const FileSystem disk(kind, images_, FreshDir());
    if (!disk.why().empty()) {
      Say("SKIP " + kind + ": cannot make it: " + disk.why());
      continue;
    }
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
      const std::string sentence =
          kind + ": qdf-write given " + strsignal(sig) + " as it writes two hard links in place";
      const fs::path dir = disk.dir() / "row";
      fs::create_directories(dir);
      const std::string old(expected_[kQdfWrite].size() / 2, 'o');
      Setting setting;
      const std::vector<std::string> names = Lay(kTwoLinks, dir, "dict.qdf", old, setting);
      const std::string target = (dir / "dict.qdf").string();
      setting.traced = true;
      bool sent = false;
      // At the first call that changes the file.
      setting.whileRunning = [&](pid_t pid) {
        sent = ActAtSystemCall(
            pid,
            [&](const SystemCall& call) {
              const long changes[] = {SYS_write,     SYS_writev,    SYS_pwrite64, SYS_pwritev,        SYS_pwritev2,
                                      SYS_ftruncate, SYS_fallocate, SYS_sendfile, SYS_copy_file_range};
              if (std::find(std::begin(changes), std::end(changes), call.number) == std::end(changes)) return false;
              std::error_code ec;
              const fs::path fd = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(call.args[0]);
              return fs::read_symlink(fd, ec).string() == target;
            },
            [&] { return kill(pid, sig) == 0; });
      };
      const Outcome r = RunIn(FreshDir(), Args(kQdfWrite, dir / "dict.qdf"), setting);
      const FileState after = StateOf(dir / "dict.qdf");
      EXPECT_TRUE(sent) << sentence << ": the program never wrote the file";
      EXPECT_EQ(r.exitCode, 128 + sig) << sentence << "\n" << r.err;
      EXPECT_TRUE(after.bytes == old || after.bytes == expected_[kQdfWrite])
          << sentence << ": the file holds " << after.bytes.size() << " bytes, neither the old nor the new whole";
      EXPECT_EQ(after.links, 2u) << sentence;
      const std::vector<std::string> left = OthersIn(dir, names);
      EXPECT_TRUE(left.empty()) << sentence << ": no part file is left" << (left.empty() ? "" : ": " + left.front());
      Say(std::string(testing::Test::HasFailure() ? "(after a failure) " : "PASS ") + sentence);
      fs::remove_all(dir);
    }
  }
}

}  // namespace
}  // namespace cli_convention
