// Trains the HMM model from the template model's stroke sources and writes
// its bytes.
//   hwhmm_build <hanzi-writer-data dir> <opencc-js dict dir> <tools/strokes/data> <marks.txt> <out.bin>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

#include "catalogue.h"
#include "hmm_trainer.h"
#include "template/hw_rerank.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: hwhmm_build HANZI_DIR OPENCC_DICT_DIR STROKE_DATA_DIR MARKS_FILE OUT\n";
    return 2;
  }
  try {
    const hwmodel::Catalogue cat = hwmodel::BuildCatalogue({argv[1], argv[2], argv[3], argv[4]});
    // The verifier looks characters up by their folded code: every source
    // shape trains the chain of the code it is verified as.
    std::map<u16, hwhmm::TrainChar> byCode;
    for (const hwmodel::SourceChar& c : cat.chars) {
      u16 code = c.code;
      HWX_FoldForVerify(&code, 1);
      if (HWX_IsVerifiableCode(code) == 0 || c.shapes.empty()) continue;
      hwhmm::TrainChar& t = byCode[code];
      t.code = code;
      for (const strokes::Shape& s : c.shapes) {
        if (t.shapes.size() < 6) t.shapes.push_back(s);
      }
    }
    std::vector<hwhmm::TrainChar> chars;
    for (auto& [code, t] : byCode) chars.push_back(std::move(t));
    hwhmm::TrainOptions options;
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<u8> blob = hwhmm::WriteModel(hwhmm::TrainModel(chars, options, std::cerr));
    std::ofstream out(argv[5], std::ios::binary);
    out.write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
    if (!out) {
      std::cerr << "cannot write " << argv[5] << "\n";
      return 1;
    }
    std::cerr << "hmm: " << blob.size() << " bytes\n";
  } catch (const std::exception& e) {
    std::cerr << "hwhmm_build: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
