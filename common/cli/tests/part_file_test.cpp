// The part file renames itself only over the file judged, or onto a free
// name, and leaves nothing behind when it is not renamed.
#include "part_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool HoldsPartFile(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().ends_with(".part")) return true;
  return false;
}

TEST(PartFile, ReplacesOnlyTheFileJudged) {
  enum Meanwhile { kNothing, kAnotherFileAtTheName, kAnotherNameForIt };
  const struct {
    const char* sentence;
    bool judgedFile;  // a file stood at the name when it was judged
    Meanwhile meanwhile;
    int err;
    const char* after;  // what the name holds after
  } rows[] = {
      {"a free name is taken", false, kNothing, 0, "new"},
      {"a name taken meanwhile is left to the file that took it", false, kAnotherFileAtTheName, EEXIST, "other"},
      {"the file judged is replaced", true, kNothing, 0, "new"},
      {"a file put at the name meanwhile is left there", true, kAnotherFileAtTheName, EEXIST, "other"},
      {"a file given another name meanwhile is left under both", true, kAnotherNameForIt, EMLINK, "old"},
  };
  const fs::path root = fs::path(testing::TempDir()) / ("part_file_" + std::to_string(getpid()));
  int n = 0;
  for (const auto& row : rows) {
    const fs::path dir = root / std::to_string(++n);
    fs::create_directories(dir);
    const fs::path name = dir / "out";
    struct stat judged {};
    if (row.judgedFile) {
      std::ofstream(name) << "old";
      ASSERT_EQ(stat(name.c_str(), &judged), 0);
    }
    const int folder = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    {
      PartFile part;
      const int fd = part.Create(folder, 0644);
      ASSERT_GE(fd, 0) << row.sentence;
      ASSERT_EQ(write(fd, "new", 3), 3);
      close(fd);
      if (row.meanwhile == kAnotherFileAtTheName) {
        std::ofstream(dir / "put") << "other";
        fs::rename(dir / "put", name);
      }
      if (row.meanwhile == kAnotherNameForIt) fs::create_hard_link(name, dir / "second");
      EXPECT_EQ(part.Rename("out", row.judgedFile ? &judged : nullptr), row.err) << row.sentence;
    }
    close(folder);
    EXPECT_EQ(Slurp(name), row.after) << row.sentence;
    if (row.meanwhile == kAnotherNameForIt) {
      EXPECT_EQ(Slurp(dir / "second"), "old") << row.sentence;
    }
    EXPECT_FALSE(HoldsPartFile(dir)) << row.sentence << ": no part file is left";
  }
  fs::remove_all(root);
}

// A part file given up, as when its write fails or an exception passes,
// goes with its PartFile.
TEST(PartFile, GoesWhenItIsNotRenamed) {
  const fs::path dir = fs::path(testing::TempDir()) / ("part_file_gone_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const int folder = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  {
    PartFile part;
    const int fd = part.Create(folder, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_TRUE(HoldsPartFile(dir));
  }
  close(folder);
  EXPECT_FALSE(HoldsPartFile(dir));
  fs::remove_all(dir);
}

// A part that cannot be removed (its folder made to keep its names
// meanwhile) says why, so that its writer can name what it leaves.
TEST(PartFile, SaysWhyItCannotBeRemoved) {
  if (geteuid() != 0) GTEST_SKIP() << "only root makes a folder immutable";
  const fs::path dir = fs::path(testing::TempDir()) / ("part_file_kept_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  PartFile part;
  const int fd = part.Create(folder, 0644);
  ASSERT_GE(fd, 0);
  close(fd);
  int flags = 0;
  if (ioctl(folder, FS_IOC_GETFLAGS, &flags) != 0 ||
      (flags |= FS_IMMUTABLE_FL, ioctl(folder, FS_IOC_SETFLAGS, &flags)) != 0) {
    close(folder);
    GTEST_SKIP() << "the file system here keeps no folder immutable";
  }
  EXPECT_EQ(part.Remove(), EPERM);
  flags &= ~FS_IMMUTABLE_FL;
  EXPECT_EQ(ioctl(folder, FS_IOC_SETFLAGS, &flags), 0);
  close(folder);
  EXPECT_TRUE(HoldsPartFile(dir)) << "the part is left where it was";
  fs::remove_all(dir);
}

}  // namespace
