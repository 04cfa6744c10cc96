// The command-line convention of every program of the build: "--help" (or
// "-h") prints the usage to standard output and exits 0 without doing
// anything else; a usage error (unknown option, missing or bad value, wrong
// number of arguments) prints a message and the usage to standard error and
// exits 2. Other failures are the program's own and exit 1; the two
// recognisers keep 1 for "nothing recognised" and give a file error its own
// code.
#pragma once
#include <string>

// A file that cannot be read, is not what it should be, or cannot be written.
constexpr int kExitFileError = 3;

class CommandLine {
 public:
  // Answers "--help" or "-h" given anywhere, before the program acts.
  CommandLine(int argc, char** argv, const char* usage);

  [[noreturn]] void UsageError(const std::string& message) const;

  // For a program without options: refuses an argument that starts with '-'
  // and a count of arguments outside least..most.
  void PositionalOnly(int least, int most) const;

  // The value of option `option`, an integer from lo to hi, or a usage error.
  int Int(const std::string& option, const char* text, int lo, int hi) const;

 private:
  int argc_;
  char** argv_;
  const char* usage_;
  std::string program_;
};
