/*
 * Runs command-line programs under controlled conditions and collects what they print and how they
 * end. RunIn forks, arranges descriptors, signals, limits, namespaces and user in the child, then
 * executes the program while the parent feeds its input and gathers its output. A traced run can
 * be halted at a chosen system call through the whileRunning callback, which is where
 * ActAtSystemCall takes up the stopped child. The fixture lays out sound and damaged input files
 * under one temporary root and hands out a new folder for a run. Two lock holders keep tests that
 * change the kernel's file protection settings apart from tests that rely on them.
 */
#include "cli_convention.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

namespace cli_convention {

namespace {

// A child as fork makes one, but process 1 of a new PID namespace (in a new
// user namespace, which an unprivileged user may make too); -1 where the
// system makes none.
pid_t ForkAsInit() {
  // With a null stack the child goes on upon its own copy of the parent's, as after fork: 0 is
  // returned in the child and its pid in the parent. SIGCHLD as the exit signal lets a plain
  // waitpid collect it.
  return static_cast<pid_t>(
      syscall(SYS_clone, CLONE_NEWUSER | CLONE_NEWPID | SIGCHLD, nullptr, nullptr, nullptr, nullptr));
}

// Enters a user namespace of its own where its user and group alone are
// mapped, to root.
bool MapAloneToRoot() {
  // The ids are read before unshare, since inside the new namespace they are unmapped and no
  // longer show their real numbers. For user 1000 the line is "0 1000 1": inside id 0, outside id
  // 1000, a range of one.
  const std::string uidMap = "0 " + std::to_string(geteuid()) + " 1\n";
  const std::string gidMap = "0 " + std::to_string(getegid()) + " 1\n";
  if (unshare(CLONE_NEWUSER) != 0) return false;
  // The order matters: the kernel takes a gid_map from an unprivileged process only after
  // setgroups has been denied.
  for (const auto& [file, text] : {std::pair<const char*, std::string>{"/proc/self/setgroups", "deny"},
                                   {"/proc/self/uid_map", uidMap},
                                   {"/proc/self/gid_map", gidMap}}) {
    // The stream is a temporary, closed at the end of the statement, so the text reaches the
    // kernel before the next file is opened.
    std::ofstream(file) << text;
  }
  return getuid() == 0;
}

}  // namespace

// A file that cannot be opened reads as an empty string, not as an error. RunIn counts on this for
// outputs such as /dev/full, where no output file is made.
std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Tries it for real, because a system may refuse the namespaces by policy. The child leaves by
// _exit so that it runs none of the test's exit handlers.
bool CanForkAsInit() {
  const pid_t pid = ForkAsInit();
  if (pid == 0) _exit(0);
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Lies beside the run's folder, not in it ("run3" gives "run3.out"), so the folder holds nothing
// but what the program or the test put there.
fs::path StandardOutputFile(const fs::path& dir) { return dir.parent_path() / (dir.filename().string() + ".out"); }

Outcome RunIn(const fs::path& dir, std::vector<std::string> argv, const Setting& setting) {
  if (*kEmulator) argv.insert(argv.begin(), kEmulator);
  const fs::path out = StandardOutputFile(dir);
  const fs::path err = dir.parent_path() / (dir.filename().string() + ".err");
  // Filled before the fork, because the child opens the file without O_CREAT or O_TRUNC in these
  // two cases and must find the earlier bytes there.
  if (setting.output == Setting::kAppendToFile || setting.output == Setting::kAtEndOfFile) {
    std::ofstream(out, std::ios::binary) << setting.before;
  }
  int stream[2] = {-1, -1};
  const bool reads = setting.output == Setting::kToPipe || setting.output == Setting::kToSocket;
  // Both ends close on exec, so the program holds no stray copy of them. The dup2 onto descriptor
  // 1 in the child clears that flag for the copy it is meant to have.
  if (setting.output == Setting::kToSocket ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, stream) != 0
      : reads || setting.output == Setting::kToGonePipe ? pipe2(stream, O_CLOEXEC) != 0
                                                        : false) {
    ADD_FAILURE() << "no pipe or socket";
    return {};
  }
  // With the reading end closed before the fork no process holds one, so the program's first write
  // already meets a broken pipe.
  if (setting.output == Setting::kToGonePipe) close(stream[0]);
  int in[2] = {-1, -1};
  if (setting.piped && pipe2(in, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe for standard input";
    return {};
  }
  const pid_t pid = setting.init ? ForkAsInit() : fork();
  // From here to execv the child must not return into the test: a step that fails ends it with
  // 127, the shell's code for a command that could not be run.
  if (pid == 0) {
    int o = -1;
    switch (setting.output) {
      case Setting::kToFullDisk: o = open("/dev/full", O_WRONLY); break;
      case Setting::kToNull: o = open("/dev/null", O_WRONLY); break;
      case Setting::kAppendToFile: o = open(out.c_str(), O_WRONLY | O_APPEND); break;
      case Setting::kAtEndOfFile:
        o = open(out.c_str(), O_WRONLY);
        // Without O_APPEND the offset merely starts at the end, whereas kAppendToFile sends each
        // write to the end wherever the offset stands.
        if (o >= 0 && lseek(o, 0, SEEK_END) < 0) _exit(127);
        break;
      case Setting::kToPipe:
      case Setting::kToSocket:
      case Setting::kToGonePipe: o = stream[1]; break;
      default: o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(dir.c_str()) != 0) _exit(127);
    // Copied from descriptor 1 before kClosed may close that one, so descriptor 3 stays open even
    // then.
    if (setting.descriptor3 && dup2(1, 3) < 0) _exit(127);
    const int input = setting.piped ? in[0] : setting.standardInput;
    // A negative input means that the program starts with no descriptor 0 at all. Zero matches
    // neither line and leaves it the test's own standard input.
    if (input < 0) close(0);
    if (input > 0 && dup2(input, 0) < 0) _exit(127);
    if (setting.output == Setting::kClosed) close(1);
    // Ignored signals stay ignored across exec, and this process itself ignores SIGPIPE once it
    // has run a piped setting. All are therefore reset first, and the chosen ones are ignored
    // afterwards. SIGKILL and SIGSTOP cannot be changed.
    for (int sig = 1; sig < NSIG; ++sig) {
      if (sig != SIGKILL && sig != SIGSTOP) signal(sig, SIG_DFL);
    }
    for (const int sig : setting.ignoredSignals) {
      if (signal(sig, SIG_IGN) == SIG_ERR) _exit(127);
    }
    // Soft and hard limit are the same, so an unprivileged program cannot raise its own limit
    // again. RLIM_INFINITY stands for no limit asked.
    const rlimit fileSize{setting.fileSize, setting.fileSize};
    const rlimit addressSpace{setting.addressSpace, setting.addressSpace};
    if (setting.fileSize != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &fileSize) != 0) _exit(127);
    if (setting.addressSpace != RLIM_INFINITY && setrlimit(RLIMIT_AS, &addressSpace) != 0) _exit(127);
    // A signal that ends the program dumps no core into the folder it shows.
    const rlimit noCore{0, 0};
    if (setrlimit(RLIMIT_CORE, &noCore) != 0) _exit(127);
    // The mounts are made private before /proc is detached; otherwise the unmount could spread to
    // the system's own mount namespace. This needs privilege, so it comes before the change of
    // user.
    if (setting.withoutProc &&
        (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
         umount2("/proc", MNT_DETACH) != 0))
      _exit(127);
    // Groups first, then group, then user: after setuid the process has no right left to change
    // the other two. A test that does not run as root keeps its own user.
    if (setting.unprivileged && geteuid() == 0 &&
        (setgroups(setting.groups.size(), setting.groups.data()) != 0 || setgid(setting.group) != 0 ||
         setuid(setting.user) != 0))
      _exit(127);
    // Comes after the change of user, so the id that gets mapped to root is the one the program is
    // to run under.
    if (setting.ownUserNamespace && !MapAloneToRoot()) _exit(127);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    // The last step before execv, so the setup above is not traced. The exec then stops the child,
    // and that is the first stop ActAtSystemCall waits for.
    if (setting.traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(127);
    execv(args[0], args.data());
    _exit(127);
  }
  Outcome r;
  // The parent's copy of the writing end has to go, or the read loop below would never see the end
  // of the output.
  if (stream[1] >= 0) close(stream[1]);
  // The input is written while the program runs; a program that stops
  // reading ends the writer by EPIPE.
  std::thread writer;
  if (setting.piped) {
    close(in[0]);
    signal(SIGPIPE, SIG_IGN);
    // A thread of its own, because a program may fill its output pipe before it has read all its
    // input; one thread doing both could then wait forever. Closing in[1] at the end gives the
    // program its end of input.
    writer = std::thread([&] {
      for (size_t done = 0; done < setting.input.size();) {
        const ssize_t n = write(in[1], setting.input.data() + done, setting.input.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      close(in[1]);
    });
  }
  if (reads) {
    char buf[65536];
    for (ssize_t n; (n = read(stream[0], buf, sizeof buf)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      r.out.append(buf, static_cast<size_t>(n));
    }
    close(stream[0]);
  }
  // Runs after the read loop, so with a pipe or socket as output the callback starts only when
  // that loop has ended. With a file it starts right after the fork.
  if (pid > 0 && setting.whileRunning) setting.whileRunning(pid);
  int status = 0;
  // A program ended by a signal reports 128 plus its number, as a shell does: SIGKILL, 9, gives
  // 137.
  if (pid > 0 && waitpid(pid, &status, 0) == pid)
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Joined after the wait: once the program is gone nobody reads the input pipe, so a writer still
  // blocked in it gets EPIPE and finishes.
  if (writer.joinable()) writer.join();
  if (!reads) r.out = Slurp(out);
  r.err = Slurp(err);
  return r;
}

// Wants a child started with `traced`, and steps it from one system call stop to the next until
// `at` accepts a call. `act` then runs while the program is held at the entry, before the kernel
// carries that call out. False when the program ends first or a ptrace step fails.
bool ActAtSystemCall(pid_t pid, const std::function<bool(const SystemCall&)>& at, const std::function<bool()>& act) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return false;  // at its start
  // TRACESYSGOOD marks system call stops with bit 0x80, which tells them from a real SIGTRAP.
  // EXITKILL ends the program should the test die while tracing it.
  if (ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) return false;
  for (int pass = 0;;) {
    if (ptrace(PTRACE_SYSCALL, pid, nullptr, pass) != 0) return false;
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return false;
    const bool atCall = WSTOPSIG(status) == (SIGTRAP | 0x80);
    // A stop for any other signal hands that signal on at the next resume, so the program receives
    // it as if it were not traced.
    pass = atCall ? 0 : WSTOPSIG(status);
    __ptrace_syscall_info info{};
    if (!atCall || ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0 ||
        info.op != PTRACE_SYSCALL_INFO_ENTRY)
      continue;
    SystemCall call{pid, static_cast<long>(info.entry.nr), {}};
    std::copy(std::begin(info.entry.args), std::end(info.entry.args), call.args);
    if (at(call)) {
      const bool done = act();
      // Detaches even when `act` failed, so the program runs on and RunIn can wait for its end.
      return ptrace(PTRACE_DETACH, pid, nullptr, 0) == 0 && done;
    }
  }
}

const char* const kProtectionSettings[2] = {"/proc/sys/fs/protected_regular", "/proc/sys/fs/protected_fifos"};

KernelSettings::KernelSettings() {
  for (const char* s : kProtectionSettings) {
    // The exclusive lock waits until no other test holds these settings, shared or exclusive. A
    // setting that cannot be opened or locked ends the constructor with `old_` empty and no guard
    // started.
    locks_.push_back(open(s, O_RDONLY | O_CLOEXEC));
    if (locks_.back() < 0 || flock(locks_.back(), LOCK_EX) != 0) return;
  }
  // Read once both locks are held, so values another test has changed for a while are not taken
  // for the old ones.
  for (const char* s : kProtectionSettings) old_.push_back(Slurp(s));
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  // The terminal's signals wait until the guard has left the test's
  // process group and ignores them.
  sigset_t terminal, was;
  sigemptyset(&terminal);
  for (const int sig : {SIGINT, SIGQUIT, SIGHUP, SIGTSTP}) sigaddset(&terminal, sig);
  sigprocmask(SIG_BLOCK, &terminal, &was);
  // The guard restores the settings even if the test is killed. It also inherits the locked
  // descriptors, and a flock lasts until the last copy is closed, so the locks hold until the
  // guard has finished.
  guard_ = fork();
  if (guard_ == 0) {
    // Out of the test's process group, deaf to the terminal: a Ctrl-C that
    // ends the test leaves the guard to put the settings back.
    setsid();
    for (const int sig : {SIGINT, SIGQUIT, SIGHUP, SIGTSTP}) signal(sig, SIG_IGN);
    sigprocmask(SIG_SETMASK, &was, nullptr);
    // The guard drops its own copy of the writing end; with it open, the read below would never
    // end.
    close(ends[1]);
    char c;
    // Nothing is ever written to this pipe. The read returns when the test's end closes, be it by
    // the destructor or by the death of the process.
    while (read(ends[0], &c, 1) < 0 && errno == EINTR) {}
    for (size_t i = 0; i < old_.size(); ++i) Put(kProtectionSettings[i], old_[i]);
    _exit(0);
  }
  sigprocmask(SIG_SETMASK, &was, nullptr);
  close(ends[0]);
  release_ = ends[1];
}

KernelSettings::~KernelSettings() {
  // Closing the pipe wakes the guard, and waiting for it makes sure the old values are written
  // before they are checked. The locks are let go last, so no other test sees the settings in
  // between.
  if (release_ >= 0) close(release_);
  if (guard_ > 0) waitpid(guard_, nullptr, 0);
  for (size_t i = 0; i < old_.size(); ++i)
    EXPECT_EQ(Slurp(kProtectionSettings[i]), old_[i]) << kProtectionSettings[i] << " is put back";
  for (const int fd : locks_) {
    if (fd >= 0) close(fd);
  }
}

// True only when the whole value went out in one write and the close succeeded too; false also
// where the setting may not be opened for writing.
bool KernelSettings::Put(const char* setting, const std::string& value) {
  const int fd = open(setting, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, value.data(), value.size()) == static_cast<ssize_t>(value.size());
  return close(fd) == 0 && ok;
}

// Shared locks let several such tests run side by side while KernelSettings has to wait. Both
// classes lock in the order of kProtectionSettings, so they cannot block each other crosswise. A
// setting that cannot be opened or locked is left out.
ProtectionHeldStill::ProtectionHeldStill() {
  for (const char* setting : kProtectionSettings) {
    const int fd = open(setting, O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && flock(fd, LOCK_SH) == 0) {
      fds_.push_back(fd);
    } else if (fd >= 0) {
      close(fd);
    }
  }
}

ProtectionHeldStill::~ProtectionHeldStill() {
  for (const int fd : fds_) close(fd);
}

bool HoldsAnotherFile(const fs::path& dir, const std::string& output) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename() != output) return true;
  }
  return false;
}

bool ActOnceAFileIsMade(pid_t pid, const fs::path& dir, const std::string& output, const std::function<bool()>& act) {
  // The folder is looked at only after a call that may have made a file,
  // at the entry of the next: the program makes thousands of others.
  bool mayHaveMade = false;
  return ActAtSystemCall(
      pid,
      [&](const SystemCall& call) {
        // The flag is from the call before: at the entry of an openat with O_CREAT the file is not
        // there yet, at the entry of the following call it is. If the folder shows nothing new,
        // the search goes on.
        const bool look = mayHaveMade;
        mayHaveMade = (call.number == SYS_openat && (call.args[2] & O_CREAT) != 0) || call.number == SYS_open ||
                      call.number == SYS_creat;
        return look && HoldsAnotherFile(dir, output);
      },
      act);
}

bool Built(const std::string& program) {
  return std::any_of(std::begin(kPrograms), std::end(kPrograms),
                     [&](const CliProgram& p) { return program == p.name; });
}

std::string Path(const std::string& program) {
  for (const auto& p : kPrograms) {
    if (program == p.name) return p.path;
  }
  ADD_FAILURE() << program << " is not a program of the build";
  return "";
}

void Programs::SetUp() {
  // The process id in the name keeps test processes running at once apart; remains under the same
  // name are cleared first.
  root_ = fs::path(testing::TempDir()) / ("cli_convention_" + std::to_string(getpid()));
  fs::remove_all(root_);
  fs::create_directories(root_ / "a_directory");
  // The length is given because the bytes contain a zero, at which a plain literal would end.
  Write("random.bin", std::string("\x8f\x03\xd1QDW\x00\x7f\xee\x12\x99\x41", 12));
  Write("words.txt", "hello\nworld\n");
  // The header promises 100 bytes of two-letter words; two follow.
  Write("cut_short.qdf", std::string("QDWR\x01\x01\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x64\x00\x00\x00"
                                     "ab",
                                     22));
  Write("no_maxval.ppm", "P6\n1600 1200\n\xff\xd8\xff\xe0");
  Write("empty.ppm", "");
  Write("just_p.ppm", "P");
  // Black pictures as sparse files: the same bytes, nothing written.
  Sparse("size_with_x.ppm", "P6\n1600x1200\n255\n", 17 + 1600 * 1200 * 3);
  // The header is 17 bytes long and a pixel takes 3, so the file has exactly the size its header
  // promises, 5,760,017 bytes.
  Sparse("black.ppm", "P6\n1600 1200\n255\n", 17 + 1600 * 1200 * 3);
  Write("gray.ppm", "P6\n1600 1200\n255\n" + std::string(1600 * 1200 * 3, '\x80'));
  // Sparse: sizes that take no disk.
  Sparse("huge.ppm", "P6\n1600 1200\n255\n", 200 << 20);
  Sparse("huge.qdf", "QDWR", 60 << 20);
  Sparse("huge_list.txt", "hello\n", (64 << 20) + 1);
  // Pictures common tools write that are not of the kind read, each longer
  // than a picture of that kind.
  Sparse("deep.ppm", "P6\n1600 1200\n65535\n", 1600 * 1200 * 6 + 19);
  Sparse("ascii.ppm", "P3\n1600 1200\n255\n", 1600 * 1200 * 12);
  Sparse("photo.ppm", "P6\n4000 3000\n255\n", 4000 * 3000 * 3 + 17);
  // The inputs of the classifier-file writer, cut short and as an editor
  // that writes a byte-order mark saves them.
  for (const char* copy : {"placeholder", "placeholder_cut", "placeholder_bom", "empty_model", "placeholder_row"}) {
    // A copy without options takes the files directly in the folder but not its subfolders, which
    // is why empty_model/models is created below.
    fs::copy(kCarddataPlaceholder, root_ / copy);
  }
  fs::create_directories(root_ / "empty_model/models");
  Write("empty_model/models/eng_first.bin", "");
  const std::string confusion = Slurp(root_ / "placeholder/confusion.txt");
  // Cuts just before the line that starts with 30, so the text ends without a newline.
  Write("placeholder_cut/confusion.txt", confusion.substr(0, confusion.find("\n30")));
  // Class 5's row, line 7 of the file, gives class 7.
  const size_t row5 = confusion.find("\n5\n");
  // Skips the 3 characters of "\n5\n" and puts "\n7 x\n" in their place, so the number of lines,
  // and with it the line number 7, stays the same.
  Write("placeholder_row/confusion.txt", confusion.substr(0, row5) + "\n7 x\n" + confusion.substr(row5 + 3));
  for (const auto& entry : fs::directory_iterator(root_ / "placeholder_bom")) {
    // Slurp has read the whole file before Write opens the same name and truncates it.
    Write("placeholder_bom/" + entry.path().filename().string(), "\xEF\xBB\xBF" + Slurp(entry.path()));
  }
  Write("bom.ink", "\xEF\xBB\xBF" + Slurp(kInkSample));
  Write("bom_words.txt", "\xEF\xBB\xBFhello\nworld\n");
  // One way of writing one jamo: a jaso database of a few dozen kB.
  fs::create_directories(root_ / "jamo");
  Write("jamo/jamo.txt", "\u3131 10,15 85,15 82,90\n");
  Write("jamo/jamo_orders.txt", "");
  Write("no_fonts.txt", "");
  // Stroke data of no tables.
  fs::create_directories(root_ / "no_strokes");
  Write("no_strokes/tables.txt", "");
  Write("no_strokes/flags.txt", "");
}
void Programs::TearDown() { fs::remove_all(root_); }

void Programs::Write(const std::string& name, const std::string& bytes) {
  std::ofstream(root_ / name, std::ios::binary) << bytes;
}

void Programs::Sparse(const std::string& name, const std::string& head, off_t size) {
  // Writes the head, then lets resize_file extend the file; the added part reads as zeros.
  Write(name, head);
  fs::resize_file(root_ / name, static_cast<uintmax_t>(size));
}

std::vector<std::string> Programs::Expand(const std::vector<std::string>& args) const {
  std::vector<std::string> out;
  for (const std::string& a : args) {
    // "{words.txt}" becomes that file's path under the root, while "{}" is too short and passes
    // unchanged. Whether the file exists is not checked, so a name may also stand for one that is
    // missing.
    if (a.size() > 2 && a.front() == '{' && a.back() == '}') {
      const std::string name = a.substr(1, a.size() - 2);
      if (name == "data")
        out.push_back(kClassifierData);
      else if (name == "ink")
        out.push_back(kInkSample);
      else
        out.push_back((root_ / name).string());
    } else {
      out.push_back(a);
    }
  }
  return out;
}

fs::path Programs::FreshDir() {
  // The counter gives a new name per call, so files from an earlier run cannot pass for those of a
  // later one.
  const fs::path dir = root_ / ("run" + std::to_string(runs_++));
  fs::create_directories(dir);
  return dir;
}

std::string Programs::Dictionary() {
  const fs::path dir = FreshDir();
  // The input is named by its full path because RunIn changes into `dir`; the relative "ref.qdf"
  // lands there.
  const Outcome r = RunIn(dir, {Path("qdf-write"), (root_ / "words.txt").string(), "ref.qdf"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return Slurp(dir / "ref.qdf");
}

}  // namespace cli_convention
