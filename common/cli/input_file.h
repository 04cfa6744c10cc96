// Reads a whole input file of a command-line program, refusing what it
// cannot use: a directory, a device, a file longer than the largest the
// program takes, or a file whose size changes while it is read. A pipe
// (`cat card.ppm | krd-cli /dev/stdin`) is read as a file is, up to one
// byte past that largest size; so are a FIFO, whose writer is waited for as
// cat waits for it, and a file that states no size (/proc/self/status). A
// path of one of the program's descriptors (/dev/stdin, /dev/fd/N) is read
// from that descriptor.
#pragma once
#include <cstddef>
#include <string>

// The largest source file a tool of the build reads: its lists, tables and
// models are a few tens of megabytes at most.
constexpr size_t kMaxToolInputBytes = size_t{1} << 30;

// Gives "" and the bytes, or a message that names the file and the problem.
std::string ReadInputFile(const std::string& path, size_t maxBytes, std::string* bytes);

// For the tools that report a failure by exception: the bytes of a file of
// at most kMaxToolInputBytes, or std::runtime_error with the message.
std::string ReadToolInput(const std::string& path);

// The same two for a text file, without the UTF-8 byte-order mark that
// editors of other systems put at its start.
std::string ReadInputText(const std::string& path, size_t maxBytes, std::string* text);
std::string ReadToolText(const std::string& path);

// The same for the first `headBytes` bytes of a file of any length (all of
// a shorter one), so that a header can be judged before the file's length;
// with the size the file states, or 0 for one that states none (a pipe).
std::string ReadInputHead(const std::string& path, size_t headBytes, std::string* bytes, unsigned long long* fileSize);

// The message for a file found longer than maxBytes: with the size it
// stated when it gave one.
std::string InputTooLong(const std::string& path, unsigned long long fileSize, size_t maxBytes);
