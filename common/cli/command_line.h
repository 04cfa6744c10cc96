// The command-line convention of every program of the build: "--help" (or
// "-h") given as an option of its own prints the usage to standard output
// and exits 0 without doing anything else; an option that takes a value
// takes the next word, whatever it is, and a value it cannot use is a usage
// error. A usage error (unknown option, missing or bad value, wrong number
// of arguments) prints a message and the usage to standard error and exits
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
#include <string>
#include <vector>

// A file that cannot be read, is not what it should be, or cannot be written.
constexpr int kExitFileError = 3;

class CommandLine {
 public:
  // Sets up the limits above, then answers "--help" or "-h" given before a
  // "--", before the program acts; the word after one of `valueOptions`, the
  // options that take a value, is that value and asks for nothing.
  CommandLine(int argc, char** argv, const char* usage, const std::vector<std::string>& valueOptions = {});

  [[noreturn]] void UsageError(const std::string& message) const;

  // For a program without options: refuses an argument that starts with '-'
  // and a count of arguments outside least..most.
  void PositionalOnly(int least, int most) const;

  // The value of option `option`, an integer from lo to hi, or a usage error.
  int Int(const std::string& option, const char* text, int lo, int hi) const;

  // The word after the option argv[*at], which *at then points to; a usage
  // error when there is none.
  const char* Value(int* at) const;
  // The same for a file name: FileValueError's words are refused.
  const char* FileValue(int* at) const;

  // Runs a program's body and exits with its code through ExitProgram; a
  // std::bad_alloc thrown in it exits 1 with "out of memory".
  [[noreturn]] void RunMain(const std::function<int()>& body) const;

 private:
  int argc_;
  char** argv_;
  const char* usage_;
};

// Why `word`, the word after option `option` (nullptr when there is none),
// cannot be the name of a file: missing, empty, or starting with '-' as an
// option does (the forgotten value of "--crop --data FILE"); "" when it can.
// A file whose name starts with '-' is named as ./-NAME.
std::string FileValueError(const std::string& option, const char* word);

// Exits with `code` once standard output is written out and closed; when it
// cannot be, says so on standard error and exits kExitFileError instead.
// "--help", a usage error and RunMain's end go through here; inkrec-cli,
// krd-cli and qdf-write end through RunMain, the benchmarks and the build's
// data tools by returning from main.
[[noreturn]] void ExitProgram(int code);
