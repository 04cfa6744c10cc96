// The theme reset, run by the daemon at start against the scratch root.
#include "theme_reset.h"
#include "tests/support/daemon_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

namespace velkard_test {
namespace {

namespace fs = std::filesystem;

// Paths are relative to the scratch root. Two of these files are removed by name, the rest by
// emptying /data/system/theme and /data/fonts. The boot sound is reached both ways, and the font
// under sub/deeper needs the recursive descent.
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

// A fresh root with the theme files and the markers asked for.
void plant_theme(bool cache_marker, bool data_marker) {
  // Must come first: the table tests call this once per row, and a marker left by the previous row
  // would change what the daemon decides.
  reset_root();
  plant_theme_files();
  if (cache_marker) make_dirs("/cache/enable_theme");
  if (data_marker) make_dirs("/data/system/enable_theme");
}

// Runs the daemon until its supervisor is up, which is after the reset.
std::string run_daemon_once() {
  // The wait is an EXPECT because a fatal gtest assertion needs a function returning void. Tests
  // that query single log lines keep their own DaemonRun in scope instead, since this one ends
  // with the call.
  DaemonRun daemon;
  EXPECT_TRUE(daemon.wait_for("add service corvid success!")) << daemon.log();
  return daemon.log();
}

// The first three flags describe the tree before the daemon starts, the last two what must be true
// after it. With data_system false, the whole of /data/system is taken away again after planting.
struct MarkerCase {
  const char* sentence;
  bool cache_marker;
  bool data_marker;
  bool data_system;
  bool theme_cleared;
  bool data_marker_after;
};

// Only the row with the cache marker missing and the data marker present clears the theme. With
// both missing, the daemon cannot tell a wipe from a first start, so it makes the markers and
// leaves the theme alone.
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
    plant_theme(c.cache_marker, c.data_marker);
    // Runs after planting, so it also takes the style file and boot sound below /data/system,
    // while the fonts and boot animation stay.
    if (!c.data_system) remove_path("/data/system");

    run_daemon_once();

    for (const char* file : kThemeFiles) {
      // rfind from position 0 is a prefix test. Without /data/system, style.xml is expected absent
      // because it was never there at the start, while /data/fonts/a.ttf is expected to survive.
      bool planted = c.data_system || std::string(file).rfind("/data/system", 0) != 0;
      EXPECT_EQ(path_exists(file), planted && !c.theme_cleared) << file;
    }
    if (c.theme_cleared) {
      // The directories themselves are kept. An empty listing also proves that subdirectories such
      // as boots and sub are gone, which the loop over files does not show.
      EXPECT_TRUE(list_dir("/data/system/theme").empty());
      EXPECT_TRUE(list_dir("/data/fonts").empty());
    }
    // Holds in every row: the marker was either planted or is made at the end of the reset
    // decision, whether or not the theme was cleared.
    EXPECT_TRUE(path_exists("/cache/enable_theme"));
    EXPECT_EQ(path_exists("/data/system/enable_theme"), c.data_marker_after);
  }
}

// Cache wiped with the data marker present, so both directories are emptied.
void prepare_wiped_cache() {
  // /outside lies in the scratch root but in none of the directories the reset touches, so a lost
  // keep.txt means that a link was followed.
  reset_root();
  plant_theme_files();
  make_dirs("/data/system/enable_theme");
  make_dirs("/outside/dir");
  write_file("/outside/keep.txt", "keep");
  write_file("/outside/dir/keep.txt", "keep");
}

TEST(ThemeReset, LinksInsideAreRemovedAndTheirTargetsKept) {
  prepare_wiped_cache();
  // The target goes through root_path because a link stores its text as given: a bare /outside
  // would point at the host's own root.
  make_symlink(root_path("/outside"), "/data/system/theme/link_to_dir");
  make_symlink(root_path("/outside/keep.txt"), "/data/fonts/link_to_file");
  make_symlink(root_path("/outside"), "/data/fonts/sub/link_to_dir");

  run_daemon_once();

  EXPECT_TRUE(list_dir("/data/system/theme").empty());
  EXPECT_TRUE(list_dir("/data/fonts").empty());
  EXPECT_TRUE(path_exists("/outside/keep.txt"));
  EXPECT_TRUE(path_exists("/outside/dir/keep.txt"));
}

