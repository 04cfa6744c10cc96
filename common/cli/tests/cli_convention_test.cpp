// Runs the programs of the build as a user would: --help, an unknown option,
// the inputs the two command-line recognisers must refuse, and the tools'
// inputs and outputs. Each row says what happens as a sentence.
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <algorithm>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli_programs.h"  // kPrograms, kEmulator, the data files and samples

namespace {

namespace fs = std::filesystem;

constexpr int kFileError = 3;

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// How a program is run: the limits a user may meet, where its standard
// output goes, and whether it runs as an ordinary user (root may write any
// file).
struct Setting {
  // A file size limit stands for a disk that fills up: a write past it
  // raises SIGXFSZ, which the programs must ignore to report the failure.
  rlim_t fileSize = RLIM_INFINITY;
  rlim_t addressSpace = RLIM_INFINITY;
  enum Output {
    kToFile,        // ">": a new file
    kAppendToFile,  // ">>": a file that holds `before`, opened to append
    kAtEndOfFile,   // a file that holds `before`, the descriptor at its end (as after a write)
    kToPipe,        // "|", read to its end
    kToSocket,      // a socket, read to its end
    kToGonePipe,    // a pipe whose reader has gone
    kToFullDisk,
    kClosed,
  } output = kToFile;
  // Descriptor 3 is standard output's too (3>&1), taken before standard
  // output is closed, if it is.
  bool descriptor3 = false;
  std::string before;  // what standard output's file holds first
  bool unprivileged = false;
  std::vector<int> ignoredSignals;  // as nohup or a background job leaves them
  // Standard input: a pipe that carries these bytes when `piped`, else the
  // test's own.
  bool piped = false;
  std::string input;
  // Called with the program's pid while it runs (its output going to a file).
  std::function<void(pid_t)> whileRunning;
  // The program is traced: whileRunning finds it stopped at its start.
  bool traced = false;
  // The program is process 1 of a PID namespace of its own, as a
  // container's entry program is.
  bool init = false;
};

// A child as fork makes one, but process 1 of a new PID namespace (in a new
// user namespace, which an unprivileged user may make too); -1 where the
// system makes none.
pid_t ForkAsInit() {
  return static_cast<pid_t>(
      syscall(SYS_clone, CLONE_NEWUSER | CLONE_NEWPID | SIGCHLD, nullptr, nullptr, nullptr, nullptr));
}

// Whether ForkAsInit makes a child here.
bool CanForkAsInit() {
  const pid_t pid = ForkAsInit();
  if (pid == 0) _exit(0);
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The file beside `dir` that takes the standard output of a program run in it.
fs::path StandardOutputFile(const fs::path& dir) { return dir.parent_path() / (dir.filename().string() + ".out"); }

// Runs argv in `dir`, its standard output and error caught in files beside
// it (standard output read from the pipe or socket it goes to).
Outcome RunIn(const fs::path& dir, std::vector<std::string> argv, const Setting& setting = {}) {
  if (*kEmulator) argv.insert(argv.begin(), kEmulator);
  const fs::path out = StandardOutputFile(dir);
  const fs::path err = dir.parent_path() / (dir.filename().string() + ".err");
  if (setting.output == Setting::kAppendToFile || setting.output == Setting::kAtEndOfFile) {
    std::ofstream(out, std::ios::binary) << setting.before;
  }
  int stream[2] = {-1, -1};
  const bool reads = setting.output == Setting::kToPipe || setting.output == Setting::kToSocket;
  if (setting.output == Setting::kToSocket ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, stream) != 0
      : reads || setting.output == Setting::kToGonePipe ? pipe2(stream, O_CLOEXEC) != 0
                                                        : false) {
    ADD_FAILURE() << "no pipe or socket";
    return {};
  }
  if (setting.output == Setting::kToGonePipe) close(stream[0]);
  int in[2] = {-1, -1};
  if (setting.piped && pipe2(in, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe for standard input";
    return {};
  }
  const pid_t pid = setting.init ? ForkAsInit() : fork();
  if (pid == 0) {
    if (setting.piped && dup2(in[0], 0) < 0) _exit(127);
    int o = -1;
    switch (setting.output) {
      case Setting::kToFullDisk: o = open("/dev/full", O_WRONLY); break;
      case Setting::kAppendToFile: o = open(out.c_str(), O_WRONLY | O_APPEND); break;
      case Setting::kAtEndOfFile:
        o = open(out.c_str(), O_WRONLY);
        if (o >= 0 && lseek(o, 0, SEEK_END) < 0) _exit(127);
        break;
      case Setting::kToPipe:
      case Setting::kToSocket:
      case Setting::kToGonePipe: o = stream[1]; break;
      default: o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(dir.c_str()) != 0) _exit(127);
    if (setting.descriptor3 && dup2(1, 3) < 0) _exit(127);
    if (setting.output == Setting::kClosed) close(1);
    for (int sig = 1; sig < NSIG; ++sig) {
      if (sig != SIGKILL && sig != SIGSTOP) signal(sig, SIG_DFL);
    }
    for (const int sig : setting.ignoredSignals) {
      if (signal(sig, SIG_IGN) == SIG_ERR) _exit(127);
    }
    const rlimit fileSize{setting.fileSize, setting.fileSize};
    const rlimit addressSpace{setting.addressSpace, setting.addressSpace};
    if (setting.fileSize != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &fileSize) != 0) _exit(127);
    if (setting.addressSpace != RLIM_INFINITY && setrlimit(RLIMIT_AS, &addressSpace) != 0) _exit(127);
    // A signal that ends the program dumps no core into the folder it shows.
    const rlimit noCore{0, 0};
    if (setrlimit(RLIMIT_CORE, &noCore) != 0) _exit(127);
    if (setting.unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(127);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    if (setting.traced && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(127);
    execv(args[0], args.data());
    _exit(127);
  }
  Outcome r;
  if (stream[1] >= 0) close(stream[1]);
  // The input is written while the program runs; a program that stops
  // reading ends the writer by EPIPE.
  std::thread writer;
  if (setting.piped) {
    close(in[0]);
    signal(SIGPIPE, SIG_IGN);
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
  if (pid > 0 && setting.whileRunning) setting.whileRunning(pid);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid)
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (writer.joinable()) writer.join();
  if (!reads) r.out = Slurp(out);
  r.err = Slurp(err);
  return r;
}

// Whether the build made `program`: the card benchmark is not built for the device.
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

class Programs : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) / ("cli_convention_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "a_directory");
    Write("random.bin", std::string("\x8f\x03\xd1QDW\x00\x7f\xee\x12\x99\x41", 12));
    Write("words.txt", "hello\nworld\n");
    // The header promises 100 bytes of two-letter words; two follow.
    Write("cut_short.qdf", std::string("QDWR\x01\x01\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x64\x00\x00\x00"
                                       "ab",
                                       22));
    Write("no_maxval.ppm", "P6\n1600 1200\n\xff\xd8\xff\xe0");
    Write("empty.ppm", "");
    Write("just_p.ppm", "P");
    Write("size_with_x.ppm", "P6\n1600x1200\n255\n" + std::string(1600 * 1200 * 3, '\0'));
    Write("black.ppm", "P6\n1600 1200\n255\n" + std::string(1600 * 1200 * 3, '\0'));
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
      fs::copy(kCarddataPlaceholder, root_ / copy);
    }
    fs::create_directories(root_ / "empty_model/models");
    Write("empty_model/models/eng_first.bin", "");
    const std::string confusion = Slurp(root_ / "placeholder/confusion.txt");
    Write("placeholder_cut/confusion.txt", confusion.substr(0, confusion.find("\n30")));
    // Class 5's row, line 7 of the file, gives class 7.
    const size_t row5 = confusion.find("\n5\n");
    Write("placeholder_row/confusion.txt", confusion.substr(0, row5) + "\n7 x\n" + confusion.substr(row5 + 3));
    for (const auto& entry : fs::directory_iterator(root_ / "placeholder_bom")) {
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
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }

  void Sparse(const std::string& name, const std::string& head, off_t size) {
    Write(name, head);
    fs::resize_file(root_ / name, static_cast<uintmax_t>(size));
  }

  // "{NAME}" in an argument becomes the file NAME of the fixture.
  std::vector<std::string> Expand(const std::vector<std::string>& args) const {
    std::vector<std::string> out;
    for (const std::string& a : args) {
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

  // Each run gets an empty folder of its own, to show what it wrote.
  fs::path FreshDir() {
    const fs::path dir = root_ / ("run" + std::to_string(runs_++));
    fs::create_directories(dir);
    return dir;
  }

  // The dictionary qdf-write makes of words.txt.
  std::string Dictionary() {
    const fs::path dir = FreshDir();
    const Outcome r = RunIn(dir, {Path("qdf-write"), (root_ / "words.txt").string(), "ref.qdf"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Slurp(dir / "ref.qdf");
  }

  fs::path root_;
  int runs_ = 0;
};

TEST_F(Programs, EveryProgramAnswersHelpAndRefusesAnUnknownOption) {
  for (const auto& p : kPrograms) {
    const fs::path help = FreshDir();
    const Outcome h = RunIn(help, {p.path, "--help"});
    EXPECT_EQ(h.exitCode, 0) << p.name << " --help exits 0";
    EXPECT_EQ(h.out.rfind("usage: ", 0), 0u) << p.name << " --help prints its usage to standard output: " << h.out;
    EXPECT_EQ(h.err, "") << p.name << " --help writes nothing to standard error";
    EXPECT_TRUE(fs::is_empty(help)) << p.name << " --help writes no file";

    Setting full;
    full.output = Setting::kToFullDisk;
    const Outcome lost = RunIn(FreshDir(), {p.path, "--help"}, full);
    EXPECT_EQ(lost.exitCode, kFileError) << p.name << " --help onto a full disk is a file error";
    EXPECT_NE(lost.err.find("standard output: cannot write: No space left on device"), std::string::npos)
        << p.name << " --help onto a full disk says so: " << lost.err;

    const fs::path bad = FreshDir();
    const Outcome u = RunIn(bad, {p.path, "--no-such-option", "x", "y"});
    EXPECT_EQ(u.exitCode, 2) << p.name << " --no-such-option is a usage error, exit 2";
    EXPECT_NE(u.err.find("usage: "), std::string::npos) << p.name << " shows its usage on standard error: " << u.err;
    EXPECT_EQ(u.out, "") << p.name << " writes nothing to standard output on a usage error";
    EXPECT_TRUE(fs::is_empty(bad)) << p.name << " writes no file on a usage error";
  }
}

// The programs a user runs explain each option of their usage line, on a
// line of its own, and their exit codes.
TEST_F(Programs, TheUsersProgramsExplainEveryOptionInTheirHelp) {
  for (const char* program : {"inkrec-cli", "krd-cli", "qdf-write"}) {
    const Outcome h = RunIn(FreshDir(), {Path(program), "--help"});
    ASSERT_EQ(h.exitCode, 0) << program;
    const std::string usage = h.out.substr(0, h.out.find("\n  "));
    int options = 0;
    for (size_t at = usage.find("[--"); at != std::string::npos; at = usage.find("[--", at + 1)) {
      const std::string option = usage.substr(at + 1, usage.find_first_of(" ]", at) - at - 1);
      if (option == "--") continue;
      ++options;
      EXPECT_NE(h.out.find("\n  " + option + " "), std::string::npos) << program << " --help explains " << option;
    }
    EXPECT_GT(options, 0) << program;
    EXPECT_NE(h.out.find("Exits 0 "), std::string::npos) << program << " --help gives the exit codes";
  }
}

// After "--", qdf-write takes names that start with '-' as its list and its dictionary.
TEST_F(Programs, QdfWriteTakesDashedNamesAfterTheOptionsEnd) {
  const fs::path dir = FreshDir();
  fs::copy_file(root_ / "words.txt", dir / "-words.txt");
  const Outcome refused = RunIn(dir, {Path("qdf-write"), "-words.txt", "-out.qdf"});
  EXPECT_EQ(refused.exitCode, 2) << refused.err;
  const Outcome r = RunIn(dir, {Path("qdf-write"), "--", "-words.txt", "-out.qdf"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(dir / "-out.qdf"));
}

// An option that takes a value takes the next word, whatever it is: a word
// that looks like help is a value it cannot use (exit 2), and help is asked
// for only by an option of its own.
TEST_F(Programs, AnOptionsValueIsNeverARequestForHelp) {
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* error;  // "" where help is asked for
  } rows[] = {
      {"inkrec-cli", {"--dict", "--help", "{ink}"}, "--dict wants a file name, not \"--help\""},
      {"inkrec-cli", {"--dict", "-h", "{ink}"}, "--dict wants a file name, not \"-h\""},
      {"inkrec-cli", {"--lang", "--help", "{ink}"}, "--lang wants ID[:FLAGS]"},
      {"inkrec-cli", {"--cands", "-h", "{ink}"}, "--cands wants an integer from 1 to 30, not \"-h\""},
      {"inkrec-cli", {"--area", "--help", "{ink}"}, "--area wants L,T,R,B"},
      {"inkrec-cli", {"--dict", "", "{ink}"}, "--dict wants a file name, not an empty word"},
      {"krd-cli", {"--crop", "-h", "{black.ppm}"}, "--crop wants a file name, not \"-h\""},
      {"krd-cli", {"--crop", "--help", "{black.ppm}"}, "--crop wants a file name, not \"--help\""},
      {"krd-cli", {"--crop", "--", "--help"}, "--crop wants a file name, not \"--\""},
      {"krd-cli", {"--data", "--help", "{black.ppm}"}, "--data wants a file name, not \"--help\""},
      {"krd-cli", {"--gray", "-h", "{black.ppm}"}, "--gray wants a file name, not \"-h\""},
      {"qdf-write", {"--bytes", "--help", "{words.txt}", "out.qdf"}, "--bytes wants an integer from 1 to 2"},
      {"carddata", {"--words", "--help", "{placeholder}", "out.dat"}, "--words wants a file name"},
      {"carddata", {"--chinese", "-h", "{placeholder}", "out.dat"}, "--chinese wants a file name"},
      {"cardtrain", {"--seed", "--help", "out"}, "--seed wants an integer"},
      {"hangul_bench", {"{a_directory}", "--syllables", "--help"}, "--syllables wants an integer"},
      {"hangul_bench", {"{a_directory}", "--per-way", "-h"}, "--per-way wants an integer"},
      {"krd_card_bench", {"--cards", "--help"}, "--cards wants an integer"},
      {"krd_card_bench", {"--families", "-h"}, "--families wants a file name"},
      {"krd_card_bench", {"--dump", "--help"}, "--dump wants a file name"},
      {"hwmodel_bench", {"{a_directory}", "{a_directory}", "--model", "--help"}, "--model wants a file name"},
      {"inkrec_word_bench", {"--words", "--help", "{words.txt}", "{words.txt}"}, "--words wants an integer"},
      {"inkrec_word_bench", {"--seed", "-h", "{words.txt}", "{words.txt}"}, "--seed wants an integer"},
      {"krd-cli", {"--crop", "crop.ppm", "--help", "{black.ppm}"}, ""},
      {"inkrec-cli", {"--dict", "{words.txt}", "-h", "{ink}"}, ""},
      {"qdf-write", {"--bytes", "2", "--help"}, ""},
      {"carddata", {"--words", "{words.txt}", "--help"}, ""},
      {"krd_card_bench", {"--cards", "1", "--help"}, ""},
  };
  for (const auto& row : rows) {
    if (!Built(row.program)) continue;
    std::vector<std::string> argv = Expand(row.args);
    argv.insert(argv.begin(), Path(row.program));
    const std::string sentence = testing::PrintToString(argv);
    const fs::path dir = FreshDir();
    const Outcome r = RunIn(dir, argv);
    EXPECT_TRUE(fs::is_empty(dir)) << sentence << ": nothing is written";
    if (*row.error == '\0') {
      EXPECT_EQ(r.exitCode, 0) << sentence << " asks for help\n" << r.err;
      EXPECT_EQ(r.out.rfind("usage: ", 0), 0u) << sentence << ": " << r.out;
      EXPECT_EQ(r.err, "") << sentence;
      continue;
    }
    EXPECT_EQ(r.exitCode, 2) << sentence << " is a usage error\n" << r.err;
    EXPECT_NE(r.err.find(std::string(row.program) + ": " + row.error), std::string::npos) << sentence << ": " << r.err;
    EXPECT_NE(r.err.find("usage: "), std::string::npos) << sentence << ": " << r.err;
    EXPECT_EQ(r.out, "") << sentence;
  }
}

TEST_F(Programs, TheRecognisersRefuseWhatTheyCannotUse) {
  enum Stream { kOut, kErr };
  const struct {
    const char* sentence;
    const char* program;
    std::vector<std::string> args;
    int exitCode;
    Stream stream;
    std::string text;
  } rows[] = {
      {"krd-cli with a directory as the picture says so and exits 3",
       "krd-cli",
       {"--data", "{data}", "{a_directory}"},
       3,
       kErr,
       "a_directory: is a directory"},
      {"krd-cli with a directory as the data says so and exits 3",
       "krd-cli",
       {"--data", "{a_directory}", "{black.ppm}"},
       3,
       kErr,
       "a_directory: is a directory"},
      {"krd-cli with a directory as the gray picture says so and exits 3",
       "krd-cli",
       {"--data", "{data}", "--gray", "{a_directory}", "{black.ppm}"},
       3,
       kErr,
       "is a directory"},
      {"krd-cli refuses a device as the picture without reading it",
       "krd-cli",
       {"--data", "{data}", "/dev/zero"},
       3,
       kErr,
       "/dev/zero: is a device, not a file or pipe"},
      {"krd-cli refuses a 200 MB picture of a good header by its size",
       "krd-cli",
       {"--data", "{data}", "{huge.ppm}"},
       3,
       kErr,
       "huge.ppm: too long (209715200 bytes"},
      {"krd-cli names a 16-bit picture as such, not by its length",
       "krd-cli",
       {"--data", "{data}", "{deep.ppm}"},
       3,
       kErr,
       "deep.ppm: only 8-bit pictures (maxval 255) are read\n"},
      {"krd-cli names an ASCII PPM as such, not by its length",
       "krd-cli",
       {"--data", "{data}", "{ascii.ppm}"},
       3,
       kErr,
       "ascii.ppm: not a binary PPM (P6) or PGM (P5) picture\n"},
      {"krd-cli names a colour picture given as the gray one as such, not by its length",
       "krd-cli",
       {"--data", "{data}", "--gray", "{black.ppm}", "{black.ppm}"},
       3,
       kErr,
       "black.ppm: not a binary PGM (P5) picture\n"},
      {"krd-cli names a photo of another size by its size",
       "krd-cli",
       {"--data", "{data}", "{photo.ppm}"},
       3,
       kErr,
       "photo.ppm: the picture must be 1600 x 1200, not 4000 x 3000\n"},
      {"krd-cli calls an empty file empty, as a failed conversion leaves it",
       "krd-cli",
       {"--data", "{data}", "{empty.ppm}"},
       3,
       kErr,
       "krd-cli: " + (root_ / "empty.ppm").string() + ": the file is empty\n"},
      {"krd-cli calls a file that ends inside the magic number cut short",
       "krd-cli",
       {"--data", "{data}", "{just_p.ppm}"},
       3,
       kErr,
       "just_p.ppm: the picture is cut short\n"},
      {"krd-cli calls a size written with an x malformed",
       "krd-cli",
       {"--data", "{data}", "{size_with_x.ppm}"},
       3,
       kErr,
       "size_with_x.ppm: malformed header: the width \"1600x1200\" is not a decimal number\n"},
      {"krd-cli calls a header without its maxval malformed",
       "krd-cli",
       {"--data", "{data}", "{no_maxval.ppm}"},
       3,
       kErr,
       "malformed header: no maxval"},
      {"krd-cli prints the result of a card it cannot read and exits 1",
       "krd-cli",
       {"--data", "{data}", "{black.ppm}"},
       1,
       kOut,
       "{\"result\": -"},
      {"krd-cli says why it read no card in a dark picture",
       "krd-cli",
       {"--data", "{data}", "{black.ppm}"},
       1,
       kErr,
       "krd-cli: no card read (result -4: the picture is too dark)\n"},
      {"krd-cli says why it read no card in a picture without edges",
       "krd-cli",
       {"--data", "{data}", "{gray.ppm}"},
       1,
       kErr,
       "krd-cli: no card read (result -3: no usable edges in the picture)\n"},
      {"krd-cli without a picture is a usage error", "krd-cli", {"--data", "{data}"}, 2, kErr, "no picture given"},
      {"krd-cli with a value missing is a usage error",
       "krd-cli",
       {"{black.ppm}", "--crop"},
       2,
       kErr,
       "--crop needs a value"},
      {"inkrec-cli refuses random bytes as a dictionary",
       "inkrec-cli",
       {"--dict", "{random.bin}", "{ink}"},
       3,
       kErr,
       "random.bin: not a QDF word dictionary"},
      {"inkrec-cli refuses a plain word list as a dictionary",
       "inkrec-cli",
       {"--dict", "{words.txt}", "{ink}"},
       3,
       kErr,
       "words.txt: not a QDF word dictionary"},
      {"inkrec-cli refuses a dictionary cut short",
       "inkrec-cli",
       {"--dict", "{cut_short.qdf}", "{ink}"},
       3,
       kErr,
       "cut_short.qdf: a QDF word dictionary that is cut short"},
      {"inkrec-cli refuses a directory as the dictionary",
       "inkrec-cli",
       {"--dict", "{a_directory}", "{ink}"},
       3,
       kErr,
       "a_directory: is a directory"},
      {"inkrec-cli refuses a device as the dictionary",
       "inkrec-cli",
       {"--dict", "/dev/zero", "{ink}"},
       3,
       kErr,
       "/dev/zero: is a device, not a file or pipe"},
      {"inkrec-cli refuses a directory as the ink",
       "inkrec-cli",
       {"{a_directory}"},
       3,
       kErr,
       "a_directory: is a directory"},
      {"inkrec-cli refuses a device as the ink",
       "inkrec-cli",
       {"/dev/zero"},
       3,
       kErr,
       "/dev/zero: is a device, not a file or pipe"},
      {"inkrec-cli refuses a 200 MB ink file by its size", "inkrec-cli", {"{huge.ppm}"}, 3, kErr, "huge.ppm: too long"},
      {"inkrec-cli refuses ink it cannot parse, naming the line",
       "inkrec-cli",
       {"{words.txt}"},
       3,
       kErr,
       "words.txt: line 1"},
      {"inkrec-cli refuses a missing dictionary",
       "inkrec-cli",
       {"--dict", "{no-such.qdf}", "{ink}"},
       3,
       kErr,
       "no-such.qdf: cannot open"},
      {"inkrec-cli with an unknown language id is a usage error",
       "inkrec-cli",
       {"--lang", "9999", "{ink}"},
       2,
       kErr,
       "not \"9999\""},
      {"inkrec-cli prints the result when nothing is recognised and exits 1",
       "inkrec-cli",
       {"--lang", "30:0xC", "--sentence", "{ink}"},
       1,
       kOut,
       "{\"result\": 268435457, \"candidates\": []}"},
      {"inkrec-cli says nothing was recognised with the result code in hex, as the reference writes it",
       "inkrec-cli",
       {"--lang", "30:0xC", "--sentence", "{ink}"},
       1,
       kErr,
       "inkrec-cli: nothing recognised (result 0x10000001)\n"},
      {"inkrec-cli points a letter id without its case flags to them",
       "inkrec-cli",
       {"--lang", "38", "{ink}"},
       1,
       kErr,
       "inkrec-cli: --lang 38 reads nothing without a class flag: try --lang 38:0xC (0x4 upper case"},
      {"inkrec-cli points Latin without its case flags to them",
       "inkrec-cli",
       {"--lang", "0", "{ink}"},
       1,
       kErr,
       "--lang 0 reads nothing without a class flag: try --lang 0:0xC"},
      {"inkrec-cli points Korean without a syllable or jamo flag to them",
       "inkrec-cli",
       {"--lang", "101:0x10", "{ink}"},
       1,
       kErr,
       "--lang 101 reads nothing without a class flag: try --lang 101:0x100"},
      {"inkrec-cli reads the sample and exits 0", "inkrec-cli", {"{ink}"}, 0, kOut, "{\"result\": 0, "},
  };
  for (const auto& row : rows) {
    std::vector<std::string> argv = Expand(row.args);
    argv.insert(argv.begin(), Path(row.program));
    const Outcome r = RunIn(FreshDir(), argv);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    const std::string& text = row.stream == kOut ? r.out : r.err;
    EXPECT_NE(text.find(row.text), std::string::npos) << row.sentence << ": " << text;
    if (row.exitCode == 2) {
      EXPECT_NE(r.err.find("usage: "), std::string::npos) << row.sentence;
    }
    if (row.exitCode == kFileError) {
      EXPECT_EQ(r.out, "") << row.sentence;
    }
  }
}

// An ink or a picture piped in (cat card.ppm | krd-cli /dev/stdin) reads as
// the file does, within the same limits, and "--" ends the options.
TEST_F(Programs, TheRecognisersReadAPipe) {
  const std::string card = Slurp(kCardSample), ink = Slurp(kInkSample);
  const struct {
    const char* sentence;
    const char* program;
    std::vector<std::string> args;
    std::string input;
    int exitCode;
    const char* out;
    const char* err;
  } rows[] = {
      {"inkrec-cli reads ink piped in",
       "inkrec-cli",
       {"/dev/stdin"},
       ink,
       0,
       "{\"result\": 0, \"candidates\": [\"a\"",
       ""},
      {"inkrec-cli reads ink named after --", "inkrec-cli", {"--", "/dev/stdin"}, ink, 0, "{\"result\": 0, ", ""},
      {"inkrec-cli refuses more than 1 MiB piped in",
       "inkrec-cli",
       {"/dev/stdin"},
       std::string((1 << 20) + 1, '#'),
       3,
       "",
       "inkrec-cli: /dev/stdin: too long (more than 1048576 bytes)\n"},
      {"krd-cli reads a card piped in",
       "krd-cli",
       {"--data", "{data}", "--", "/dev/stdin"},
       card,
       0,
       "{\"result\": 1, ",
       ""},
      {"krd-cli names a photo piped in by its size, not by its length",
       "krd-cli",
       {"--data", "{data}", "/dev/stdin"},
       "P6\n4000 3000\n255\n" + std::string(8 << 20, '\0'),
       3,
       "",
       "krd-cli: /dev/stdin: the picture must be 1600 x 1200, not 4000 x 3000\n"},
      {"krd-cli refuses a card piped in with more than 1 MiB after it",
       "krd-cli",
       {"--data", "{data}", "/dev/stdin"},
       card + std::string((1 << 20) + 1, '\0'),
       3,
       "",
       "krd-cli: /dev/stdin: too long (more than 6808576 bytes)\n"},
      {"krd-cli refuses an empty pipe as an empty file",
       "krd-cli",
       {"--data", "{data}", "/dev/stdin"},
       "",
       3,
       "",
       "krd-cli: /dev/stdin: the file is empty\n"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> argv = Expand(row.args);
    argv.insert(argv.begin(), Path(row.program));
    Setting setting;
    setting.piped = true;
    setting.input = row.input;
    const Outcome r = RunIn(FreshDir(), argv, setting);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    EXPECT_EQ(r.out.rfind(row.out, 0), 0u) << row.sentence << ": " << r.out;
    EXPECT_EQ(r.err, row.err) << row.sentence;
  }
}

// Opens `fifo` for writing once the program `pid` is there to read it (in
// its open, or after it), writes `bytes` and closes it. False when the
// program ends first.
bool WriteOnceAReaderComes(pid_t pid, const fs::path& fifo, const std::string& bytes) {
  int fd = -1;
  while ((fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
    siginfo_t ended{};
    if (errno != ENXIO) return false;
    if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  bool whole = fcntl(fd, F_SETFL, 0) == 0;
  for (size_t done = 0; whole && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    whole = n > 0;
    if (whole) done += static_cast<size_t>(n);
  }
  close(fd);
  return whole;
}

// A FIFO is read as cat reads it: the program waits for its writer, which
// comes only once the program is there to read, and reads to its end, as
// it reads a file of the same bytes.
TEST_F(Programs, AFifoIsReadWhenItsWriterComes) {
  signal(SIGPIPE, SIG_IGN);
  const struct {
    const char* program;
    std::vector<std::string> args;  // "{in}" is the input
    std::string input;
    const char* output;  // the file written, or ""
  } rows[] = {
      {"qdf-write", {"{in}", "out.qdf"}, "hello\nworld\n", "out.qdf"},
      {"inkrec-cli", {"{in}"}, Slurp(kInkSample), ""},
      {"krd-cli", {"--data", "{data}", "{in}"}, Slurp(kCardSample), ""},
  };
  for (const auto& row : rows) {
    const fs::path fifo = root_ / "fifo", file = root_ / "file";
    fs::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Write("file", row.input);
    Outcome r[2];
    std::string written[2];
    bool fed = false;
    for (const bool fromFifo : {false, true}) {
      std::vector<std::string> argv = Expand(row.args);
      std::replace(argv.begin(), argv.end(), root_.string() + "/in", (fromFifo ? fifo : file).string());
      argv.insert(argv.begin(), Path(row.program));
      Setting setting;
      if (fromFifo) setting.whileRunning = [&](pid_t pid) { fed = WriteOnceAReaderComes(pid, fifo, row.input); };
      const fs::path dir = FreshDir();
      r[fromFifo] = RunIn(dir, argv, setting);
      if (*row.output) written[fromFifo] = Slurp(dir / row.output);
    }
    EXPECT_TRUE(fed) << row.program << " waits for the FIFO's writer";
    EXPECT_EQ(r[0].exitCode, 0) << row.program << "\n" << r[0].err;
    EXPECT_EQ(r[1].exitCode, r[0].exitCode) << row.program << " reading a FIFO\n" << r[1].err;
    EXPECT_TRUE(r[1].out == r[0].out) << row.program << " reading a FIFO prints " << r[1].out.size() << " bytes, not "
                                      << r[0].out.size();
    EXPECT_EQ(r[1].err, "") << row.program << " reading a FIFO";
    EXPECT_TRUE(written[1] == written[0])
        << row.program << ": " << written[1].size() << " bytes, not " << written[0].size();
  }
}

// A file that states no size, as those of /proc and /sys do, is read to
// its end, as a file of the same bytes is.
TEST_F(Programs, AFileThatStatesNoSizeIsReadToItsEnd) {
  const std::string unsized = "/proc/sys/kernel/hostname";
  struct stat st {};
  ASSERT_EQ(stat(unsized.c_str(), &st), 0);
  ASSERT_EQ(st.st_size, 0) << unsized << " states no size";
  Write("hostname", Slurp(unsized));
  const std::string copy = (root_ / "hostname").string();
  const struct {
    const char* program;
    std::vector<std::string> args;  // "{in}" is the input
    const char* output;             // the file written, or ""
  } rows[] = {
      {"qdf-write", {"{in}", "out.qdf"}, "out.qdf"},
      {"inkrec-cli", {"{in}"}, ""},
      {"inkrec-cli", {"--dict", "{in}", "{ink}"}, ""},
      {"krd-cli", {"--data", "{in}", "{black.ppm}"}, ""},
  };
  for (const auto& row : rows) {
    Outcome r[2];
    std::string written[2];
    for (const bool fromCopy : {false, true}) {
      std::vector<std::string> argv = Expand(row.args);
      std::replace(argv.begin(), argv.end(), root_.string() + "/in", fromCopy ? copy : unsized);
      argv.insert(argv.begin(), Path(row.program));
      const fs::path dir = FreshDir();
      r[fromCopy] = RunIn(dir, argv);
      if (*row.output) written[fromCopy] = Slurp(dir / row.output);
    }
    std::string err = r[0].err;
    for (size_t at; (at = err.find(unsized)) != std::string::npos;) err.replace(at, unsized.size(), copy);
    const std::string sentence = std::string(row.program) + " " + row.args[0];
    EXPECT_EQ(r[0].exitCode, r[1].exitCode) << sentence << "\n" << r[0].err;
    EXPECT_EQ(r[0].out, r[1].out) << sentence;
    EXPECT_EQ(err, r[1].err) << sentence;
    EXPECT_TRUE(written[0] == written[1]) << sentence;
  }
  const Outcome list = RunIn(FreshDir(), {Path("qdf-write"), unsized, "out.qdf"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
}

// A gray picture, what netpbm makes of a gray JPEG, is the engine's gray
// picture itself: the card reads as from its colour picture, whose luma it
// is, and the crop is gray.
TEST_F(Programs, KrdCliReadsAGrayPicture) {
  const std::string colour = Slurp(kCardSample);
  const std::string header = "P6\n1600 1200\n255\n";
  ASSERT_EQ(colour.substr(0, header.size()), header);
  std::string gray = "P5\n1600 1200\n255\n";
  for (size_t i = header.size(); i + 2 < colour.size(); i += 3) {
    const auto c = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(colour[i + k])); };
    gray += static_cast<char>((299 * c(0) + 587 * c(1) + 114 * c(2) + 500) / 1000);
  }
  Write("gray_card.pgm", gray);
  const Outcome fromColour = RunIn(FreshDir(), {Path("krd-cli"), "--data", kClassifierData, kCardSample});
  const fs::path dir = FreshDir();
  const Outcome fromGray = RunIn(
      dir, {Path("krd-cli"), "--data", kClassifierData, "--crop", "crop.ppm", (root_ / "gray_card.pgm").string()});
  EXPECT_EQ(fromGray.exitCode, 0) << fromGray.err;
  EXPECT_EQ(fromGray.err, "");
  EXPECT_EQ(fromGray.out.rfind("{\"result\": 1, ", 0), 0u) << fromGray.out;
  EXPECT_EQ(fromGray.out, fromColour.out);
  const std::string crop = Slurp(dir / "crop.ppm");
  ASSERT_EQ(crop.rfind("P6\n", 0), 0u);
  const size_t pixels = crop.find('\n', crop.find('\n', 3) + 1) + 1;
  ASSERT_GT(crop.size(), pixels + 3000);
  bool allGray = true;
  for (size_t i = pixels; i + 2 < crop.size(); i += 3)
    allGray = allGray && crop[i] == crop[i + 1] && crop[i] == crop[i + 2];
  EXPECT_TRUE(allGray) << "the crop of a gray picture is gray";
}

TEST_F(Programs, KrdCliWritesItsCropWholeOrNotAtAll) {
  constexpr rlim_t kNoLimit = RLIM_INFINITY;
  constexpr rlim_t kFullDisk = 64 << 10;                           // the crop takes megabytes
  const std::string kLongestName = std::string(251, 'c') + ".pm";  // 254 bytes: any name fits
  enum Before { kNothing, kOldFile, kReadOnlyFile, kLinkToNothing, kHardLinkedFile, kFileInLockedFolder };
  constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  constexpr fs::perms kOwnMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  const mode_t umaskNow = umask(022);
  umask(umaskNow);
  const struct {
    const char* sentence;
    Before before;  // what lies at the crop's name: a file of any kind but the link holds "old"
    std::string name;
    rlim_t room;
    int exitCode;
    const char* error;                         // on standard error when the exit is a file error
    std::map<std::string, std::string> after;  // each file left in the folder, by its first bytes
  } rows[] = {
      {"a crop the disk has room for is written whole", kNothing, "crop.ppm", kNoLimit, 0, "", {{"crop.ppm", "P6\n"}}},
      {"a crop replaces the file it is written over", kOldFile, "crop.ppm", kNoLimit, 0, "", {{"crop.ppm", "P6\n"}}},
      {"a crop the disk has no room for leaves no file and exits 3",
       kNothing,
       "crop.ppm",
       kFullDisk,
       kFileError,
       "crop.ppm: cannot write: File too large",
       {}},
      {"a crop the disk has no room for leaves the file it would replace as it was",
       kOldFile,
       "crop.ppm",
       kFullDisk,
       kFileError,
       "crop.ppm: cannot write: File too large",
       {{"crop.ppm", "old"}}},
      {"a crop takes the longest name a file may have",
       kNothing,
       kLongestName,
       kNoLimit,
       0,
       "",
       {{kLongestName, "P6\n"}}},
      {"a crop replaces a file of the longest name", kOldFile, kLongestName, kNoLimit, 0, "", {{kLongestName, "P6\n"}}},
      {"a crop onto a link to no file writes the file it names and keeps the link",
       kLinkToNothing,
       "crop.ppm",
       kNoLimit,
       0,
       "",
       {{"crop.ppm", "P6\n"}, {"named.ppm", "P6\n"}}},
      {"a crop onto a read-only file leaves it as it was and exits 3",
       kReadOnlyFile,
       "crop.ppm",
       kNoLimit,
       kFileError,
       "crop.ppm: cannot write: Permission denied",
       {{"crop.ppm", "old"}}},
      {"a crop onto a file of two hard links replaces it under the name given; the other keeps the old bytes",
       kHardLinkedFile,
       "crop.ppm",
       kNoLimit,
       0,
       "",
       {{"crop.ppm", "P6\n"}, {"other.ppm", "old"}}},
      {"a crop onto a writable file in a folder that takes no new file names the folder and leaves the file",
       kFileInLockedFolder,
       "crop.ppm",
       kNoLimit,
       kFileError,
       "crop.ppm: cannot write: no new file can be made in its folder ., where it is written whole first: "
       "Permission denied\n",
       {{"crop.ppm", "old"}}},
      {"a crop into a folder that does not exist says so",
       kNothing,
       "no-such-folder/crop.ppm",
       kNoLimit,
       kFileError,
       "no-such-folder/crop.ppm: cannot write: its folder no-such-folder does not exist\n",
       {}},
  };
  for (const auto& row : rows) {
    const fs::path dir = FreshDir();
    if (row.before != kNothing && row.before != kLinkToNothing) std::ofstream(dir / row.name) << "old";
    if (row.before == kOldFile || row.before == kHardLinkedFile) fs::permissions(dir / row.name, kOwnMode);
    if (row.before == kHardLinkedFile) fs::create_hard_link(dir / row.name, dir / "other.ppm");
    if (row.before == kLinkToNothing) fs::create_symlink("named.ppm", dir / row.name);
    Setting setting;
    setting.fileSize = row.room;
    if (row.before == kReadOnlyFile) {
      // The user's own file in a folder the user may write, made read-only.
      setting.unprivileged = true;
      fs::permissions(dir, fs::perms::all);
      ASSERT_TRUE(geteuid() != 0 || chown((dir / row.name).c_str(), 65534, 65534) == 0);
      fs::permissions(dir / row.name, kReadOnly);
    }
    if (row.before == kFileInLockedFolder) {
      // The user's own writable file in a folder the user may not write.
      setting.unprivileged = true;
      ASSERT_TRUE(geteuid() != 0 || chown((dir / row.name).c_str(), 65534, 65534) == 0);
      fs::permissions(dir / row.name, fs::perms(0666));
      fs::permissions(dir, fs::perms(0555));
    }
    const Outcome r =
        RunIn(dir, {Path("krd-cli"), "--data", kClassifierData, "--crop", row.name, kCardSample}, setting);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    EXPECT_EQ(r.out.rfind("{\"result\": 1, ", 0), 0u) << row.sentence << ": the card is read first\n" << r.out;
    if (row.exitCode == kFileError) {
      EXPECT_NE(r.err.find(row.error), std::string::npos) << row.sentence << ": " << r.err;
    }
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      const std::string bytes = Slurp(entry.path());
      after[name] = bytes.substr(0, 3);
      if (bytes.rfind("P6\n", 0) == 0) {
        EXPECT_GT(bytes.size(), size_t{100000}) << row.sentence << ": " << name << " is whole";
      }
    }
    EXPECT_EQ(after, row.after) << row.sentence;
    if (row.before == kLinkToNothing) {
      EXPECT_TRUE(fs::is_symlink(dir / row.name)) << row.sentence;
    }
    // A replaced file keeps its mode; a new one gets the umask's.
    const fs::perms mode = row.before == kReadOnlyFile                               ? kReadOnly
                           : row.before == kOldFile || row.before == kHardLinkedFile ? kOwnMode
                           : row.before == kFileInLockedFolder                       ? fs::perms(0666)
                                                                                     : fs::perms(0666 & ~umaskNow);
    if (!row.after.empty()) {
      EXPECT_EQ(fs::status(dir / row.name).permissions(), mode) << row.sentence;
    }
  }

  // A device cannot be replaced: it is written through, and a full one is a file error.
  const Outcome full =
      RunIn(FreshDir(), {Path("krd-cli"), "--data", kClassifierData, "--crop", "/dev/full", kCardSample});
  EXPECT_EQ(full.exitCode, kFileError) << full.err;
  EXPECT_NE(full.err.find("/dev/full: cannot write: No space left on device"), std::string::npos) << full.err;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// An answer that cannot be written is a file error: onto a full disk, or
// with standard output closed, the recognisers say so and exit 3.
TEST_F(Programs, TheRecognisersFailWhenTheirAnswerCannotBeWritten) {
  const std::string black = (root_ / "black.ppm").string();
  const std::vector<std::string> krd = {Path("krd-cli"), "--data", kClassifierData, kCardSample};
  const std::vector<std::string> krdCrop = {Path("krd-cli"), "--data",      kClassifierData,
                                            "--crop",        "/dev/stdout", kCardSample};
  const std::vector<std::string> krdCrop3 = {Path("krd-cli"), "--data",    kClassifierData,
                                             "--crop",        "/dev/fd/3", kCardSample};
  const struct {
    const char* sentence;
    std::vector<std::string> args;
    Setting::Output output;
    bool descriptor3;
    const char* error;  // all that standard error holds
  } rows[] = {
      {"krd-cli's answer onto a full disk", krd, Setting::kToFullDisk, false,
       "krd-cli: standard output: cannot write: No space left on device\n"},
      {"krd-cli's answer with standard output closed", krd, Setting::kClosed, false,
       "krd-cli: standard output: cannot write: Bad file descriptor\n"},
      {"krd-cli's answer on a picture without a card, onto a full disk",
       {Path("krd-cli"), "--data", kClassifierData, black},
       Setting::kToFullDisk,
       false,
       "krd-cli: no card read (result -4: the picture is too dark)\n"
       "krd-cli: standard output: cannot write: No space left on device\n"},
      {"krd-cli's answer and crop, both to standard output, with standard output closed: one line", krdCrop,
       Setting::kClosed, false, "krd-cli: /dev/stdout: cannot write: Bad file descriptor\n"},
      {"krd-cli's answer and crop, both to standard output, onto a full disk: one line", krdCrop, Setting::kToFullDisk,
       false, "krd-cli: /dev/stdout: cannot write: No space left on device\n"},
      {"krd-cli's crop to a descriptor of its own, standard output closed: the reason is given", krdCrop3,
       Setting::kClosed, true, "krd-cli: standard output: cannot write: Bad file descriptor\n"},
      {"krd-cli --help with standard output closed",
       {Path("krd-cli"), "--help"},
       Setting::kClosed,
       false,
       "krd-cli: standard output: cannot write: Bad file descriptor\n"},
      {"inkrec-cli's answer onto a full disk",
       {Path("inkrec-cli"), kInkSample},
       Setting::kToFullDisk,
       false,
       "inkrec-cli: standard output: cannot write: No space left on device\n"},
      {"inkrec-cli's answer with standard output closed",
       {Path("inkrec-cli"), kInkSample},
       Setting::kClosed,
       false,
       "inkrec-cli: standard output: cannot write: Bad file descriptor\n"},
      {"inkrec-cli --help with standard output closed",
       {Path("inkrec-cli"), "--help"},
       Setting::kClosed,
       false,
       "inkrec-cli: standard output: cannot write: Bad file descriptor\n"},
  };
  for (const auto& row : rows) {
    Setting setting;
    setting.output = row.output;
    setting.descriptor3 = row.descriptor3;
    const Outcome r = RunIn(FreshDir(), row.args, setting);
    EXPECT_EQ(r.exitCode, kFileError) << row.sentence << "\n" << r.err;
    EXPECT_EQ(r.err, row.error) << row.sentence;
  }
}

// Memory that runs out ends the recognisers with a message and exit 1. The
// allocator of AddressSanitizer reports instead of throwing, and an emulator
// needs address space of its own: the test runs where neither is.
TEST_F(Programs, TheRecognisersSayWhenMemoryRunsOut) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator does not throw std::bad_alloc";
#endif
  if (*kEmulator) GTEST_SKIP() << "the emulator reserves the address space it runs in";
  // Room for the program, not for its picture or the 60 MB dictionary.
  constexpr rlim_t kKrdMemory = 15'000'000, kInkrecMemory = 30'000'000;
  const struct {
    const char* sentence;
    std::vector<std::string> args;
    rlim_t addressSpace;
    const char* error;
  } rows[] = {
      {"krd-cli with too little memory for its picture",
       {Path("krd-cli"), "--data", kClassifierData, kCardSample},
       kKrdMemory,
       "krd-cli: out of memory\n"},
      {"inkrec-cli with too little memory for its dictionary",
       {Path("inkrec-cli"), "--dict", (root_ / "huge.qdf").string(), kInkSample},
       kInkrecMemory,
       "inkrec-cli: out of memory\n"},
  };
  for (const auto& row : rows) {
    Setting setting;
    setting.addressSpace = row.addressSpace;
    const Outcome r = RunIn(FreshDir(), row.args, setting);
    EXPECT_EQ(r.exitCode, 1) << row.sentence << "\n" << r.err;
    EXPECT_EQ(r.err, row.error) << row.sentence;
    EXPECT_EQ(r.out, "") << row.sentence;
  }
}

// The crop read from a stream that holds the JSON first: "" when it is not
// one whole P6 picture.
std::string CropAfterJson(const std::string& stream) {
  const size_t end = stream.find("]}\nP6\n");
  if (stream.rfind("{\"result\": 1, ", 0) != 0 || end == std::string::npos) return "";
  const std::string crop = stream.substr(end + 3);
  unsigned w = 0, h = 0;
  int header = 0;
  if (std::sscanf(crop.c_str(), "P6\n%u %u\n255\n%n", &w, &h, &header) != 2 || header == 0) return "";
  return crop.size() == static_cast<size_t>(header) + size_t{w} * h * 3 ? crop : "";
}

// An output named by one of the program's descriptors goes through that
// descriptor, after what it already holds; it is never replaced by a new
// file, nor opened anew (a socket cannot be).
TEST_F(Programs, AnOutputNamedByADescriptorIsWrittenThroughIt) {
  const std::string kBefore = "previous line\n";
  const std::string dictionary = Dictionary();
  ASSERT_EQ(dictionary.rfind("QDWR", 0), 0u);

  enum Program { kQdfWrite, kKrdCli };
  const struct {
    Program program;
    const char* path;
    Setting::Output output;
    bool descriptor3;  // the path names descriptor 3, which is standard output's too
  } rows[] = {
      {kKrdCli, "/dev/stdout", Setting::kAppendToFile, false},
      {kKrdCli, "/dev/fd/1", Setting::kAppendToFile, false},
      {kKrdCli, "/proc/self/fd/1", Setting::kAppendToFile, false},
      {kKrdCli, "link-to-stdout", Setting::kAppendToFile, false},
      {kKrdCli, "/dev/stdout", Setting::kAtEndOfFile, false},
      {kKrdCli, "/dev/stdout", Setting::kToFile, false},
      {kKrdCli, "/dev/stdout", Setting::kToPipe, false},
      {kKrdCli, "/dev/stdout", Setting::kToSocket, false},
      {kQdfWrite, "/dev/stdout", Setting::kAppendToFile, false},
      {kQdfWrite, "/dev/fd/1", Setting::kAppendToFile, false},
      {kQdfWrite, "/proc/self/fd/1", Setting::kAppendToFile, false},
      {kQdfWrite, "link-to-stdout", Setting::kAppendToFile, false},
      {kQdfWrite, "/dev/stdout", Setting::kAtEndOfFile, false},
      {kQdfWrite, "/dev/stdout", Setting::kToFile, false},
      {kQdfWrite, "/dev/stdout", Setting::kToPipe, false},
      {kQdfWrite, "/dev/fd/1", Setting::kToPipe, false},
      {kQdfWrite, "/proc/self/fd/1", Setting::kToPipe, false},
      {kQdfWrite, "/dev/stdout", Setting::kToSocket, false},
      {kQdfWrite, "/proc/self/fd/1", Setting::kToSocket, false},
      {kQdfWrite, "/dev/fd/3", Setting::kToFile, true},
      {kQdfWrite, "/proc/self/fd/3", Setting::kAppendToFile, true},
      {kQdfWrite, "/dev/fd/3", Setting::kToPipe, true},
      {kKrdCli, "/dev/fd/3", Setting::kToFile, true},
  };
  const char* kOutputNames[] = {"a new file", "a file opened to append", "a file, at its end", "a pipe", "a socket"};
  for (const auto& row : rows) {
    const std::string sentence = std::string(row.program == kKrdCli ? "krd-cli --crop " : "qdf-write to ") + row.path +
                                 " with standard output " + kOutputNames[row.output] +
                                 (row.descriptor3 ? ", descriptor 3 too" : "");
    const fs::path dir = FreshDir();
    fs::create_symlink("/dev/stdout", dir / "link-to-stdout");
    Setting setting;
    setting.output = row.output;
    setting.descriptor3 = row.descriptor3;
    const bool holds = row.output == Setting::kAppendToFile || row.output == Setting::kAtEndOfFile;
    if (holds) setting.before = kBefore;
    const std::vector<std::string> args =
        row.program == kKrdCli
            ? std::vector<std::string>{Path("krd-cli"), "--data", kClassifierData, "--crop", row.path, kCardSample}
            : std::vector<std::string>{Path("qdf-write"), (root_ / "words.txt").string(), row.path};
    const Outcome r = RunIn(dir, args, setting);
    EXPECT_EQ(r.exitCode, 0) << sentence << "\n" << r.err;
    const std::string held = holds ? kBefore : "";
    EXPECT_EQ(r.out.substr(0, held.size()), held) << sentence << ": what standard output held is kept";
    const std::string written = r.out.substr(std::min(held.size(), r.out.size()));
    if (row.program == kKrdCli) {
      EXPECT_NE(CropAfterJson(written), "") << sentence << ": the JSON, then the whole crop";
    } else {
      EXPECT_TRUE(written == dictionary) << sentence << ": the dictionary alone, " << written.size() << " bytes";
      EXPECT_EQ(r.err, "qdf-write: 2 words, 0 left out, " + std::to_string(dictionary.size()) + " bytes\n")
          << sentence << ": the summary goes to standard error";
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link-to-stdout")) << sentence;
  }
}

// An output named by another process's descriptor (/proc/PID/fd/N) is
// opened by that name, as the shell's ">" opens it, whatever its link
// names: its pipe takes the dictionary, its file takes it though deleted,
// and no file is made for the link's text. A socket cannot be opened so.
TEST_F(Programs, AnOutputNamedByAnotherProcesssDescriptorIsOpenedByThatName) {
  const std::string dictionary = Dictionary();
  const std::string summary = "qdf-write: 2 words, 0 left out, " + std::to_string(dictionary.size()) + " bytes\n";
  enum Held { kPipe, kDeletedFile, kSocket };
  const struct {
    const char* sentence;
    Held held;  // what this test process holds open
    int exitCode;
    const char* error;
  } rows[] = {
      {"qdf-write to the write end of another process's pipe", kPipe, 0, ""},
      {"qdf-write to another process's file, deleted since it was opened", kDeletedFile, 0, ""},
      {"qdf-write to another process's socket", kSocket, 1, ": cannot open: No such device or address\n"},
  };
  for (const auto& row : rows) {
    const fs::path dir = FreshDir();
    int ends[2] = {-1, -1};
    if (row.held == kPipe) {
      ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    }
    if (row.held == kSocket) {
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    }
    if (row.held == kDeletedFile) {
      const fs::path held = dir / "held.qdf";
      ends[0] = ends[1] = open(held.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      ASSERT_GE(ends[1], 0);
      const std::string old(500, 'o');
      ASSERT_EQ(write(ends[1], old.data(), old.size()), static_cast<ssize_t>(old.size()));
      fs::remove(held);
    }
    const std::string path = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(ends[1]);
    const Outcome r = RunIn(dir, {Path("qdf-write"), (root_ / "words.txt").string(), path});
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    EXPECT_EQ(r.err, row.exitCode == 0 ? "" : "qdf-write: " + path + row.error) << row.sentence;
    EXPECT_EQ(r.out, row.exitCode == 0 ? summary : "") << row.sentence;
    EXPECT_TRUE(fs::is_empty(dir)) << row.sentence << ": no file is made";
    std::string written(4096, '\0');
    if (row.held == kPipe) close(ends[1]);
    const ssize_t n = row.held == kPipe          ? read(ends[0], written.data(), written.size())
                      : row.held == kDeletedFile ? pread(ends[0], written.data(), written.size(), 0)
                                                 : 0;
    written.resize(static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (row.exitCode == 0) {
      EXPECT_TRUE(written == dictionary) << row.sentence << ": the dictionary alone, " << written.size() << " bytes";
    }
    if (row.held != kPipe) close(ends[1]);
    if (ends[0] != ends[1]) close(ends[0]);
  }
}

// Whether `dir` holds a file other than `output`.
bool HoldsAnotherFile(const fs::path& dir, const std::string& output) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename() != output) return true;
  }
  return false;
}

// Runs a traced program one system call at a time until `dir` holds a file
// other than `output`, calls `act` while it stands still there, and lets it
// go on. False when the program ends first or `act` fails.
bool ActOnceAFileIsMade(pid_t pid, const fs::path& dir, const std::string& output, const std::function<bool()>& act) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return false;  // at its start
  if (ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) return false;
  for (int pass = 0;;) {
    if (ptrace(PTRACE_SYSCALL, pid, nullptr, pass) != 0) return false;
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return false;
    const bool atCall = WSTOPSIG(status) == (SIGTRAP | 0x80);
    pass = atCall ? 0 : WSTOPSIG(status);
    if (atCall && HoldsAnotherFile(dir, output)) {
      const bool done = act();
      return ptrace(PTRACE_DETACH, pid, nullptr, 0) == 0 && done;
    }
  }
}

// A signal whose default action ends the program, sent while an output is
// written: the part file goes, and the program ends by that signal (those
// that dump core too, an abort among them); one it was started ignoring
// changes nothing. The program is held still the moment the part file
// appears, and the signal sent then.
class SignalDuringAWrite : public Programs {
 protected:
  enum Program { kQdfWrite, kKrdCli };
  struct Row {
    Program program;
    int signal;
    bool ignored;
  };

  void Check(const Row& row, const Setting& start) {
    const std::string sentence = std::string(row.program == kKrdCli ? "krd-cli --crop" : "qdf-write") + " given " +
                                 strsignal(row.signal) + (row.ignored ? ", which it ignores," : "") +
                                 " while it writes" + (start.init ? ", as process 1 of its namespace" : "");
    const fs::path dir = FreshDir();
    const std::string output = row.program == kKrdCli ? "crop.ppm" : "out.qdf";
    Setting setting = start;
    if (row.ignored) setting.ignoredSignals = {row.signal};
    setting.traced = true;
    bool sent = false;
    setting.whileRunning = [&](pid_t pid) {
      sent = ActOnceAFileIsMade(pid, dir, output, [&] { return kill(pid, row.signal) == 0; });
    };
    const std::vector<std::string> args =
        row.program == kKrdCli
            ? std::vector<std::string>{Path("krd-cli"), "--data", kClassifierData, "--crop", output, kCardSample}
            : std::vector<std::string>{Path("qdf-write"), LongList(), output};
    const Outcome r = RunIn(dir, args, setting);
    EXPECT_TRUE(sent) << sentence;
    EXPECT_EQ(r.exitCode, row.ignored ? 0 : 128 + row.signal) << sentence << "\n" << r.err;
    EXPECT_FALSE(HoldsAnotherFile(dir, output)) << sentence << ": no part file is left";
    if (row.ignored) {
      const std::string bytes = Slurp(dir / output);
      EXPECT_EQ(bytes.substr(0, 3), row.program == kKrdCli ? "P6\n" : "QDW") << sentence;
      EXPECT_GT(bytes.size(), size_t{1000000}) << sentence << ": the output is whole";
    } else {
      EXPECT_FALSE(fs::exists(dir / output)) << sentence << ": the signal came before the output was whole";
    }
  }

 private:
  // A word list whose dictionary takes megabytes.
  std::string LongList() {
    const fs::path path = root_ / "long_list.txt";
    if (fs::exists(path)) return path.string();
    std::string list;
    for (int i = 0; i < 26 * 26 * 26 * 26; ++i) {
      for (int k = 0, v = i; k < 4; ++k, v /= 26) list += static_cast<char>('a' + v % 26);
      list += "ing\n";
    }
    Write("long_list.txt", list);
    return path.string();
  }
};

TEST_F(SignalDuringAWrite, LeavesNoPartFile) {
  if (*kEmulator) GTEST_SKIP() << "the emulator takes the signals in place of the program";
  const Row rows[] = {
      {kKrdCli, SIGINT, false},    {kKrdCli, SIGTERM, false},  {kKrdCli, SIGHUP, false},    {kQdfWrite, SIGINT, false},
      {kQdfWrite, SIGTERM, false}, {kQdfWrite, SIGHUP, false}, {kKrdCli, SIGHUP, true},     {kQdfWrite, SIGINT, true},
      {kKrdCli, SIGQUIT, false},   {kKrdCli, SIGUSR1, false},  {kKrdCli, SIGUSR2, false},   {kKrdCli, SIGALRM, false},
      {kKrdCli, SIGVTALRM, false}, {kKrdCli, SIGPROF, false},  {kKrdCli, SIGPIPE, false},   {kKrdCli, SIGXCPU, false},
      {kKrdCli, SIGABRT, false},   {kKrdCli, SIGRTMIN, false}, {kQdfWrite, SIGQUIT, false}, {kQdfWrite, SIGPIPE, false},
      {kQdfWrite, SIGUSR1, false}, {kKrdCli, SIGQUIT, true},   {kKrdCli, SIGPIPE, true},
  };
  for (const Row& row : rows) Check(row, Setting{});
}

// Process 1 of a PID namespace (a container's entry program without an
// init) is not ended by a signal it sends itself with its default action:
// the program ends itself as the signal would have.
TEST_F(SignalDuringAWrite, LeavesNoPartFileInProcess1OfItsNamespace) {
  if (*kEmulator) GTEST_SKIP() << "the emulator takes the signals in place of the program";
  if (!CanForkAsInit()) GTEST_SKIP() << "no PID namespace can be made here";
  Setting init;
  init.init = true;
  const Row rows[] = {{kQdfWrite, SIGTERM, false}, {kQdfWrite, SIGABRT, false}, {kKrdCli, SIGHUP, false}};
  for (const Row& row : rows) Check(row, init);
}

// A folder renamed while an output is written in it takes the output, whole,
// under its new name, as it would take a file the shell's ">" writes.
TEST_F(Programs, AnOutputsFolderMayBeRenamedWhileItIsWritten) {
  if (*kEmulator) GTEST_SKIP() << "the program is traced, not the emulator";
  const std::string dictionary = Dictionary();
  const fs::path dir = FreshDir();
  fs::create_directories(dir / "before");
  Setting setting;
  setting.traced = true;
  bool moved = false;
  setting.whileRunning = [&](pid_t pid) {
    moved = ActOnceAFileIsMade(pid, dir / "before", "out.qdf",
                               [&] { return rename((dir / "before").c_str(), (dir / "after").c_str()) == 0; });
  };
  const Outcome r = RunIn(dir, {Path("qdf-write"), (root_ / "words.txt").string(), "before/out.qdf"}, setting);
  EXPECT_TRUE(moved);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(Slurp(dir / "after/out.qdf") == dictionary) << "the dictionary is whole in the renamed folder";
  EXPECT_FALSE(HoldsAnotherFile(dir / "after", "out.qdf")) << "no part file is left";
  EXPECT_FALSE(fs::exists(dir / "before"));
}

// An output whose path is as long as a path may be, in a folder as deep:
// what the shell's ">" writes, the programs write, their part file beside it.
TEST_F(Programs, AnOutputOfTheLongestPathIsWritten) {
  const std::string dictionary = Dictionary();
  const std::string name = "out.qdf";
  const size_t longest = PATH_MAX - 1;
  std::string folder = FreshDir().string();
  while (folder.size() + 1 + name.size() < longest) {
    const size_t left = longest - name.size() - 1 - folder.size() - 1;
    folder += "/" + std::string(left <= 200 ? left : std::min<size_t>(200, left - 2), 'd');
  }
  fs::create_directories(folder);
  const std::string target = folder + "/" + name;
  ASSERT_EQ(target.size(), longest);
  const int shell = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(shell, 0) << "the shell's \">\" opens " << target.size() << " bytes of path: " << std::strerror(errno);
  close(shell);
  const Outcome r = RunIn(FreshDir(), {Path("qdf-write"), (root_ / "words.txt").string(), target});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Slurp(target) == dictionary) << "the dictionary is whole";
  EXPECT_FALSE(HoldsAnotherFile(folder, name)) << "no part file is left";
}

// An input that cannot be read is an error that names it and the reason,
// with the program's exit code for it, and nothing is written after it.
TEST_F(Programs, EveryProgramRefusesAnInputItCannotRead) {
  const std::string data = Slurp(kClassifierData);
  Write("short.dat", data.substr(0, data.size() - 1));
  Write("long.dat", data + "x");
  Sparse("zeros.dat", "", static_cast<off_t>(data.size()));
  const struct {
    const char* sentence;
    const char* program;
    std::vector<std::string> args;
    int exitCode;
    std::string text;
  } rows[] = {
      {"qdf-write given a directory as its list",
       "qdf-write",
       {"{a_directory}", "out.qdf"},
       1,
       "a_directory: is a directory, not a file\n"},
      {"qdf-write given a device as its list",
       "qdf-write",
       {"/dev/zero", "out.qdf"},
       1,
       "qdf-write: /dev/zero: is a device, not a file or pipe\n"},
      {"qdf-write given a list that fails to read",
       "qdf-write",
       {"/proc/self/mem", "out.qdf"},
       1,
       "qdf-write: /proc/self/mem: cannot read: Input/output error\n"},
      {"qdf-write given a list that is not there",
       "qdf-write",
       {"nope.txt", "out.qdf"},
       1,
       "qdf-write: nope.txt: cannot open: No such file or directory\n"},
      {"qdf-write given a list longer than 64 MiB",
       "qdf-write",
       {"{huge_list.txt}", "out.qdf"},
       1,
       "huge_list.txt: too long (67108865 bytes; at most 67108864)\n"},
      {"inkrec-cli given ink that fails to read",
       "inkrec-cli",
       {"/proc/self/mem"},
       3,
       "inkrec-cli: /proc/self/mem: cannot read: Input/output error\n"},
      {"inkrec-cli given a dictionary that fails to read",
       "inkrec-cli",
       {"--dict", "/proc/self/mem", "{ink}"},
       3,
       "inkrec-cli: /proc/self/mem: cannot read: Input/output error\n"},
      {"krd-cli given classifier data that fails to read",
       "krd-cli",
       {"--data", "/proc/self/mem", "--crop", "out.ppm", "{black.ppm}"},
       3,
       "krd-cli: /proc/self/mem: cannot read: Input/output error\n"},
      {"krd-cli given a picture that fails to read",
       "krd-cli",
       {"--data", "{data}", "/proc/self/mem"},
       3,
       "krd-cli: /proc/self/mem: cannot read: Input/output error\n"},
      {"hangul_syllable_order given a directory as its dictionary",
       "hangul_syllable_order",
       {"{a_directory}", "out.txt"},
       1,
       "a_directory: is a directory, not a file\n"},
      {"hangul_syllable_order given a dictionary that fails to read",
       "hangul_syllable_order",
       {"/proc/self/mem", "out.txt"},
       1,
       "/proc/self/mem: cannot read: Input/output error\n"},
      {"hangul_jaso_bench --ways given a directory as its syllable order",
       "hangul_jaso_bench",
       {"--ways", "{a_directory}", "{a_directory}"},
       1,
       "a_directory: is a directory, not a file\n"},
      {"inkrec_word_bench given a directory as its dictionary",
       "inkrec_word_bench",
       {"{a_directory}", "{words.txt}"},
       1,
       "a_directory: is a directory, not a file\n"},
      {"krd_eng_bench given a directory as its classifier file",
       "krd_eng_bench",
       {"{a_directory}"},
       1,
       "a_directory: is a directory, not a file\n"},
      {"krd_card_bench given a directory as its classifier file",
       "krd_card_bench",
       {"--cards", "1", "--data", "{a_directory}"},
       1,
       "krd_card_bench: " + root_.string() + "/a_directory: is a directory, not a file\n"},
      {"krd_card_bench given a classifier file that is not there",
       "krd_card_bench",
       {"--cards", "1", "--data", "nope.dat"},
       1,
       "krd_card_bench: nope.dat: cannot open: No such file or directory\n"},
      {"krd_card_bench given a font list that is not there",
       "krd_card_bench",
       {"--cards", "1", "--families", "nope.txt"},
       1,
       "krd_card_bench: nope.txt: cannot open: No such file or directory\n"},
      {"carddata given a confusion.txt cut short names the file by its whole path",
       "carddata",
       {"{placeholder_cut}", "out.dat"},
       1,
       "carddata: " + root_.string() + "/placeholder_cut/confusion.txt needs 60 rows, one per class, not 30\n"},
      {"carddata given a confusion.txt row of another class names the file and its line, comments counted",
       "carddata",
       {"{placeholder_row}", "out.dat"},
       1,
       "carddata: " + root_.string() + "/placeholder_row/confusion.txt: line 7 is not class 5 and its letters: 7 x\n"},
      {"krd-cli given a classifier file one byte short names the size it has",
       "krd-cli",
       {"--data", "{short.dat}", "{black.ppm}"},
       3,
       "krd-cli: " + root_.string() +
           "/short.dat: too short (1702871 bytes; a classifier data file has exactly 1702872)\n"},
      {"krd-cli given a classifier file one byte long names the size it has",
       "krd-cli",
       {"--data", "{long.dat}", "{black.ppm}"},
       3,
       "krd-cli: " + root_.string() + "/long.dat: too long (1702873 bytes; at most 1702872)\n"},
      {"krd-cli given zeros of a classifier file's size calls them no classifier file",
       "krd-cli",
       {"--data", "{zeros.dat}", "{black.ppm}"},
       3,
       "krd-cli: " + root_.string() + "/zeros.dat: not a valid classifier data file\n"},
      {"carddata given an empty model table",
       "carddata",
       {"{placeholder}", "out.dat", "{empty_model}"},
       1,
       "empty_model/models/eng_first.bin: an empty model table\n"},
  };
  for (const auto& row : rows) {
    if (!Built(row.program)) continue;
    std::vector<std::string> argv = Expand(row.args);
    argv.insert(argv.begin(), Path(row.program));
    const fs::path dir = FreshDir();
    const Outcome r = RunIn(dir, argv);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    EXPECT_NE(r.err.find(row.text), std::string::npos) << row.sentence << ": " << r.err;
    EXPECT_TRUE(fs::is_empty(dir)) << row.sentence << ": nothing is written";
    EXPECT_EQ(r.out, "") << row.sentence;
  }
}

// A tool's file that cannot be written, through a link to a full device or
// onto a disk that fills up, is named with the reason, and the tool exits 1;
// the file it would replace stays as it was, and no part of the new one is left.
TEST_F(Programs, EveryToolWritesItsFilesWholeOrNotAtAll) {
  constexpr rlim_t kRoom = 4 << 10;  // every output here takes more
  enum Trouble { kLinkToFull, kDiskFillsUp };
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* output;  // the file written, in the folder it runs in
    Trouble trouble;
  } rows[] = {
      {"hangul_jaso_build", {"{jamo}", "out.cpp"}, "out.cpp", kLinkToFull},
      {"hangul_jaso_build", {"{jamo}", "out.cpp"}, "out.cpp", kDiskFillsUp},
      {"hangul_ksc_table", {"out.cpp"}, "out.cpp", kLinkToFull},
      {"hangul_ksc_table", {"out.cpp"}, "out.cpp", kDiskFillsUp},
      {"hangul_syllable_order", {"{words.txt}", "out.txt"}, "out.txt", kLinkToFull},
      {"hangul_syllable_order", {"{words.txt}", "out.txt"}, "out.txt", kDiskFillsUp},
      {"strokes_corpus", {"{no_fonts.txt}", "hands.txt"}, "hands.txt", kLinkToFull},
      {"carddata", {"{placeholder}", "out.dat"}, "out.dat", kDiskFillsUp},
      {"krd_card_bench", {"--cards", "1", "--dump", "."}, "card0.pgm", kLinkToFull},
      {"krd_card_bench", {"--cards", "1", "--dump", "."}, "card0.pgm", kDiskFillsUp},
  };
  for (const auto& row : rows) {
    if (!Built(row.program)) continue;
    const std::string sentence = std::string(row.program) + " writing " + row.output +
                                 (row.trouble == kLinkToFull ? " through a link to /dev/full" : " onto a full disk");
    const fs::path dir = FreshDir();
    Setting setting;
    if (row.trouble == kLinkToFull) {
      fs::create_symlink("/dev/full", dir / row.output);
    } else {
      std::ofstream(dir / row.output) << "old";
      setting.fileSize = kRoom;
    }
    std::vector<std::string> argv = Expand(row.args);
    argv.insert(argv.begin(), Path(row.program));
    const Outcome r = RunIn(dir, argv, setting);
    EXPECT_EQ(r.exitCode, 1) << sentence << "\n" << r.err;
    const std::string reason = row.trouble == kLinkToFull ? "No space left on device" : "File too large";
    EXPECT_NE(r.err.find(std::string(row.output) + ": cannot write: " + reason), std::string::npos)
        << sentence << ": " << r.err;
    if (row.trouble == kLinkToFull) {
      EXPECT_TRUE(fs::is_symlink(dir / row.output)) << sentence;
    } else {
      EXPECT_TRUE(Slurp(dir / row.output) == "old") << sentence << ": the old file stays as it was";
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name, row.output) << sentence << ": nothing else is left";
    }
  }
}

// A tool that writes its output to standard output, by whatever name, its
// own file's among them, prints its note on standard error: the file it
// writes holds that file alone.
TEST_F(Programs, AToolsNoteStaysOutOfItsOutputOnStandardOutput) {
  const char* kOwnName = "standard output's file";
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* start;  // how the file written starts
    const char* note;   // a part of the note alone
  } rows[] = {
      {"hangul_jaso_build", {"{jamo}", "/dev/stdout"}, "// Generated by tools/hangul", " with pair rules), "},
      {"strokes_corpus", {"{no_fonts.txt}", "/dev/fd/1"}, "# Hands drawn", "characters left out"},
      {"strokes_build", {"{no_strokes}", "/proc/self/fd/1"}, "// Built-in template tables.", "selector bits: "},
      {"qdf-write", {"{words.txt}", kOwnName}, "QDWR", "2 words, 0 left out"},
      {"hangul_jaso_build", {"{jamo}", kOwnName}, "// Generated by tools/hangul", " with pair rules), "},
      {"strokes_corpus", {"{no_fonts.txt}", kOwnName}, "# Hands drawn", "characters left out"},
      {"strokes_build", {"{no_strokes}", kOwnName}, "// Built-in template tables.", "selector bits: "},
  };
  for (const auto& row : rows) {
    const bool ownName = row.args[1] == kOwnName;
    for (const Setting::Output output : {Setting::kToFile, Setting::kToPipe}) {
      if (ownName && output == Setting::kToPipe) continue;
      const std::string sentence = std::string(row.program) + " writing " + row.args[1] + " to " +
                                   (output == Setting::kToFile ? "a file" : "a pipe");
      Setting setting;
      setting.output = output;
      std::vector<std::string> argv = Expand(row.args);
      const fs::path dir = FreshDir();
      if (ownName) argv[1] = StandardOutputFile(dir).string();
      argv.insert(argv.begin(), Path(row.program));
      const Outcome r = RunIn(dir, argv, setting);
      EXPECT_EQ(r.exitCode, 0) << sentence << "\n" << r.err;
      EXPECT_EQ(r.out.rfind(row.start, 0), 0u) << sentence << ": " << r.out.substr(0, 80);
      EXPECT_EQ(r.out.find(row.note), std::string::npos) << sentence << ": the note is not in the file";
      EXPECT_NE(r.err.find(row.note), std::string::npos) << sentence << ": the note is on standard error: " << r.err;
    }
  }
}

// A text input that starts with a UTF-8 byte-order mark reads as the same
// text without it: an ink file, a word list, the tools' tables.
TEST_F(Programs, ATextInputReadsAlikeWithAByteOrderMark) {
  const struct {
    const char* program;
    std::vector<std::string> plain, marked;
    const char* output;  // the file written, or ""
  } rows[] = {
      {"inkrec-cli", {"{ink}"}, {"{bom.ink}"}, ""},
      {"qdf-write", {"{words.txt}", "out.qdf"}, {"{bom_words.txt}", "out.qdf"}, "out.qdf"},
      {"carddata", {"{placeholder}", "out.dat"}, {"{placeholder_bom}", "out.dat"}, "out.dat"},
  };
  for (const auto& row : rows) {
    Outcome r[2];
    std::string written[2];
    for (int marked = 0; marked < 2; ++marked) {
      std::vector<std::string> argv = Expand(marked ? row.marked : row.plain);
      argv.insert(argv.begin(), Path(row.program));
      const fs::path dir = FreshDir();
      r[marked] = RunIn(dir, argv);
      if (*row.output) written[marked] = Slurp(dir / row.output);
    }
    EXPECT_EQ(r[0].exitCode, 0) << row.program << "\n" << r[0].err;
    EXPECT_EQ(r[1].exitCode, r[0].exitCode) << row.program << " with a byte-order mark\n" << r[1].err;
    EXPECT_EQ(r[1].out, r[0].out) << row.program;
    EXPECT_EQ(r[1].err, r[0].err) << row.program;
    EXPECT_TRUE(written[1] == written[0])
        << row.program << ": " << written[1].size() << " bytes, not " << written[0].size();
  }
}

// A reader that has gone ends the programs by SIGPIPE, as it ends any Unix
// filter; a program started with SIGPIPE ignored says it cannot write.
TEST_F(Programs, AReaderThatHasGoneEndsTheProgramBySigpipe) {
  const std::vector<std::string> krd = {Path("krd-cli"), "--data", kClassifierData, kCardSample};
  const std::vector<std::string> qdf = {Path("qdf-write"), (root_ / "words.txt").string(), "/dev/stdout"};
  const struct {
    const char* sentence;
    std::vector<std::string> args;
    bool ignored;
    int exitCode;
    const char* error;
  } rows[] = {
      {"krd-cli's answer", krd, false, 128 + SIGPIPE, ""},
      {"krd-cli --help", {Path("krd-cli"), "--help"}, false, 128 + SIGPIPE, ""},
      {"qdf-write's dictionary", qdf, false, 128 + SIGPIPE, ""},
      {"krd-cli's answer, SIGPIPE ignored", krd, true, kFileError,
       "krd-cli: standard output: cannot write: Broken pipe\n"},
      {"qdf-write's dictionary, SIGPIPE ignored", qdf, true, 1, "qdf-write: /dev/stdout: cannot write: Broken pipe\n"},
  };
  for (const auto& row : rows) {
    Setting setting;
    setting.output = Setting::kToGonePipe;
    if (row.ignored) setting.ignoredSignals = {SIGPIPE};
    const Outcome r = RunIn(FreshDir(), row.args, setting);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    EXPECT_EQ(r.err, row.error) << row.sentence;
  }
}

// Every address-space limit, from the smallest at which a program starts
// up to a megabyte and a half above it (where the runtime's own start-up
// allocations are the first to fail), ends the program either as usual or
// with "out of memory" and exit 1; never by an abort.
TEST_F(Programs, EveryTightMemoryLimitEndsWithOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator does not throw std::bad_alloc";
#endif
  if (*kEmulator) GTEST_SKIP() << "the emulator reserves the address space it runs in";
  constexpr rlim_t kStep = 4 << 10, kCoarse = 256 << 10, kAbove = 1536 << 10;
  const struct {
    const char* program;
    std::vector<std::string> args;
  } rows[] = {
      {"inkrec-cli", {Path("inkrec-cli"), kInkSample}},
      {"krd-cli", {Path("krd-cli"), "--data", kClassifierData, kCardSample}},
      {"qdf-write", {Path("qdf-write"), (root_ / "words.txt").string(), "out.qdf"}},
  };
  for (const auto& row : rows) {
    // Far below the program's own size the kernel cannot start it (SIGSEGV);
    // nearer, the loader cannot (127). The scan starts among the latter.
    Setting setting;
    auto run = [&](rlim_t limit) {
      setting.addressSpace = limit;
      return RunIn(FreshDir(), row.args, setting);
    };
    rlim_t start = kCoarse;
    for (int code; start < (64u << 20) && ((code = run(start).exitCode) == 127 || code == 128 + SIGSEGV);) {
      start += kCoarse;
    }
    int outOfMemory = 0, usual = 0;
    for (rlim_t limit = start - kCoarse; limit < start + kAbove; limit += kStep) {
      const Outcome r = run(limit);
      if (r.exitCode == 127) continue;
      const std::string message = std::string(row.program) + ": out of memory\n";
      if (r.exitCode == 1 && r.err == message) {
        ++outOfMemory;
        continue;
      }
      ++usual;
      EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1)
          << row.program << " under ulimit -v " << (limit >> 10) << ": exit " << r.exitCode << "\n"
          << r.err;
      EXPECT_EQ(r.err.find("terminate called"), std::string::npos) << row.program << ": " << r.err;
    }
    EXPECT_GT(outOfMemory, 0) << row.program << ": memory ran out at some limit";
    std::printf("%s: %d limits out of memory, %d as usual, from %lu KiB\n", row.program, outOfMemory, usual,
                static_cast<unsigned long>((start - kCoarse) >> 10));
  }
}

// The program copied into a package's bin/ finds the classifier file in the
// package's share/halcyon/, and names --data when it finds none.
TEST_F(Programs, KrdCliFindsTheClassifierFileOfItsPackage) {
  const fs::path prefix = root_ / "prefix";
  fs::create_directories(prefix / "bin");
  fs::copy_file(Path("krd-cli"), prefix / "bin" / "krd-cli");

  const Outcome none = RunIn(FreshDir(), {(prefix / "bin" / "krd-cli").string(), (root_ / "black.ppm").string()});
  EXPECT_EQ(none.exitCode, kFileError) << none.err;
  EXPECT_NE(none.err.find((prefix / "share/halcyon/ClassifierCard.dat").string()), std::string::npos) << none.err;
  EXPECT_NE(none.err.find("/system/etc/ClassifierCard.dat"), std::string::npos) << none.err;
  EXPECT_NE(none.err.find("--data FILE"), std::string::npos) << none.err;
  EXPECT_EQ(none.out, "");

  fs::create_directories(prefix / "share/halcyon");
  fs::copy_file(kClassifierData, prefix / "share/halcyon/ClassifierCard.dat");
  const Outcome found = RunIn(FreshDir(), {(prefix / "bin" / "krd-cli").string(), (root_ / "black.ppm").string()});
  EXPECT_EQ(found.exitCode, 1) << "the black picture holds no card\n" << found.err;
  EXPECT_EQ(found.out.rfind("{\"result\": -", 0), 0u) << found.out << found.err;

  std::ofstream(prefix / "share/halcyon/ClassifierCard.dat", std::ios::trunc) << "not a classifier file";
  const Outcome bad = RunIn(FreshDir(), {(prefix / "bin" / "krd-cli").string(), (root_ / "black.ppm").string()});
  EXPECT_EQ(bad.exitCode, kFileError) << bad.err;
  EXPECT_NE(bad.err.find("ClassifierCard.dat: too short (21 bytes; a classifier data file has exactly 1702872); name "
                         "another with --data FILE"),
            std::string::npos)
      << bad.err;
}

// The README's dictionary example: the word reads one way alone and the
// other with the English dictionary.
TEST_F(Programs, InkrecCliReadsTheReadmeWordOtherwiseWithTheDictionary) {
  const std::vector<std::string> args = {Path("inkrec-cli"), "--lang", "0:0xC",  "--sentence",
                                         "--cands",          "3",      "--area", "0,0,406,200"};
  std::vector<std::string> alone = args, withDict = args;
  alone.push_back(kDictionarySample);
  withDict.insert(withDict.end(), {"--dict", kEnglishDictionary, kDictionarySample});
  const Outcome a = RunIn(FreshDir(), alone);
  EXPECT_EQ(a.exitCode, 0) << a.err;
  EXPECT_EQ(a.out.rfind("{\"result\": 0, \"candidates\": [\"healw\", ", 0), 0u) << a.out;
  const Outcome d = RunIn(FreshDir(), withDict);
  EXPECT_EQ(d.exitCode, 0) << d.err;
  EXPECT_EQ(d.out.rfind("{\"result\": 0, \"candidates\": [\"heart\", ", 0), 0u) << d.out;
}

}  // namespace
