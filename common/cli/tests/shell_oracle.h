// What the shell oracle test runs on: a command started in one of the
// settings a user meets (another user, a user or PID namespace, no /proc,
// a umask, a file size limit), with standard output opened as the shell's
// ">", ">>", "1<>" or "|" opens it; and a folder taken down entry by entry,
// so that what two runs left can be compared. A setting is entered by the
// started process itself, as setpriv and unshare would enter it, so that a
// run costs no more processes than the command's own.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace shell_oracle {

// Users and a group the test gives files to; none needs to exist.
constexpr uid_t kUser = 12345;   // the other user who writes, its group too
constexpr uid_t kOwner = 23456;  // the owner of other people's files
constexpr gid_t kGroup = 4242;   // a group neither is in
constexpr uid_t kUnmapped = 1234;

enum class Setting {
  kRoot,           // as the test runs (root in CI)
  kUser,           // setpriv --reuid=kUser --regid=kUser --clear-groups
  kUserNamespace,  // unshare --map-root-user: other owners unmapped
  kPidNamespace,   // unshare --pid --fork: /proc is the parent's
  kNoProc,         // unshare --mount, then umount -l /proc
  kUmask077,
  kNoFileSize,  // ulimit -f 0
};
const char* Name(Setting setting);

// How standard output is opened: ">" a file made anew, ">>" and "1<>" a
// file that holds something, "|" a pipe the test reads.
enum class Stream { kNew, kAppend, kReadWrite, kPipe };
const char* Name(Stream stream);

struct Launch {
  std::vector<std::string> argv;
  std::string dir;  // where it runs
  Setting setting = Setting::kRoot;
  Stream stream = Stream::kNew;
  std::string streamFile;  // standard output's file, for every stream but a pipe
  std::string errorFile;   // standard error's
  // Descriptors it starts with: its number to one of the test's (standard
  // input is /dev/null unless given).
  std::map<int, int> descriptors;
  double timeoutSeconds = 20;
};

struct Ran {
  int status = -1;  // as the shell gives it: the exit code, or 128 + the signal
  bool hung = false;
  std::string piped;  // what it wrote into the pipe of Stream::kPipe
};

// Runs a command and everything it starts in a process group of its own,
// killed whole at the time limit.
Ran Run(const Launch& launch);

// Why a setting cannot be made here, or "" where it can: it is tried once,
// with commands of the system's own run in the folder `scratch`.
std::string Unavailable(Setting setting, const std::string& scratch);

// Processes a fixture started, ended after each run: holders are killed,
// readers waited for (each gives up by itself after a few seconds).
struct Helpers {
  std::vector<pid_t> holders, readers;
  void End();
};
// A process that holds `file` open for appending as its standard output.
pid_t StartHolder(const std::string& file, Helpers& helpers);
// A process that copies the FIFO `fifo` into `into` (made first, as `cat
// fifo >into` makes it).
void StartReader(const std::string& fifo, const std::string& into, Helpers& helpers);
// A process that writes `bytes` into the FIFO `fifo` once a reader opens it.
pid_t StartWriter(const std::string& fifo, const std::string& bytes);

// One entry of a folder as the test compares it.
struct Entry {
  std::string name;
  std::string kind;  // file, dir, symlink, fifo, other
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;  // the permission and set-ID bits
  nlink_t links = 0;
  std::string same;        // an entry before it that is the same file, or ""
  std::string access;      // the access list, as getfacl's short form, or ""
  std::string defaults;    // the default access list
  std::string attributes;  // the user.* attributes, name=hex,...
  std::string data;        // a file's bytes, a link's text
};
std::vector<Entry> List(const std::string& dir);

// Everything but the bytes, as a line.
std::string Describe(const Entry& entry);

std::string Slurp(const std::string& path);
void Spill(const std::string& path, const std::string& bytes);

// Sets an extended attribute from its bytes; false on failure.
bool SetAttribute(const std::string& path, const char* name, const std::string& value);

}  // namespace shell_oracle
