// Runs the programs on small file systems of each kind, made on loop
// devices in a mount namespace of the test's own (nothing stays mounted if
// it dies), filled to the brim: a rewrite that does not fit leaves the old
// file whole and gives back every block it took, and a signal during an
// in-place write leaves a whole file. Each file system that cannot be made
// here is printed, and its rows skipped.
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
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

// The bytes of a file as its disk holds them: what the page cache holds of
// it dropped first, so that a write the disk refused shows.
std::string OnDisk(const fs::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    (void)!posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
  }
  return Slurp(file);
}

// Whether what a write left keeps the page's promise: the new file whole;
// or, with "cannot write", the old file as it was; or, where the message
// names a journal, the old bytes whole there. Nothing else of the write's
// (".halcyon-*") is left in `folders`. "" when it holds, else what broke
// it; `journal` is told the journal named.
std::string BrokenPromise(const Outcome& r, const std::string& now, const std::string& old, const std::string& fresh,
                          const std::vector<fs::path>& folders, fs::path* journal) {
  const std::string kept = "; its old bytes are kept in ";
  const size_t at = r.err.find(kept);
  *journal = at == std::string::npos ? "" : r.err.substr(at + kept.size(), r.err.find('\n', at) - at - kept.size());
  std::string broken;
  if (r.exitCode == 0 && now != fresh) broken = "exit 0, but the new file is not whole";
  if (r.exitCode != 0 && (r.exitCode != 1 || r.err.find("cannot write") == std::string::npos))
    broken = "exit " + std::to_string(r.exitCode) + " without \"cannot write\"";
  if (r.exitCode == 1 && journal->empty() && now != old)
    broken = "the old bytes are not kept (" + std::to_string(now.size()) + " bytes, " + std::to_string(old.size()) +
             " before)";
  if (r.exitCode == 1 && !journal->empty() && Slurp(*journal) != old)
    broken = "the journal " + journal->string() + " does not hold the old bytes";
  for (const fs::path& folder : folders)
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().starts_with(".halcyon-") && entry.path() != *journal)
        broken = entry.path().filename().string() + " is left";
  return broken;
}

class FileSystems : public Programs {
 protected:
  // The road a rewrite takes: a file of one name is replaced; one of two
  // hard links, or another user's file in a sticky folder that the writer
  // may write but not replace, is written in place.
  enum Road { kOneName, kTwoLinks, kOtherUsersFile, kOwnFileInAFolderItCannotWrite };
  enum Size { kLarger, kSameSize, kSmaller };
  enum Program { kQdfWrite, kKrdCli };

  static const char* Name(Road road) {
    return road == kOneName          ? "one name"
           : road == kTwoLinks       ? "two hard links"
           : road == kOtherUsersFile ? "another user's file in a sticky folder"
                                     : "the user's own file in a folder it cannot write";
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
    if (road == kOwnFileInAFolderItCannotWrite) {
      // Root's folder; the file the user's, which it may write but not read
      // back by others.
      EXPECT_EQ(chmod(dir.c_str(), 0755), 0);
      EXPECT_EQ(chown(file.c_str(), kOther, kOther), 0);
      EXPECT_EQ(chmod(file.c_str(), 0622), 0);
      setting.unprivileged = true;
      setting.user = kOther;
      setting.group = kOther;
    }
    return names;
  }

  // Makes every block the loop devices' images have not written yet fail,
  // as a dying disk does (EIO): the memory file system that holds them
  // filled. FeedImages gives it back.
  void StarveImages() const {
    struct statvfs st {};
    ASSERT_EQ(statvfs(images_.c_str(), &st), 0);
    const unsigned long long used = (st.f_blocks - st.f_bfree) * st.f_frsize;
    const std::string size = "size=" + std::to_string(used + (1 << 20));
    ASSERT_EQ(mount(nullptr, images_.c_str(), nullptr, MS_REMOUNT, size.c_str()), 0) << strerror(errno);
    std::ofstream(images_ / "starve", std::ios::binary) << std::string(2 << 20, 's');
  }
  void FeedImages() const {
    fs::remove(images_ / "starve");
    EXPECT_EQ(mount(nullptr, images_.c_str(), nullptr, MS_REMOUNT, "size=256m"), 0) << strerror(errno);
  }

