/*
 * Makes small file systems of a chosen kind for tests, fills them to the last bytes and reads back
 * what a program left there. MountImages comes first, giving the process mounts of its own; each
 * FileSystem then makes an image, mounts it through a loop device and undoes both when destroyed.
 * Setup steps answer an empty string for success and a reason otherwise, so that a caller can tell
 * why a kind is not to be had.
 */
#include "loop_filesystems.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace cli_convention {

std::string MountImages(const fs::path& images) {
  // The new namespace still shares mount events with its parent until it is made private; without
  // the second call the tests' mounts could spread to the whole system.
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("no mount namespace of the test's own: ") + strerror(errno);
  // The tmpfs on this folder is optional: where it cannot be mounted, the images lie in the folder
  // itself.
  fs::create_directories(images);
  (void)!mount("halcyon-images", images.c_str(), "tmpfs", 0, "size=256m");
  return "";
}

void UnmountImages(const fs::path& images) {
  std::error_code ec;
  fs::remove_all(images, ec);
  umount2(images.c_str(), MNT_DETACH);
}

// Gives the full path, or "" when none of the folders has an executable of that name.
std::string SystemProgram(const std::string& name) {
  for (const char* dir : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) {
    if (access((std::string(dir) + name).c_str(), X_OK) == 0) return dir + name;
  }
  return "";
}

// argv must not be empty: its first entry names the program in the message.
std::string Call(const fs::path& scratch, const std::vector<std::string>& argv) {
  const Outcome r = RunIn(scratch, argv);
  return r.exitCode == 0 ? "" : argv[0] + " exited with " + std::to_string(r.exitCode) + ": " + r.err + r.out;
}

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Ends either mounted or with the reason in why_. A tmpfs needs no image, so image_ stays empty,
// which the destructor takes as no loop device to wait for.
FileSystem::FileSystem(const std::string& kind, const fs::path& images, const fs::path& scratch) : kind_(kind) {
  dir_ = images / (kind + ".mnt");
  fs::create_directories(dir_);
  if (kind == "tmpfs") {
    if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=8m") != 0) why_ = std::string("mount: ") + strerror(errno);
    mounted_ = why_.empty();
    return;
  }
  const std::string mkfs = SystemProgram("mkfs." + kind);
  if (mkfs.empty() || SystemProgram("mount").empty()) {
    why_ = (mkfs.empty() ? "mkfs." + kind : std::string("mount")) + " is not installed";
    return;
  }
  // mkfs.btrfs makes nothing under 109 MiB; mkfs.xfs nothing under 300 MB
  // unless asked as the file system tests ask it.
  image_ = images / (kind + ".img");
  // In MiB, shifted to bytes: 8 << 20 is 8388608. The resized file is sparse and takes up room
  // only as it is written.
  const off_t size = (kind == "btrfs" ? 110 : kind == "xfs" ? 16 : 8) << 20;
  fs::remove(image_);
  std::ofstream(image_).close();
  fs::resize_file(image_, static_cast<uintmax_t>(size));
  // No blocks kept for root on ext*: the disk is full for every writer alike.
  std::vector<std::string> argv{mkfs, "-q", "-f", image_.string()};
  if (kind.rfind("ext", 0) == 0) argv = {mkfs, "-q", "-m0", "-F", image_.string()};
  // env sets the variables and then runs mkfs, so a failure is reported under env's path.
  if (kind == "xfs") argv.insert(argv.begin(), {SystemProgram("env"), "TEST_DIR=1", "TEST_DEV=1", "QA_CHECK_FS=1"});
  why_ = Call(scratch, argv);
  if (why_.empty()) why_ = Call(scratch, {SystemProgram("mount"), "-o", "loop", image_.string(), dir_.string()});
  mounted_ = why_.empty();
  // The loop device holds the image: gone from its folder, it goes with
  // the device, also when the test is killed.
  fs::remove(image_);
}

FileSystem::~FileSystem() {
  // A busy mount refuses the plain unmount and is detached instead, to go once its last user does.
  if (mounted_ && umount2(dir_.c_str(), 0) != 0) umount2(dir_.c_str(), MNT_DETACH);
  std::error_code ec;
  fs::remove(dir_, ec);
  if (!image_.empty()) {
    // The loop device goes with the last mount of it, at once or a
    // moment later.
    std::string left = LoopOf(image_);
    // Waits at most 100 times 50 ms, 5 seconds.
    for (int wait = 0; wait < 100 && !left.empty(); ++wait) {
      usleep(50000);
      left = LoopOf(image_);
    }
    EXPECT_EQ(left, "") << kind_ << ": a loop device is left";
    fs::remove(image_, ec);
  }
}

// Syncs first, so that blocks whose allocation was put off are counted as used. Answers -1 on
// failure.
long long FileSystem::Free() const {
  Sync();
  struct statvfs st {};
  return statvfs(dir_.c_str(), &st) == 0 ? static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize)
                                         : -1;
}

// Fills the disk but for about `room` bytes: a second file holds them meanwhile and is removed at
// the end.
void FileSystem::Fill(const fs::path& name, size_t room) const {
  const fs::path held = name.string() + ".room";
  std::ofstream(held, std::ios::binary) << std::string(room, 'r');
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0) << name;
  const long long free = Free();
  // Reserves all but 1 MiB at once, for speed; where that is refused, the writes below fill the
  // space alone.
  if (free > (1 << 20)) (void)!fallocate(fd, 0, 0, free - (1 << 20));
  // fallocate has made the file longer, so the writes must start past the reserved part to take
  // new space.
  lseek(fd, 0, SEEK_END);
  const std::string zeros(1 << 16, '\0');
  // Twice: a file system may find room once what was written has settled.
  for (int round = 0; round < 2; ++round) {
    // From 65536 bytes halved down to 1: each size is written until it no longer fits whole.
    for (size_t chunk = zeros.size(); chunk > 0; chunk /= 2) {
      while (write(fd, zeros.data(), chunk) == static_cast<ssize_t>(chunk)) {}
    }
    fsync(fd);
    Sync();
  }
  close(fd);
  fs::remove(held);
}

long long FileSystem::Block() const {
  struct statvfs st {};
  return statvfs(dir_.c_str(), &st) == 0 ? static_cast<long long>(st.f_frsize) : 0;
}

void FileSystem::Sync() const {
  const int fd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    syncfs(fd);
    close(fd);
  }
}

std::string FileSystem::LoopOf(const fs::path& image) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/sys/block", ec)) {
    std::string backing = Slurp(entry.path() / "loop/backing_file");
    if (!backing.empty() && backing.back() == '\n') backing.pop_back();
    // The kernel adds " (deleted)" once the image is unlinked, as the constructor does after
    // mounting.
    if (backing == image.string() || backing == image.string() + " (deleted)") return entry.path().filename().string();
  }
  return "";
}

FileState StateOf(const fs::path& file) {
  FileState s;
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return s;
  s.bytes = Slurp(file);
  // st_blocks counts units of 512 bytes whatever the file system's block size: 8 are 4096 bytes.
  s.blocks = static_cast<long long>(st.st_blocks) * 512;
  s.uid = st.st_uid;
  s.links = st.st_nlink;
  return s;
}

std::vector<std::string> OthersIn(const fs::path& dir, const std::vector<std::string>& named) {
  std::vector<std::string> others;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (std::find(named.begin(), named.end(), name) == named.end()) others.push_back(name);
  }
  return others;
}

}  // namespace cli_convention
