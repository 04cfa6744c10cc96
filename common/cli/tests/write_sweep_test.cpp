// Explores how a rewrite of an existing file can fail, rather than listing
// failures: qdf-write rewrites an old file on each road a write takes (one
// name; two names; another user's file in a sticky folder; a folder the
// writer cannot write; a bind-mounted file) on small file systems of each
// kind, the old file plain, sparse, without copy on write and sharing its
// blocks, or a reflinked copy. One run counts the C library calls the write
// makes (fail_nth_call); then each of them is failed in turn with the errors
// it can give, the program is killed before and after each, and each
// allocation of the write is failed in turn (fail_nth_alloc). After every
// run one judge checks what a write promises: the new file whole; or the
// old one as it was (bytes, size, and the room it took given back where the
// file system can), the failure named; or the old bytes kept in the file
// the message names; or, after a kill, the file old or new whole, or its
// old bytes in a journal, and no other file left behind.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli_convention.h"
#include "loop_filesystems.h"

namespace cli_convention {
namespace {

// The preloaded libraries, as the build made them.
constexpr char kFailNthCall[] = FAIL_NTH_CALL;
constexpr char kFailNthAlloc[] = FAIL_NTH_ALLOC;

constexpr uid_t kOther = 65534;
constexpr uid_t kWriter = 12345;

enum Road { kOneName, kTwoNames, kOtherUsersFile, kUnwritableFolder, kBindMounted };
enum Old { kPlain, kSparse, kSharedNoCopyOnWrite, kReflinked };

const char* Name(Road road) {
  switch (road) {
    case kOneName: return "one name";
    case kTwoNames: return "two names";
    case kOtherUsersFile: return "another user's file in a sticky folder";
    case kUnwritableFolder: return "a folder the writer cannot write";
    case kBindMounted: return "a bind-mounted file";
  }
  return "";
}

const char* Name(Old old) {
  switch (old) {
    case kPlain: return "plain";
    case kSparse: return "sparse";
    case kSharedNoCopyOnWrite: return "+C sharing its blocks";
    case kReflinked: return "reflinked";
  }
  return "";
}

// The old files a file system can hold.
std::vector<Old> OldFilesOf(const std::string& kind) {
  if (kind == "btrfs") return {kPlain, kSparse, kSharedNoCopyOnWrite, kReflinked};
  if (kind == "xfs") return {kPlain, kSparse, kReflinked};
  return {kPlain, kSparse};
}

// The errors each call can meet in a write; the first alone in the short
// sweep. "short" is a write of half the bytes asked.
std::vector<std::string> ErrorsOf(const std::string& call) {
  const auto is = [&](std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return call == n; });
  };
  if (is({"write", "pwrite", "pwrite64", "writev", "pwritev", "copy_file_range"}))
    return {"ENOSPC", "short", "EDQUOT", "EIO", "EINTR"};
  if (is({"read", "pread", "pread64"})) return {"EIO", "short", "EINTR"};
  if (is({"open", "open64", "openat", "openat64", "creat"})) return {"ENOSPC", "EDQUOT", "EIO", "EMFILE", "EINTR"};
  if (is({"fallocate", "fallocate64"})) return {"ENOSPC", "EDQUOT", "EIO", "EOPNOTSUPP", "EINTR"};
  if (is({"ftruncate", "ftruncate64"})) return {"EIO", "ENOSPC", "EDQUOT", "EINTR"};
  if (is({"ioctl"})) return {"EIO", "ENOSPC", "EOPNOTSUPP", "ENOTTY"};
  if (is({"rename", "renameat", "renameat2"})) return {"EIO", "ENOSPC", "EDQUOT", "EBUSY", "EXDEV", "EPERM"};
  if (is({"link", "linkat"})) return {"ENOSPC", "EDQUOT", "EIO", "EPERM"};
  if (is({"unlink", "unlinkat"})) return {"EIO", "EBUSY", "EPERM"};
  if (is({"fsync", "fdatasync"})) return {"EIO", "ENOSPC", "EDQUOT"};
  if (is({"fchown", "fchownat", "fchmod", "fchmodat"})) return {"EPERM", "EIO"};
  if (is({"fsetxattr", "setxattr"})) return {"ENOSPC", "EDQUOT", "EIO", "EPERM", "EOPNOTSUPP"};
  if (is({"close"})) return {"EIO", "EINTR"};
  return {"EIO"};
}