  // Fills btrfs's metadata with small files, whose bytes it keeps among its
  // records, until it takes no more.
  static void FillMetadata(const FileSystem& disk) {
    const fs::path dir = disk.dir() / "small";
    fs::create_directories(dir);
    const std::string bytes(2000, 'm');
    for (int i = 0;; ++i) {
      const int fd = open((dir / std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) break;
      const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
      if (close(fd) != 0 || !written) break;
      if (i % 1000 == 999) disk.Sync();
    }
    disk.Sync();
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
  for (const std::string kind : {"ext2", "ext3", "ext4", "xfs", "btrfs", "tmpfs"}) {
    // Held one file system at a time, so that a test that changes the
    // settings waits for one, not for them all.
    const ProtectionHeldStill held;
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

// A write in place that fails leaves the old file as it was, and the room
// it took given back; or, where putting the old bytes back fails too, names
// the journal that keeps them. Shown where room was once proven file
// system by file system and the proof failed: a sparse file on ext2 and
// ext3, which fill no hole ahead; on btrfs, which writes every change anew,
// a file in a folder its writer cannot write, a no-copy-on-write file that
// shares its blocks, and a disk whose metadata is full, run after run; and
// a disk that fails every new block, as a dying one does.
TEST_F(FileSystems, AFailedWriteInPlaceLeavesTheOldBytes) {
  enum Old { kWhole, kSparse, kWriteOnly, kNoCopyOnWriteReflinked };
  enum Trouble { kFull, kMetadataFull, kDiskFails };
  const struct {
    const char* kind;
    Old old;
    Road road;
    Trouble trouble;
    size_t room;  // left free for data, or 0 for the disk as made
    int runs;
    bool roomBack;  // a failure gives back the room the write took
  } rows[] = {
      {"ext2", kSparse, kTwoLinks, kFull, 16 << 10, 1, true},
      {"ext3", kSparse, kTwoLinks, kFull, 16 << 10, 1, true},
      {"btrfs", kWhole, kOwnFileInAFolderItCannotWrite, kFull, 16 << 10, 1, false},
      {"btrfs", kWriteOnly, kOwnFileInAFolderItCannotWrite, kFull, 64 << 10, 1, false},
      {"btrfs", kNoCopyOnWriteReflinked, kTwoLinks, kFull, 64 << 10, 1, false},
      {"btrfs", kWhole, kTwoLinks, kMetadataFull, 16 << 10, 3, false},
      {"ext2", kWhole, kTwoLinks, kDiskFails, 0, 1, false},
  };
  const std::string& fresh = expected_[kQdfWrite];
  for (const auto& row : rows) {
    const std::string sentence = std::string(row.kind) + ": qdf-write rewrites " +
                                 (row.old == kSparse                   ? "a sparse file of "
                                  : row.old == kWriteOnly              ? "a write-only file, "
                                  : row.old == kNoCopyOnWriteReflinked ? "a no-copy-on-write file reflinked, "
                                                                       : "") +
                                 Name(row.road) +
                                 (row.trouble == kFull           ? " on a full disk"
                                  : row.trouble == kMetadataFull ? " on a disk whose metadata is full"
                                                                 : " on a disk that fails every new block");
    const FileSystem disk(row.kind, images_, FreshDir());
    if (!disk.why().empty()) {
      Say("SKIP " + sentence + ": cannot make it: " + disk.why());
      continue;
    }
    const fs::path dir = disk.dir() / "row";
    fs::create_directories(dir);
    // Sparse, larger than the new file: its hole lies where the new bytes
    // go. Reflinked, as large: every byte written shares a block.
    std::string old(row.old == kSparse                   ? fresh.size() * 2
                    : row.old == kNoCopyOnWriteReflinked ? fresh.size()
                                                         : fresh.size() / 2,
                    'o');
    if (row.old == kSparse) std::fill(old.begin() + 8, old.end() - 8, '\0');
    Setting setting;
    if (row.old == kNoCopyOnWriteReflinked) {
      // No copy on write is taken by an empty file alone.
      const int fd = open((dir / "dict.qdf").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      int flags = FS_NOCOW_FL;
      ASSERT_EQ(ioctl(fd, FS_IOC_SETFLAGS, &flags), 0) << sentence;
      close(fd);
    }
    const std::vector<std::string> names = Lay(row.road, dir, "dict.qdf", old, setting);
    if (row.old == kWriteOnly) {
      EXPECT_EQ(chmod((dir / "dict.qdf").c_str(), 0222), 0);
    }
    if (row.old == kSparse) {
      fs::resize_file(dir / "dict.qdf", 8);
      fs::resize_file(dir / "dict.qdf", old.size() - 8);
      std::ofstream(dir / "dict.qdf", std::ios::binary | std::ios::app) << old.substr(old.size() - 8);
    }
    if (row.old == kNoCopyOnWriteReflinked) {
      const int from = open((dir / "dict.qdf").c_str(), O_RDONLY | O_CLOEXEC);
      const int to = open((disk.dir() / "copy").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      int flags = FS_NOCOW_FL;
      EXPECT_EQ(ioctl(to, FS_IOC_SETFLAGS, &flags), 0) << sentence;
      EXPECT_EQ(ioctl(to, FICLONE, from), 0) << sentence << ": " << strerror(errno);
      close(from);
      close(to);
    }
    if (row.room > 0) disk.Fill(disk.dir() / "filler", row.room);
    if (row.trouble == kMetadataFull) FillMetadata(disk);
    if (row.trouble == kDiskFails) StarveImages();
    // The temporary folder the program is given, where a journal may go.
    const fs::path temporary = FreshDir();
    fs::permissions(temporary, fs::perms(01777));
    std::vector<std::string> argv = Args(kQdfWrite, dir / "dict.qdf");
    argv.insert(argv.begin(), {SystemProgram("env"), "TMPDIR=" + temporary.string()});
    for (int run = 1; run <= row.runs; ++run) {
      const long long freeBefore = disk.Free();
      const std::string before = OnDisk(dir / "dict.qdf");
      const Outcome r = RunIn(FreshDir(), argv, setting);
      const std::string now = OnDisk(dir / "dict.qdf");
      fs::path journal;
      const std::string broken = BrokenPromise(r, now, before, fresh, {dir, temporary}, &journal);
      EXPECT_EQ(broken, "") << sentence << ", run " << run << "\n" << r.err;
      // But a block or so of the file's map, which a file system keeps once
      // made.
      if (r.exitCode != 0 && journal.empty() && row.roomBack) {
        EXPECT_GE(disk.Free(), freeBefore - std::max(disk.Block(), 4096LL)) << sentence << ": the room is given back";
      }
      if (row.road == kTwoLinks) {
        EXPECT_EQ(StateOf(dir / "link").links, 2u) << sentence;
      }
      EXPECT_LE(now.size(), std::max(old.size(), fresh.size())) << sentence << ", run " << run << ": it never grows";
      Say(std::string(broken.empty() ? "PASS " : "FAIL ") + sentence + ", run " + std::to_string(run) + ": " +
          (r.exitCode == 0 ? "written" : r.err.substr(0, r.err.find('\n'))));
      if (!journal.empty()) fs::remove(journal);
    }
    if (row.trouble == kDiskFails) FeedImages();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

// A rename refused for the name itself, where the kernel tells it ahead (a
// file mounted on its own, as a container's volume gives; a folder that
// keeps its names, chattr's +a or +i), writes the file in place, as ">"
// writes it, and makes no part file there that could not be removed.
TEST_F(FileSystems, AFileNoRenameMayReplaceIsWrittenInPlace) {
  enum Refusal { kBindMounted, kAppendOnlyFolder, kImmutableFolder };
  const struct {
    const char* sentence;
    Refusal refusal;
  } rows[] = {
      {"a file bind-mounted over another", kBindMounted},
      {"a file in an append-only folder", kAppendOnlyFolder},
      {"a file in an immutable folder", kImmutableFolder},
  };
  const FileSystem disk("ext4", images_, FreshDir());
  if (!disk.why().empty()) GTEST_SKIP() << "cannot make ext4: " << disk.why();
  const std::string& fresh = expected_[kQdfWrite];
  for (const auto& row : rows) {
    const fs::path dir = disk.dir() / "row";
    fs::create_directories(dir);
    std::ofstream(dir / "dict.qdf") << "old";
    std::ofstream(dir / "source.qdf") << "source";
    if (row.refusal == kBindMounted) {
      ASSERT_EQ(mount((dir / "source.qdf").c_str(), (dir / "dict.qdf").c_str(), nullptr, MS_BIND, nullptr), 0)
          << strerror(errno);
    }
    const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int flag = row.refusal == kAppendOnlyFolder  ? FS_APPEND_FL
                     : row.refusal == kImmutableFolder ? FS_IMMUTABLE_FL
                                                       : 0;
    int flags = 0;
    ASSERT_EQ(ioctl(folder, FS_IOC_GETFLAGS, &flags), 0);
    flags |= flag;
    ASSERT_EQ(ioctl(folder, FS_IOC_SETFLAGS, &flags), 0) << strerror(errno);
    const Outcome r = RunIn(FreshDir(), Args(kQdfWrite, dir / "dict.qdf"));
    flags &= ~flag;
    EXPECT_EQ(ioctl(folder, FS_IOC_SETFLAGS, &flags), 0);
    close(folder);
    EXPECT_EQ(r.exitCode, 0) << row.sentence << "\n" << r.err;
    EXPECT_TRUE(Slurp(dir / "dict.qdf") == fresh) << row.sentence << ": the file holds the new bytes";
    if (row.refusal == kBindMounted) {
      EXPECT_EQ(umount2((dir / "dict.qdf").c_str(), 0), 0);
      EXPECT_TRUE(Slurp(dir / "source.qdf") == fresh) << row.sentence << ": the file mounted holds them";
    }
    const std::vector<std::string> left = OthersIn(dir, {"dict.qdf", "source.qdf"});
    EXPECT_TRUE(left.empty()) << row.sentence << ": nothing is left" << (left.empty() ? "" : ": " + left.front());
    Say(std::string(testing::Test::HasFailure() ? "(after a failure) " : "PASS ") + row.sentence);
    fs::remove_all(dir);
  }
}

// A replaced file on ext4 keeps its inode flags, those chattr sets and the
// file system's own (its block map by extents, which fallocate needs) alike.
TEST_F(FileSystems, AReplacedFileOnExt4KeepsItsExtents) {
  const FileSystem disk("ext4", images_, FreshDir());
  if (!disk.why().empty()) GTEST_SKIP() << "cannot make ext4: " << disk.why();
  for (const int flag : {FS_NOATIME_FL, FS_NODUMP_FL, FS_SYNC_FL}) {
    const fs::path file = disk.dir() / "dict.qdf";
    std::ofstream(file) << "old";
    const auto flagsOf = [&] {
      const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
      int flags = 0;
      EXPECT_EQ(ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
      close(fd);
      return flags;
    };
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = flagsOf() | flag;
    ASSERT_EQ(ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
    close(fd);
    const Outcome r = RunIn(FreshDir(), Args(kQdfWrite, file));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(flagsOf(), flags) << "flag " << flag << ": the flags as they were, extents among them";
    fs::remove(file);
  }
}

}  // namespace
}  // namespace cli_convention
