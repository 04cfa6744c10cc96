// Writes an output file of a command-line program so that a failure leaves
// no cut-short file behind: the bytes go to a new file beside the target,
// which is flushed and then renamed over it; on any failure the new file is
// removed and the target stays as it was. A link is followed, so that the
// file it names is replaced and the link kept. A target that exists and is
// not a regular file (a terminal, a pipe, /dev/stdout) is written straight
// through, since it cannot be replaced.
#pragma once
#include <string>
#include <string_view>

// Gives "" or a message that names the file and the problem.
std::string WriteOutputFile(const std::string& path, std::string_view bytes);