// The journal's and the part file's names.
bool Ours(const std::string& name) { return name.rfind(".halcyon-", 0) == 0; }

// The files of a run's folders that a write may leave, by path.
std::vector<fs::path> LeftIn(const std::vector<fs::path>& dirs) {
  std::vector<fs::path> left;
  for (const fs::path& dir : dirs) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      if (Ours(entry.path().filename().string())) left.push_back(entry.path());
    }
  }
  return left;
}

// The path a message names as the keeper of the old bytes, or "".
std::string KeptIn(const std::string& err) {
  const std::string said = "its old bytes are kept in ";
  const size_t at = err.find(said);
  if (at == std::string::npos) return "";
  const size_t from = at + said.size();
  return err.substr(from, err.find('\n', from) - from);
}

// What one run left, as the judge found it.
struct Verdict {
  std::string outcome;  // the kind of ending, for the counts
  std::string fault;    // what breaks the promise, or ""
};

// What the runs of one sweep left, counted by outcome, and the faults.
struct Tally {
  std::map<std::string, int> outcomes;
  std::vector<std::string> faults;
  int runs = 0;

  void Add(const Verdict& v, const std::string& what) {
    ++runs;
    ++outcomes[v.outcome];
    if (!v.fault.empty()) faults.push_back(what + ": " + v.fault);
  }

  // The counts, and a failure that shows the first faults.
  std::string Counts(const std::string& sentence) const {
    std::string counts = std::to_string(runs) + " runs";
    for (const auto& [outcome, count] : outcomes) counts += ", " + outcome + " " + std::to_string(count);
    if (!faults.empty()) {
      counts += ", " + std::to_string(faults.size()) + " breaking the promise";
      std::string shown;
      for (size_t i = 0; i < faults.size() && i < 5; ++i) shown += "\n  " + faults[i];
      ADD_FAILURE() << sentence << ": " << faults.size() << " of " << runs << " runs break the promise:" << shown;
    }
    return counts;
  }
};

// The old file laid out for a run, and all the judge needs to know of it.
struct Layout {
  fs::path dir, file, tmp, source;  // source: the bind mount's own file
  std::string old;
  long long blocks = 0;
  bool canPunch = false;  // the file system gives a hole's room back, and at once
  long long block = 4096;
};

class WriteSweep : public Programs {
 protected:
  void SetUp() override {
    Programs::SetUp();
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator is not replaced by a preloaded one";
#endif
    if (geteuid() != 0) GTEST_SKIP() << "cannot make file systems: not root";
    if (*kEmulator) GTEST_SKIP() << "the emulator does not pass LD_PRELOAD to the program";
    if (const std::string why = MountImages(root_ / "fs"); !why.empty())
      GTEST_SKIP() << "cannot make file systems: " << why;
    images_ = root_ / "fs";
    // The reports are written by the writer, whoever it is.
    reports_ = root_ / "reports";
    fs::create_directories(reports_);
    chmod(reports_.c_str(), 01777);
    scratch_ = FreshDir();
    chmod(scratch_.c_str(), 01777);
  }
  void TearDown() override {
    if (!images_.empty()) UnmountImages(images_);
    Programs::TearDown();
  }

  // A word list of `count` words, and the dictionary qdf-write makes of it.
  void Words(int count) {
    std::string list;
    for (int i = 0; i < count; ++i)
      list += std::string{char('a' + i % 26), char('a' + i / 26 % 26), char('a' + i / 676 % 26)} + "ing\n";
    Write("list.txt", list);
    const fs::path ref = FreshDir();
    ASSERT_EQ(RunIn(ref, {Path("qdf-write"), (root_ / "list.txt").string(), "new.qdf"}).exitCode, 0);
    fresh_ = Slurp(ref / "new.qdf");
  }

