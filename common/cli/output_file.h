// Writes an output file of a command-line program so that a failure leaves
// no cut-short file behind: the bytes go to a new file of a short name
// (".halcyon-XXXXXX.part") beside the target, which is flushed and then
// renamed over it; on any failure, a write past the file size limit among
// them, the new file is removed and the target stays as it was. The new
// file is made, renamed and removed through a descriptor of the folder, so
// that a folder moved meanwhile takes the target under its new name, and
// any path the shell's ">" opens will do. A signal whose default action
// ends the program (SIGINT, SIGTERM, SIGQUIT, SIGPIPE, SIGUSR1, an abort...;
// not those of a fault, such as SIGSEGV) removes it too while it is
// written, and then ends the program as it would have (process 1 of a PID
// namespace, which that signal leaves running, exits with 128 plus its
// number); one the program ignores or handles itself keeps its action.
//
// A link is followed, so that the file it names is written and the link
// kept; a link that names no file yet makes that file, as the shell's ">"
// does. Being replaced, a file of several hard links gets a new one under
// the name written; its other names keep the old bytes. A replaced file
// keeps what the shell's ">" keeps: its owner and group, as far as the user
// may give them (one who may not give the owner gives the group alone,
// being a member of it), and its mode, without the set-user-ID and
// set-group-ID bits; a new file gets the umask's mode. A file the user may
// not write (mode 0444, say) is refused, not replaced, and so is a file in a
// folder where no new file can be made, the folder named as the cause.
//
// A path that names one of the program's descriptors (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N, or a link to one of them) is
// written straight through that descriptor, where it stands: after what
// the program has already printed there, appended when it was opened so
// (">>"), never truncated or replaced. One of another process's
// (/proc/PID/fd/N) is opened by that name, as the shell's ">" opens it,
// whatever its link names: a pipe, a deleted file. Any other target that is
// not a regular file (a terminal, a pipe, a device) is written straight
// through too.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Gives "" or a message that names the file and the problem.
std::string WriteOutputFile(const std::string& path, std::string_view bytes);

// A table built in memory, as the bytes to write.
std::string_view ByteView(const std::vector<uint8_t>& table);

// Where a program prints what goes beside the output `path`, asked before
// the output is written. Both follow one rule, which tells where standard
// output stands once the output is written: apart from it; in the same
// file, pipe or socket, the output after what was printed (an output named
// by one of the program's descriptors, /dev/stdout, or a pipe named anew);
// or lost, when writing the output truncates standard output's file
// (another process's /proc/PID/fd/N naming it) or the replace takes that
// file's last name (a file of one link; one of several links keeps what
// standard output writes under its other names). A terminal or /dev/null
// named anew stays apart: neither keeps what it is given.

// A note or summary: on standard output only when standard output stays
// apart from the output, so that the output holds itself alone.
std::FILE* NoteStream(const std::string& path);

// An answer, which the output may follow in one stream: on standard output
// unless it would be lost.
std::FILE* AnswerStream(const std::string& path);
