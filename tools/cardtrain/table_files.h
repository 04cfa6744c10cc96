// The trainers' tables as files of their output folder.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace cardtrain {

struct TableFile {
  const char* name;  // under the folder, "models/" for a model table
  std::string_view bytes;
};

// Writes each file whole or not at all, in order: "" or the message of the
// first that fails, the files after it left as they were.
std::string WriteTables(const std::string& folder, std::initializer_list<TableFile> files);

}  // namespace cardtrain
