// The message a command-line program gives for a file it cannot use.
#pragma once
#include <cstring>
#include <string>

// "PATH: WHAT: the system's words for err".
inline std::string FileMessage(const std::string& path, const char* what, int err) {
  return path + ": " + what + ": " + std::strerror(err);
}