// Covers a link in place of a directory to empty, where opening fails before anything is read.
// Links found inside such a directory are simply unlinked.
TEST(ThemeReset, LinkAtTheTopIsNotFollowed) {
  prepare_wiped_cache();
  remove_path("/data/fonts");
  make_symlink(root_path("/outside"), "/data/fonts");

  std::string log = run_daemon_once();

  EXPECT_TRUE(path_exists("/data/fonts"));
  EXPECT_TRUE(path_exists("/outside/keep.txt"));
  EXPECT_TRUE(path_exists("/outside/dir/keep.txt"));
  EXPECT_NE(log.find("velkard E"), std::string::npos);
  // The match stops at the colon, so the test does not depend on the wording of the system error.
  EXPECT_NE(log.find("Couldn't opendir " + root_path("/data/fonts") + ": "), std::string::npos) << log;
  // The other directory is still emptied.
  EXPECT_TRUE(list_dir("/data/system/theme").empty());
}

// A link planted at one level of the paths the reset looks at, removes,
// empties or makes. What lay at that level moves to /outside and the link
// points there; where nothing lay, the link dangles.
struct PlantedLink {
  // The link's path also fixes its target: /data/fonts points to /outside/data/fonts. Both markers
  // are planted first, so a marker below the link moves outside with the rest.
  const char* sentence;
  const char* link;
  bool cache_marker;        // planted before the link
  bool data_marker;         // planted before the link
  bool reset;               // the theme is cleared
  bool cache_marker_after;  // a directory at /cache/enable_theme, reached without a link
};

// A link on the way to a marker, or at the marker itself, blocks the whole reset. A link on the
// way to a theme file only spares what lies behind it: the other theme files still go and the
// cache marker is still made.
const PlantedLink kPlantedLinks[] = {
    {"/data leads outside: the data marker behind it is not read, so nothing is reset or made", "/data", false, true,
     false, false},
    {"/data/local leads outside: the boot animation behind it is kept", "/data/local", false, true, true, true},
    {"the boot animation is a link to a file outside: the link goes, the file stays", "/data/local/bootanimation.zip",
     false, true, true, true},
    {"/data/system leads outside: the data marker behind it is not read, so nothing is reset or made", "/data/system",
     false, true, false, false},
    {"/data/system/theme leads outside: the theme and the boot sound behind it are kept", "/data/system/theme", false,
     true, true, true},
    {"/data/system/theme/boots leads outside: the boot sound behind it is kept, the link is cleared",
     "/data/system/theme/boots", false, true, true, true},
    {"the boot sound is a link to a file outside: the link goes, the file stays",
     "/data/system/theme/boots/bootaudio.mp3", false, true, true, true},
    {"/data/fonts leads outside: the fonts behind it are kept", "/data/fonts", false, true, true, true},
    {"/cache leads outside: no marker is looked for or made behind it, and nothing is reset", "/cache", false, true,
     false, false},
    {"the cache marker is a dangling link: not a marker, kept, and nothing is reset", "/cache/enable_theme", false,
     true, false, false},
    {"the cache marker is a link to a directory outside: not a marker, kept, and nothing is reset",
     "/cache/enable_theme", true, true, false, false},
    {"the data marker is a link to a directory outside: not a marker, so nothing is reset or made",
     "/data/system/enable_theme", false, true, false, false},
    {"the data marker is a dangling link: not a marker, kept, and nothing is reset or made",
     "/data/system/enable_theme", false, false, false, false},
    {"/data/system leads outside and holds no data marker: none is made behind it", "/data/system", true, false, false,
     true},
    {"/data leads outside and holds no data marker: none is made behind it", "/data", true, false, false, true},
};

// The added slash keeps /data/fonts2 from counting as below /data/fonts. A path is not below
// itself, so callers that want that case test equality too.
bool is_below(const std::string& path, const std::string& dir) { return path.rfind(dir + "/", 0) == 0; }

bool is_theme_file(const std::string& path) {
  for (const char* file : kThemeFiles)
    if (path == file) return true;
  return false;
}

