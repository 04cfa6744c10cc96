// Writes an output file of a command-line program as the shell's ">" would
// leave it, but never cut short: whatever the road, the bytes are all in
// memory first, and a failure leaves the old file as it was, or none, or
// names the file that keeps its old bytes.
//
// The path is judged once, when the OutputFile is made: its links followed
// (a link is kept and the file it names written; one that names no file yet
// makes that file), and the file it ends at opened once, without
// truncating it. The write and the streams below follow that one judgement.
//
// - A path that names one of the program's descriptors (/dev/stdout,
//   /dev/stderr, /dev/fd/N, /proc/self/fd/N, or a link to one of them) is
//   written through that descriptor, where it stands: after what the program
//   has already printed there, appended when it was opened so (">>"), never
//   truncated or replaced.
// - One of another process's (/proc/PID/fd/N) is opened by that name, as the
//   shell's ">" opens it, whatever its link names: a pipe, a deleted file.
// - A target that is not a regular file (a terminal, a pipe, a device) is
//   written straight through. A directory is refused, and so is a file the
//   user may not write (mode 0444), as the shell's ">" refuses them.
// - A missing file is made as the shell's ">" makes it (the umask, or the
//   folder's default access list, on mode 0666), under a short name of its
//   own (".halcyon-XXXXXX.part") beside its place, in the folder judged,
//   then renamed there only if the name is still free.
// - An existing file is opened as ">" opens it (O_CREAT without O_TRUNC),
//   so that the kernel's protection of sticky folders decides as for ">".
//   Before a byte is written, the road is chosen from what the file has: it
//   is replaced the same way when the new file can carry all it had (one
//   name, its inode flags, an owner and group the writer may give, its
//   extended attributes and access list, its mode without the set-user-ID
//   and set-group-ID bits, under a name a rename may replace, in a folder
//   that lets this user rename over it), the rename replacing that file
//   alone; otherwise it is written in place, as ">" writes it, its old
//   bytes kept first in a journal that a failure puts back (see InPlace),
//   and the ending signals held until it is whole. A failure on the road
//   chosen leaves the file as it was, or where even putting its bytes back
//   fails, names the journal that keeps them; it never sends the write down
//   the other road, but for a rename refused for the name itself, the old
//   file unchanged. Either way it grants no one more than it did.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Where the program prints what goes beside the output, asked before the
  // output is written. Both follow one rule, which tells where standard
  // output stands once the output is written: apart from it; in the same
  // file, pipe or socket, the output after what was printed (an output named
  // by one of the program's descriptors, /dev/stdout, or a pipe named anew);
  // or lost, when writing the output overwrites standard output's file. A
  // terminal or /dev/null named anew stays apart: neither keeps what it is
  // given.

  // A note or summary: on standard output only when standard output stays
  // apart from the output, so that the output holds itself alone.
  std::FILE* NoteStream() const;
  // An answer, which the output may follow in one stream: on standard output
  // unless it would be lost.
  std::FILE* AnswerStream() const;

  // Gives "" or a message that names the file and the problem.
  std::string Write(std::string_view bytes);

 private:
  enum class Kind {
    kRefused,        // error_ says why
    kOurDescriptor,  // written where descriptor fd_ stands
    kThrough,        // opened, not a regular file: written through fd_
    kRegular,        // an existing regular file, open as fd_: replaced or written in place
    kNew,            // no file yet: made whole in folder_, then given name_
  };

  enum class Beside { kApart, kSameStream, kLost };
  Beside StandardOutputBeside() const;
  void Judge(const std::string& target);
  std::string Replace(std::string_view bytes);
  std::string InPlace(std::string_view bytes);
  std::string Create(std::string_view bytes);
  int OpenToRead() const;
  std::string Failed(int err) const;
  std::string RenameFailed(int err) const;
  std::string Left(std::string message, const class PartFile& part, int err, bool holdsOld) const;

  std::string path_;  // as the user named it
  Kind kind_ = Kind::kRefused;
  // The folder the file's links lead to, held open from the judgement, and
  // the file's name there; -1 for a file with no name to rename over (one
  // reached through a descriptor folder's link).
  int folder_ = -1;
  std::string folderName_;  // as the path names it, for messages
  std::string name_;
  std::string error_;
  int fd_ = -1;
  bool owned_ = false;  // fd_ was opened here
  struct stat file_ {};
};

// An output written at once: OutputFile(path).Write(bytes).
std::string WriteOutputFile(const std::string& path, std::string_view bytes);

// A table built in memory, as the bytes to write.
std::string_view ByteView(const std::vector<uint8_t>& table);
