// The theme reset, run by the daemon at start against the scratch root.
#include "theme_reset.h"
#include "tests/support/daemon_harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <dirent.h>
#include <unistd.h>

namespace velkard_test {
namespace {

namespace fs = std::filesystem;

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

// A link planted at one level of the paths the reset removes or empties.
// What lay at that level moves to /outside and the link points there.
struct PlantedLink {
  const char* sentence;
  const char* link;
};

const PlantedLink kPlantedLinks[] = {
    {"/data leads outside: nothing behind it is touched", "/data"},
    {"/data/local leads outside: the boot animation behind it is kept", "/data/local"},
    {"the boot animation is a link to a file outside: the link goes, the file stays", "/data/local/bootanimation.zip"},
    {"/data/system leads outside: the theme and the boot sound behind it are kept", "/data/system"},
    {"/data/system/theme leads outside: the theme and the boot sound behind it are kept", "/data/system/theme"},
    {"/data/system/theme/boots leads outside: the boot sound behind it is kept, the link is cleared",
     "/data/system/theme/boots"},
    {"the boot sound is a link to a file outside: the link goes, the file stays",
     "/data/system/theme/boots/bootaudio.mp3"},
    {"/data/fonts leads outside: the fonts behind it are kept", "/data/fonts"},
};

bool is_below(const std::string& path, const std::string& dir) { return path.rfind(dir + "/", 0) == 0; }

bool is_theme_file(const std::string& path) {
  for (const char* file : kThemeFiles)
    if (path == file) return true;
  return false;
}

TEST(ThemeReset, NoLinkOnTheWayIsFollowed) {
  for (const PlantedLink& c : kPlantedLinks) {
    SCOPED_TRACE(c.sentence);
    const std::string link = c.link;
    const std::string outside = "/outside" + link;
    reset_root();
    plant_theme_files();
    make_dirs("/data/system/enable_theme");
    make_dirs(fs::path(outside).parent_path().string());
    fs::rename(root_path(link), root_path(outside));
    make_symlink(root_path(outside), link);

    DaemonRun daemon;
    ASSERT_TRUE(daemon.wait_for("add service corvid success!")) << daemon.log();

    for (const std::string file : kThemeFiles) {
      SCOPED_TRACE(file);
      if (file == link || is_below(file, link)) {
        EXPECT_TRUE(path_exists("/outside" + file));
      } else {
        EXPECT_FALSE(path_exists(file));
      }
    }
    for (const std::string dir : {"/data/system/theme", "/data/fonts"}) {
      bool behind_link = dir == link || is_below(dir, link);
      if (!behind_link) {
        EXPECT_TRUE(list_dir(dir).empty()) << dir;
      }
    }
    // The link itself goes only where it is a file to remove or lies in a
    // directory to empty.
    bool link_removed = is_theme_file(link) || is_below(link, "/data/system/theme") || is_below(link, "/data/fonts");
    EXPECT_EQ(path_exists(link), !link_removed);
    if (is_theme_file(link)) {
      EXPECT_EQ(daemon.count("Not following link"), 0) << daemon.log();
    } else {
      std::string refusal = "Not following link " + root_path(link) + "\n";
      EXPECT_NE(daemon.line_with(refusal).find("velkard E"), std::string::npos) << daemon.log();
    }
  }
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
