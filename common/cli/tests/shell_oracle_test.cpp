// The shell as the oracle of the programs' files.
//
// Each write row makes two like fixtures and writes one with
// `bash -c 'exec cat new >OUT'` (bash opens OUT with O_CREAT|O_TRUNC, cat
// writes) and the other with `qdf-write WORDS OUT`, whose dictionary is the
// bytes `new` holds, and compares what the two left: each name's kind,
// owner, group, mode, link count and hard links, access lists, user.*
// attributes and bytes; what standard output's file or pipe holds; and
// where qdf-write's note went: standard output only when that stays apart
// from the output, which it does when the shell's write left it as it was,
// else standard error.
//
// Each read row reads one input with `cat PATH` and with a program
// (qdf-write on a word list, inkrec-cli on an ink), which must succeed
// exactly where cat does, with the answer that a plain file of cat's bytes
// gives, and fail for the reason cat gives.
//
// A row that names a purpose is one where the programs differ from the
// shell on purpose, and says what they do instead; any other difference
// fails the row. Every row is printed with its outcome; the settings that
// cannot be made here are named and their rows skipped.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli_convention.h"
#include "shell_oracle.h"

namespace shell_oracle {
namespace {

namespace fs = std::filesystem;

// Seconds a run may take before it counts as hung, and those given to a
// cat that waits for good on purpose.
constexpr double kLimit = 20;
constexpr double kWaits = 0.5;

// An access list of user::rw- user:65534:r-- group::--- mask::r-- other::---,
// and a default one of user::rwx user:65534:r-x group::r-x mask::r-x
// other::---, in the kernel's form: version 2, then the tag, permissions
// and id of each entry, little-endian.
std::string AccessList(std::initializer_list<std::array<uint32_t, 3>> entries) {
  std::string bytes("\x02\0\0\0", 4);
  for (const auto& [tag, perm, id] : entries) {
    const char entry[8] = {static_cast<char>(tag),      static_cast<char>(tag >> 8),
                           static_cast<char>(perm),     0,
                           static_cast<char>(id & 255), static_cast<char>((id >> 8) & 255),
                           static_cast<char>(id >> 16), static_cast<char>(id >> 24)};
    bytes.append(entry, 8);
  }
  return bytes;
}
const std::string kAccessList = AccessList({{1, 6, ~0u}, {2, 4, 65534}, {4, 0, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}});
const std::string kDefaultList = AccessList({{1, 7, ~0u}, {2, 5, 65534}, {4, 5, ~0u}, {0x10, 5, ~0u}, {0x20, 0, ~0u}});

// What every row shares: the inputs, the answers a plain file of them
// gives, and what cannot be made here.
struct Context {
  std::string work, in;
  std::string qdf, ink;
  std::string words, wordBytes, dictionary, note, inkBytes, inkAnswer, ostype, ostypeDictionary, before, old;
  std::vector<std::string> inkOptions{"--lang", "130", "--cands", "3"};  // the sample's own "# inkrec-cli:" line
  std::map<std::string, std::string> missing;              // a setting or feature, and why it cannot be made
  std::vector<std::pair<std::string, std::string>> known;  // bytes and their names, for the messages

  std::string Named(const std::string& bytes) const {
    for (const auto& [b, name] : known) {
      if (b == bytes) return "\"" + name + "\"";
    }
    return std::to_string(bytes.size()) + " other bytes";
  }
};
Context* g = nullptr;

void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what + ": " + std::strerror(errno));
}

// -------------------------------------------------------------- fixtures
// A fixture turns a folder (made by root, mode 755, holding std.out for a
// file stream) into what the writer finds.
struct Writer {
  uid_t uid;
  gid_t gid;
};
struct Made {
  Helpers helpers;
  pid_t held = 0;
};
using MakeFixture = void (*)(const std::string& dir, Writer w, Made& made);
struct Fixture {
  const char* name;
  MakeFixture make;
  const char* needs;  // "other owners" (files of others), "acl", "xattr", or ""
};

void Own(const std::string& path, uid_t uid, gid_t gid) { Check(lchown(path.c_str(), uid, gid) == 0, path); }
void Mode(const std::string& path, mode_t mode) { Check(chmod(path.c_str(), mode) == 0, path); }
void Old(const std::string& path, uid_t uid, gid_t gid, mode_t mode) {
  Spill(path, g->old);
  Own(path, uid, gid);
  Mode(path, mode);
}
void Attribute(const std::string& path, const char* name, const std::string& value) {
  Check(SetAttribute(path, name, value), path + " " + name);
}

