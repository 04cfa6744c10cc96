// The theme reset's directory walk on a tree built from the input in a
// scratch directory: directories, files, pipes, hard links and symbolic
// links to a sentinel next to the tree, to the tree itself and to nowhere.
// The walk must empty the tree, keep the tree's own directory, leave the
// sentinel alone and close what it opened. Every link points inside the
// scratch directory, so a walk that followed one harms nothing else.
#include <fuzzer/FuzzedDataProvider.h>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "theme_reset.h"

namespace {

// Paths stay well inside PATH_MAX so that the clean-up can remove any tree.
constexpr size_t kMaxPath = 3000;

int RemoveEntry(const char* path, const struct stat*, int, FTW*) { return remove(path); }

void RemoveAll(const std::string& path) { nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

// In memory where there is a tmpfs: a disk's directory operations are slow.
const std::string& Scratch() {
  static const std::string root = [] {
    char name[] = "/dev/shm/theme_dir_fuzz.XXXXXX";
    if (mkdtemp(name) != nullptr) return std::string(name);
    std::strcpy(name, "/tmp/theme_dir_fuzz.XXXXXX");
    if (mkdtemp(name) == nullptr) std::abort();
    return std::string(name);
  }();
  return root;
}

int OpenFds() {
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  while (d != nullptr && readdir(d) != nullptr) ++n;
  if (d != nullptr) closedir(d);
  return n;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool IsEmptyDirectory(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  DIR* d = opendir(path.c_str());
  if (d == nullptr) return false;
  int entries = 0;
  while (readdir(d) != nullptr) ++entries;
  closedir(d);
  return entries == 2;
}

// Any name a directory can hold: no "/", no NUL, not "." or "..".
std::string Name(FuzzedDataProvider& in) {
  std::string name = in.ConsumeRandomLengthString(255);
  for (char& c : name) {
    if (c == '/' || c == '\0') c = '_';
  }
  if (name.empty() || name == "." || name == "..") name += "n";
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string root = Scratch();
  const std::string tree = root + "/tree", outside = root + "/outside";
  // Each input gets the scratch directory afresh, and leaves it gone.
  RemoveAll(root);
  if (mkdir(root.c_str(), 0700) != 0 || mkdir(tree.c_str(), 0755) != 0 || mkdir(outside.c_str(), 0755) != 0 ||
      mkdir((outside + "/sub").c_str(), 0755) != 0) {
    std::abort();
  }
  const std::string keep = outside + "/keep", keepDeep = outside + "/sub/keep";
  for (const std::string& f : {keep, keepDeep}) close(open(f.c_str(), O_CREAT | O_WRONLY, 0644));

  FuzzedDataProvider in(data, size);
  std::vector<std::string> dirs = {tree};
  int depth = 0;  // of the deepest directory below the tree
  while (in.remaining_bytes() > 0) {
    const size_t parent = in.ConsumeIntegralInRange<size_t>(0, dirs.size() - 1);
    const int kind = in.ConsumeIntegralInRange(0, 9);
    const std::string path = dirs[parent] + "/" + (kind == 9 ? "d" : Name(in));
    if (path.size() > kMaxPath) continue;
    switch (kind) {
      case 0:
      case 1:
        if (mkdir(path.c_str(), 0755) == 0) dirs.push_back(path);
        break;
      case 2: {
        const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);  // never a pipe's writer
        if (fd >= 0) close(fd);
        break;
      }
      case 3: symlink(outside.c_str(), path.c_str()); break;
      case 4: symlink(keep.c_str(), path.c_str()); break;
      case 5: symlink(in.PickValueInArray({".", "..", "nowhere"}), path.c_str()); break;
      case 6: symlink((root + "/nowhere").c_str(), path.c_str()); break;
      case 7: mkfifo(path.c_str(), 0644); break;
      case 8: link(keep.c_str(), path.c_str()); break;
      case 9:
        // A chain of nested directories, deep enough to pass the walk's limit.
        for (std::string at = path; at.size() <= kMaxPath && mkdir(at.c_str(), 0755) == 0; at += "/d") {
          dirs.push_back(at);
          if (dirs.size() > 200) break;
        }
        break;
    }
  }
  for (const std::string& d : dirs) {
    int levels = 0;
    for (size_t i = tree.size(); i < d.size(); ++i) levels += d[i] == '/';
    depth = std::max(depth, levels);
  }

  const int fds = OpenFds();
  const int result = clear_directory(tree.c_str());
  if (OpenFds() != fds) {
    std::fprintf(stderr, "the walk left a descriptor open\n");
    std::abort();
  }
  if (!Exists(keep) || !Exists(keepDeep)) {
    std::fprintf(stderr, "the walk removed a file outside the tree\n");
    std::abort();
  }
  // Below the depth limit everything goes; the tree's directory stays.
  if (depth <= kClearDirectoryMaxDepth && (result != 0 || !IsEmptyDirectory(tree))) {
    std::fprintf(stderr, "the walk left the tree (depth %d) not empty: %d\n", depth, result);
    std::abort();
  }
  if (depth > kClearDirectoryMaxDepth && result == 0) {
    std::fprintf(stderr, "the walk claims a tree of depth %d emptied\n", depth);
    std::abort();
  }
  RemoveAll(root);
  return 0;
}
