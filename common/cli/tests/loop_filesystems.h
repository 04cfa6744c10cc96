// Small file systems of each kind for the tests that write on them: made
// on loop devices in a mount namespace of the test's own, so that nothing
// stays mounted when the test dies.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "cli_convention.h"

namespace cli_convention {

// Makes the test's mount namespace its own, so that what it mounts goes
// when it ends, and mounts a memory file system at `images` for the file
// systems' images: the disk is not written, and a killed test leaves
// nothing. "" or why it cannot.
std::string MountImages(const fs::path& images);

// Removes the images and their file system.
void UnmountImages(const fs::path& images);

// A system program by its name, where Debian puts it; "" where it is missing.
std::string SystemProgram(const std::string& name);

// Runs a system program; "" when it succeeds, else what it said.
std::string Call(const fs::path& scratch, const std::vector<std::string>& argv);

void Say(const std::string& line);

// One small file system, mounted at `dir` until it goes; `why` says why it
// could not be made.
class FileSystem {
 public:
  FileSystem(const std::string& kind, const fs::path& images, const fs::path& scratch);
  ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  const std::string& why() const { return why_; }
  const fs::path& dir() const { return dir_; }

  // The room a file may still take, as df shows it, once what was written
  // is on the disk: not the blocks btrfs keeps for its own records, nor
  // those ext4 keeps against running out midway.
  long long Free() const;

  // Fills the file system with the file `name` to its last byte but
  // `room`: a write may take what is left, and meet the end midway. The
  // room is a file of its own, taken from the full disk, whose blocks any
  // file system gives back whole.
  void Fill(const fs::path& name, size_t room) const;

  // The size of the file system's blocks.
  long long Block() const;

  void Sync() const;

  // The loop device that backs `image`, there or removed, or "".
  static std::string LoopOf(const fs::path& image);

 private:
  std::string kind_, why_;
  fs::path dir_, image_;
  bool mounted_ = false;
};

struct FileState {
  std::string bytes;
  long long blocks = -1;  // in bytes, as du counts them
  uid_t uid = 0;
  nlink_t links = 0;
};

FileState StateOf(const fs::path& file);

// The files of `dir` but those named.
std::vector<std::string> OthersIn(const fs::path& dir, const std::vector<std::string>& named);

}  // namespace cli_convention
