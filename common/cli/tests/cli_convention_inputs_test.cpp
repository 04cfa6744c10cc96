// Runs the programs of the build on the inputs a user may give them: those
// the two command-line recognisers must refuse, pipes, FIFOs, files of no
// stated size, gray pictures, byte-order marks. Each row says what happens
// as a sentence.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli_convention.h"

namespace cli_convention {
namespace {

// One table drives the test: a row is run once, in a directory of its own, and its exit code, one
// stream and the rules tied to that exit code are checked. A new case needs only a new row.
// Results with exit code 1 take two rows, one for the JSON on standard output and one for the
// reason on standard error.
TEST_F(Programs, TheRecognisersRefuseWhatTheyCannotUse) {
  enum Stream { kOut, kErr };
  const struct {
    const char* sentence;
    const char* program;
    std::vector<std::string> args;
    // In this table 0 is a result, 1 a run that read nothing, 2 a usage error and 3 an input
    // refused. The values 2 and kFileError also switch on further checks below.
    int exitCode;
    Stream stream;
    // Sought anywhere in the stream, so a row may give just the telling part of a message. Where
    // it ends in a newline, it also pins the end of the line: nothing may follow the reason. It is
    // a std::string, not a literal, because some rows build it from root_ at run time.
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
    // The program's path goes in front after the expansion, so the placeholders of a row concern
    // its arguments alone.
    argv.insert(argv.begin(), Path(row.program));
    // A fresh directory for each row keeps what one run leaves behind from being seen by the next.
    const Outcome r = RunIn(FreshDir(), argv);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    const std::string& text = row.stream == kOut ? r.out : r.err;
    EXPECT_NE(text.find(row.text), std::string::npos) << row.sentence << ": " << text;
    // Whatever text the row looks for, a usage error must also show the usage on standard error.
    if (row.exitCode == 2) {
      EXPECT_NE(r.err.find("usage: "), std::string::npos) << row.sentence;
    }
    // A refused file must leave standard output empty, so that whoever parses the JSON never gets
    // half a result along with the error.
    if (row.exitCode == kFileError) {
      EXPECT_EQ(r.out, "") << row.sentence;
    }
  }
}

// An ink or a picture piped in (cat card.ppm | krd-cli /dev/stdin) reads as
// the file does, within the same limits, and "--" ends the options.
TEST_F(Programs, TheRecognisersReadAPipe) {
  // Read once here and copied into the rows that pipe them in, whole or with bytes added.
  const std::string card = Slurp(kCardSample), ink = Slurp(kInkSample);
  const struct {
    const char* sentence;
    const char* program;
    std::vector<std::string> args;
    // The bytes to pipe in, in a std::string because they may hold NULs. The limit for a picture
    // is its pixels and 1 MiB more: 1600 x 1200 x 3 = 5760000, and 5760000 + 1048576 = 6808576.
    // The photo row sends 8388608 bytes of pixels, past that limit, and must still be refused for
    // its 4000 x 3000 header.
    std::string input;
    int exitCode;
    // The start of standard output, so a row need not spell out the candidates or the fields after
    // the result.
    const char* out;
    // The whole of standard error, so a row that succeeds also demands that the program prints
    // nothing there.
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
    // The input reaches the program through a pipe, which has no size to ask for: the limits can
    // be noticed only while reading, hence "more than" in these messages where a file's message
    // gives its exact size.
    setting.piped = true;
    setting.input = row.input;
    const Outcome r = RunIn(FreshDir(), argv, setting);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    // rfind with position 0 can match only at the very start, which makes it a test for a prefix
    // that does not search the rest of a long output.
    EXPECT_EQ(r.out.rfind(row.out, 0), 0u) << row.sentence << ": " << r.out;
    EXPECT_EQ(r.err, row.err) << row.sentence;
  }
}

// Opens `fifo` for writing once the program `pid` is there to read it (in
// its open, or after it), writes `bytes` and closes it. False when the
// program ends first.
bool WriteOnceAReaderComes(pid_t pid, const fs::path& fifo, const std::string& bytes) {
  int fd = -1;
  // With O_NONBLOCK, opening a FIFO for writing fails with ENXIO as long as nobody has it open for
  // reading. A plain open would wait instead, and for good if the program ended without opening
  // the FIFO. O_CLOEXEC keeps this end out of programs started later.
  while ((fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
    siginfo_t ended{};
    // ENXIO is the one error that means "no reader yet"; another one would not go away by waiting.
    if (errno != ENXIO) return false;
    // WNOWAIT looks at the ended program without reaping it, so its exit status is still there for
    // the code that started it. With WNOHANG, waitid also returns 0 when nothing has ended and
    // leaves si_pid at 0, which is why the pid is compared too.
    if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Back to blocking writes: a card picture is far larger than a pipe's buffer, and a non-blocking
  // write would fail with EAGAIN once the buffer is full instead of waiting for the program to
  // read on.
  bool whole = fcntl(fd, F_SETFL, 0) == 0;
  // A write may take only part of the bytes, so `done` counts what has gone and the loop goes on
  // from there. Empty `bytes` skip the loop and just open and close the FIFO.
  for (size_t done = 0; whole && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    // A signal that interrupts the write before a byte has gone is no failure; the same bytes are
    // tried again.
    if (n < 0 && errno == EINTR) continue;
    whole = n > 0;
    if (whole) done += static_cast<size_t>(n);
  }
  // Closing the only writer is what gives the program its end of file; until then its last read
  // would wait.
  close(fd);
  return whole;
}

// A FIFO is read as cat reads it: the program waits for its writer, which
// comes only once the program is there to read, and reads to its end, as
// it reads a file of the same bytes.
TEST_F(Programs, AFifoIsReadWhenItsWriterComes) {
  // A program that closes the FIFO early would otherwise kill the whole test process with SIGPIPE.
  // Ignored, the signal becomes a failed write, WriteOnceAReaderComes returns false, and the row
  // fails with a message.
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
    // The names are the same for each row, and mkfifo fails with EEXIST while the FIFO of the row
    // before is still there.
    fs::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Write("file", row.input);
    // Index 0 is the run on the plain file, the yardstick, and index 1 the run on the FIFO; the
    // bool of the loop serves as the index.
    Outcome r[2];
    std::string written[2];
    bool fed = false;
    for (const bool fromFifo : {false, true}) {
      std::vector<std::string> argv = Expand(row.args);
      // Expand turns "{in}" into the path root_/in, and that whole argument is then exchanged for
      // the file or the FIFO. No file called "in" is needed.
      std::replace(argv.begin(), argv.end(), root_.string() + "/in", (fromFifo ? fifo : file).string());
      argv.insert(argv.begin(), Path(row.program));
      Setting setting;
      // Only the FIFO run needs a writer. It works while the program runs, since the program waits
      // in its open or read until the bytes come, and `fed` takes the answer out of the callback.
      if (fromFifo) setting.whileRunning = [&](pid_t pid) { fed = WriteOnceAReaderComes(pid, fifo, row.input); };
      const fs::path dir = FreshDir();
      r[fromFifo] = RunIn(dir, argv, setting);
      // An empty `output` marks a program that writes no file, so there is nothing to read back.
      if (*row.output) written[fromFifo] = Slurp(dir / row.output);
    }
    EXPECT_TRUE(fed) << row.program << " waits for the FIFO's writer";
    // The plain run must succeed first. Otherwise two runs that fail alike would pass for equal
    // behaviour.
    EXPECT_EQ(r[0].exitCode, 0) << row.program << "\n" << r[0].err;
    EXPECT_EQ(r[1].exitCode, r[0].exitCode) << row.program << " reading a FIFO\n" << r[1].err;
    // Compared inside EXPECT_TRUE so that a failure prints the two lengths rather than the
    // contents.
    EXPECT_TRUE(r[1].out == r[0].out) << row.program << " reading a FIFO prints " << r[1].out.size() << " bytes, not "
                                      << r[0].out.size();
    EXPECT_EQ(r[1].err, "") << row.program << " reading a FIFO";
    EXPECT_TRUE(written[1] == written[0])
        << row.program << ": " << written[1].size() << " bytes, not " << written[0].size();
  }
}

// Ends a program that has not ended within a minute, as one that waits
// for good would not.
void EndIfStuck(pid_t pid) {
  // The steady clock is not moved by changes of the system's time, so the minute is a true minute.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    siginfo_t ended{};
    // Leaves as soon as the program has ended, or when waitid cannot ask about it. As in
    // WriteOnceAReaderComes, WNOWAIT leaves the exit status for the code that started the program
    // to collect.
    if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // SIGKILL cannot be caught or ignored, so a program stuck in an open or a read ends here and the
  // test goes on to its checks.
  kill(pid, SIGKILL);
}

// Standard input of each kind, holding `bytes` where it can: a pipe or a
// FIFO whose writer has written them and gone, a socket the same, a file
// whose descriptor stands at its end, a file held without access (O_PATH),
// /dev/null, or none.
enum class Input { kPipe, kFifo, kSocket, kFileAtItsEnd, kPathOnly, kNull, kClosed };

// Returns a descriptor for the program's standard input, which the caller has to close, or -1. The
// -1 stands for kClosed as well as for a failure, so the caller must tell the two apart by `kind`.
// Pipe, FIFO and socket leave the switch and share the code that writes the bytes; the other kinds
// return from within it.
int StandardInput(Input kind, const fs::path& root, const std::string& bytes) {
  // The reading end comes first and the writing end second, as pipe2 fills them. Starting at -1
  // lets the code after the switch see which ends were opened.
  int ends[2] = {-1, -1};
  const fs::path file = root / "standard_input";
  // The name is used again by each call. mkfifo refuses a name that exists, and a stream opened on
  // a FIFO left there would wait for a reader.
  fs::remove(file);
  switch (kind) {
    case Input::kPipe:
      if (pipe2(ends, O_CLOEXEC) != 0) return -1;
      break;
    case Input::kFifo:
      if (mkfifo(file.c_str(), 0600) != 0) return -1;
      // The order matters. A non-blocking open for reading succeeds without a writer, and the
      // blocking open for writing then finds its reader at once. The other way round, the first
      // open would wait for a reader that this same thread has yet to open.
      ends[0] = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ends[1] = open(file.c_str(), O_WRONLY | O_CLOEXEC);
      // O_NONBLOCK was needed for the open alone. It belongs to the open file description, so the
      // program would otherwise inherit a non-blocking standard input.
      if (ends[0] >= 0) fcntl(ends[0], F_SETFL, 0);
      break;
    case Input::kSocket:
      // Linux does not let a socket be opened again through /dev/stdin or /proc, so a program
      // passes this case only by reading the descriptor it already holds.
      if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return -1;
      break;
    case Input::kFileAtItsEnd: {
      // The stream is a temporary, destroyed at the end of this statement, so the bytes are
      // flushed and the file closed before it is opened below.
      std::ofstream(file, std::ios::binary) << bytes;
      const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
      // From here a read of the descriptor itself gives no bytes. A program has to read from the
      // start of the file in some other way, and without moving this offset, which the test checks
      // afterwards.
      if (fd >= 0) lseek(fd, 0, SEEK_END);
      return fd;
    }
    case Input::kPathOnly:
      std::ofstream(file, std::ios::binary) << bytes;
      // An O_PATH descriptor names the file but cannot be read: read fails with EBADF. The
      // contents can be had only by opening the file anew through the name.
      return open(file.c_str(), O_PATH | O_CLOEXEC);
    case Input::kNull: return open("/dev/null", O_RDONLY | O_CLOEXEC);
    case Input::kClosed: return -1;
  }
  // What does not fit in the pipe or socket at once fails here rather than waits.
  const bool written = ends[1] >= 0 && fcntl(ends[1], F_SETFL, O_NONBLOCK) == 0 &&
                       write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  // With the last writer gone the program reads the bytes and then meets the end of file. The
  // bytes themselves stay in the pipe, FIFO or socket, because its reading end is still open.
  if (ends[1] >= 0) close(ends[1]);
  // On failure the reading end is closed here, since the -1 returned gives the caller nothing to
  // close.
  if (!written && ends[0] >= 0) close(ends[0]);
  return written ? ends[0] : -1;
}

// A name of standard input reads what it holds where it stands, as `cat`
// would: a pipe, FIFO or socket whose writer has already gone too, a file
// whole, whatever its descriptor's offset, which is left as it was. A
// closed one is said to be closed.
TEST_F(Programs, StandardInputIsReadByItsNames) {
  const std::string ink = Slurp(kInkSample), card = Slurp(kCardSample);
  Write("in.ink", ink);
  Write("in.ppm", card);
  Write("in.txt", "hello\nworld\n");
  // A name of standard input that does not look like one: the program has to follow the link to
  // find out.
  fs::create_symlink("/dev/stdin", root_ / "stdin_link");
  const struct {
    const char* sentence;
    const char* program;
    std::vector<std::string> args;  // "{in}" is the input, given as `name`
    const char* file;               // what standard input holds
    // How standard input holds the bytes of `file`. For kNull and kClosed there are none, and
    // `file` is empty.
    Input input;
    const char* name;
    int exitCode;       // -1: as the program does given `file` by its path
    std::string error;  // with exitCode
  } rows[] = {
      {"inkrec-cli reads /dev/stdin, a pipe whose writer has gone",
       "inkrec-cli",
       {"{in}"},
       "in.ink",
       Input::kPipe,
       "/dev/stdin",
       -1,
       ""},
      {"inkrec-cli reads /dev/fd/0, a FIFO whose writer has gone",
       "inkrec-cli",
       {"{in}"},
       "in.ink",
       Input::kFifo,
       "/dev/fd/0",
       -1,
       ""},
      {"inkrec-cli reads a link to /dev/stdin, a FIFO whose writer has gone",
       "inkrec-cli",
       {"{in}"},
       "in.ink",
       Input::kFifo,
       "{stdin_link}",
       -1,
       ""},
      {"inkrec-cli reads /dev/stdin, a socket whose writer has gone",
       "inkrec-cli",
       {"{in}"},
       "in.ink",
       Input::kSocket,
       "/dev/stdin",
       -1,
       ""},
      {"inkrec-cli reads a dictionary from /proc/self/fd/0, a pipe whose writer has gone",
       "inkrec-cli",
       {"--dict", "{in}", "{ink}"},
       "words.qdf",
       Input::kPipe,
       "/proc/self/fd/0",
       -1,
       ""},
      {"qdf-write reads /dev/stdin, a pipe whose writer has gone",
       "qdf-write",
       {"{in}", "out.qdf"},
       "in.txt",
       Input::kPipe,
       "/dev/stdin",
       -1,
       ""},
      {"inkrec-cli reads /dev/stdin, a file, whole from its start",
       "inkrec-cli",
       {"{in}"},
       "in.ink",
       Input::kFileAtItsEnd,
       "/dev/stdin",
       -1,
       ""},
      {"krd-cli reads /dev/stdin, a file, whole from its start",
       "krd-cli",
       {"--data", "{data}", "{in}"},
       "in.ppm",
       Input::kFileAtItsEnd,
       "/dev/stdin",
       -1,
       ""},
      {"inkrec-cli reads /dev/stdin held without access (O_PATH), opened anew as cat opens it",
       "inkrec-cli",
       {"{in}"},
       "in.ink",
       Input::kPathOnly,
       "/dev/stdin",
       -1,
       ""},
      {"inkrec-cli refuses /dev/stdin that is /dev/null as a device",
       "inkrec-cli",
       {"{in}"},
       "",
       Input::kNull,
       "/dev/stdin",
       3,
       "inkrec-cli: /dev/stdin: is a device, not a file or pipe\n"},
      {"inkrec-cli says standard input is closed",
       "inkrec-cli",
       {"{in}"},
       "",
       Input::kClosed,
       "/dev/stdin",
       3,
       "inkrec-cli: /dev/stdin: cannot open: standard input is closed\n"},
      {"krd-cli says standard input is closed when it names the data",
       "krd-cli",
       {"--data", "{in}", "{black.ppm}"},
       "",
       Input::kClosed,
       "/dev/fd/0",
       3,
       "krd-cli: /dev/fd/0: cannot open: standard input is closed\n"},
      {"qdf-write says standard input is closed",
       "qdf-write",
       {"{in}", "out.qdf"},
       "",
       Input::kClosed,
       "/dev/stdin",
       1,
       "qdf-write: /dev/stdin: cannot open: standard input is closed\n"},
  };
  Write("words.qdf", Dictionary());
  for (const auto& row : rows) {
    // Only "{stdin_link}" holds a placeholder; names such as /dev/stdin come through Expand as
    // they are.
    const std::string name = Expand({row.name})[0];
    const std::string bytes = *row.file ? Slurp(root_ / row.file) : "";
    Outcome r[2];
    std::string written[2];
    off_t offset = -1;
    // The first pass gives the program the file by its path and sets what to expect; the second
    // gives it the name of standard input. Rows with an exit code of their own need no yardstick
    // and skip the first pass.
    for (const bool byName : {false, true}) {
      if (!byName && row.exitCode >= 0) continue;
      std::vector<std::string> argv = Expand(row.args);
      std::replace(argv.begin(), argv.end(), root_.string() + "/in", byName ? name : (root_ / row.file).string());
      argv.insert(argv.begin(), Path(row.program));
      Setting setting;
      setting.standardInput = byName ? StandardInput(row.input, root_, bytes) : 0;
      // A -1 is what kClosed asks for. For the other kinds it means the input could not be set up,
      // and the row would then test something else.
      ASSERT_TRUE(setting.standardInput >= 0 || row.input == Input::kClosed) << row.sentence;
      // Opening a FIFO anew when its writer has gone waits for another writer that never comes. A
      // program that does so is ended after a minute instead of hanging the test.
      setting.whileRunning = EndIfStuck;
      const fs::path dir = FreshDir();
      r[byName] = RunIn(dir, argv, setting);
      // Only qdf-write leaves this file; for the other programs both strings stay empty and
      // compare equal.
      if (fs::exists(dir / "out.qdf")) written[byName] = Slurp(dir / "out.qdf");
      // Descriptor 0 in the first pass is the test's own and must stay open; -1 is no descriptor
      // at all. Only what StandardInput opened is closed here.
      if (setting.standardInput > 0) {
        // Asked before the close, after the program has ended. A descriptor passed on to a program
        // shares its offset with the original, so a read through it would show here. On a pipe or
        // socket lseek gives -1, which is not looked at.
        offset = lseek(setting.standardInput, 0, SEEK_CUR);
        close(setting.standardInput);
      }
    }
    if (row.exitCode >= 0) {
      EXPECT_EQ(r[1].exitCode, row.exitCode) << row.sentence << "\n" << r[1].err;
      EXPECT_EQ(r[1].err, row.error) << row.sentence;
      EXPECT_EQ(r[1].out, "") << row.sentence;
      continue;
    }
    EXPECT_EQ(r[0].exitCode, 0) << row.sentence << "\n" << r[0].err;
    EXPECT_EQ(r[1].exitCode, r[0].exitCode) << row.sentence << "\n" << r[1].err;
    EXPECT_EQ(r[1].out, r[0].out) << row.sentence;
    EXPECT_EQ(r[1].err, r[0].err) << row.sentence;
    EXPECT_TRUE(written[1] == written[0]) << row.sentence;
    // StandardInput left the offset at the end of the file, so it must still equal the file's
    // length.
    if (row.input == Input::kFileAtItsEnd) {
      EXPECT_EQ(offset, static_cast<off_t>(bytes.size())) << row.sentence;
    }
  }
}

// Where descriptor `fd` of a program leads.
fs::path DescriptorTarget(pid_t pid, unsigned long long fd) {
  // The error code keeps read_symlink from throwing when the descriptor or the program is gone.
  // The path is then empty and equals no input's path.
  std::error_code error;
  return fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error);
}

// Whether a program's memory holds `text`, ended by a NUL, at `address`.
bool HoldsString(pid_t pid, unsigned long long address, const std::string& text) {
  // /proc/<pid>/mem shows the program's memory at its own addresses, so an address taken from a
  // system call's argument serves as the offset. Reading it takes the rights of a tracer.
  const int mem = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  // One byte more than the text, for the NUL. Comparing that too keeps a longer string from
  // matching: "/x/in.ink2" is not "/x/in.ink".
  std::string there(text.size() + 1, '\xff');
  // A file that did not open, an address that is not mapped and a read that stops short all count
  // as "does not hold it".
  const bool holds =
      mem >= 0 &&
      pread(mem, there.data(), there.size(), static_cast<off_t>(address)) == static_cast<ssize_t>(there.size()) &&
      there == text + '\0';
  if (mem >= 0) close(mem);
  return holds;
}

// A regular file is read whole as it stood when the program judged it: one
// whose size changes as it is read, shrinking or growing, is refused; one
// whose name is moved to a device once the program has looked it up is
// still read as the file it found, and a device is never opened.
TEST_F(Programs, AnInputIsReadAsTheFileItWasJudgedOn) {
  if (*kEmulator) GTEST_SKIP() << "the program is traced, not the emulator";
  // Each row changes its input; the next finds it as it was.
  std::map<std::string, std::string> originals = {
      {"in.ink", Slurp(fs::path(kInkSample).parent_path() / "hangul_line.ink")},
      {"in.txt", "hello\nworld\n"},
      {"in.ppm", Slurp(kCardSample)},
      {"in.dat", Slurp(kClassifierData)},
      {"in.qdf", Slurp(kEnglishDictionary)},
  };
  // The moment and the deed in one. The first two change the file's size as a read of it is met;
  // the other two put a device at its name, either just after the program has looked the name up
  // or just after it has read from the file.
  enum Change { kShrinkAtItsRead, kGrowAtItsRead, kDeviceOnceLookedUp, kDeviceOnceRead };
  const std::string kChanged = ": changed while it was read\n";
  const struct {
    const char* sentence;
    const char* program;
    std::vector<std::string> args;  // "{in}" is the input
    const char* file;               // the input's name in the fixture
    Change change;
    int exitCode;       // -1: as the program does given the file as it was
    std::string error;  // after the file's path, with exitCode
  } rows[] = {
      {"inkrec-cli refuses ink that shrinks as it is read",
       "inkrec-cli",
       {"--lang", "101:0x110", "--sentence", "{in}"},
       "in.ink",
       kShrinkAtItsRead,
       3,
       kChanged},
      {"inkrec-cli refuses ink that grows as it is read",
       "inkrec-cli",
       {"--lang", "101:0x110", "--sentence", "{in}"},
       "in.ink",
       kGrowAtItsRead,
       3,
       kChanged},
      {"inkrec-cli refuses a dictionary that shrinks as it is read",
       "inkrec-cli",
       {"--dict", "{in}", "{ink}"},
       "in.qdf",
       kShrinkAtItsRead,
       3,
       kChanged},
      {"krd-cli refuses a picture that shrinks as it is read",
       "krd-cli",
       {"--data", "{data}", "{in}"},
       "in.ppm",
       kShrinkAtItsRead,
       3,
       kChanged},
      {"krd-cli refuses classifier data that shrinks as it is read",
       "krd-cli",
       {"--data", "{in}", "{black.ppm}"},
       "in.dat",
       kShrinkAtItsRead,
       3,
       kChanged},
      {"qdf-write refuses a list that shrinks as it is read",
       "qdf-write",
       {"{in}", "out.qdf"},
       "in.txt",
       kShrinkAtItsRead,
       1,
       kChanged},
      {"inkrec-cli reads the ink it looked up, not the device moved to its name",
       "inkrec-cli",
       {"--lang", "101:0x110", "--sentence", "{in}"},
       "in.ink",
       kDeviceOnceLookedUp,
       -1,
       ""},
      {"qdf-write reads the list it looked up, not the device moved to its name",
       "qdf-write",
       {"{in}", "out.qdf"},
       "in.txt",
       kDeviceOnceLookedUp,
       -1,
       ""},
      {"krd-cli names a picture too long by the size it read, not by the device moved to its name",
       "krd-cli",
       {"--data", "{data}", "{in}"},
       "huge.ppm",
       kDeviceOnceRead,
       3,
       ": too long (209715200 bytes; at most 6808576)\n"},
  };
  for (const auto& row : rows) {
    const fs::path in = root_ / row.file;
    // Undoes the change of an earlier row. huge.ppm is not in the map and is not restored: a
    // single row uses it. The count() also keeps operator[] from adding an empty entry for it.
    if (originals.count(row.file)) Write(row.file, originals[row.file]);
    std::vector<std::string> argv = Expand(row.args);
    std::replace(argv.begin(), argv.end(), (root_ / "in").string(), in.string());
    argv.insert(argv.begin(), Path(row.program));
    // Run on the untouched input, so it has to come before the change. Rows with exit code -1 are
    // held to this outcome.
    const Outcome before = RunIn(FreshDir(), argv);
    Setting setting;
    setting.traced = true;
    // `lookedUp` and `read` carry what `at` has seen from one system call to the next, so they
    // must start false for each row. `changed` tells whether the change was made at all.
    bool lookedUp = false, read = false, changed = false;
    // Shown the program's system calls in turn, it answers true at the one where `act` is to run.
    const auto at = [&](const SystemCall& call) {
      // The call's number is tested first, so /proc is asked only about reads. A read counts when
      // its descriptor leads to the input itself, not to a library or another file.
      const bool readsIt = call.number == SYS_read && DescriptorTarget(call.pid, call.args[0]) == in;
      switch (row.change) {
        case kShrinkAtItsRead:
        case kGrowAtItsRead: return readsIt;
        case kDeviceOnceLookedUp:
          // True at the call after the one that looked the file up. The lookup itself has to go
          // through on the real file, so the call that sets `lookedUp` still answers false.
          if (lookedUp) return true;
          // The open that judges it, without reading (O_PATH).
          lookedUp = call.number == SYS_openat && (call.args[2] & O_PATH) != 0 &&
                     HoldsString(call.pid, call.args[1], in.string());
          return false;
        case kDeviceOnceRead:
          // True at the first call that is not a read of the input once such a read has been seen:
          // a run of reads is left alone, and the name is changed before the program goes on to
          // its message.
          if (read && !readsIt) return true;
          read = readsIt;
          return false;
      }
      return false;
    };
    const auto act = [&] {
      std::error_code error;
      // Half the size: the 12 bytes of in.txt become 6, so the program finds fewer bytes than the
      // size it was told.
      if (row.change == kShrinkAtItsRead) fs::resize_file(in, fs::file_size(in) / 2, error);
      // One byte more is the smallest growth there is; resize_file fills it with a zero.
      if (row.change == kGrowAtItsRead) fs::resize_file(in, fs::file_size(in) + 1, error);
      if (row.change == kDeviceOnceLookedUp || row.change == kDeviceOnceRead) {
        // The link is made under another name and then renamed over the input. The rename replaces
        // the name in one step, so the program never finds it missing, and it leaves "device" free
        // for the next row. The old file lives on for as long as the program has it open.
        fs::create_symlink("/dev/zero", root_ / "device", error);
        if (!error) fs::rename(root_ / "device", in, error);
      }
      return !error;
    };
    setting.whileRunning = [&](pid_t pid) { changed = ActAtSystemCall(pid, at, act); };
    const fs::path dir = FreshDir();
    const Outcome r = RunIn(dir, argv, setting);
    // Guards the row itself: if the awaited system call never came, the program ran on an
    // unchanged file and the checks below would prove nothing.
    EXPECT_TRUE(changed) << row.sentence;
    if (row.exitCode < 0) {
      EXPECT_EQ(before.exitCode, 0) << row.sentence << "\n" << before.err;
      EXPECT_EQ(r.exitCode, before.exitCode) << row.sentence << "\n" << r.err;
      EXPECT_EQ(r.out, before.out) << row.sentence;
      EXPECT_EQ(r.err, before.err) << row.sentence;
      continue;
    }
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    // The whole message, put together from program, path and reason, so that no second complaint
    // may stand beside it.
    EXPECT_EQ(r.err, std::string(row.program) + ": " + in.string() + row.error) << row.sentence;
    EXPECT_EQ(r.out, "") << row.sentence;
    // qdf-write is given out.qdf as its output: refusing the list must not leave even an empty
    // file there.
    EXPECT_TRUE(fs::is_empty(dir)) << row.sentence << ": nothing is written";
  }
}

// A file that states no size, as those of /proc and /sys do, is read to
// its end, as a file of the same bytes is.
TEST_F(Programs, AFileThatStatesNoSizeIsReadToItsEnd) {
  const std::string unsized = "/proc/sys/kernel/hostname";
  struct stat st {};
  ASSERT_EQ(stat(unsized.c_str(), &st), 0);
  // The test rests on this: the file has contents, yet stat reports 0 bytes. A program that
  // trusted the size would take it for empty.
  ASSERT_EQ(st.st_size, 0) << unsized << " states no size";
  // The same bytes in an ordinary file that does state its size, to compare with.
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
    // Index 0 is the file without a size and index 1 its copy.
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
    // A message names the path it was given, and the two runs were given different ones. The path
    // is exchanged for the copy's, so that what is left must agree word for word.
    std::string err = r[0].err;
    for (size_t at; (at = err.find(unsized)) != std::string::npos;) err.replace(at, unsized.size(), copy);
    // The first argument, still unexpanded, tells the two inkrec-cli rows apart: "inkrec-cli {in}"
    // and "inkrec-cli --dict".
    const std::string sentence = std::string(row.program) + " " + row.args[0];
    EXPECT_EQ(r[0].exitCode, r[1].exitCode) << sentence << "\n" << r[0].err;
    EXPECT_EQ(r[0].out, r[1].out) << sentence;
    EXPECT_EQ(err, r[1].err) << sentence;
    EXPECT_TRUE(written[0] == written[1]) << sentence;
  }
  // The rows above ask only that both runs agree, and two failures would agree too. Here the
  // program has to succeed on the file without a size.
  const Outcome list = RunIn(FreshDir(), {Path("qdf-write"), unsized, "out.qdf"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
}

// A gray picture, what netpbm makes of a gray JPEG, is the engine's gray
// picture itself: the card reads as from its colour picture, whose luma it
// is, and the crop is gray.
TEST_F(Programs, KrdCliReadsAGrayPicture) {
  const std::string colour = Slurp(kCardSample);
  const std::string header = "P6\n1600 1200\n255\n";
  // The loop below takes the pixels to begin right after these 17 bytes; another header would
  // shift the three colours.
  ASSERT_EQ(colour.substr(0, header.size()), header);
  std::string gray = "P5\n1600 1200\n255\n";
  // Steps through whole pixels of three bytes; the bound keeps bytes 1 and 2 of the last one
  // inside the string.
  for (size_t i = header.size(); i + 2 < colour.size(); i += 3) {
    // Through unsigned char first, since char may be signed: a byte of 200 would otherwise be -56
    // and turn into a huge unsigned number.
    const auto c = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(colour[i + k])); };
    // The usual luma weights in thousandths, which add up to 1000, with 500 added to round to the
    // nearest. White gives (255000 + 500) / 1000 = 255, and pure red (76245 + 500) / 1000 = 76.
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
  // The entire output, not just the result, has to be the same from the gray picture as from the
  // colour one.
  EXPECT_EQ(fromGray.out, fromColour.out);
  const std::string crop = Slurp(dir / "crop.ppm");
  ASSERT_EQ(crop.rfind("P6\n", 0), 0u);
  // Finds the first pixel by passing the line of the size and the line of the maxval. In a header
  // "P6\n1600 1200\n255\n" the newlines found are at 12 and 16, so the pixels would begin at 17.
  const size_t pixels = crop.find('\n', crop.find('\n', 3) + 1) + 1;
  // More than 1000 pixels must follow, so the loop below cannot pass for want of anything to
  // compare.
  ASSERT_GT(crop.size(), pixels + 3000);
  bool allGray = true;
  // The crop is written as a colour picture (P6), so gray means that the three bytes of a pixel
  // are equal.
  for (size_t i = pixels; i + 2 < crop.size(); i += 3)
    allGray = allGray && crop[i] == crop[i + 1] && crop[i] == crop[i + 2];
  EXPECT_TRUE(allGray) << "the crop of a gray picture is gray";
}

// An input that cannot be read is an error that names it and the reason,
// with the program's exit code for it, and nothing is written after it.
TEST_F(Programs, EveryProgramRefusesAnInputItCannotRead) {
  const std::string data = Slurp(kClassifierData);
  // One byte less and one byte more than the exact size, to test both sides of the length check.
  Write("short.dat", data.substr(0, data.size() - 1));
  Write("long.dat", data + "x");
  // The right size with the wrong contents: the length check lets it by, and the refusal has to
  // come from the contents.
  Sparse("zeros.dat", "", static_cast<off_t>(data.size()));
  const struct {
    const char* sentence;
    const char* program;
    // /proc/self/mem serves as a file that opens but fails to read: a read at its start asks for
    // address 0, which is not mapped, and gives an input/output error. Relative names such as
    // nope.txt are looked up in the row's fresh directory, where nothing exists yet.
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
    // Some of the programs named here may not be part of this build; their rows are passed over
    // rather than failed.
    if (!Built(row.program)) continue;
    std::vector<std::string> argv = Expand(row.args);
    argv.insert(argv.begin(), Path(row.program));
    const fs::path dir = FreshDir();
    const Outcome r = RunIn(dir, argv);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    EXPECT_NE(r.err.find(row.text), std::string::npos) << row.sentence << ": " << r.err;
    // The output names in the rows are relative, so a file created before the input was found bad
    // would lie in this directory.
    EXPECT_TRUE(fs::is_empty(dir)) << row.sentence << ": nothing is written";
    EXPECT_EQ(r.out, "") << row.sentence;
  }
}

// A text input that starts with a UTF-8 byte-order mark reads as the same
// text without it: an ink file, a word list, the tools' tables.
TEST_F(Programs, ATextInputReadsAlikeWithAByteOrderMark) {
  const struct {
    const char* program;
    // The same arguments twice, the second time with the input that starts with the mark. The name
    // of the output stays the same, so the two runs differ in their input alone.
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
    // The text without the mark has to be read successfully, or the comparisons that follow could
    // hold between two failures.
    EXPECT_EQ(r[0].exitCode, 0) << row.program << "\n" << r[0].err;
    EXPECT_EQ(r[1].exitCode, r[0].exitCode) << row.program << " with a byte-order mark\n" << r[1].err;
    EXPECT_EQ(r[1].out, r[0].out) << row.program;
    EXPECT_EQ(r[1].err, r[0].err) << row.program;
    // The files written must be the same to the byte: a mark taken for text would end up in the
    // first word or row.
    EXPECT_TRUE(written[1] == written[0])
        << row.program << ": " << written[1].size() << " bytes, not " << written[0].size();
  }
}

// The README's dictionary example: the word reads one way alone and the
// other with the English dictionary.
TEST_F(Programs, InkrecCliReadsTheReadmeWordOtherwiseWithTheDictionary) {
  // The options common to both runs. The ink file goes last in each, and the dictionary is the one
  // thing that differs, so a change of the first candidate can come only from it.
  const std::vector<std::string> args = {Path("inkrec-cli"), "--lang", "0:0xC",  "--sentence",
                                         "--cands",          "3",      "--area", "0,0,406,200"};
  std::vector<std::string> alone = args, withDict = args;
  alone.push_back(kDictionarySample);
  withDict.insert(withDict.end(), {"--dict", kEnglishDictionary, kDictionarySample});
  const Outcome a = RunIn(FreshDir(), alone);
  EXPECT_EQ(a.exitCode, 0) << a.err;
  // The comma and space at the end show that more candidates follow. Only the first is fixed here;
  // the others may change without failing the test.
  EXPECT_EQ(a.out.rfind("{\"result\": 0, \"candidates\": [\"healw\", ", 0), 0u) << a.out;
  const Outcome d = RunIn(FreshDir(), withDict);
  EXPECT_EQ(d.exitCode, 0) << d.err;
  EXPECT_EQ(d.out.rfind("{\"result\": 0, \"candidates\": [\"heart\", ", 0), 0u) << d.out;
}

}  // namespace
}  // namespace cli_convention