  // Lays out the old file of `road` on `disk`, of `old`'s kind.
  Layout Lay(const FileSystem& disk, const std::string& kind, Road road, Old old) {
    Layout lay;
    lay.dir = disk.dir() / "w";
    lay.tmp = disk.dir() / "tmp";
    lay.file = lay.dir / "dict.qdf";
    lay.block = disk.Block();
    // xfs keeps the blocks an overwrite of shared blocks was copied into
    // reserved until its background collection, whatever the write did.
    lay.canPunch = kind != "ext2" && kind != "ext3" && !(kind == "xfs" && old == kReflinked);
    fs::create_directories(lay.dir);
    fs::create_directories(lay.tmp);
    chmod(lay.tmp.c_str(), 01777);
    fs::path at = lay.file;
    if (road == kBindMounted) {
      lay.source = disk.dir() / "src";
      fs::create_directories(lay.source);
      at = lay.source / "dict.qdf";
    }
    MakeOld(at, old);
    if (road == kBindMounted) {
      std::ofstream(lay.file).close();
      EXPECT_EQ(mount(at.c_str(), lay.file.c_str(), nullptr, MS_BIND, nullptr), 0) << strerror(errno);
    }
    if (road == kTwoNames) fs::create_hard_link(lay.file, lay.dir / "link");
    if (road == kOtherUsersFile) {
      EXPECT_EQ(chown(lay.dir.c_str(), kOther, kOther), 0);
      EXPECT_EQ(chmod(lay.dir.c_str(), 01777), 0);
      EXPECT_EQ(chown(lay.file.c_str(), kOther, kOther), 0);
      EXPECT_EQ(chmod(lay.file.c_str(), 0666), 0);
    }
    if (road == kUnwritableFolder) {
      EXPECT_EQ(chmod(lay.dir.c_str(), 0755), 0);
      EXPECT_EQ(chown(lay.file.c_str(), kOther, kOther), 0);
      EXPECT_EQ(chmod(lay.file.c_str(), 0622), 0);
    }
    const FileState state = StateOf(lay.file);
    lay.old = state.bytes;
    lay.blocks = state.blocks;
    return lay;
  }

