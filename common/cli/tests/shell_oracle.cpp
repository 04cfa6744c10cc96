/*
 * Starts a command in a child process with chosen descriptors, redirection and setting, then reads
 * back its status, its output and what lies in a folder. Run makes the process and hands it to
 * Child, which wires the descriptors, enters the setting and executes, while the parent drains the
 * pipe and keeps the deadline. Unavailable sends probe commands down the same path to learn
 * whether a setting can be used. List and Describe turn a folder into text that can be compared.
 * Helper processes run beside this: Helpers::End reaps the holders and readers, but a writer is
 * left to its caller.
 */
#include "shell_oracle.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace shell_oracle {

namespace {

// Writes a whole small file of /proc; false on failure.
bool WriteProc(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // One write carries the whole text, because the kernel takes an id map in a single write and
  // refuses a second.
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// A user namespace whose root is the user outside, as unshare --map-root-user makes it.
bool MapRoot(uid_t uid, gid_t gid) {
  // Without privilege, gid_map can be written only after setgroups is denied, so the order
  // matters. With uid 1000 the user map is "0 1000 1": one id, 0 inside and 1000 outside.
  return WriteProc("/proc/self/setgroups", "deny") &&
         WriteProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         WriteProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// Enters the setting in the started process, after its descriptors are
// open, as `setpriv ... command >file` opens the file first. 0, or the
// errno that failed.
int Enter(Setting setting, uid_t uid, gid_t gid) {
  // The ids come from the parent, read before any namespace was made: inside a new user namespace
  // without a map, geteuid gives the overflow id instead.
  const bool root = uid == 0;
  const uid_t user = kUser;
  switch (setting) {
    case Setting::kRoot: return 0;
    case Setting::kUser:
      // The user id goes last: once it is given up, the process may no longer change its groups.
      if (setgroups(0, nullptr) != 0 || setresgid(user, user, user) != 0 || setresuid(user, user, user) != 0)
        return errno;
      return 0;
    case Setting::kUserNamespace:
      if (unshare(CLONE_NEWUSER) != 0 || !MapRoot(uid, gid)) return errno;
      return 0;
    case Setting::kPidNamespace:
      // The clone made the namespace; without root, in a user namespace of its own.
      return root || MapRoot(uid, gid) ? 0 : errno;
    case Setting::kNoProc:
      // Mounting needs privilege, which a user without root gets from a user namespace made in the
      // same call.
      if (unshare(CLONE_NEWNS | (root ? 0 : CLONE_NEWUSER)) != 0 || (!root && !MapRoot(uid, gid))) return errno;
      // The mounts are made private first, or the unmounting could spread to the namespace
      // outside. Detaching works even while /proc is busy.
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || umount2("/proc", MNT_DETACH) != 0)
        return errno;
      return 0;
    case Setting::kUmask077: umask(077); return 0;
    case Setting::kNoFileSize: {
      // A limit of 0 stops regular files from growing, the error file included; pipes are not
      // affected.
      const rlimit none{0, 0};
      return setrlimit(RLIMIT_FSIZE, &none) == 0 ? 0 : errno;
    }
  }
  return EINVAL;
}

// The error is passed in as a number because building the line could change errno. Child calls
// this only once descriptor 2 is the error file.
void Say(const char* what, int err) {
  const std::string line = std::string("shell_oracle: ") + what + ": " + std::strerror(err) + "\n";
  if (write(STDERR_FILENO, line.data(), line.size()) < 0) _exit(126);
}

// Ends in the command or in _exit, so the copied test process never runs on. Status 126 means the
// preparation failed, 127 that the command could not be executed.
[[noreturn]] void Child(const Launch& l, const std::vector<char*>& argv, int pipeOut, uid_t uid, gid_t gid) {
  // Parent and child both set the group, so it exists whichever runs first, and the parent can
  // kill it whole.
  setpgid(0, 0);
  // The given descriptors first go above the standard ones, which are
  // opened next as the shell's redirections open them.
  std::vector<std::pair<int, int>> moved;
  // With 3 given from 4 and 4 from 3, copying straight into place would overwrite a source still
  // needed; copies from 100 up avoid that.
  for (const auto& [target, source] : l.descriptors) moved.push_back({target, fcntl(source, F_DUPFD_CLOEXEC, 100)});
  const auto given = [&](int fd) { return l.descriptors.count(fd) != 0; };
  const int in = given(0) ? -1 : open("/dev/null", O_RDONLY | O_CLOEXEC);
  int out = pipeOut;
  if (l.stream != Stream::kPipe) {
    // Reading and writing neither truncates nor appends: old bytes past the end of the new output
    // stay.
    const int flags = l.stream == Stream::kNew      ? O_WRONLY | O_CREAT | O_TRUNC
                      : l.stream == Stream::kAppend ? O_WRONLY | O_CREAT | O_APPEND
                                                    : O_RDWR | O_CREAT;
    out = open(l.streamFile.c_str(), flags | O_CLOEXEC, 0666);
  }
  const int err = open(l.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // Standard error is set up before the output is checked, so that a failure there can be reported
  // in the error file.
  if (err < 0 || dup2(err, STDERR_FILENO) < 0) _exit(126);
  if (out < 0 || dup2(out, STDOUT_FILENO) < 0) {
    Say("standard output", errno);
    _exit(126);
  }
  if (in >= 0) dup2(in, STDIN_FILENO);
  // Marks everything from 3 up to close at exec, so the command inherits nothing of the test's by
  // accident. The descriptors stay open until then because the copies are still needed; dup2 below
  // clears the mark on each target.
  syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */);
  for (const auto& [target, source] : moved) {
    if (source < 0 || dup2(source, target) < 0) {
      Say("a given descriptor", errno);
      _exit(126);
    }
  }
  // Comes after the opens, so relative stream and error paths are resolved in the test's own
  // folder, not in the command's.
  if (chdir(l.dir.c_str()) != 0) {
    Say(l.dir.c_str(), errno);
    _exit(126);
  }
  // With umask 077 a file made with 0666 gets 0600; entering this late applies that to what the
  // command creates, not to the stream file.
  if (const int e = Enter(l.setting, uid, gid); e != 0) {
    Say(Name(l.setting), e);
    _exit(126);
  }
  execvp(argv[0], argv.data());
  Say(argv[0], errno);
  _exit(127);
}

// Stops at the end, at an error or, on a nonblocking pipe, when nothing is waiting, so it can be
// called again for more.
void Drain(int fd, std::string* into) {
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) into->append(buf, static_cast<size_t>(n));
}

std::string Hex(const std::string& bytes) {
  std::string text;
  char two[3];
  for (const char c : bytes) {
    // Without the cast a negative char is widened: 0x80 would print as ffffff80 and be cut to
    // "ff".
    std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(c));
    text += two;
  }
  return text;
}

