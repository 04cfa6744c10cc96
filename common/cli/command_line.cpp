#include "command_line.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

CommandLine::CommandLine(int argc, char** argv, const char* usage) : argc_(argc), argv_(argv), usage_(usage) {
  const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
  program_ = slash ? slash + 1 : (argc > 0 ? argv[0] : "");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(usage, stdout);
      std::exit(0);
    }
  }
}

void CommandLine::UsageError(const std::string& message) const {
  std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), message.c_str(), usage_);
  std::exit(2);
}

void CommandLine::PositionalOnly(int least, int most) const {
  for (int i = 1; i < argc_; ++i) {
    if (argv_[i][0] == '-' && argv_[i][1] != '\0') UsageError(std::string("unknown option ") + argv_[i]);
  }
  const int n = argc_ - 1;
  if (n < least) UsageError("too few arguments");
  if (n > most) UsageError("too many arguments");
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
