#pragma once

#include <dirent.h>

// Puts the theme back to stock when the cache partition has been wiped: the
// cache marker is missing while the data marker is there. Each marker is a
// directory the daemon makes, looked at and made below kRootDir without
// following a link at any level. Anything else where a marker belongs (a
// link, dangling or not, a file) or a link on the way to it is no marker: it
// is logged and left as it is, no marker is made over it, and it decides
// nothing, so neither the theme is reset nor the cache marker made on its
// account. A marker that cannot be made is logged, and so is a theme file
// that cannot be removed; the cache marker is made all the same, so that
// the next boot does not clear the theme chosen since.
void reset_theme_on_cache_wipe();

// Empties the directory at path, keeping the directory itself. Gives 0, -1
// when some entry could not be removed, or minus errno when the directory
// cannot be opened. path lies under kRootDir and is walked down from there;
// a symbolic link is never followed, at any level of the path or below it.
int clear_directory(const char* path);

// Empties an open directory stream depth first. Gives 0, or -1 when any
// entry failed; the walk goes on past failures.
int clear_directory_at(DIR* dir);

// How deep clear_directory descends before giving up on a subtree.
inline constexpr int kClearDirectoryMaxDepth = 64;