// The buffer has the largest size Linux allows for a value, so one call is enough. A symlink is
// not followed, and a missing attribute looks like an empty one.
std::string Attribute(const std::string& path, const char* name) {
  std::string value(65536, '\0');
  const ssize_t n = lgetxattr(path.c_str(), name, value.data(), value.size());
  if (n < 0) return "";
  value.resize(static_cast<size_t>(n));
  return value;
}

// An access list as getfacl's short form: "u::rw-,u:65534:r--,g::---,m::r--,o::---".
std::string AccessList(const std::string& value) {
  if (value.empty()) return "";
  // The value is a 4-byte header and entries of 8 bytes: five entries make 44 bytes. Another size
  // is shown raw, so that it still differs in a comparison.
  if (value.size() < 4 || (value.size() - 4) % 8 != 0) return "bad:" + Hex(value);
  std::string text;
  for (size_t at = 4; at < value.size(); at += 8) {
    uint16_t tag, perm;
    uint32_t id;
    std::memcpy(&tag, value.data() + at, 2);
    std::memcpy(&perm, value.data() + at + 2, 2);
    std::memcpy(&id, value.data() + at + 4, 4);
    // Tags 1 and 2 are the owner and a named user, 4 and 8 the owning and a named group. Tag 2
    // with id 65534 and permission 4 gives "u:65534:r--".
    const char* kind = tag <= 2 ? "u" : tag <= 8 ? "g" : tag == 0x10 ? "m" : "o";
    text += text.empty() ? "" : ",";
    text += kind;
    text += ':';
    if (tag == 2 || tag == 8) text += std::to_string(id);
    text += ':';
    text += perm & 4 ? 'r' : '-';
    text += perm & 2 ? 'w' : '-';
    text += perm & 1 ? 'x' : '-';
  }
  return text;
}