void Missing(const std::string& d, Writer w, Made&) { Own(d, w.uid, w.gid); }
void MissingSetGid(const std::string& d, Writer w, Made&) {
  Own(d, w.uid, kGroup);
  Mode(d, 02775);
}
void MissingDefaultAcl(const std::string& d, Writer w, Made&) {
  Own(d, w.uid, w.gid);
  Attribute(d, "system.posix_acl_default", kDefaultList);
}
void Plain(const std::string& d, Writer w, Made&) {
  Own(d, w.uid, w.gid);
  Old(d + "/t", w.uid, w.gid, 0644);
}
void ForeignGroup(const std::string& d, Writer w, Made&) {
  Own(d, w.uid, w.gid);
  Old(d + "/t", w.uid, kGroup, 0640);
}
void Acl(const std::string& d, Writer w, Made& m) {
  Plain(d, w, m);
  Mode(d + "/t", 0640);
  Attribute(d + "/t", "system.posix_acl_access", kAccessList);
}
void Xattr(const std::string& d, Writer w, Made& m) {
  Plain(d, w, m);
  Attribute(d + "/t", "user.origin", "hello");
  Attribute(d + "/t", "user.checked", "1");
}
void HardLink(const std::string& d, Writer w, Made& m) {
  Plain(d, w, m);
  Check(link((d + "/t").c_str(), (d + "/t2").c_str()) == 0, "link");
}
void SymLink(const std::string& d, Writer w, Made&) {
  Own(d, w.uid, w.gid);
  Old(d + "/real", w.uid, w.gid, 0644);
  Check(symlink("real", (d + "/t").c_str()) == 0, "symlink");
}
void DanglingSymLink(const std::string& d, Writer w, Made&) {
  Own(d, w.uid, w.gid);
  Check(symlink("real", (d + "/t").c_str()) == 0, "symlink");
}
void StickyForeign(const std::string& d, Writer, Made&) {
  Mode(d, 01777);
  Old(d + "/t", kOwner, kOwner, 0666);
}
void UnwritableFolder(const std::string& d, Writer w, Made&) {
  Own(d, kOwner, kOwner);
  Old(d + "/t", w.uid, w.gid, 0644);
}
void SetId(const std::string& d, Writer w, Made& m) {
  Plain(d, w, m);
  Mode(d + "/t", 06755);
}
void SetGidNoGroupExec(const std::string& d, Writer w, Made& m) {
  Plain(d, w, m);
  Mode(d + "/t", 02644);
}
void ReadOnly(const std::string& d, Writer w, Made& m) {
  Plain(d, w, m);
  Mode(d + "/t", 0444);
}
void Directory(const std::string& d, Writer w, Made&) {
  Own(d, w.uid, w.gid);
  Check(mkdir((d + "/t").c_str(), 0755) == 0, "mkdir");
  Own(d + "/t", w.uid, w.gid);
}
void FifoWithReader(const std::string& d, Writer w, Made& m) {
  Own(d, w.uid, w.gid);
  Check(mkfifo((d + "/t").c_str(), 0666) == 0, "mkfifo");
  Own(d + "/t", w.uid, w.gid);
  StartReader(d + "/t", d + "/got", m.helpers);
}
// A file another process holds as its standard output, named /proc/PID/fd/1.
void HeldElsewhere(const std::string& d, Writer w, Made& m) {
  Own(d, w.uid, w.gid);
  Old(d + "/held", w.uid, w.gid, 0644);
  m.held = StartHolder(d + "/held", m.helpers);
}
void UnmappedOwner(const std::string& d, Writer, Made&) { Old(d + "/t", kUnmapped, kUnmapped, 0666); }
void StreamLink(const std::string& d, Writer, Made&) {
  Check(link((d + "/std.out").c_str(), (d + "/lnk").c_str()) == 0, "link");
}
void StreamSymLink(const std::string& d, Writer, Made&) {
  Check(symlink("std.out", (d + "/sym").c_str()) == 0, "symlink");
}
void StdoutSymLink(const std::string& d, Writer, Made&) {
  Check(symlink("/dev/stdout", (d + "/sym").c_str()) == 0, "symlink");
}

const Fixture kMissing{"no file", Missing, ""};
const Fixture kMissingSetGid{"no file, set-group-ID folder of another group", MissingSetGid, "other owners"};
const Fixture kMissingDefaultAcl{"no file, folder with a default access list", MissingDefaultAcl, "acl"};
const Fixture kPlain{"the writer's file 644", Plain, ""};
const Fixture kForeignGroup{"a file 640 of a group the writer is not in", ForeignGroup, "other owners"};
const Fixture kAcl{"a file with an access list", Acl, "acl"};
const Fixture kXattr{"a file with user.* attributes", Xattr, "xattr"};
const Fixture kHardLink{"a file of two hard links", HardLink, ""};
const Fixture kSymLink{"a symbolic link to a file", SymLink, ""};
const Fixture kDanglingSymLink{"a symbolic link to no file", DanglingSymLink, ""};
const Fixture kStickyForeign{"another user's file 666 in a sticky folder", StickyForeign, "other owners"};
const Fixture kUnwritableFolder{"the writer's file in a folder it cannot write", UnwritableFolder, "other owners"};
const Fixture kSetId{"a file 6755", SetId, ""};
const Fixture kSetGidNoGroupExec{"a file 2644", SetGidNoGroupExec, ""};
const Fixture kReadOnly{"the writer's file 444", ReadOnly, ""};
const Fixture kDirectory{"a directory", Directory, ""};
const Fixture kFifoWithReader{"a FIFO with a reader", FifoWithReader, ""};
const Fixture kHeldElsewhere{"a file another process holds as its standard output", HeldElsewhere, ""};
const Fixture kUnmappedOwner{"a file 666 of an unmapped owner", UnmappedOwner, "other owners"};
const Fixture kStreamLink{"lnk, a hard link to standard output's file", StreamLink, ""};
const Fixture kStreamSymLink{"sym, a symbolic link to standard output's file", StreamSymLink, ""};
const Fixture kStdoutSymLink{"sym, a symbolic link to /dev/stdout", StdoutSymLink, ""};

