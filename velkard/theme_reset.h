#pragma once

#include <dirent.h>

// Puts the theme back to stock when the cache partition has been wiped.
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