// Whether a directory lies at relative with no link at any level on the way.
bool is_real_directory(const std::string& relative) {
  // relative_path drops the leading slash. Without that, the first part would be "/", and
  // appending an absolute path replaces what was there, so the walk would leave the scratch root.
  fs::path at = VELKARD_ROOT;
  for (const fs::path& part : fs::path(relative).relative_path()) {
    at /= part;
    // symlink_status reports a link as a link even when it points at a directory, and a missing
    // entry as not found, so both give false.
    if (!fs::is_directory(fs::symlink_status(at))) return false;
  }
  return true;
}

// Every entry below /outside with its type, links not followed.
std::vector<std::string> outside_tree() {
  std::vector<std::string> entries;
  // The iterator does not descend into directory links by default, so a link is listed once as a
  // link and what it points at is not mixed in.
  for (const auto& entry : fs::recursive_directory_iterator(root_path("/outside")))
    entries.push_back(entry.path().string() + " " + std::to_string(static_cast<int>(entry.symlink_status().type())));
  // Directory order is unspecified, so two listings of the same tree are comparable only once
  // sorted.
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST(ThemeReset, NoLinkOnTheWayIsFollowed) {
  for (const PlantedLink& c : kPlantedLinks) {
    SCOPED_TRACE(c.sentence);
    const std::string link = c.link;
    const std::string outside = "/outside" + link;
    plant_theme(c.cache_marker, c.data_marker);
    // Makes only the parent, leaving the target name itself free for the rename. When nothing is
    // moved there, the link dangles.
    make_dirs(fs::path(outside).parent_path().string());
    if (path_exists(link)) fs::rename(root_path(link), root_path(outside));
    make_symlink(root_path(outside), link);
    // Taken after the move and before the daemon starts, so any difference later is the daemon's
    // doing, whether it removed something or made a marker there.
    const std::vector<std::string> outside_before = outside_tree();

    DaemonRun daemon;
    ASSERT_TRUE(daemon.wait_for("add service corvid success!")) << daemon.log();

    EXPECT_EQ(outside_tree(), outside_before);
    for (const std::string file : kThemeFiles) {
      SCOPED_TRACE(file);
      // With the link at /data/system/theme/boots, the boot sound must still exist under /outside,
      // while style.xml, which is not behind the link, must be gone after a reset.
      if (file == link || is_below(file, link)) {
        EXPECT_TRUE(path_exists("/outside" + file));
      } else {
        EXPECT_EQ(path_exists(file), !c.reset);
      }
    }
    for (const std::string dir : {"/data/system/theme", "/data/fonts"}) {
      // A directory at or behind the link is skipped here because its contents now lie under
      // /outside, where the tree comparison already covers them.
      bool behind_link = dir == link || is_below(dir, link);
      if (c.reset && !behind_link) {
        EXPECT_TRUE(list_dir(dir).empty()) << dir;
      }
    }
    // The link itself goes only where it is a file to remove or lies in a
    // directory to empty.
    bool link_removed = is_theme_file(link) || is_below(link, "/data/system/theme") || is_below(link, "/data/fonts");
    // path_exists has to count a dangling link as present, since some rows expect such a link to
    // be kept.
    EXPECT_EQ(path_exists(link), !(c.reset && link_removed));
    EXPECT_EQ(is_real_directory("/cache/enable_theme"), c.cache_marker_after);
    const std::string data_marker = "/data/system/enable_theme";
    // In every row that gets here the data marker was planted as a directory, so this checks that
    // the reset leaves it in place.
    if (data_marker != link && !is_below(data_marker, link)) {
      EXPECT_TRUE(is_real_directory(data_marker));
    }
    // Unlinking acts on the link itself, so a theme file that is a link is removed without a
    // refusal.
    if (is_theme_file(link)) {
      EXPECT_EQ(daemon.count("Not following link"), 0) << daemon.log();
    } else {
      // The newline pins the end of the logged path. A link at /data must be reported as /data,
      // not as the longer marker path being walked when it was met.
      std::string refusal = "Not following link " + root_path(link) + "\n";
      EXPECT_NE(daemon.line_with(refusal).find("velkard E"), std::string::npos) << daemon.log();
    }
  }
}

// Something the daemon never makes where a marker should be: it is no
// marker, and no marker is made over it.
struct ForeignMarker {
  const char* sentence;
  const char* file;
  bool cache_marker;
  bool data_marker;
};

// The marker flag for the path that receives the file is false in each row, as a directory planted
// there would occupy the name. In the second row the cache marker is missing, but the refused data
// marker alone stops both the reset and the making of the cache marker.
const ForeignMarker kForeignMarkers[] = {
    {"a file at the cache marker: kept, and nothing is reset", "/cache/enable_theme", false, true},
    {"a file at the data marker with the cache wiped: kept, nothing is reset and no cache marker is made",
     "/data/system/enable_theme", false, false},
    {"a file at the data marker with the cache marker present: kept", "/data/system/enable_theme", true, false},
};

TEST(ThemeReset, FileWhereAMarkerShouldBeIsNoMarker) {
  for (const ForeignMarker& c : kForeignMarkers) {
    SCOPED_TRACE(c.sentence);
    plant_theme(c.cache_marker, c.data_marker);
    write_file(c.file, "not a marker");

    DaemonRun daemon;
    ASSERT_TRUE(daemon.wait_for("add service corvid success!")) << daemon.log();

    for (const char* file : kThemeFiles) EXPECT_TRUE(path_exists(file)) << file;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root_path(c.file))));
    // Equal to the starting state in every row: a planted cache marker stays and an absent one is
    // not made.
    EXPECT_EQ(is_real_directory("/cache/enable_theme"), c.cache_marker);
    std::string refusal = "Not a marker directory: " + root_path(c.file) + "\n";
    EXPECT_NE(daemon.line_with(refusal).find("velkard E"), std::string::npos) << daemon.log();
  }
}

