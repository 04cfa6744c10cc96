// Builds the template model from the stroke sources and writes its bytes.
//   hwmodel_build <hanzi-writer-data dir> <opencc-js dict dir> <tools/strokes/data> <marks.txt> <out.bin>
#include <iostream>
#include <thread>

#include "catalogue.h"
#include "command_line.h"
#include "model_builder.h"
#include "output_file.h"

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, "usage: hwmodel_build HANZI_DIR OPENCC_DICT_DIR STROKE_DATA_DIR MARKS_FILE OUT\n");
  const std::vector<const char*>& operands = cli.Operands(5, 5);
  try {
    const hwmodel::Catalogue cat = hwmodel::BuildCatalogue({operands[0], operands[1], operands[2], operands[3]});
    hwmodel::BuildOptions options;
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<uint8_t> blob = hwmodel::BuildTemplateModel(cat, options, std::cerr);
    const std::string error = WriteOutputFile(operands[4], ByteView(blob));
    if (!error.empty()) {
      std::cerr << "hwmodel_build: " << error << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "hwmodel_build: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
