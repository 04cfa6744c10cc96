#include "table_files.h"

#include "output_file.h"

namespace cardtrain {

std::string_view Bytes(const std::vector<uint8_t>& table) {
  return std::string_view(reinterpret_cast<const char*>(table.data()), table.size());
}

std::string WriteTables(const std::string& folder, std::initializer_list<TableFile> files) {
  for (const TableFile& f : files) {
    if (std::string error = WriteOutputFile(folder + "/" + f.name, f.bytes); !error.empty()) return error;
  }
  return "";
}

}  // namespace cardtrain
