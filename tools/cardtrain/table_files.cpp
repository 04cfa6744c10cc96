/*
 * Joins folder and table name into a path for WriteOutputFile, whose first non-empty message ends
 * the loop.
 */
#include "table_files.h"

#include "output_file.h"

namespace cardtrain {

std::string WriteTables(const std::string& folder, std::initializer_list<TableFile> files) {
  for (const TableFile& f : files) {
    if (std::string error = WriteOutputFile(folder + "/" + f.name, f.bytes); !error.empty()) return error;
  }
  return "";
}

}  // namespace cardtrain
