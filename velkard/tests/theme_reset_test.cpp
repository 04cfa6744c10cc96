// The theme reset, run by the daemon at start against the scratch root.
#include "theme_reset.h"
#include "tests/support/daemon_harness.h"

#include <gtest/gtest.h>

#include <string>

#include <dirent.h>
#include <unistd.h>

namespace velkard_test {
namespace {

const char* const kThemeFiles[] = {
    "/data/local/bootanimation.zip", "/data/system/theme/boots/bootaudio.mp3",
    "/data/system/theme/style.xml",  "/data/fonts/a.ttf",
    "/data/fonts/sub/deeper/b.ttf",
};

void plant_theme_files() {
  make_dirs("/data/system/theme/boots");
  make_dirs("/data/fonts/sub/deeper");
  for (const char* file : kThemeFiles) write_file(file, "theme");
}

// Runs the daemon until its supervisor is up, which is after the reset.
std::string run_daemon_once() {
  DaemonRun daemon;
  EXPECT_TRUE(daemon.wait_for("add service corvid success!")) << daemon.log();
  return daemon.log();
}

struct MarkerCase {
  const char* sentence;
  bool cache_marker;
  bool data_marker;
  bool data_system;
  bool theme_cleared;
  bool data_marker_after;
};

const MarkerCase kMarkerCases[] = {
    {"both markers present: no file is touched", true, true, true, false, true},
    {"cache marker missing, data marker present: theme cleared, cache marker made", false, true, true, true, true},
    {"both markers missing: nothing removed, both markers made", false, false, true, false, true},
    {"both markers missing without /data/system: only the cache marker made", false, false, false, false, false},
    {"cache marker present, data marker missing: data marker made", true, false, true, false, true},
};

TEST(ThemeReset, MarkerCases) {
  for (const MarkerCase& c : kMarkerCases) {
    SCOPED_TRACE(c.sentence);
    reset_root();
    plant_theme_files();
    if (c.cache_marker) make_dirs("/cache/enable_theme");
    if (c.data_marker) make_dirs("/data/system/enable_theme");
    if (!c.data_system) remove_path("/data/system");

    run_daemon_once();

    for (const char* file : kThemeFiles) {
      bool planted = c.data_system || std::string(file).rfind("/data/system", 0) != 0;
      EXPECT_EQ(path_exists(file), planted && !c.theme_cleared) << file;
    }
    if (c.theme_cleared) {
      EXPECT_TRUE(list_dir("/data/system/theme").empty());
      EXPECT_TRUE(list_dir("/data/fonts").empty());
    }
    EXPECT_TRUE(path_exists("/cache/enable_theme"));
    EXPECT_EQ(path_exists("/data/system/enable_theme"), c.data_marker_after);
  }
}

// Cache wiped with the data marker present, so both directories are emptied.
void prepare_wiped_cache() {
  reset_root();
  plant_theme_files();
  make_dirs("/data/system/enable_theme");
  make_dirs("/outside/dir");
  write_file("/outside/keep.txt", "keep");
  write_file("/outside/dir/keep.txt", "keep");
}

TEST(ThemeReset, LinksInsideAreRemovedAndTheirTargetsKept) {
  prepare_wiped_cache();
  make_symlink(root_path("/outside"), "/data/system/theme/link_to_dir");
  make_symlink(root_path("/outside/keep.txt"), "/data/fonts/link_to_file");
  make_symlink(root_path("/outside"), "/data/fonts/sub/link_to_dir");

  run_daemon_once();

  EXPECT_TRUE(list_dir("/data/system/theme").empty());
  EXPECT_TRUE(list_dir("/data/fonts").empty());
  EXPECT_TRUE(path_exists("/outside/keep.txt"));
  EXPECT_TRUE(path_exists("/outside/dir/keep.txt"));
}

TEST(ThemeReset, LinkAtTheTopIsNotFollowed) {
  prepare_wiped_cache();
  remove_path("/data/fonts");
  make_symlink(root_path("/outside"), "/data/fonts");

  std::string log = run_daemon_once();

  EXPECT_TRUE(path_exists("/data/fonts"));
  EXPECT_TRUE(path_exists("/outside/keep.txt"));
  EXPECT_TRUE(path_exists("/outside/dir/keep.txt"));
  EXPECT_NE(log.find("velkard E"), std::string::npos);
  EXPECT_NE(log.find("Couldn't opendir " + root_path("/data/fonts") + ": "), std::string::npos) << log;
  // The other directory is still emptied.
  EXPECT_TRUE(list_dir("/data/system/theme").empty());
}

TEST(ThemeReset, TooDeepSubtreeIsLoggedAndTheRestStillEmptied) {
  prepare_wiped_cache();
  std::string deep = "/data/fonts/deep";
  for (int level = 0; level < kClearDirectoryMaxDepth + 5; ++level) deep += "/d";
  make_dirs(deep);
  write_file(deep + "/bottom.ttf", "deep");

  DaemonRun daemon;
  ASSERT_TRUE(daemon.wait_for("add service corvid success!")) << daemon.log();

  EXPECT_EQ(list_dir("/data/fonts"), std::vector<std::string>{"deep"});
  EXPECT_NE(daemon.line_with("Couldn't clear d: nested too deep").find("velkard E"), std::string::npos) << daemon.log();
  EXPECT_NE(daemon.line_with("Couldn't unlinkat deep: Directory not empty").find("velkard E"), std::string::npos)
      << daemon.log();
  EXPECT_TRUE(list_dir("/data/system/theme").empty());
}

TEST(ThemeReset, FailedDirectoryReadIsAFailure) {
  make_dirs("/data/fonts");
  write_file("/data/fonts/a.ttf", "theme");
  DIR* dir = opendir(root_path("/data/fonts").c_str());
  ASSERT_NE(dir, nullptr);
  close(dirfd(dir));  // every read of the stream now fails

  EXPECT_EQ(clear_directory_at(dir), -1);
  closedir(dir);
  EXPECT_TRUE(path_exists("/data/fonts/a.ttf"));
}

}  // namespace
}  // namespace velkard_test
