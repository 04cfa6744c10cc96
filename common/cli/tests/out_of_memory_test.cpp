// Memory that runs out while an output's part file exists ends the program
// with "out of memory" and exit 1, and leaves no part file: the program's
// new-handler removes it, as an ending signal does. Nor does it ever find a
// file written in place half changed: that write takes all its memory
// first. operator new is replaced here so that it fails once a part file
// exists, or once the file written in place has changed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <string_view>

#include "command_line.h"
#include "output_file.h"

namespace {

// The folder whose part file makes operator new fail, or none.
const char* g_failBeside = nullptr;
// The file whose change makes operator new fail, and its size before.
const char* g_failOnceChanged = nullptr;
off_t g_sizeBefore = 0;

// Whether `folder` holds a file whose name ends in `ending`; it allocates
// nothing, as operator new asks it.
bool HoldsFileEndingIn(const char* folder, std::string_view ending) {
  DIR* dir = opendir(folder);
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) found |= std::string_view(entry->d_name).ends_with(ending);
  closedir(dir);
  return found;
}

// Whether the file has changed size since it was first looked at.
bool Changed(const char* file) {
  struct stat st {};
  return stat(file, &st) == 0 && st.st_size != g_sizeBefore;
}

void* Allocate(std::size_t size) {
  for (;;) {
    const bool fail = (g_failBeside != nullptr && HoldsFileEndingIn(g_failBeside, ".part")) ||
                      (g_failOnceChanged != nullptr && Changed(g_failOnceChanged));
    if (!fail)
      if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;

TEST(OutOfMemory, LeavesNoPartFileBesideTheOutputNorAHalfChangedFile) {
  const fs::path dir = fs::path(testing::TempDir()) / ("out_of_memory_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  enum Before { kNothing, kOldFile, kSparseFileOfTwoNames };
  const struct {
    const char* sentence;
    Before before;  // what lies at the output's name
  } rows[] = {
      {"a new output", kNothing},
      {"an output that replaces a file", kOldFile},
      // Written in place; its hole is where room was once held.
      {"an output written in place over a sparse file of two names", kSparseFileOfTwoNames},
  };
  for (const auto& row : rows) {
    const fs::path out = dir / "a-dictionary-of-a-long-name.qdf";
    fs::remove(out);
    fs::remove(dir / "link.qdf");
    std::string old = "old";
    if (row.before == kSparseFileOfTwoNames) old = "old" + std::string(12285, '\0') + "end";
    if (row.before != kNothing) {
      std::ofstream(out, std::ios::binary) << old.substr(0, 3);
      fs::resize_file(out, old.size() - 3);
      std::ofstream(out, std::ios::binary | std::ios::app) << old.substr(old.size() - 3);
    }
    if (row.before == kSparseFileOfTwoNames) fs::create_hard_link(out, dir / "link.qdf");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      char name[] = "writer";
      char* argv[] = {name, nullptr};
      const CommandLine cli(1, argv, "usage: writer\n");
      const std::string path = out.string();
      g_failBeside = dir.c_str();
      g_sizeBefore = static_cast<off_t>(old.size());
      if (row.before == kSparseFileOfTwoNames) g_failOnceChanged = path.c_str();
      const std::string error = WriteOutputFile(path, std::string(100000, 'n'));
      _exit(error.empty() ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A write that needs no memory once its part file exists ends whole.
    ASSERT_TRUE(WIFEXITED(status)) << row.sentence;
    EXPECT_TRUE(WEXITSTATUS(status) == 1 || WEXITSTATUS(status) == 0) << row.sentence << ": " << WEXITSTATUS(status);
    EXPECT_FALSE(HoldsFileEndingIn(dir.c_str(), ".part")) << row.sentence << ": no part file is left";
    std::ifstream in(out);
    const std::string left((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string expected = WEXITSTATUS(status) == 0 ? std::string(100000, 'n')
                                 : row.before != kNothing ? old
                                                          : "";
    EXPECT_TRUE(left == expected) << row.sentence << ": " << left.size() << " bytes, the old file or the new whole";
    EXPECT_FALSE(HoldsFileEndingIn(dir.c_str(), ".old")) << row.sentence << ": no journal is left";
  }
  fs::remove_all(dir);
}

}  // namespace
