// The command-line convention of every program of the build: "--help" (or
// "-h") given as an option of its own prints the usage to standard output
// and exits 0 without doing anything else; an option that takes a value
// takes the next word, whatever it is, and a value it cannot use is a usage
// error. A usage error (unknown or repeated option, missing or bad value,
// wrong number of arguments, an empty one) prints a message and the usage to standard error and exits
// 2. Other failures are the program's own and exit 1; the two recognisers
// keep 1 for "nothing recognised" and give a file error its own code.
//
// Limits end no program silently: a write past the file size limit fails
// with EFBIG instead of killing the program (SIGXFSZ is ignored), so the
// program reports it; standard output that cannot be written or closed (a
// full disk, a closed descriptor) is a file error, after "--help" too; an
// allocation that fails anywhere after the CommandLine is made exits 1 with
// "out of memory", once what standard output holds is flushed. SIGPIPE keeps
// its action: a program whose reader has gone ends by it, as a filter does.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"

// A file that cannot be read, is not what it should be, or cannot be written.
constexpr int kExitFileError = 3;

class CommandLine {
 public:
  // Sets up the limits above, then reads the words by `options`, the table
  // of the program's options: answers a request for help before the program
  // acts, and a usage error of the words themselves (an unknown or repeated
  // option, a missing value, a file value that looks like an option, an
  // empty argument).
  CommandLine(int argc, char** argv, const char* usage, std::span<const Option> options = {});

  [[noreturn]] void UsageError(const std::string& message) const;

  bool Has(std::string_view option) const { return args_.Has(option); }
  // The value of `option`, `otherwise` when it is not given.
  const char* Value(std::string_view option, const char* otherwise = nullptr) const {
    const char* value = args_.Value(option);
    return value ? value : otherwise;
  }
  // Every option given, in order.
  const std::vector<GivenOption>& Options() const { return args_.options; }

  const std::vector<const char*>& Operands() const { return args_.operands; }
  // The same, or a usage error when there are fewer than `least` or more
  // than `most`.
  const std::vector<const char*>& Operands(size_t least, size_t most) const;

  // `text`, the value of option `option`, as an integer from lo to hi, or a
  // usage error.
  int Int(const std::string& option, const char* text, int lo, int hi) const;
  // The value of integer option `option` so, `otherwise` when it is not given.
  int IntOption(const char* option, int lo, int hi, int otherwise) const {
    const char* value = Value(option);
    return value ? Int(option, value, lo, hi) : otherwise;
  }

  // Runs a program's body and exits with its code through ExitProgram; a
  // std::bad_alloc thrown in it exits 1 with "out of memory".
  [[noreturn]] void RunMain(const std::function<int()>& body) const;

 private:
  const char* usage_;
  Arguments args_;
};

// Exits with `code` once standard output is written out and closed; when it
// cannot be, says so on standard error and exits kExitFileError instead.
// "--help", a usage error and RunMain's end go through here; inkrec-cli,
// krd-cli and qdf-write end through RunMain, the benchmarks and the build's
// data tools by returning from main.
[[noreturn]] void ExitProgram(int code);