std::string UserAttributes(const std::string& path) {
  std::string names(65536, '\0');
  const ssize_t n = llistxattr(path.c_str(), names.data(), names.size());
  if (n <= 0) return "";
  names.resize(static_cast<size_t>(n));
  std::vector<std::string> user;
  // Names lie end to end, each closed by a zero byte: for "user.a" and "user.b" the offset goes 0,
  // 7, 14 and stops.
  for (size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
    const std::string name = names.c_str() + at;
    if (name.rfind("user.", 0) == 0) user.push_back(name + "=" + Hex(Attribute(path, name.c_str())));
  }
  // The listing has no promised order, so sorting makes equal sets give equal text.
  std::sort(user.begin(), user.end());
  std::string text;
  for (const std::string& u : user) text += (text.empty() ? "" : ",") + u;
  return text;
}

}  // namespace

const char* Name(Setting setting) {
  switch (setting) {
    case Setting::kRoot: return "root";
    case Setting::kUser: return "user 12345";
    case Setting::kUserNamespace: return "user namespace";
    case Setting::kPidNamespace: return "PID namespace";
    case Setting::kNoProc: return "no /proc";
    case Setting::kUmask077: return "umask 077";
    case Setting::kNoFileSize: return "ulimit -f 0";
  }
  return "?";
}

const char* Name(Stream stream) {
  switch (stream) {
    case Stream::kNew: return ">";
    case Stream::kAppend: return ">>";
    case Stream::kReadWrite: return "1<>";
    case Stream::kPipe: return "|";
  }
  return "?";
}

// When the pipe or the process cannot be made, the result comes back as it was constructed.
Ran Run(const Launch& l) {
  Ran ran;
  int pipeFds[2] = {-1, -1};
  if (l.stream == Stream::kPipe && pipe2(pipeFds, O_CLOEXEC) != 0) return ran;
  std::vector<char*> argv;
  for (const std::string& a : l.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  long flags = 0;
  // Unsharing a PID namespace moves only later children into it, so the process itself must be
  // cloned there. With a null stack the raw call returns twice, as fork does.
  if (l.setting == Setting::kPidNamespace) flags = CLONE_NEWPID | (uid == 0 ? 0 : CLONE_NEWUSER);
  const pid_t pid =
      flags == 0 ? fork() : static_cast<pid_t>(syscall(SYS_clone, flags | SIGCHLD, nullptr, nullptr, nullptr, nullptr));
  if (pid == 0) Child(l, argv, pipeFds[1], uid, gid);
  if (pipeFds[1] >= 0) close(pipeFds[1]);
  if (pid < 0) {
    if (pipeFds[0] >= 0) close(pipeFds[0]);
    return ran;
  }
  setpgid(pid, pid);
  // An empty pipe must not block the parent, or the deadline would go unchecked.
  if (pipeFds[0] >= 0) fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(l.timeoutSeconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    // Drained while the command runs: a full pipe would block its writes, and it would not end.
    if (pipeFds[0] >= 0) Drain(pipeFds[0], &ran.piped);
    if (std::chrono::steady_clock::now() > deadline) {
      ran.hung = true;
      kill(-pid, SIGKILL);
      // Reaches the child even if it has left its group.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Whatever it left in its group goes with it.
  kill(-pid, SIGKILL);
  if (pipeFds[0] >= 0) {
    // Collects what was written between the last round and the end.
    Drain(pipeFds[0], &ran.piped);
    close(pipeFds[0]);
  }
  // As a shell reports it: a command killed by signal 9 gives 137, and so does one that hung.
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ran;
}

std::string Unavailable(Setting setting, const std::string& scratch) {
  if (setting == Setting::kUser && geteuid() != 0) return "not root";
  Launch l;
  l.dir = scratch;
  l.setting = setting;
  l.streamFile = "/dev/null";
  l.errorFile = scratch + "/probe.err";
  // A command that cannot fail: a program under test that fails there
  // fails its rows instead of skipping them.
  l.argv = {"true"};
  l.timeoutSeconds = 20;
  if (Run(l).status != 0) return "it cannot be entered: " + Slurp(l.errorFile);
  // The first probe made this file with the test's rights; reading it in the setting shows whether
  // the way to the folder is open.
  l.argv = {"test", "-r", scratch + "/probe.err"};
  if (Run(l).status != 0) return "the test's folder " + scratch + " cannot be read there";
  if (setting == Setting::kNoProc) {
    l.argv = {"sh", "-c", "test ! -e /proc/self"};
    if (Run(l).status != 0) return "/proc stays after it is unmounted";
  }
  return "";
}

// Holders pause without end, so they are killed before the wait. Readers end by themselves, at the
// end of their fifo or by their alarm, and are waited for so that their output is complete.
void Helpers::End() {
  for (const pid_t pid : holders) kill(pid, SIGKILL);
  for (const pid_t pid : holders) waitpid(pid, nullptr, 0);
  for (const pid_t pid : readers) waitpid(pid, nullptr, 0);
  holders.clear();
  readers.clear();
}

pid_t StartHolder(const std::string& file, Helpers& helpers) {
  // Opened before the fork, so the file is already held when this returns. The alarm ends a holder
  // whose test died without calling End.
  const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(60);
    if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(126);
    for (;;) pause();
  }
  if (fd >= 0) close(fd);
  if (pid > 0) helpers.holders.push_back(pid);
  return pid;
}

void StartReader(const std::string& fifo, const std::string& into, Helpers& helpers) {
  const int out = open(into.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(5);
    // Opening a fifo waits for the other side, so the child does it and the caller goes on.
    const int in = open(fifo.c_str(), O_RDONLY);
    char buf[4096];
    ssize_t n;
    while (in >= 0 && (n = read(in, buf, sizeof buf)) > 0) {
      if (write(out, buf, static_cast<size_t>(n)) != n) _exit(1);
    }
    _exit(0);
  }
  if (out >= 0) close(out);
  if (pid > 0) helpers.readers.push_back(pid);
}

// The caller must wait for the process; status 0 says that all bytes were written.
pid_t StartWriter(const std::string& fifo, const std::string& bytes) {
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(5);
    const int fd = open(fifo.c_str(), O_WRONLY);
    _exit(fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) ? 0 : 1);
  }
  return pid;
}

