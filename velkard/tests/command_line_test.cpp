// The daemon's command line: --help answers without starting anything.
#include "tests/support/daemon_harness.h"

#include <gtest/gtest.h>

namespace velkard_test {
namespace {

struct CommandLineCase {
  const char* argument;
  int exit_code;
  bool usage_on_stdout;    // else on stderr
  const char* first_line;  // before the usage, or ""
};

const CommandLineCase kCommandLineCases[] = {
    {"--help", 0, true, ""},
    {"--bogus", 2, false, "velkard: unknown option --bogus\n"},
    {"-x", 2, false, "velkard: unknown option -x\n"},
};

TEST(CommandLine, HelpAndUnknownOptionsAnswerWithoutStarting) {
  for (const CommandLineCase& c : kCommandLineCases) {
    SCOPED_TRACE(c.argument);
    reset_root();
    ProgramRun run = run_daemon_to_exit({c.argument});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exit_code, c.exit_code);
    const std::string& usage = c.usage_on_stdout ? run.out : run.err;
    const std::string& other = c.usage_on_stdout ? run.err : run.out;
    // An unknown option is named, then the usage follows.
    const std::string first_line = c.first_line;
    EXPECT_EQ(usage.substr(0, first_line.size()), first_line) << usage;
    EXPECT_EQ(usage.find("usage: velkard", 0), first_line.size()) << usage;
    EXPECT_EQ(other, "");
    // The theme reset, the first thing the daemon does, never ran.
    EXPECT_FALSE(path_exists("/cache/enable_theme"));
  }
}

}  // namespace
}  // namespace velkard_test
