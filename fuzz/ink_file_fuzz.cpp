// The example program's ink text files.
#include <cstdint>
#include <string>

#include "ink_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParseInk(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