// -------------------------------------------------------------- rows
enum class Purpose {
  kNone,
  // The output is one of the writer's own descriptors: written where it
  // stands, never reopened or truncated, where the shell's reopen truncates
  // or fails (no /proc, a file the user may not open).
  kOwnDescriptor,
  // The written file loses its set-user-ID and set-group-ID bits, which the
  // shell's ">" keeps for root, and without group-execute.
  kSetId,
  // A write that fails leaves the old file as it was, where the shell's ">"
  // has truncated it.
  kKeepOld,
  // A pipe or FIFO named by one of the reader's own descriptors is read
  // from that descriptor, where cat's reopen waits for a new writer or is
  // refused.
  kFromDescriptor,
  // A regular file named by one of the reader's own descriptors is read
  // also without /proc, where cat cannot open the name.
  kOwnFileWithoutProc,
  // A device is refused, where cat reads it.
  kDevice,
};

struct Outcome {
  std::string row;
  std::string skipped;                // why, for a row that could not be made
  std::string purpose;                // how it differed on purpose, when it did
  std::vector<std::string> failures;  // a line each
};

struct WriteRow {
  Setting setting;
  const Fixture* fixture;
  Stream stream;
  std::string out;  // @PID@ is the writer's PID, @HELD@ that of the fixture's holder
  Purpose purpose = Purpose::kNone;
};

bool SameFileGroup(const std::vector<Entry>& list, const Entry& e, const std::string& name) {
  const auto key = [](const Entry& x) { return x.same.empty() ? x.name : x.same; };
  for (const Entry& x : list) {
    if (x.name == name) return key(x) == key(e);
  }
  return false;
}

// Compares what the program left with what was expected, name by name;
// standard output's file is compared on its own.
void CompareLists(const std::vector<Entry>& expected, const std::vector<Entry>& actual, const char* expectedIs,
                  Outcome& o) {
  std::set<std::string> names;
  for (const Entry& e : expected) names.insert(e.name);
  for (const Entry& e : actual) names.insert(e.name);
  const auto find = [](const std::vector<Entry>& list, const std::string& name) -> const Entry* {
    for (const Entry& e : list) {
      if (e.name == name) return &e;
    }
    return nullptr;
  };
  for (const std::string& name : names) {
    const Entry* e = find(expected, name);
    const Entry* a = find(actual, name);
    const auto text = [&](const Entry* x, const std::vector<Entry>& list) {
      if (x == nullptr) return std::string("nothing");
      std::string t = Describe(*x);
      if (x->kind == "symlink") t += " -> " + x->data;
      if (x->kind == "file" && !SameFileGroup(list, *x, "std.out")) t += " holding " + g->Named(x->data);
      return t;
    };
    const std::string te = text(e, expected), ta = text(a, actual);
    if (te != ta) o.failures.push_back(name + ": " + expectedIs + " " + te + "; the program left " + ta);
  }
}

std::string Place(const std::string& base, const std::string& bytes, Stream stream) {
  if (stream != Stream::kReadWrite) return base + bytes;
  std::string s = base;
  s.replace(0, std::min(bytes.size(), s.size()), bytes);
  return s;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The shell's reason for a failure: what follows the last ": " of its first line.
std::string Reason(const std::string& err) {
  const std::string line = FirstLine(err);
  const size_t at = line.rfind(": ");
  return at == std::string::npos ? line : line.substr(at + 2);
}

bool ContainsNoCase(std::string text, std::string part) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find(part) != std::string::npos;
}

void SameReason(const std::string& shellErr, const std::string& progErr, const char* who, Outcome& o) {
  const std::string why = Reason(shellErr);
  if (!why.empty() && !ContainsNoCase(progErr, why))
    o.failures.push_back(std::string(who) + " failed with \"" + why + "\"; the program with \"" + FirstLine(progErr) +
                         "\"");
}

std::string Replace(std::string s, const std::string& what, const std::string& with) {
  for (size_t at; (at = s.find(what)) != std::string::npos;) s.replace(at, what.size(), with);
  return s;
}

bool Unmade(const std::vector<std::string>& needs, Outcome& o) {
  for (const std::string& need : needs) {
    if (!need.empty() && g->missing.count(need) != 0) {
      o.skipped = "cannot make " + need;
      return true;
    }
  }
  return false;
}

struct Side {
  Ran ran;
  std::string err, stream;
  std::vector<Entry> before, after;
};

