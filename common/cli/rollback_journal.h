// The old bytes of a file about to be written in place, kept so that a
// write that fails can put them back, and one that is killed leaves them in
// a file: held in memory, and written into a journal file
// (".halcyon-XXXXXX.old", the writer's alone) in the file's folder, or in
// the temporary folder ($TMPDIR, else /tmp) where that folder takes no new
// file or has no room, made safe on the disk before the first old byte
// changes.
#pragma once
#include <sys/types.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class RollbackJournal {
 public:
  RollbackJournal() = default;
  ~RollbackJournal();
  RollbackJournal(const RollbackJournal&) = delete;
  RollbackJournal& operator=(const RollbackJournal&) = delete;

  // Reads the old file whole through `reader`, a descriptor open to read
  // it: its size, its bytes, and where its holes lie where the file system
  // tells. The journal's places are judged too: `folder`, the file's folder
  // (-1 for none), named `folderName` in messages, then the temporary
  // folder. 0, or errno. The memory the rest needs is all taken here.
  int Read(int reader, int folder, const std::string& folderName);

  // Writes the old bytes into a new journal file, in the first place that
  // takes it whole, and makes it safe on the disk; `reader` is the
  // descriptor they were read through. 0, or the errno of the last place
  // tried, which leaves no journal. Allocates nothing.
  int Keep(int reader);

  // Puts the old bytes back into `fd`, after a write that tried its first
  // `tried` bytes, changed the first `written` of them and, when `cut`, cut
  // the file shorter: its old size, the bytes changed written back, and the
  // holes the write may have filled punched back (a failed write may have
  // filled them with zeros, which no file system without a punch needs
  // back); then the file made safe on the disk. 0, or errno. Allocates
  // nothing.
  int PutBack(int fd, off_t tried, off_t written, bool cut) const;

  // Removes the journal file: 0, or errno. Allocates nothing.
  int Remove();

  // The journal file's path, once kept; the longest it may be, before.
  const std::string& Path() const { return path_; }
  size_t LongestPath() const { return std::max(path_.size(), temporaryPath_.size()); }

  off_t Size() const { return static_cast<off_t>(old_.size()); }

 private:
  int KeepIn(int folder, int reader, bool shared);
  int PutBackOnce(int fd, off_t tried, off_t written, bool cut) const;

  std::string old_;
  std::vector<std::pair<off_t, off_t>> data_;  // the ranges that hold data, in order
  int folder_ = -1;                            // the file's folder, or -1
  int temporary_ = -1;                         // the temporary folder, opened here
  std::string path_;                           // in the file's folder, then the one kept
  std::string temporaryPath_;
  int kept_ = -1;        // the folder the journal was made in
  int journal_ = -1;     // the journal, open
  bool shared_ = false;  // the journal shares the old file's blocks
  char name_[sizeof ".halcyon-XXXXXX.old"] = {};
};
