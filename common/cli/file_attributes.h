// What a replacing file must carry of the file it replaces so that the
// replace grants no one more, or less, than the old file did: its inode
// flags (chattr's) and project, its owner and group, its extended
// attributes (its access list among them), and its mode.
#pragma once
#include <sys/stat.h>

// Gives file `to`, new and empty, the flags and project, the owner and
// group, then the extended attributes, then the mode of file `from`
// (described by `old`), without the set-user-ID and set-group-ID bits or
// file capabilities; drops any attribute or flag `to` holds that `from` does
// not (an access list it took from its folder's default). 0, or the errno of
// the first that could not be given. Attributes the writer cannot list
// (trusted.* for a user other than root) are not seen, so not carried.
int CarryAttributes(int from, const struct stat& old, int to);

// The mode bits a written file keeps.
constexpr mode_t WithoutSetId(mode_t mode) { return mode & 07777 & ~(S_ISUID | S_ISGID); }