Outcome Write(const WriteRow& r, const std::string& rowDir) {
  Outcome o;
  o.row = std::string("write as ") + Name(r.setting) + ", " + r.fixture->name + ", standard output " + Name(r.stream) +
          ", output " + r.out;
  if (Unmade({Name(r.setting), r.fixture->needs}, o)) return o;
  const Writer writer = r.setting == Setting::kUser ? Writer{kUser, kUser} : Writer{geteuid(), getegid()};
  Side side[2];
  for (int s = 0; s < 2; ++s) {
    const std::string dir = rowDir + (s == 0 ? "/shell" : "/prog");
    const std::string stdOut = dir + "/std.out";
    Check(mkdir(dir.c_str(), 0755) == 0, dir);
    if (r.stream != Stream::kPipe) Spill(stdOut, r.stream == Stream::kNew ? "" : g->before);
    Made made;
    try {
      r.fixture->make(dir, writer, made);
    } catch (const std::exception& e) {
      made.helpers.End();
      o.failures.push_back(std::string("the fixture cannot be made: ") + e.what());
      return o;
    }
    side[s].before = List(dir);
    Launch l;
    const std::string out = Replace(r.out, "@HELD@", std::to_string(made.held));
    if (s == 0) {
      l.argv = {"bash", "-c", "exec cat \"$1\" >\"${2//@PID@/$$}\"", "oracle", g->in + "/new", out};
    } else if (out.find("@PID@") != std::string::npos) {
      l.argv = {"bash", "-c", "exec \"$1\" \"$2\" \"${3//@PID@/$$}\"", "prog", g->qdf, g->words, out};
    } else {
      l.argv = {g->qdf, g->words, out};
    }
    l.dir = dir;
    l.setting = r.setting;
    l.stream = r.stream;
    l.streamFile = stdOut;
    l.errorFile = dir + ".err";
    l.timeoutSeconds = kLimit;
    side[s].ran = Run(l);
    made.helpers.End();
    side[s].after = List(dir);
    side[s].err = Slurp(l.errorFile);
    side[s].stream = r.stream == Stream::kPipe ? side[s].ran.piped : Slurp(stdOut);
  }
  const Side& shell = side[0];
  const Side& prog = side[1];
  if (shell.ran.hung) o.failures.push_back("the shell's cat did not end within its time");

  // What standard output holds before anything is written.
  const std::string start = r.stream == Stream::kAppend || r.stream == Stream::kReadWrite ? g->before : "";
  std::vector<Entry> expected = shell.after;
  const char* expectedIs = "the shell left";
  bool succeeds = shell.ran.status == 0;
  std::string stream;
  enum { kUnsaid, kOnStdout, kOnStderr } note = kUnsaid;
  switch (r.purpose) {
    case Purpose::kOwnDescriptor:
      succeeds = true;
      stream = Place(start, g->dictionary, r.stream);
      note = kOnStderr;
      if (stream != shell.stream || shell.ran.status != 0)
        o.purpose = "written where standard output stands, where the shell reopens it";
      break;
    case Purpose::kKeepOld:
      succeeds = false;
      expected = prog.before;
      o.purpose = "the old file kept whole, where the shell truncates it first";
      expectedIs = "expected, as it was,";
      break;
    case Purpose::kSetId:
      for (Entry& e : expected) {
        if (e.kind == "file" && e.data == g->dictionary && (e.mode & 06000) != 0) {
          e.mode &= ~06000;
          o.purpose = "set-ID bits dropped, where the shell keeps them";
          expectedIs = "expected, without set-ID bits,";
        }
      }
      break;
    default: break;
  }
  if (succeeds && note == kUnsaid) {
    // The note stays on standard output when the shell's write left it as it was.
    note = shell.stream == start ? kOnStdout : kOnStderr;
    stream = note == kOnStdout ? Place(shell.stream, g->note, r.stream) : shell.stream;
  }
  if (note == kUnsaid) stream = shell.stream;

  const std::string progSaid = FirstLine(prog.err);
  if (prog.ran.hung) {
    o.failures.push_back("the program did not end within its time");
  } else if (succeeds && prog.ran.status != 0) {
    o.failures.push_back(std::string(shell.ran.status == 0 ? "the shell wrote it" : "it is to be written") +
                         "; the program exited " + std::to_string(prog.ran.status) + ": " + progSaid);
  } else if (!succeeds && prog.ran.status == 0) {
    o.failures.push_back("the shell failed (" + FirstLine(shell.err) + "); the program exited 0");
  } else if (!succeeds && r.purpose == Purpose::kNone) {
    SameReason(shell.err, prog.err, "the shell", o);
  }
  CompareLists(expected, prog.after, expectedIs, o);
  if (prog.stream != stream)
    o.failures.push_back("standard output: expected " + g->Named(stream) + " (the shell's run left " +
                         g->Named(shell.stream) + "); the program left " + g->Named(prog.stream));
  // Where the note went, once the program ended as it should.
  const bool ended = !prog.ran.hung && (prog.ran.status == 0) == succeeds;
  if (ended && note == kOnStderr && prog.err != g->note)
    o.failures.push_back("the note belongs on standard error alone, which holds \"" +
                         Replace(prog.err.substr(0, 200), "\n", "|") + "\"");
  if (ended && note == kOnStdout && !prog.err.empty())
    o.failures.push_back("the note belongs on standard output; standard error holds \"" +
                         Replace(prog.err.substr(0, 200), "\n", "|") + "\"");
  return o;
}

// -------------------------------------------------------------- reads
enum class Program { kQdf, kInk };

enum class Feed {
  kNone,
  kFile,       // standard input the file
  kFileAt3,    // the same, 3 bytes read
  kFile3,      // descriptor 3 the file
  kSecret,     // standard input a file only root may read
  kPipe,       // standard input a pipe that carries it
  kPipe3,      // descriptor 3 such a pipe
  kFifo,       // a FIFO ff whose writer comes meanwhile
  kFifoDone,   // standard input a FIFO whose writer has finished
  kFifoDone3,  // descriptor 3 such a FIFO
};

const char* Name(Feed f) {
  switch (f) {
    case Feed::kNone: return "";
    case Feed::kFile: return "standard input a file";
    case Feed::kFileAt3: return "standard input a file 3 bytes in";
    case Feed::kFile3: return "descriptor 3 a file";
    case Feed::kSecret: return "standard input a file only root may read";
    case Feed::kPipe: return "standard input a pipe";
    case Feed::kPipe3: return "descriptor 3 a pipe";
    case Feed::kFifo: return "a FIFO ff, its writer meanwhile";
    case Feed::kFifoDone: return "standard input a FIFO whose writer has finished";
    case Feed::kFifoDone3: return "descriptor 3 a FIFO whose writer has finished";
  }
  return "?";
}

