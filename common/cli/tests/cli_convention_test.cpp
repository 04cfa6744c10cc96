// Runs the programs of the build as a user would: --help, an unknown option,
// and the inputs the two command-line recognisers must refuse. Each row says
// what happens as a sentence.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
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

// Runs argv in `dir`, its standard output and error caught in files beside it.
// A file size limit stands for a disk that fills up: a write past it fails
// with EFBIG (the signal it would raise is ignored).
Outcome RunIn(const fs::path& dir, std::vector<std::string> argv, rlim_t fileSizeLimit = RLIM_INFINITY) {
  if (*kEmulator) argv.insert(argv.begin(), kEmulator);
  const fs::path out = dir.parent_path() / (dir.filename().string() + ".out");
  const fs::path err = dir.parent_path() / (dir.filename().string() + ".err");
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(dir.c_str()) != 0) _exit(127);
    const rlimit limit{fileSizeLimit, fileSizeLimit};
    if (fileSizeLimit != RLIM_INFINITY && (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0))
      _exit(127);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  Outcome r;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid)
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = Slurp(out);
  r.err = Slurp(err);
  return r;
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
    Write("black.ppm", "P6\n1600 1200\n255\n" + std::string(1600 * 1200 * 3, '\0'));
    // Sparse: 200 MB that take no disk.
    const int fd = open((root_ / "huge.ppm").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 200 << 20), 0);
    close(fd);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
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

  fs::path root_;
  int runs_ = 0;
};

std::string Path(const std::string& program) {
  for (const auto& p : kPrograms) {
    if (program == p.name) return p.path;
  }
  ADD_FAILURE() << program << " is not a program of the build";
  return "";
}

TEST_F(Programs, EveryProgramAnswersHelpAndRefusesAnUnknownOption) {
  for (const auto& p : kPrograms) {
    const fs::path help = FreshDir();
    const Outcome h = RunIn(help, {p.path, "--help"});
    EXPECT_EQ(h.exitCode, 0) << p.name << " --help exits 0";
    EXPECT_EQ(h.out.rfind("usage: ", 0), 0u) << p.name << " --help prints its usage to standard output: " << h.out;
    EXPECT_EQ(h.err, "") << p.name << " --help writes nothing to standard error";
    EXPECT_TRUE(fs::is_empty(help)) << p.name << " --help writes no file";

    const fs::path bad = FreshDir();
    const Outcome u = RunIn(bad, {p.path, "--no-such-option", "x", "y"});
    EXPECT_EQ(u.exitCode, 2) << p.name << " --no-such-option is a usage error, exit 2";
    EXPECT_NE(u.err.find("usage: "), std::string::npos) << p.name << " shows its usage on standard error: " << u.err;
    EXPECT_EQ(u.out, "") << p.name << " writes nothing to standard output on a usage error";
    EXPECT_TRUE(fs::is_empty(bad)) << p.name << " writes no file on a usage error";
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
    const char* text;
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
       "/dev/zero: is a device or pipe"},
      {"krd-cli refuses a 200 MB picture by its size",
       "krd-cli",
       {"--data", "{data}", "{huge.ppm}"},
       3,
       kErr,
       "huge.ppm: too long (209715200 bytes"},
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
       "/dev/zero: is a device or pipe"},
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
       "/dev/zero: is a device or pipe"},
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

TEST_F(Programs, KrdCliWritesItsCropWholeOrNotAtAll) {
  constexpr rlim_t kNoLimit = RLIM_INFINITY;
  constexpr rlim_t kFullDisk = 64 << 10;  // the crop takes megabytes
  const struct {
    const char* sentence;
    const char* before;  // the file's content before the run, or null for none
    rlim_t room;
    int exitCode;
    const char* after;  // its first bytes after the run, or null for no file
  } rows[] = {
      {"a crop the disk has room for is written whole", nullptr, kNoLimit, 0, "P6\n"},
      {"a crop replaces the file it is written over", "old", kNoLimit, 0, "P6\n"},
      {"a crop the disk has no room for leaves no file and exits 3", nullptr, kFullDisk, kFileError, nullptr},
      {"a crop the disk has no room for leaves the file it would replace as it was", "old", kFullDisk, kFileError,
       "old"},
  };
  for (const auto& row : rows) {
    const fs::path dir = FreshDir();
    if (row.before) std::ofstream(dir / "crop.ppm") << row.before;
    const Outcome r =
        RunIn(dir, {Path("krd-cli"), "--data", kClassifierData, "--crop", "crop.ppm", kCardSample}, row.room);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    EXPECT_EQ(r.out.rfind("{\"result\": 1, ", 0), 0u) << row.sentence << ": the card is read first\n" << r.out;
    if (row.exitCode == kFileError) {
      EXPECT_NE(r.err.find("crop.ppm: cannot write: "), std::string::npos) << row.sentence << ": " << r.err;
    }
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename().string());
    if (row.after) {
      EXPECT_EQ(files, std::vector<std::string>{"crop.ppm"}) << row.sentence << ": nothing is left beside it";
      const std::string crop = Slurp(dir / "crop.ppm");
      EXPECT_EQ(crop.rfind(row.after, 0), 0u) << row.sentence;
      if (row.exitCode == 0) {
        EXPECT_GT(crop.size(), size_t{100000}) << row.sentence;
      }
    } else {
      EXPECT_TRUE(files.empty()) << row.sentence << ": " << ::testing::PrintToString(files);
    }
  }

  // A device cannot be replaced: it is written through, and a full one is a file error.
  const Outcome full =
      RunIn(FreshDir(), {Path("krd-cli"), "--data", kClassifierData, "--crop", "/dev/full", kCardSample});
  EXPECT_EQ(full.exitCode, kFileError) << full.err;
  EXPECT_NE(full.err.find("/dev/full: cannot write: No space left on device"), std::string::npos) << full.err;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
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
  EXPECT_NE(bad.err.find("not a valid classifier data file; name another with --data FILE"), std::string::npos)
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