std::vector<Entry> List(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::vector<Entry> entries;
  // Grows in step with entries, skipped names adding to neither, so one index serves both.
  std::vector<struct stat> seen;
  for (const std::string& name : names) {
    const std::string path = dir + "/" + name;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) continue;
    Entry e;
    e.name = name;
    e.kind = S_ISREG(st.st_mode)    ? "file"
             : S_ISDIR(st.st_mode)  ? "dir"
             : S_ISLNK(st.st_mode)  ? "symlink"
             : S_ISFIFO(st.st_mode) ? "fifo"
                                    : "other";
    e.uid = st.st_uid;
    e.gid = st.st_gid;
    e.mode = st.st_mode & 07777;
    e.links = st.st_nlink;
    // The search stops at the first match: of three hard links a, b and c, both b and c name a.
    for (size_t i = 0; i < seen.size() && e.same.empty(); ++i) {
      if (seen[i].st_dev == st.st_dev && seen[i].st_ino == st.st_ino) e.same = entries[i].name;
    }
    e.access = AccessList(Attribute(path, "system.posix_acl_access"));
    e.defaults = AccessList(Attribute(path, "system.posix_acl_default"));
    e.attributes = UserAttributes(path);
    // Only regular files are read, as opening a fifo would wait for a writer.
    if (S_ISREG(st.st_mode)) e.data = Slurp(path);
    if (S_ISLNK(st.st_mode)) {
      char to[4096];
      const ssize_t n = readlink(path.c_str(), to, sizeof to);
      e.data = std::string(to, static_cast<size_t>(std::max<ssize_t>(n, 0)));
    }
    seen.push_back(st);
    entries.push_back(e);
  }
  return entries;
}

// Leaves out the name and the data, which a caller has to compare separately.
std::string Describe(const Entry& e) {
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(e.mode));
  std::string text = e.kind + " " + std::to_string(e.uid) + ":" + std::to_string(e.gid) + " " + mode + " links " +
                     std::to_string(e.links);
  if (!e.same.empty()) text += " (same file as " + e.same + ")";
  if (!e.access.empty()) text += " acl " + e.access;
  if (!e.defaults.empty()) text += " default acl " + e.defaults;
  if (!e.attributes.empty()) text += " " + e.attributes;
  return text;
}

// A file that cannot be opened gives "", the same as an empty one.
std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void Spill(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // returning. An existing file is rewritten in place and keeps its links and mode.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool SetAttribute(const std::string& path, const char* name, const std::string& value) {
  // Flags of 0 create the attribute or replace it. Unlike Attribute, this follows a symlink.
  return setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

}  // namespace shell_oracle
