// Runs the programs of the build as a user would and checks what they
// write: files written whole or not at all, outputs named by descriptors,
// signals during a write, a reader that has gone. Each row says what
// happens as a sentence.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli_convention.h"

namespace cli_convention {
namespace {

// An output is written whole or not at all. qdf-write's small dictionary
// shows each case at little cost; krd-cli's crop, megabytes long, shows that
// the recogniser writes through the same road.
TEST_F(Programs, AnOutputIsWrittenWholeOrNotAtAll) {
  constexpr rlim_t kNoLimit = RLIM_INFINITY;
  constexpr rlim_t kSizeLimit = 4096;                              // less than either output, more than a message
  const std::string kLongestName = std::string(251, 'c') + ".pm";  // 254 bytes: any name fits
  enum Before { kNothing, kOldFile, kReadOnlyFile, kLinkToNothing, kHardLinkedFile, kFileInLockedFolder };
  constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  constexpr fs::perms kOwnMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  const mode_t umaskNow = umask(022);
  umask(umaskNow);
  // A list whose dictionary takes more than kSizeLimit.
  std::string list;
  for (int i = 0; i < 26 * 26 * 26; ++i)
    list += std::string{char('a' + i % 26), char('a' + i / 26 % 26), char('a' + i / 676)} + "s\n";
  Write("many_words.txt", list);
  const fs::path reference = FreshDir();
  ASSERT_EQ(RunIn(reference, {Path("qdf-write"), (root_ / "many_words.txt").string(), "ref.qdf"}).exitCode, 0);
  const std::string dictionary = Slurp(reference / "ref.qdf");
  ASSERT_GT(dictionary.size(), kSizeLimit);
  const struct {
    const char* sentence;
    bool crop;      // krd-cli's crop, else qdf-write's dictionary
    Before before;  // what lies at the output's name: a file of any kind but the link holds "old"
    std::string name;
    rlim_t room;
    int exitCode;
    const char* error;                         // on standard error when the exit is a failure
    std::map<std::string, std::string> after;  // each file left in the folder, by its first bytes ("new": the output)
  } rows[] = {
      {"a crop the disk has room for is written whole",
       true,
       kNothing,
       "crop.ppm",
       kNoLimit,
       0,
       "",
       {{"crop.ppm", "new"}}},
      {"a crop the disk has no room for leaves the file it would replace as it was",
       true,
       kOldFile,
       "crop.ppm",
       kSizeLimit,
       kFileError,
       "crop.ppm: cannot write: File too large",
       {{"crop.ppm", "old"}}},
      {"an output replaces the file it is written over",
       false,
       kOldFile,
       "out.qdf",
       kNoLimit,
       0,
       "",
       {{"out.qdf", "new"}}},
      {"an output the disk has no room for leaves no file",
       false,
       kNothing,
       "out.qdf",
       kSizeLimit,
       1,
       "out.qdf: cannot write: File too large",
       {}},
      {"an output the disk has no room for leaves the file it would replace as it was",
       false,
       kOldFile,
       "out.qdf",
       kSizeLimit,
       1,
       "out.qdf: cannot write: File too large",
       {{"out.qdf", "old"}}},
      {"an output takes the longest name a file may have",
       false,
       kNothing,
       kLongestName,
       kNoLimit,
       0,
       "",
       {{kLongestName, "new"}}},
      {"an output replaces a file of the longest name",
       false,
       kOldFile,
       kLongestName,
       kNoLimit,
       0,
       "",
       {{kLongestName, "new"}}},
      {"an output onto a link to no file writes the file it names and keeps the link",
       false,
       kLinkToNothing,
       "out.qdf",
       kNoLimit,
       0,
       "",
       {{"out.qdf", "new"}, {"named.qdf", "new"}}},
      {"an output onto a read-only file leaves it as it was",
       false,
       kReadOnlyFile,
       "out.qdf",
       kNoLimit,
       1,
       "out.qdf: cannot write: Permission denied",
       {{"out.qdf", "old"}}},
      {"an output onto a file of two hard links is written under both, as the shell's \">\" writes it",
       false,
       kHardLinkedFile,
       "out.qdf",
       kNoLimit,
       0,
       "",
       {{"out.qdf", "new"}, {"other.qdf", "new"}}},
      {"an output of two hard links the disk has no room for leaves both as they were",
       false,
       kHardLinkedFile,
       "out.qdf",
       kSizeLimit,
       1,
       "out.qdf: cannot write: File too large",
       {{"out.qdf", "old"}, {"other.qdf", "old"}}},
      {"an output onto a writable file in a folder that takes no new file is written in place",
       false,
       kFileInLockedFolder,
       "out.qdf",
       kNoLimit,
       0,
       "",
       {{"out.qdf", "new"}}},
      {"an output named with a closing slash names a folder, as the shell's \">\" finds",
       false,
       kNothing,
       "new/",
       kNoLimit,
       1,
       "new/: is a directory, not a file\n",
       {}},
      {"an output into a folder that does not exist says so",
       false,
       kNothing,
       "no-such-folder/out.qdf",
       kNoLimit,
       1,
       "no-such-folder/out.qdf: cannot write: its folder no-such-folder does not exist\n",
       {}},
  };
  for (const auto& row : rows) {
    const fs::path dir = FreshDir();
    if (row.before != kNothing && row.before != kLinkToNothing) std::ofstream(dir / row.name) << "old";
    if (row.before == kOldFile || row.before == kHardLinkedFile) fs::permissions(dir / row.name, kOwnMode);
    if (row.before == kHardLinkedFile) fs::create_hard_link(dir / row.name, dir / "other.qdf");
    if (row.before == kLinkToNothing) fs::create_symlink("named.qdf", dir / row.name);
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
    const std::vector<std::string> args =
        row.crop ? std::vector<std::string>{Path("krd-cli"), "--data", kClassifierData, "--crop", row.name, kCardSample}
                 : std::vector<std::string>{Path("qdf-write"), (root_ / "many_words.txt").string(), row.name};
    const Outcome r = RunIn(dir, args, setting);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    if (row.crop) {
      EXPECT_EQ(r.out.rfind("{\"result\": 1, ", 0), 0u) << row.sentence << ": the card is read first\n" << r.out;
    }
    if (row.exitCode != 0) {
      EXPECT_NE(r.err.find(row.error), std::string::npos) << row.sentence << ": " << r.err;
    }
    const std::string output = row.crop ? "P6\n" : "QDW";
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      const std::string bytes = Slurp(entry.path());
      after[name] = bytes.rfind(output, 0) == 0 ? "new" : bytes.substr(0, 3);
      if (after[name] == "new") {
        if (row.crop) {
          EXPECT_GT(bytes.size(), size_t{100000}) << row.sentence << ": " << name << " is whole";
        }
        if (!row.crop) {
          EXPECT_TRUE(bytes == dictionary) << row.sentence << ": " << name << " is whole";
        }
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

  // A device cannot be replaced: it is written through, and a full one is a failure.
  const Outcome full = RunIn(FreshDir(), {Path("qdf-write"), (root_ / "words.txt").string(), "/dev/full"});
  EXPECT_EQ(full.exitCode, 1) << full.err;
  EXPECT_NE(full.err.find("/dev/full: cannot write: No space left on device"), std::string::npos) << full.err;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  // A file that cannot be written at an offset is written as ">" writes it.
  const Outcome comm = RunIn(FreshDir(), {Path("qdf-write"), (root_ / "words.txt").string(), "/proc/self/comm"});
  EXPECT_EQ(comm.exitCode, 0) << "/proc/self/comm is written as \">\" writes it: " << comm.err;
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

// What changes between the judgement of an output's path and its write
// changes nothing of where it is written: the folder judged takes a new
// file, whatever its path leads to since; a name taken meanwhile keeps what
// took it; a name made meanwhile for the file judged sees the new bytes, or
// the write is refused. No part file is left.
TEST_F(Programs, WhatChangesAfterTheJudgementIsNotWrittenOver) {
  if (*kEmulator) GTEST_SKIP() << "the program is traced, not the emulator";
  const std::string dictionary = Dictionary();
  enum When { kJudged, kRenamed };  // once the path is judged; as the new file is renamed to its name
  enum Change { kFolderSwappedForALink, kNameTaken, kAnotherName };
  const struct {
    const char* sentence;
    bool before;  // d/out.qdf holds "old"
    When when;
    Change change;
    int exitCode;
    const char* error;
    std::map<std::string, std::string> after;  // the files under the run's folder, "new" for the dictionary
  } rows[] = {
      {"a folder swapped for a link after the judgement takes the new file all the same",
       false,
       kJudged,
       kFolderSwappedForALink,
       0,
       "",
       {{"d.judged/out.qdf", "new"}}},
      {"a name made for the file after the judgement sees the new bytes, written in place",
       true,
       kJudged,
       kAnotherName,
       0,
       "",
       {{"d/out.qdf", "new"}, {"d/second", "new"}}},
      {"a name taken as the new file is renamed there is left to the file that took it",
       false,
       kRenamed,
       kNameTaken,
       1,
       "qdf-write: d/out.qdf: cannot write: another file took its name while it was written\n",
       {{"d/out.qdf", "oth"}}},
      {"a file put at the name as the new file is renamed there is left there",
       true,
       kRenamed,
       kNameTaken,
       1,
       "qdf-write: d/out.qdf: cannot write: another file took its name while it was written\n",
       {{"d/out.qdf", "oth"}}},
      {"a name made for the file as the new file is renamed there leaves both names as they were",
       true,
       kRenamed,
       kAnotherName,
       1,
       "qdf-write: d/out.qdf: cannot write: it was given another name while it was written\n",
       {{"d/out.qdf", "old"}, {"d/second", "old"}}},
  };
  for (const auto& row : rows) {
    const fs::path dir = FreshDir();
    fs::create_directories(dir / "d");
    fs::create_directories(dir / "elsewhere");
    if (row.before) std::ofstream(dir / "d/out.qdf") << "old";
    const auto change = [&] {
      std::error_code failed;
      if (row.change == kFolderSwappedForALink) {
        fs::rename(dir / "d", dir / "d.judged", failed);
        if (!failed) fs::create_directory_symlink("elsewhere", dir / "d", failed);
      } else if (row.change == kNameTaken) {
        std::ofstream(dir / "d/put") << "other";
        fs::rename(dir / "d/put", dir / "d/out.qdf", failed);
      } else {
        fs::create_hard_link(dir / "d/out.qdf", dir / "d/second", failed);
      }
      return !failed;
    };
    const auto at = [&](const SystemCall& call) {
      if (row.when == kJudged) return call.number == SYS_fcntl && call.args[0] == 1 && call.args[1] == F_GETFL;
      return call.number == SYS_rename || call.number == SYS_renameat || call.number == SYS_renameat2;
    };
    Setting setting;
    setting.traced = true;
    bool changed = false;
    setting.whileRunning = [&](pid_t pid) { changed = ActAtSystemCall(pid, at, change); };
    const Outcome r = RunIn(dir, {Path("qdf-write"), (root_ / "words.txt").string(), "d/out.qdf"}, setting);
    EXPECT_TRUE(changed) << row.sentence;
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    if (row.exitCode != 0) {
      EXPECT_EQ(r.err, row.error) << row.sentence;
    }
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file() || fs::is_symlink(entry.path().parent_path())) continue;
      const std::string bytes = Slurp(entry.path());
      after[fs::relative(entry.path(), dir).string()] = bytes == dictionary ? "new" : bytes.substr(0, 3);
    }
    EXPECT_EQ(after, row.after) << row.sentence;
  }
}

// The kernel's protection of sticky folders decides for an output as for
// the shell's ">", which opens an existing file with O_CREAT: with
// fs.protected_regular (fs.protected_fifos) at 1, another user's file (FIFO)
// in a world-writable sticky folder is not opened to write, by root either,
// and the refusal says why; at 0 it is written.
TEST_F(Programs, AnotherUsersFileInAStickyFolderIsOpenedAsTheShellOpensIt) {
  if (geteuid() != 0) GTEST_SKIP() << "only root sets fs.protected_regular and gives a file to another user";
  const std::string dictionary = Dictionary();
  ASSERT_LT(dictionary.size(), size_t{65536}) << "the dictionary fits a pipe's buffer";
  const struct {
    const char* sentence;
    bool fifo;
    const char* setting;
    const char* level;
    bool refused;
  } rows[] = {
      {"another user's file is refused", false, "/proc/sys/fs/protected_regular", "1", true},
      {"another user's file is written where the protection is off", false, "/proc/sys/fs/protected_regular", "0",
       false},
      {"another user's FIFO is refused", true, "/proc/sys/fs/protected_fifos", "1", true},
  };
  for (const auto& row : rows) {
    // The setting is the machine's: held locked while it is changed, and
    // put back however the test ends.
    const KernelSettings settings;
    if (!settings.guarded()) GTEST_SKIP() << row.setting << " cannot be locked";
    if (!KernelSettings::Put(row.setting, row.level) || Slurp(row.setting).rfind(row.level, 0) != 0)
      GTEST_SKIP() << row.setting << " cannot be set to " << row.level;
    const fs::path dir = FreshDir();
    fs::create_directories(dir / "s");
    fs::permissions(dir / "s", fs::perms(01777));
    const fs::path planted = dir / "s/b.qdf";
    int reader = -1;
    if (row.fifo) {
      ASSERT_EQ(mkfifo(planted.c_str(), 0666), 0);
      // A reader, so that an open that is let through does not wait.
      reader = open(planted.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } else {
      std::ofstream(planted) << "planted";
    }
    ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(planted.c_str(), 0666), 0);
    const Outcome r = RunIn(dir, {Path("qdf-write"), (root_ / "words.txt").string(), "s/b.qdf"});
    std::string written;
    if (row.fifo) {
      char buffer[65536];
      const ssize_t n = read(reader, buffer, sizeof buffer);
      if (n > 0) written.assign(buffer, static_cast<size_t>(n));
      close(reader);
    } else {
      written = Slurp(planted);
    }
    if (row.refused) {
      EXPECT_EQ(r.exitCode, 1) << row.sentence << "\n" << r.err;
      EXPECT_NE(r.err.find("s/b.qdf: cannot write: Permission denied (another user's"), std::string::npos)
          << row.sentence << ": " << r.err;
      EXPECT_NE(r.err.find("sticky folder"), std::string::npos) << row.sentence << ": " << r.err;
      EXPECT_EQ(written, row.fifo ? "" : "planted") << row.sentence;
    } else {
      EXPECT_EQ(r.exitCode, 0) << row.sentence << "\n" << r.err;
      EXPECT_TRUE(written == dictionary) << row.sentence;
    }
    struct stat st {};
    ASSERT_EQ(lstat(planted.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u) << row.sentence << ": the file stays its owner's";
  }
}

// A kill (SIGKILL, a power cut) while a file is written in place may leave
// it old, new or a blend of both, but its old bytes are whole in a journal
// beside it (".halcyon-XXXXXX.old"), as the page says.
TEST_F(Programs, AKillDuringAnInPlaceWriteLeavesTheOldBytesInAJournal) {
  if (*kEmulator) GTEST_SKIP() << "the program is traced, not the emulator";
  const std::string dictionary = Dictionary();
  const struct {
    const char* sentence;
    long call;  // the first call into the file that the kill stops
  } rows[] = {
      {"killed at its first write into the file", SYS_pwrite64},
      {"killed as it cuts the file to its new size", SYS_ftruncate},
  };
  for (const auto& row : rows) {
    const fs::path dir = FreshDir();
    // Longer than the dictionary, so that the write ends by cutting it.
    std::string old(dictionary.size() * 3, 'o');
    for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<char>('a' + i % 26);
    std::ofstream(dir / "out.qdf", std::ios::binary) << old;
    fs::create_hard_link(dir / "out.qdf", dir / "link.qdf");
    const std::string target = (dir / "out.qdf").string();
    Setting setting;
    setting.traced = true;
    bool sent = false;
    setting.whileRunning = [&](pid_t pid) {
      // A program killed cannot be let go of: what tells is the kill.
      ActAtSystemCall(
          pid,
          [&](const SystemCall& call) {
            std::error_code ec;
            const fs::path fd = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(call.args[0]);
            // Not the empty write that asks whether the file takes one at an offset.
            const bool writes = call.number != SYS_pwrite64 || call.args[2] > 0;
            return call.number == row.call && writes && fs::read_symlink(fd, ec).string() == target;
          },
          [&] { return sent = kill(pid, SIGKILL) == 0; });
    };
    const Outcome r = RunIn(FreshDir(), {Path("qdf-write"), (root_ / "words.txt").string(), target}, setting);
    EXPECT_TRUE(sent) << row.sentence << ": the program never made that call";
    EXPECT_EQ(r.exitCode, 128 + SIGKILL) << row.sentence << "\n" << r.err;
    std::vector<std::string> journals, others;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name == "out.qdf" || name == "link.qdf") continue;
      (name.starts_with(".halcyon-") && name.ends_with(".old") ? journals : others).push_back(name);
    }
    ASSERT_EQ(journals.size(), 1u) << row.sentence << ": one journal is left";
    EXPECT_TRUE(Slurp(dir / journals.front()) == old) << row.sentence << ": the journal holds the old bytes whole";
    EXPECT_EQ(others, std::vector<std::string>{}) << row.sentence << ": nothing else is left";
    EXPECT_TRUE(Slurp(dir / "link.qdf") == Slurp(dir / "out.qdf")) << row.sentence << ": both names hold one file";
  }
}

// Root without CAP_FOWNER (a container's root, setpriv) may not rename
// over another user's file in a sticky folder, nor change the mode of a
// file it gave away: it writes that file in place, as ">" does, and makes
// no part file that it could not remove.
TEST_F(Programs, AWriterWithoutThePrivilegeOverFilesLeavesNoPartFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root gives a file to another user";
  if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is not installed";
  if (*kEmulator) GTEST_SKIP() << "setpriv runs the program, not the emulator";
  const std::string dictionary = Dictionary();
  const ProtectionHeldStill held;
  const struct {
    const char* sentence;
    const char* dropped;  // the capability setpriv drops
  } rows[] = {
      {"root without CAP_FOWNER writes another user's file in a sticky folder", "fowner"},
      {"root without CAP_CHOWN writes another user's file in a sticky folder", "chown"},
  };
  for (const auto& row : rows) {
    const fs::path dir = FreshDir();
    // The folder is the file's owner's: the kernel's protection of sticky
    // folders lets root open it.
    const fs::path sticky = dir / "sk";
    fs::create_directories(sticky);
    std::ofstream(sticky / "f.qdf") << "old";
    ASSERT_EQ(chown(sticky.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    ASSERT_EQ(chown((sticky / "f.qdf").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod((sticky / "f.qdf").c_str(), 0666), 0);
    const std::string drop = std::string("-") + row.dropped;
    const Outcome r = RunIn(dir, {"/usr/bin/setpriv", "--inh-caps=" + drop, "--bounding-set=" + drop, Path("qdf-write"),
                                  (root_ / "words.txt").string(), "sk/f.qdf"});
    EXPECT_EQ(r.exitCode, 0) << row.sentence << "\n" << r.err;
    EXPECT_TRUE(Slurp(sticky / "f.qdf") == dictionary) << row.sentence << ": the file holds the dictionary";
    struct stat st {};
    EXPECT_EQ(stat((sticky / "f.qdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u) << row.sentence << ": the file keeps its owner";
    EXPECT_FALSE(HoldsAnotherFile(sticky, "f.qdf")) << row.sentence << ": no part file is left";
  }
}

// A replaced file keeps its inode flags (chattr's: synchronous writes, no
// access times, not dumped), as a file the shell's ">" writes keeps them.
TEST_F(Programs, AReplacedFileKeepsItsInodeFlags) {
  const std::string dictionary = Dictionary();
  const struct {
    const char* sentence;
    int flags;
  } rows[] = {
      {"not dumped, no access times, synchronous writes", FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL},
      {"not dumped", FS_NODUMP_FL},
  };
  for (const auto& row : rows) {
    const fs::path dir = FreshDir();
    std::ofstream(dir / "out.qdf") << "old";
    const int fd = open((dir / "out.qdf").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const auto Flags = [&] {
      int now = 0;
      ioctl(fd, FS_IOC_GETFLAGS, &now);
      return now & (FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL);
    };
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || (flags |= row.flags, ioctl(fd, FS_IOC_SETFLAGS, &flags)) != 0 ||
        Flags() != row.flags) {
      close(fd);
      GTEST_SKIP() << "the file system here does not take these flags: " << row.sentence;
    }
    close(fd);
    const Outcome r = RunIn(dir, {Path("qdf-write"), (root_ / "words.txt").string(), "out.qdf"});
    EXPECT_EQ(r.exitCode, 0) << row.sentence << "\n" << r.err;
    EXPECT_TRUE(Slurp(dir / "out.qdf") == dictionary) << row.sentence;
    const int after = open((dir / "out.qdf").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(after, 0);
    int now = 0;
    EXPECT_EQ(ioctl(after, FS_IOC_GETFLAGS, &now), 0);
    EXPECT_EQ(now & (FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL), row.flags) << row.sentence;
    // The file system's own, as ext4's block map by extents, which a new
    // file has as the old one did.
    EXPECT_EQ(now & FS_EXTENT_FL, flags & FS_EXTENT_FL) << row.sentence << ": the file keeps its extents";
    close(after);
    EXPECT_FALSE(HoldsAnotherFile(dir, "out.qdf")) << row.sentence << ": no part file is left";
  }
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
// writes holds that file alone. So does krd-cli its answer when its crop
// would overwrite standard output's file.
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
      {"krd-cli", {"--crop", kOwnName, "--data", "{data}", kCardSample}, "P6\n", "{\"result\": 1, "},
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

// Standard output's own file named as the output: the answer or summary
// leaves standard output, whether standard output truncated that file,
// appends to it or writes at its end, and under whichever of its names the
// output is written, since the output then fills the file from its start
// under every name, as the shell's ">" would. krd-cli, which reads a card
// for seconds, shows one route; the tools show them all.
TEST_F(Programs, WhatIsPrintedLeavesStandardOutputWhenTheOutputOverwritesItsFile) {
  const std::string kOutput = "{the output}";
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* start;    // how the output starts
    const char* printed;  // a part of what is printed beside it, alone
  } programs[] = {
      {"krd-cli", {"--data", "{data}", "--crop", kOutput, kCardSample}, "P6\n", "{\"result\": 1, "},
      {"qdf-write", {"{words.txt}", kOutput}, "QDWR", "2 words, 0 left out"},
      {"hangul_jaso_build", {"{jamo}", kOutput}, "// Generated by tools/hangul", " with pair rules), "},
  };
  const struct {
    Setting::Output output;
    const char* shell;
  } routes[] = {{Setting::kToFile, ">"}, {Setting::kAppendToFile, ">>"}, {Setting::kAtEndOfFile, "1<> at its end"}};
  const std::string kBefore = "held\n";
  for (const auto& program : programs) {
    for (const auto& route : routes) {
      for (const bool twoLinks : {false, true}) {
        if (program.program == std::string("krd-cli") && (route.output != Setting::kToFile || twoLinks)) continue;
        const std::string sentence = std::string(program.program) + " writing standard output's file (" + route.shell +
                                     ")" + (twoLinks ? " by another of its two names" : " of one name");
        const fs::path dir = FreshDir();
        const fs::path standardOutput = StandardOutputFile(dir);
        std::ofstream(standardOutput) << "";
        const fs::path output = twoLinks ? dir / "out" : standardOutput;
        if (twoLinks) fs::create_hard_link(standardOutput, output);
        std::vector<std::string> argv = Expand(program.args);
        std::replace(argv.begin(), argv.end(), Expand({kOutput})[0], output.string());
        argv.insert(argv.begin(), Path(program.program));
        Setting setting;
        setting.output = route.output;
        setting.before = kBefore;
        const Outcome r = RunIn(dir, argv, setting);
        EXPECT_EQ(r.exitCode, 0) << sentence << "\n" << r.err;
        const std::string written = Slurp(output);
        EXPECT_EQ(written.rfind(program.start, 0), 0u) << sentence << ": " << written.substr(0, 80);
        EXPECT_EQ(written.find(program.printed), std::string::npos) << sentence << ": the output holds itself alone";
        EXPECT_NE(r.err.find(program.printed), std::string::npos) << sentence << ": printed on standard error";
        if (twoLinks) {
          EXPECT_TRUE(Slurp(standardOutput) == written) << sentence << ": both names hold the output";
        }
      }
    }
  }
}

// A note beside a terminal or /dev/null named as the output stays on
// standard output when standard output is that device too: neither keeps
// anything to lose or to mix. Standard output closed fails as it does
// beside any other output.
TEST_F(Programs, ANoteBesideADeviceStaysOnStandardOutput) {
  const struct {
    const char* sentence;
    std::vector<std::string> args;
    Setting::Output output;
    int exitCode;
    const char* error;  // all that standard error holds
  } rows[] = {
      {"qdf-write to /dev/null, standard output /dev/null",
       {"qdf-write", "{words.txt}", "/dev/null"},
       Setting::kToNull,
       0,
       ""},
      {"hangul_jaso_build to /dev/null, standard output /dev/null",
       {"hangul_jaso_build", "{jamo}", "/dev/null"},
       Setting::kToNull,
       0,
       ""},
      {"qdf-write to /dev/null, standard output closed",
       {"qdf-write", "{words.txt}", "/dev/null"},
       Setting::kClosed,
       kFileError,
       "qdf-write: standard output: cannot write: Bad file descriptor\n"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> argv = Expand(row.args);
    argv[0] = Path(argv[0]);
    Setting setting;
    setting.output = row.output;
    const Outcome r = RunIn(FreshDir(), argv, setting);
    EXPECT_EQ(r.exitCode, row.exitCode) << row.sentence << "\n" << r.err;
    EXPECT_EQ(r.err, row.error) << row.sentence;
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

}  // namespace
}  // namespace cli_convention