  // The old file: shorter than the new one (plain, +C, reflinked), so that
  // the write grows it; or longer, with holes inside the new one's length.
  void MakeOld(const fs::path& file, Old old) {
    const size_t size = fresh_.size() * 3 / 4;
    std::string bytes(size, 'o');
    for (size_t i = 0; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>('0' + i / 4096 % 10);
    if (old == kSparse) {
      // Pages of data, then a hole a page long, a page of data and a hole
      // to the tail: an overwrite from the start changes pages before it
      // meets a hole, on blocks of any size.
      const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      ASSERT_GE(fd, 0);
      const size_t head = std::max<size_t>(4096, fresh_.size() / 2 / 4096 * 4096);
      EXPECT_EQ(pwrite(fd, bytes.data(), head, 0), static_cast<ssize_t>(head));
      EXPECT_EQ(pwrite(fd, bytes.data(), 4096, static_cast<off_t>(head + 4096)), 4096);
      const off_t end = static_cast<off_t>(fresh_.size()) + (64 << 10);
      EXPECT_EQ(pwrite(fd, "OLD TAIL", 8, end - 8), 8);
      fsync(fd);
      close(fd);
      return;
    }
    if (old == kPlain) {
      std::ofstream(file, std::ios::binary) << bytes;
      return;
    }
    // A twin beside it shares its blocks: the old file made from it by a
    // reflink, or made first and shared by it, both without copy on write.
    const fs::path twin = file.parent_path() / "twin";
    const bool noCopy = old == kSharedNoCopyOnWrite;
    const int from = open((noCopy ? file : twin).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int to = open((noCopy ? twin : file).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_TRUE(from >= 0 && to >= 0);
    if (noCopy) {
      for (const int fd : {from, to}) {
        int flags = 0;
        EXPECT_EQ(ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
        flags |= FS_NOCOW_FL;
        EXPECT_EQ(ioctl(fd, FS_IOC_SETFLAGS, &flags), 0) << strerror(errno);
      }
    }
    EXPECT_EQ(write(from, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    fsync(from);
    EXPECT_EQ(ioctl(to, FICLONE, from), 0) << strerror(errno);
    close(from);
    close(to);
  }

  // Takes the layout away, and every file a run left.
  void Clear(const Layout& lay) {
    if (!lay.source.empty()) umount2(lay.file.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(lay.dir, ec);
    fs::remove_all(lay.tmp, ec);
    if (!lay.source.empty()) fs::remove_all(lay.source, ec);
  }

  // qdf-write over the layout's file, the libraries preloaded, with `env`.
  Outcome Run(const Layout& lay, Road road, const std::vector<std::string>& env) {
    std::vector<std::string> argv = {"/usr/bin/env",
                                     "LD_PRELOAD=" + std::string(kFailNthCall) + ":" + kFailNthAlloc,
                                     "TMPDIR=" + lay.tmp.string(),
                                     "FAIL_CALL_AFTER=" + lay.file.parent_path().parent_path().string() + "/",
                                     "FAIL_CALL_REPORT=" + (reports_ / "calls").string(),
                                     "FAIL_ALLOC_REPORT=" + (reports_ / "allocations").string()};
    argv.insert(argv.end(), env.begin(), env.end());
    argv.push_back(Path("qdf-write"));
    argv.push_back((root_ / "list.txt").string());
    argv.push_back(lay.file.string());
    Setting setting;
    if (road == kOtherUsersFile || road == kUnwritableFolder) {
      setting.unprivileged = true;
      setting.user = setting.group = road == kOtherUsersFile ? kWriter : kOther;
    }
    fs::remove(reports_ / "calls");
    fs::remove(reports_ / "allocations");
    return RunIn(scratch_, argv, setting);
  }

  // The calls counted in the last run, by name.
  std::map<std::string, unsigned long> Calls() const {
    std::map<std::string, unsigned long> calls;
    std::istringstream report(Slurp(reports_ / "calls"));
    std::string name;
    unsigned long count = 0;
    while (report >> name >> count) calls[name] = count;
    return calls;
  }

  unsigned long Allocations() const {
    unsigned long calls = 0;
    std::sscanf(Slurp(reports_ / "allocations").c_str(), "calls %lu", &calls);
    return calls;
  }

  // The promise, checked after a run that ended with `r`.
  Verdict Judge(const Layout& lay, Road road, const Outcome& r) const {
    const FileState now = StateOf(lay.file);
    const bool isNew = now.bytes == fresh_, isOld = now.bytes == lay.old;
    std::vector<fs::path> dirs = {lay.dir, lay.tmp};
    if (!lay.source.empty()) dirs.push_back(lay.source);
    std::vector<fs::path> left = LeftIn(dirs);
    const std::string firstLine = r.err.substr(0, r.err.find('\n'));
    const std::string kept = KeptIn(r.err);
    const auto held = [&](const fs::path& p) { return Slurp(p) == lay.old && fs::file_size(p) == lay.old.size(); };
    // A removal that failed is named in the message; the file is then whole.
    const bool named =
        std::erase_if(left, [&](const fs::path& p) {
          return r.exitCode != 128 + SIGKILL && r.err.find(p.filename().string()) != std::string::npos && p != kept;
        }) > 0;
    std::string fault;
    if (named && !isNew && !isOld) fault += "a removal failed, and the file is neither old nor new; ";
    if (road == kTwoNames && Slurp(lay.dir / "link") != now.bytes) fault = "the other name holds other bytes; ";
    if (r.exitCode == 128 + SIGKILL) {
      // The part of the rename road holds the new bytes (written so far)
      // or the old ones; a journal holds the old bytes exactly.
      bool journal = false;
      for (const fs::path& p : left) {
        const std::string bytes = Slurp(p);
        const bool part = p.extension() == ".part";
        if (!part && held(p))
          journal = true;
        else if (!(part && (bytes == lay.old || fresh_.compare(0, bytes.size(), bytes) == 0)))
          fault += p.filename().string() + " left, holding " + std::to_string(bytes.size()) + " bytes; ";
      }
      if (!isNew && !isOld && !journal)
        fault += "the file holds " + std::to_string(now.bytes.size()) + " bytes, neither old nor new, and no journal";
      const char* what = isNew     ? "killed: new whole"
                         : isOld   ? "killed: old whole"
                         : journal ? "killed: old bytes in a journal"
                                   : "killed: old bytes lost";
      return {left.empty() ? what : std::string(what) + ", files left", fault};
    }
    if (r.exitCode == 0) {
      if (!isNew) fault += "exit 0 but the file holds " + std::to_string(now.bytes.size()) + " bytes, not the new ones";
      if (!left.empty()) fault += "; " + left.front().filename().string() + " left";
      return {named ? "new whole, a removal failed, named" : "new whole", fault};
    }
    // Standard output that cannot be closed at the end fails the program
    // too, after the file is written or its failure named.
    if (r.exitCode == kFileError && firstLine.find("standard output: cannot write") != std::string::npos) {
      if (!isNew) fault += "the file is not the new one";
      if (!left.empty()) fault += "; " + left.front().filename().string() + " left";
      return {"new whole, standard output failed", fault};
    }
    const bool standardOutputFailed = r.err.find("standard output: cannot write") != std::string::npos;
    if (r.exitCode != 1 && !(r.exitCode == kFileError && standardOutputFailed))
      return {"other", fault + "exit " + std::to_string(r.exitCode) + ": " + firstLine};
    const bool outOfMemory = firstLine.find("out of memory") != std::string::npos;
    // Written whole, with the file that kept the old bytes left and named.
    const bool writtenWhole = firstLine.find(": written whole; cannot remove ") != std::string::npos;
    if (writtenWhole && !isNew) fault += "the message says written whole, and the file is not the new one; ";
    if (firstLine.find("cannot write") == std::string::npos && !outOfMemory && !writtenWhole)
      fault += "the failure is not named: " + firstLine + "; ";
    if (!kept.empty()) {
      if (!fs::exists(kept) || !held(kept))
        fault += "the message names " + kept + ", which does not hold the old bytes";
      std::erase_if(left, [&](const fs::path& p) { return p == kept; });
      if (!left.empty()) fault += "; " + left.front().filename().string() + " left";
      return {writtenWhole ? "new whole, the old bytes left and named" : "old bytes in the named journal", fault};
    }
    if (named) return {"a removal failed, named", fault};
    if (!isOld && !(isNew && outOfMemory))
      fault += "the old file is not as it was: " + std::to_string(now.bytes.size()) + " bytes, " +
               std::to_string(lay.old.size()) + " before";
    else if (isOld && lay.canPunch && now.blocks > lay.blocks + 2 * lay.block)
      fault += "the room is not given back: du " + std::to_string(lay.blocks / 1024) + " -> " +
               std::to_string(now.blocks / 1024) + " KiB";
    if (!left.empty()) fault += "; " + left.front().filename().string() + " left";
    return {isOld         ? "old kept"
            : !isNew      ? "old bytes lost, a mix left"
            : outOfMemory ? "new whole, then out of memory"
                          : "new whole, a failure named",
            fault};
  }

  // Sweeps one road, old file and file system; prints what each run left.
  void SweepOne(const FileSystem& disk, const std::string& kind, Road road, Old old, bool everyError) {
    const std::string sentence = kind + ", " + Name(road) + ", " + Name(old) + " old file";
    Tally tally;
    const auto once = [&](const std::vector<std::string>& env, const std::string& what) {
      const Layout lay = Lay(disk, kind, road, old);
      const Outcome r = Run(lay, road, env);
      tally.Add(Judge(lay, road, r), what);
      Clear(lay);
      return r;
    };
    // The counts, from a run that fails nothing.
    const Outcome plain = once({}, "nothing failed");
    const std::map<std::string, unsigned long> calls = Calls();
    const unsigned long allocations = Allocations();
    if (plain.exitCode != 0)
      tally.faults.push_back("nothing failed: exit " + std::to_string(plain.exitCode) + ": " + plain.err);
    std::string counted;
    unsigned long failed = 0;
    for (const auto& [call, count] : calls) {
      counted += " " + call + " " + std::to_string(count);
      std::vector<std::string> actions = ErrorsOf(call);
      if (!everyError) actions.resize(call.find("write") != std::string::npos ? 2 : 1);
      actions.push_back("kill");
      actions.push_back("kill-after");
      for (unsigned long n = 1; n <= count; ++n) {
        ++failed;
        for (const std::string& action : actions)
          once({"FAIL_CALL=" + call, "FAIL_CALL_AT=" + std::to_string(n), "FAIL_CALL_DO=" + action},
               call + " " + std::to_string(n) + " " + action);
      }
    }
    // The first allocation made once the output is opened: those before
    // cannot reach the file.
    unsigned long first = 1, last = allocations + 1;
    while (first < last) {
      const unsigned long mid = (first + last) / 2;
      const Layout lay = Lay(disk, kind, road, old);
      Run(lay, road, {"FAIL_ALLOC_AT=" + std::to_string(mid)});
      const bool opened = !Calls().empty();
      Clear(lay);
      (opened ? last : first) = opened ? mid : mid + 1;
    }
    for (unsigned long n = first; n <= allocations; ++n)
      once({"FAIL_ALLOC_AT=" + std::to_string(n)}, "allocation " + std::to_string(n));
    Say(sentence + ":" + counted + "; " + std::to_string(failed) + " calls and " +
        std::to_string(allocations + 1 - first) + " allocations failed; " + tally.Counts(sentence));
  }

  // Real full disks: the old file laid out, the disk filled to its last
  // block, one run on each road; in the short sweep, the in-place roads
  // over the old files whose room is hardest to hold (sparse, shared)
  // alone. In the long one, a btrfs whose records are full while its data
  // has room too: small files, which it keeps in its records, made until
  // none fits (a minute's work, for each run).
  void FullDisk(const FileSystem& disk, const std::string& kind, bool every) {
    Tally tally;
    const auto once = [&](Road road, Old old, bool recordsFull) {
      const Layout lay = Lay(disk, kind, road, old);
      const fs::path filler = disk.dir() / "filler", records = disk.dir() / "records";
      if (recordsFull) {
        fs::create_directories(records);
        for (int i = 0; i < 100000; ++i) {
          std::ofstream record(records / std::to_string(i), std::ios::binary);
          if (!(record << std::string(2000, 'r') << std::flush)) break;
        }
      } else {
        disk.Fill(filler, 0);
      }
      tally.Add(Judge(lay, road, Run(lay, road, {})),
                std::string(Name(road)) + ", " + Name(old) + (recordsFull ? ", the records full" : ""));
      fs::remove(filler);
      fs::remove_all(records);
      Clear(lay);
    };
    for (const Road road : {kOneName, kTwoNames, kOtherUsersFile, kUnwritableFolder, kBindMounted}) {
      for (const Old old : OldFilesOf(kind)) {
        if (every || !(road == kOneName || road == kOtherUsersFile || road == kBindMounted || old == kPlain ||
                       old == kReflinked))
          once(road, old, false);
      }
      if (every && kind == "btrfs" && (road == kTwoNames || road == kUnwritableFolder)) once(road, kPlain, true);
    }
    Say(kind + ", the disk full: " + tally.Counts(kind + " full"));
  }

  void Sweep(int words, bool everyError) {
    Words(words);
    for (const std::string kind : {"ext2", "ext3", "ext4", "xfs", "btrfs", "tmpfs"}) {
      // Held one file system at a time, so that a test that changes the
      // settings waits for one, not for the whole sweep.
      const ProtectionHeldStill held;
      const auto start = std::chrono::steady_clock::now();
      const FileSystem disk(kind, images_, FreshDir());
      if (!disk.why().empty()) {
        Say("SKIP " + kind + ": cannot make it: " + disk.why());
        continue;
      }
      for (const Road road : {kOneName, kTwoNames, kOtherUsersFile, kUnwritableFolder, kBindMounted})
        for (const Old old : OldFilesOf(kind)) {
          // A file of one name is replaced by a new one, whatever its blocks.
          if (everyError || road != kOneName || old == kPlain) SweepOne(disk, kind, road, old, everyError);
        }
      FullDisk(disk, kind, everyError);
      const auto seconds =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
      Say(kind + ": " + std::to_string(seconds) + " s");
    }
  }

  fs::path images_, reports_, scratch_;
  std::string fresh_;
};

// One error for each call (and a short write for each write), a kill before
// and after it, and each allocation of the write, on a small dictionary.
TEST_F(WriteSweep, EachCallFailedInTurnKeepsTheOldBytesOrWritesTheNew) { Sweep(2000, false); }

// Each error each call can give, on a larger dictionary.
TEST_F(WriteSweep, EachErrorOfEachCallKeepsTheOldBytesOrWritesTheNew) { Sweep(20000, true); }

}  // namespace
}  // namespace cli_convention
