// The daemon's command line: --help answers without starting anything.
#include "tests/support/daemon_harness.h"

#include <gtest/gtest.h>

namespace velkard_test {
namespace {

struct CommandLineCase {
  const char* argument;
  int exit_code;
  bool usage_on_stdout;  // else on stderr
};

const CommandLineCase kCommandLineCases[] = {
    {"--help", 0, true},
    {"--bogus", 2, false},
    {"-x", 2, false},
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
    EXPECT_EQ(usage.rfind("usage: velkard", 0), 0u) << usage;
    EXPECT_EQ(other, "");
    // The theme reset, the first thing the daemon does, never ran.
    EXPECT_FALSE(path_exists("/cache/enable_theme"));
  }
}

}  // namespace
}  // namespace velkard_test
