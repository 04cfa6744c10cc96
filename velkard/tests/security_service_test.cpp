// Loading the security product's library at start.
#include "tests/support/daemon_harness.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velkard_test {
namespace {

// Runs the daemon once per table row, on a rebuilt scratch root with corvid and one variant of the
// library, then judges the load by a marker file and the log.
struct SecurityCase {
  const char* sentence;
  SecurityLibrary library;
  const char* error;  // logged at error priority, or null
  bool entry_called;
};

const SecurityCase kSecurityCases[] = {
    {"a library with its entry has the entry called", SecurityLibrary::kWithEntry, nullptr, true},
    {"a missing library is logged and the daemon carries on", SecurityLibrary::kMissing, "Failed to load libkswsec.so",
     false},
    {"a library without the entry is logged and the daemon carries on", SecurityLibrary::kWithoutEntry,
     "Failed to get startSecurityService from libkswsec.so", false},
};

TEST(SecurityService, LoadCases) {
  for (const SecurityCase& c : kSecurityCases) {
    SCOPED_TRACE(c.sentence);
    // This deletes the whole root, so it must precede both installs.
    reset_root();
    install_corvid();
    install_security_library(c.library);

    // Lives in the loop body, so its destructor ends this run before the next row deletes the
    // root.
    DaemonRun daemon;
    ASSERT_TRUE(daemon.wait_for("corvid: started")) << daemon.log();

    EXPECT_EQ(std::filesystem::exists(kSecurityStartedFile), c.entry_called);
    EXPECT_EQ(daemon.count("Failed to"), c.error ? 1 : 0) << daemon.log();
    if (c.error) {
      // line_with returns an empty string when the message is absent, so this check covers both
      // text and priority.
      EXPECT_NE(daemon.line_with(c.error).find("velkard E"), std::string::npos) << daemon.log();
    }
  }
}

}  // namespace
}  // namespace velkard_test
