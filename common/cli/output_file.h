// Writes an output file of a command-line program so that a failure leaves
// no cut-short file behind: the bytes go to a new file of a short name
// (".halcyon-XXXXXX.part") beside the target, which is flushed and then
// renamed over it; on any failure, a write past the file size limit among
// them, the new file is removed and the target stays as it was. A link is
// followed, so that the file it names is written and the link kept; a link
// that names no file yet makes that file, as the shell's ">" does. A file
// the user may not write (mode 0444, say) is refused, not replaced. A target
// that exists and is not a regular file (a terminal, a pipe, /dev/stdout) is
// written straight through, since it cannot be replaced.
#pragma once
#include <string>
#include <string_view>

// Gives "" or a message that names the file and the problem.
std::string WriteOutputFile(const std::string& path, std::string_view bytes);
