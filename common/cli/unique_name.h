// A new file under a short name of its own, made beside an output: the
// part file a new output is written into, and the journal that keeps an
// old file's bytes while it is written in place.
#pragma once
#include <sys/types.h>

// Makes a new file in the folder `folder` (a descriptor the caller keeps
// open) under `name`, a pattern whose six X's (".halcyon-XXXXXX.part") are
// replaced by letters, and tried again with others while the name is
// taken; `name` ends holding the name made. Opened with `flags` and made
// with `mode` as open(O_CREAT | O_EXCL) makes a file: its descriptor, or -1
// and errno. Nothing here allocates.
int CreateUniqueFile(int folder, char* name, int flags, mode_t mode);

// Gives `fd`, a nameless file made with O_TMPFILE in `folder`, a name of
// its own there from the pattern `name`, as CreateUniqueFile names one, so
// that the name only ever holds a whole file: 0, or -1 and errno (ENOENT
// where no /proc tells the file's path). Nothing here allocates.
int NameUniqueFile(int fd, int folder, char* name);
