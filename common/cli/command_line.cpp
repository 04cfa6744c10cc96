#include "command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "part_file.h"

namespace {

// The program's name for its messages, from argv[0]: plain data, since
// nothing may allocate before main.
const char* g_program = "";

// "PROGRAM: out of memory\n", made before memory can run out.
char g_outOfMemory[256];
size_t g_outOfMemoryLength = 0;

// Memory that runs out ends the program where operator new fails, without
// an exception: std::bad_alloc needs memory of its own, and when the
// runtime could not set aside its reserve for exceptions at start-up (a
// tight address-space limit) a throw would abort the program instead. An
// output's part file goes first, as a signal's end removes it.
void OutOfMemory() {
  RemovePartFileAtExit();
  std::fflush(stdout);
  ssize_t ignored = write(STDERR_FILENO, g_outOfMemory, g_outOfMemoryLength);
  (void)ignored;
  _exit(1);
}

// A closed standard descriptor is held on /dev/null, read-only: a file the
// program opens then never lands on it, and a write to it still fails.
void HoldClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) open("/dev/null", O_RDONLY);
  }
}

}  // namespace

CommandLine::CommandLine(int argc, char** argv, const char* usage, std::span<const Option> options) : usage_(usage) {
  const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
  g_program = slash ? slash + 1 : (argc > 0 ? argv[0] : "");
  const int length = std::snprintf(g_outOfMemory, sizeof g_outOfMemory, "%s: out of memory\n", g_program);
  g_outOfMemoryLength = length < 0 ? 0 : std::min(static_cast<size_t>(length), sizeof g_outOfMemory - 1);
  std::set_new_handler(OutOfMemory);
  std::signal(SIGXFSZ, SIG_IGN);
  HoldClosedStandardDescriptors();
  args_ = ParseArguments(std::span<const char* const>(argv + std::min(argc, 1), argv + argc), options);
  if (args_.help) {
    std::fputs(usage, stdout);
    ExitProgram(0);
  }
  if (!args_.error.empty()) UsageError(args_.error);
}

void CommandLine::UsageError(const std::string& message) const {
  std::fprintf(stderr, "%s: %s\n%s", g_program, message.c_str(), usage_);
  ExitProgram(2);
}

const std::vector<const char*>& CommandLine::Operands(size_t least, size_t most) const {
  if (args_.operands.size() < least) UsageError("too few arguments");
  if (args_.operands.size() > most) UsageError("too many arguments");
  return args_.operands;
}

int CommandLine::Int(const std::string& option, const char* text, int lo, int hi) const {
  const char* end = text + std::strlen(text);
  int v = 0;
  const auto [stop, ec] = std::from_chars(text, end, v);
  if (text == end || ec != std::errc() || stop != end || v < lo || v > hi) {
    UsageError(option + " wants an integer from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not \"" +
               text + "\"");
  }
  return v;
}

void CommandLine::RunMain(const std::function<int()>& body) const {
  int code = 1;
  try {
    code = body();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: out of memory\n", g_program);
  }
  ExitProgram(code);
}

void ExitProgram(int code) {
  // A write that failed earlier leaves the error flag but maybe no errno.
  int err = 0;
  bool failed = false;
  if (std::fflush(stdout) != 0) {
    failed = true;
    err = errno;
  } else if (std::ferror(stdout)) {
    failed = true;
  }
  // Closing is where a file system may first report a write it could not
  // keep; a descriptor closed from the start has nothing to lose.
  if (close(STDOUT_FILENO) != 0 && errno != EBADF && !failed) {
    failed = true;
    err = errno;
  }
  if (failed) {
    std::fprintf(stderr, "%s: standard output: cannot write%s%s\n", g_program, err != 0 ? ": " : "",
                 err != 0 ? std::strerror(err) : "");
    code = kExitFileError;
  }
  std::exit(code);
}