struct ReadRow {
  Setting setting;
  Program program;
  Feed feed;
  std::string path;
  Purpose purpose = Purpose::kNone;
};

// Opens what the row feeds the reader in `dir`; the descriptor, -1 for
// none, and a writer started for a FIFO.
int OpenFeed(Feed feed, const std::string& dir, const std::string& bytes, pid_t* writer) {
  const std::string src = dir + "/source";
  switch (feed) {
    case Feed::kNone: return -1;
    case Feed::kFile:
    case Feed::kFile3:
    case Feed::kFileAt3: {
      Spill(src, bytes);
      const int fd = open(src.c_str(), O_RDONLY | O_CLOEXEC);
      if (feed == Feed::kFileAt3) lseek(fd, 3, SEEK_SET);
      return fd;
    }
    case Feed::kSecret: return open((g->in + "/secret").c_str(), O_RDONLY | O_CLOEXEC);
    case Feed::kPipe:
    case Feed::kPipe3: {
      int p[2];
      Check(pipe2(p, O_CLOEXEC) == 0, "pipe");
      Check(write(p[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "pipe");
      close(p[1]);
      return p[0];
    }
    case Feed::kFifo:
      Check(mkfifo((dir + "/ff").c_str(), 0666) == 0, "mkfifo");
      *writer = StartWriter(dir + "/ff", bytes);
      return -1;
    case Feed::kFifoDone:
    case Feed::kFifoDone3: {
      // Opened as the shell's "<ff" opens it, without waiting; the writer
      // then writes and goes.
      Check(mkfifo((dir + "/ff").c_str(), 0666) == 0, "mkfifo");
      const int fd = open((dir + "/ff").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      const pid_t w = StartWriter(dir + "/ff", bytes);
      waitpid(w, nullptr, 0);
      fcntl(fd, F_SETFL, 0);
      return fd;
    }
  }
  return -1;
}

Outcome Read(const ReadRow& r, const std::string& rowDir) {
  Outcome o;
  o.row = std::string("read as ") + Name(r.setting) + ", " + (r.program == Program::kQdf ? "qdf-write" : "inkrec-cli") +
          (r.feed == Feed::kNone ? "" : std::string(", ") + Name(r.feed)) + ", " + r.path;
  if (Unmade({Name(r.setting)}, o)) return o;
  const std::string& src = r.program == Program::kQdf ? g->wordBytes : g->inkBytes;
  Side side[2];
  for (int s = 0; s < 2; ++s) {
    const std::string dir = rowDir + (s == 0 ? "/shell" : "/prog");
    Check(mkdir(dir.c_str(), 0777) == 0 && chmod(dir.c_str(), 0777) == 0, dir);
    Check(symlink("/dev/stdin", (dir + "/stdin-link").c_str()) == 0, "symlink");
    pid_t writer = 0;
    const int fd = OpenFeed(r.feed, dir, src, &writer);
    Launch l;
    if (s == 0) {
      l.argv = {"cat", r.path};
    } else if (r.program == Program::kQdf) {
      l.argv = {g->qdf, r.path, dir + "/out.qdf"};
    } else {
      l.argv = {g->ink};
      l.argv.insert(l.argv.end(), g->inkOptions.begin(), g->inkOptions.end());
      l.argv.push_back(r.path);
    }
    l.dir = dir;
    l.setting = r.setting;
    l.streamFile = dir + ".out";
    l.errorFile = dir + ".err";
    l.timeoutSeconds = s == 0 && r.purpose == Purpose::kFromDescriptor ? kWaits : kLimit;
    if (fd >= 0) {
      const bool three = r.feed == Feed::kFile3 || r.feed == Feed::kPipe3 || r.feed == Feed::kFifoDone3;
      l.descriptors[three ? 3 : 0] = fd;
    }
    side[s].ran = Run(l);
    if (fd >= 0) close(fd);
    if (writer > 0) {
      kill(writer, SIGKILL);
      waitpid(writer, nullptr, 0);
    }
    side[s].err = Slurp(l.errorFile);
    side[s].stream = Slurp(l.streamFile);
  }
  const Side& shell = side[0];
  const Side& prog = side[1];

  bool succeeds = shell.ran.status == 0;
  std::string answer = r.program == Program::kQdf ? g->dictionary : g->inkAnswer;
  // What cat read, as one of the inputs the test knows.
  if (succeeds) {
    if (shell.stream == g->ostype && r.program == Program::kQdf) {
      answer = g->ostypeDictionary;
    } else if (shell.stream.empty()) {
      answer = "";
    } else if (shell.stream != src) {
      o.failures.push_back("cat read bytes the row did not give it: " + g->Named(shell.stream));
    }
  }
  const char* expectedIs = "cat";
  switch (r.purpose) {
    case Purpose::kFromDescriptor:
      if (!succeeds) {
        o.purpose = shell.ran.hung ? "read from the descriptor, where cat waits for a new writer"
                                   : "read from the descriptor, where cat cannot open it";
        succeeds = true;
        answer = r.program == Program::kQdf ? g->dictionary : g->inkAnswer;
        expectedIs = "it is to be read";
      }
      break;
    case Purpose::kOwnFileWithoutProc:
      if (!succeeds) {
        o.purpose = "read through the descriptor, where cat cannot open it without /proc";
        succeeds = true;
        answer = r.program == Program::kQdf ? g->dictionary : g->inkAnswer;
        expectedIs = "it is to be read";
      }
      break;
    case Purpose::kDevice:
      if (succeeds) {
        o.purpose = "the device refused, where cat reads it";
        succeeds = false;
        expectedIs = "it is to be refused";
      }
      break;
    default: break;
  }
  if (shell.ran.hung && o.purpose.empty()) o.failures.push_back("cat did not end within its time");
  if (prog.ran.hung) {
    o.failures.push_back("the program did not end within its time");
  } else if (succeeds && prog.ran.status != 0) {
    o.failures.push_back(std::string(expectedIs) + (o.purpose.empty() ? " read it" : "") + "; the program exited " +
                         std::to_string(prog.ran.status) + ": " + FirstLine(prog.err));
  } else if (!succeeds && prog.ran.status == 0) {
    o.failures.push_back(o.purpose.empty() ? "cat failed (" + FirstLine(shell.err) + "); the program exited 0"
                                           : std::string(expectedIs) + "; the program exited 0");
  } else if (!succeeds && o.purpose.empty()) {
    SameReason(shell.err, prog.err, "cat", o);
  }
  const std::string got = r.program == Program::kQdf ? Slurp(rowDir + "/prog/out.qdf") : prog.stream;
  if (succeeds && prog.ran.status == 0 && !answer.empty() && got != answer)
    o.failures.push_back("the program's answer is not a plain file's: " + g->Named(got) + ", not " + g->Named(answer));
  if (r.program == Program::kQdf && prog.ran.status != 0 && fs::exists(rowDir + "/prog/out.qdf"))
    o.failures.push_back("the program failed and left a dictionary");
  return o;
}

// -------------------------------------------------------------- the tables
std::vector<WriteRow> WriteRows() {
  using S = Setting;
  using T = Stream;
  std::vector<WriteRow> rows;
  const auto own = Purpose::kOwnDescriptor;
  // Standard output opened each way, and the output named by it each way.
  for (const T t : {T::kNew, T::kAppend, T::kReadWrite, T::kPipe}) {
    rows.push_back({S::kRoot, &kMissing, t, "t"});
    for (const char* out : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "/proc/@PID@/fd/1"})
      rows.push_back({S::kRoot, &kMissing, t, out, own});
    rows.push_back({S::kRoot, &kStdoutSymLink, t, "sym", own});
    if (t == T::kPipe) continue;
    rows.push_back({S::kRoot, &kMissing, t, "std.out"});
    rows.push_back({S::kRoot, &kStreamLink, t, "lnk"});
    rows.push_back({S::kRoot, &kStreamSymLink, t, "sym"});
  }
  rows.push_back({S::kRoot, &kMissing, T::kNew, "/dev/fd/01"});
  rows.push_back({S::kRoot, &kHeldElsewhere, T::kNew, "/proc/@HELD@/fd/1"});
  rows.push_back({S::kRoot, &kMissing, T::kNew, "/dev/null"});
  // The same in namespaces, and as another user, whose reopen of standard
  // output's file (root's, 644) the shell is refused.
  for (const S s : {S::kPidNamespace, S::kNoProc, S::kUserNamespace, S::kUser}) {
    for (const char* out : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"})
      rows.push_back({s, &kMissing, T::kAppend, out, own});
    rows.push_back({s, &kMissing, T::kPipe, "/dev/stdout", own});
    rows.push_back({s, &kMissing, T::kReadWrite, "/dev/fd/1", own});
    rows.push_back({s, &kStdoutSymLink, T::kAppend, "sym", own});
    rows.push_back({s, &kMissing, T::kNew, "t"});
    rows.push_back({s, &kMissing, T::kAppend, "std.out"});
    rows.push_back({s, &kStreamLink, T::kNew, "lnk"});
    rows.push_back({s, &kMissing, T::kNew, "/dev/fd/01"});
  }
  // What a written file keeps, as root and as another user.
  for (const S s : {S::kRoot, S::kUser}) {
    for (const Fixture* f :
         {&kMissing, &kMissingSetGid, &kMissingDefaultAcl, &kPlain, &kForeignGroup, &kAcl, &kXattr, &kHardLink,
          &kSymLink, &kDanglingSymLink, &kStickyForeign, &kUnwritableFolder, &kReadOnly, &kDirectory, &kFifoWithReader})
      rows.push_back({s, f, T::kNew, "t"});
    rows.push_back({s, &kSetId, T::kNew, "t", Purpose::kSetId});
    rows.push_back({s, &kSetGidNoGroupExec, T::kNew, "t", Purpose::kSetId});
  }
  rows.push_back({S::kUser, &kHeldElsewhere, T::kNew, "/proc/@HELD@/fd/1"});
  for (const Fixture* f : {&kMissing, &kPlain, &kAcl}) rows.push_back({S::kUmask077, f, T::kNew, "t"});
  for (const S s : {S::kPidNamespace, S::kNoProc, S::kUserNamespace}) {
    for (const Fixture* f : {&kMissing, &kPlain, &kAcl, &kXattr, &kHardLink, &kSymLink})
      rows.push_back({s, f, T::kNew, "t"});
  }
  rows.push_back({S::kUserNamespace, &kUnmappedOwner, T::kNew, "t"});
  rows.push_back({S::kUserNamespace, &kStickyForeign, T::kNew, "t"});
  for (const Fixture* f : {&kPlain, &kHardLink, &kAcl})
    rows.push_back({S::kNoFileSize, f, T::kPipe, "t", Purpose::kKeepOld});
  return rows;
}

std::vector<ReadRow> ReadRows() {
  using S = Setting;
  using F = Feed;
  using P = Program;
  std::vector<ReadRow> rows;
  for (const S s : {S::kRoot, S::kUser, S::kPidNamespace, S::kNoProc, S::kUserNamespace}) {
    const Purpose file = s == S::kNoProc ? Purpose::kOwnFileWithoutProc : Purpose::kNone;
    const Purpose pipe = Purpose::kFromDescriptor;
    rows.push_back({s, P::kQdf, F::kNone, g->in + "/words.txt"});
    rows.push_back({s, P::kQdf, F::kFile, "/dev/stdin", file});
    rows.push_back({s, P::kQdf, F::kFileAt3, "/dev/stdin", file});
    rows.push_back({s, P::kQdf, F::kFile, "/proc/self/fd/0", file});
    rows.push_back({s, P::kQdf, F::kFile3, "/dev/fd/3", file});
    rows.push_back({s, P::kQdf, F::kFile3, "/dev/fd/03"});
    // A file held open is read as held, even where its name would not open.
    rows.push_back({s, P::kQdf, F::kSecret, "/dev/stdin", pipe});
    rows.push_back({s, P::kQdf, F::kPipe, "/dev/stdin", pipe});
    rows.push_back({s, P::kQdf, F::kPipe, "/dev/fd/0", pipe});
    rows.push_back({s, P::kQdf, F::kPipe, "/proc/self/fd/0", pipe});
    rows.push_back({s, P::kQdf, F::kPipe, "stdin-link", pipe});
    rows.push_back({s, P::kQdf, F::kPipe3, "/dev/fd/3", pipe});
    rows.push_back({s, P::kQdf, F::kFifo, "ff"});
    rows.push_back({s, P::kQdf, F::kFifoDone, "/dev/stdin", pipe});
    rows.push_back({s, P::kQdf, F::kFifoDone3, "/dev/fd/3", pipe});
    rows.push_back({s, P::kQdf, F::kNone, "/proc/sys/kernel/ostype"});
    rows.push_back({s, P::kQdf, F::kNone, "/dev/null", Purpose::kDevice});
    rows.push_back({s, P::kQdf, F::kNone, g->in});
    rows.push_back({s, P::kQdf, F::kNone, g->in + "/missing"});
    rows.push_back({s, P::kQdf, F::kNone, g->in + "/secret"});
  }
  for (const S s : {S::kRoot, S::kPidNamespace, S::kNoProc}) {
    rows.push_back({s, P::kInk, F::kNone, g->in + "/digit_7.ink"});
    rows.push_back({s, P::kInk, F::kPipe, "/dev/stdin", Purpose::kFromDescriptor});
    rows.push_back({s, P::kInk, F::kFifoDone, "/dev/stdin", Purpose::kFromDescriptor});
  }
  return rows;
}

// -------------------------------------------------------------- the test
class ShellOracle : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (*::kEmulator) return;
    static Context context;
    g = &context;
    // A folder every setting's user can reach.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/shell-oracle.XXXXXX";
    const char* made = mkdtemp(pattern.data());
    ASSERT_NE(made, nullptr) << pattern << ": " << std::strerror(errno);
    g->work = made;
    chmod(g->work.c_str(), 0755);
    g->in = g->work + "/in";
    mkdir(g->in.c_str(), 0755);
    umask(022);
    g->qdf = cli_convention::Path("qdf-write");
    g->ink = cli_convention::Path("inkrec-cli");
    g->words = g->in + "/words.txt";
    g->wordBytes = "hello\nworld\n";
    Spill(g->words, g->wordBytes);
    Spill(g->in + "/secret", g->wordBytes);
    chmod((g->in + "/secret").c_str(), 0600);
    g->old = "old contents\n";
    for (int i = 0; i < 60; ++i) g->before += "an earlier entry\n";
    g->inkBytes = Slurp((fs::path(::kInkSample).parent_path() / "digit_7.ink").string());
    Spill(g->in + "/digit_7.ink", g->inkBytes);
    g->ostype = Slurp("/proc/sys/kernel/ostype");
    Spill(g->in + "/ostype.txt", g->ostype);

    // The answers a plain file gives.
    Launch l;
    l.dir = g->in;
    l.errorFile = g->in + "/answer.err";
    l.streamFile = g->in + "/note";
    l.argv = {g->qdf, g->words, g->in + "/new"};
    ASSERT_EQ(shell_oracle::Run(l).status, 0) << Slurp(l.errorFile);
    g->dictionary = Slurp(g->in + "/new");
    g->note = Slurp(g->in + "/note");
    ASSERT_FALSE(g->note.empty()) << "qdf-write prints no note beside a file";
    l.streamFile = "/dev/null";
    l.argv = {g->qdf, g->in + "/ostype.txt", g->in + "/ostype.qdf"};
    ASSERT_EQ(shell_oracle::Run(l).status, 0) << Slurp(l.errorFile);
    g->ostypeDictionary = Slurp(g->in + "/ostype.qdf");
    l.streamFile = g->in + "/ink.answer";
    l.argv = {g->ink};
    l.argv.insert(l.argv.end(), g->inkOptions.begin(), g->inkOptions.end());
    l.argv.push_back(g->in + "/digit_7.ink");
    ASSERT_EQ(shell_oracle::Run(l).status, 0) << Slurp(l.errorFile);
    g->inkAnswer = Slurp(l.streamFile);
    g->known = {{g->dictionary, "new"},
                {g->old, "old"},
                {g->before, "before"},
                {g->note, "note"},
                {"", "empty"},
                {g->before + g->dictionary, "before+new"},
                {g->before + g->note, "before+note"},
                {Place(g->before, g->dictionary, Stream::kReadWrite), "new over the start of before"},
                {Place(g->before, g->note, Stream::kReadWrite), "note over the start of before"}};

    // What cannot be made here.
    if (geteuid() != 0) g->missing["other owners"] = "not root: files of other owners and groups cannot be made";
#if defined(__SANITIZE_ADDRESS__)
    g->missing[Name(Setting::kNoProc)] =
        "the sanitizers need /proc (for their options and their leak check at exit): the optimised build runs these";
#endif
    for (const Setting s : {Setting::kUser, Setting::kUserNamespace, Setting::kPidNamespace, Setting::kNoProc}) {
      if (g->missing.count(Name(s)) != 0) continue;
      if (std::string why = Unavailable(s, g->in); !why.empty()) g->missing[Name(s)] = why;
    }
    const std::string probe = g->in + "/probe";
    Spill(probe, "");
    if (!SetAttribute(probe, "system.posix_acl_access", kAccessList))
      g->missing["acl"] = "the file system here takes no access lists";
    if (!SetAttribute(probe, "user.probe", "ok"))
      g->missing["xattr"] = "the file system here takes no user.* attributes";
    for (const auto& [what, why] : g->missing)
      std::printf("cannot make %s: %s; its rows are skipped\n", what.c_str(), why.c_str());
  }

  static void TearDownTestSuite() {
    if (g != nullptr && !g->work.empty()) {
      std::error_code ec;
      fs::remove_all(g->work, ec);
    }
  }

  void SetUp() override {
    if (*::kEmulator) GTEST_SKIP() << "the programs run under an emulator, which stands between them and /proc";
  }

  // Runs each row in a folder of its own, the rows shared between three
  // processes (a row spends much of its time waiting on its runs, so three
  // keep two cores busy), and prints each outcome in the table's order.
  template <typename Row>
  void RunRows(const char* kind, const std::vector<Row>& rows, Outcome (*run)(const Row&, const std::string&)) {
    // The shell and the program meet the kernel's protection alike.
    const cli_convention::ProtectionHeldStill held;
    constexpr size_t kLanes = 3;
    const auto dir = [&](size_t i) { return g->work + "/" + kind + std::to_string(i); };
    std::vector<pid_t> lanes;
    for (size_t lane = 0; lane < kLanes; ++lane) {
      const pid_t pid = fork();
      if (pid == 0) {
        for (size_t i = lane; i < rows.size(); i += kLanes) {
          Outcome o;
          try {
            Check(mkdir(dir(i).c_str(), 0755) == 0, dir(i));
            o = run(rows[i], dir(i));
          } catch (const std::exception& e) {
            o.failures.push_back(std::string("the row cannot be run: ") + e.what());
          }
          // A line each: the row, why it was skipped, its purpose, its failures.
          std::string text = o.row + "\n" + o.skipped + "\n" + o.purpose + "\n";
          for (const std::string& f : o.failures) text += Replace(f, "\n", "|") + "\n";
          Spill(dir(i) + ".outcome", text);
        }
        _exit(0);
      }
      ASSERT_GT(pid, 0);
      lanes.push_back(pid);
    }
    for (const pid_t pid : lanes) waitpid(pid, nullptr, 0);
    int passed = 0, failed = 0, skipped = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      std::vector<std::string> lines;
      const std::string text = Slurp(dir(i) + ".outcome");
      for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
      }
      if (lines.size() < 3) {
        ++failed;
        ADD_FAILURE() << "FAIL row " << i << " of " << kind << " gave no outcome";
      } else if (!lines[1].empty()) {
        ++skipped;
        std::printf("SKIP %s: %s\n", lines[0].c_str(), lines[1].c_str());
      } else if (lines.size() == 3) {
        ++passed;
        std::printf("PASS %s%s\n", lines[0].c_str(),
                    lines[2].empty() ? "" : (" (differs on purpose: " + lines[2] + ")").c_str());
      } else {
        ++failed;
        std::string message = "FAIL " + lines[0];
        for (size_t k = 3; k < lines.size(); ++k) message += "\n    " + lines[k];
        ADD_FAILURE() << message;
      }
      std::fflush(stdout);
    }
    std::printf("%s: %zu rows, %d passed, %d failed, %d skipped\n", kind, rows.size(), passed, failed, skipped);
  }
};

// The rows of one table with /proc, or without it.
template <typename Row>
std::vector<Row> WithProc(std::vector<Row> rows, bool with) {
  std::erase_if(rows, [&](const Row& r) { return (r.setting != Setting::kNoProc) != with; });
  return rows;
}

TEST_F(ShellOracle, WritesLeaveWhatTheShellLeaves) { RunRows("write", WithProc(WriteRows(), true), Write); }

TEST_F(ShellOracle, ReadsSucceedWhereCatSucceeds) { RunRows("read", WithProc(ReadRows(), true), Read); }

// Apart, for the optimised build: the sanitizers read their options from
// /proc/self/environ and need /proc/PID/task for their leak check at exit.
TEST_F(ShellOracle, WritesWithoutProcLeaveWhatTheShellLeaves) {
  RunRows("write-without-proc", WithProc(WriteRows(), false), Write);
}

TEST_F(ShellOracle, ReadsWithoutProcSucceedWhereCatSucceeds) {
  RunRows("read-without-proc", WithProc(ReadRows(), false), Read);
}

}  // namespace
}  // namespace shell_oracle
