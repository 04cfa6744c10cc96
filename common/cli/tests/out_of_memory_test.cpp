// Memory that runs out while an output's part file exists ends the program
// with "out of memory" and exit 1, and leaves no part file: the program's
// new-handler removes it, as an ending signal does. operator new is
// replaced here so that it fails once a part file exists.
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "command_line.h"
#include "output_file.h"

namespace {

// The folder whose part file makes operator new fail, or none.
const char* g_failBeside = nullptr;

bool HoldsPartFile(const char* folder) {
  DIR* dir = opendir(folder);
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) found |= std::string(entry->d_name).ends_with(".part");
  closedir(dir);
  return found;
}

void* Allocate(std::size_t size) {
  for (;;) {
    if (g_failBeside == nullptr || !HoldsPartFile(g_failBeside))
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

TEST(OutOfMemory, LeavesNoPartFileBesideTheOutput) {
  const fs::path dir = fs::path(testing::TempDir()) / ("out_of_memory_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const struct {
    const char* sentence;
    bool before;  // an old file lies at the output's name
  } rows[] = {
      {"a new output", false},
      {"an output that replaces a file", true},
  };
  for (const auto& row : rows) {
    const fs::path out = dir / "a-dictionary-of-a-long-name.qdf";
    fs::remove(out);
    if (row.before) std::ofstream(out) << "old";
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
      const std::string error = WriteOutputFile(path, std::string(100000, 'n'));
      _exit(error.empty() ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A write that needs no memory once its part file exists ends whole.
    ASSERT_TRUE(WIFEXITED(status)) << row.sentence;
    EXPECT_TRUE(WEXITSTATUS(status) == 1 || WEXITSTATUS(status) == 0) << row.sentence << ": " << WEXITSTATUS(status);
    EXPECT_FALSE(HoldsPartFile(dir.c_str())) << row.sentence << ": no part file is left";
    std::ifstream in(out);
    const std::string left((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string expected = WEXITSTATUS(status) == 0 ? std::string(100000, 'n') : row.before ? "old" : "";
    EXPECT_TRUE(left == expected) << row.sentence << ": " << left.size() << " bytes, the old file or the new whole";
  }
  fs::remove_all(dir);
}

}  // namespace