// Opening a regular file as a directory fails with ENOTDIR. Only ENOENT counts as a missing
// marker, so this must not be taken for a wiped cache.
TEST(ThemeReset, MarkerThatCannotBeLookedForDecidesNothing) {
  plant_theme(false, true);
  remove_path("/cache");
  write_file("/cache", "not a directory");

  DaemonRun daemon;
  ASSERT_TRUE(daemon.wait_for("add service corvid success!")) << daemon.log();

  for (const char* file : kThemeFiles) EXPECT_TRUE(path_exists(file)) << file;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root_path("/cache"))));
  std::string failure = "Couldn't look for " + root_path("/cache/enable_theme") + ": Not a directory\n";
  EXPECT_NE(daemon.line_with(failure).find("velkard E"), std::string::npos) << daemon.log();
}

// A missing /cache gives ENOENT, which does count as a missing marker. The reset therefore runs,
// and making the marker fails afterwards because there is no directory to hold it.
TEST(ThemeReset, MarkerThatCannotBeMadeIsLogged) {
  reset_root();
  plant_theme_files();
  make_dirs("/data/system/enable_theme");
  remove_path("/cache");

  DaemonRun daemon;
  ASSERT_TRUE(daemon.wait_for("add service corvid success!")) << daemon.log();

  // The cache marker does not exist, so the theme is reset as after a wipe.
  for (const char* file : kThemeFiles) EXPECT_FALSE(path_exists(file)) << file;
  std::string failure = "Couldn't make " + root_path("/cache/enable_theme") + ": No such file or directory\n";
  EXPECT_NE(daemon.line_with(failure).find("velkard E"), std::string::npos) << daemon.log();
}

// A theme file that cannot be removed after a wipe. The failure is logged,
// the rest of the theme is still reset, and the cache marker is made, so
// that the next boot does not reset the theme again.
struct StuckThemeFile {
  // directory and missing are alternatives, with at most one set per row. directory_kept is read
  // only when directory is set.
  const char* sentence;
  const char* directory;  // made where the file belongs, holding one file; or null
  const char* missing;    // a theme file not planted; or null
  const char* logged;     // the error logged, after the path; or null for none
  bool directory_kept;
};

// The two directory rows differ by place: /data/local is not emptied, so the directory there
// stays, while the one at the boot sound goes when the theme directory is emptied after the failed
// removal.
const StuckThemeFile kStuckThemeFiles[] = {
    {"a directory at the boot animation is kept and its removal logged", "/data/local/bootanimation.zip", nullptr,
     "Is a directory", true},
    {"a directory at the boot sound is logged, then emptied away with the theme",
     "/data/system/theme/boots/bootaudio.mp3", nullptr, "Is a directory", false},
    {"a missing boot animation is no failure", nullptr, "/data/local/bootanimation.zip", nullptr, false},
};

TEST(ThemeReset, FileThatCannotBeRemovedIsLogged) {
  for (const StuckThemeFile& c : kStuckThemeFiles) {
    SCOPED_TRACE(c.sentence);
    plant_theme(false, true);
    if (c.directory != nullptr) {
      // The planted file has to go before a directory can take its name.
      remove_path(c.directory);
      make_dirs(c.directory);
      write_file(std::string(c.directory) + "/inside", "theme");
    }
    if (c.missing != nullptr) remove_path(c.missing);

    DaemonRun daemon;
    ASSERT_TRUE(daemon.wait_for("add service corvid success!")) << daemon.log();

    if (c.logged != nullptr) {
      std::string failure = "Couldn't remove " + root_path(c.directory) + ": " + c.logged + "\n";
      EXPECT_NE(daemon.line_with(failure).find("velkard E"), std::string::npos) << daemon.log();
    } else {
      EXPECT_EQ(daemon.count("Couldn't remove"), 0) << daemon.log();
    }
    if (c.directory != nullptr) {
      EXPECT_EQ(path_exists(c.directory), c.directory_kept);
    }
    for (const char* file : kThemeFiles) {
      // The null test must come first, because comparing a std::string with a null pointer is
      // undefined. The planted directory is left out here as its fate was checked just above.
      if (c.directory == nullptr || std::string(file) != c.directory) {
        EXPECT_FALSE(path_exists(file)) << file;
      }
    }
    EXPECT_TRUE(list_dir("/data/system/theme").empty());
    EXPECT_TRUE(list_dir("/data/fonts").empty());
    EXPECT_TRUE(is_real_directory("/cache/enable_theme"));
  }
}

TEST(ThemeReset, TooDeepSubtreeIsLoggedAndTheRestStillEmptied) {
  prepare_wiped_cache();
  std::string deep = "/data/fonts/deep";
  // With a limit of 64 this makes 69 levels below deep. The walk enters deep at depth 0 and the
  // first d at depth 1, so the 64th d is refused and everything from there down remains.
  for (int level = 0; level < kClearDirectoryMaxDepth + 5; ++level) deep += "/d";
  make_dirs(deep);
  write_file(deep + "/bottom.ttf", "deep");

  DaemonRun daemon;
  ASSERT_TRUE(daemon.wait_for("add service corvid success!")) << daemon.log();

  EXPECT_EQ(list_dir("/data/fonts"), std::vector<std::string>{"deep"});
  EXPECT_NE(daemon.line_with("Couldn't clear d: nested too deep").find("velkard E"), std::string::npos) << daemon.log();
  // Each directory above the refused one is still non-empty when its removal is tried, so the
  // failure repeats all the way up to deep.
  EXPECT_NE(daemon.line_with("Couldn't unlinkat deep: Directory not empty").find("velkard E"), std::string::npos)
      << daemon.log();
  EXPECT_TRUE(list_dir("/data/system/theme").empty());
}

TEST(ThemeReset, FailedDirectoryReadIsAFailure) {
  make_dirs("/data/fonts");
  write_file("/data/fonts/a.ttf", "theme");
  DIR* dir = opendir(root_path("/data/fonts").c_str());
  ASSERT_NE(dir, nullptr);
  // Nothing may open a descriptor between here and the call below, or the freed number could be
  // reused and the read would no longer fail.
  close(dirfd(dir));  // every read of the stream now fails

  // readdir returns null for an error as well as for the end, so this fails if the errno check is
  // lost and the directory is taken as empty.
  EXPECT_EQ(clear_directory_at(dir), -1);
  closedir(dir);
  EXPECT_TRUE(path_exists("/data/fonts/a.ttf"));
}

}  // namespace
}  // namespace velkard_test
