// Trains the HMM model from the template model's stroke sources and writes
// its bytes.
//   hwhmm_build <hanzi-writer-data dir> <opencc-js dict dir> <tools/strokes/data> <marks.txt> <out.bin>
#include <algorithm>
#include <iostream>
#include <thread>

#include "catalogue.h"
#include "command_line.h"
#include "hmm_cost_stats.h"
#include "hmm_seg_levels.h"
#include "hmm_trainer.h"
#include "output_file.h"

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, "usage: hwhmm_build HANZI_DIR OPENCC_DICT_DIR STROKE_DATA_DIR MARKS_FILE OUT\n");
  const std::vector<const char*>& operands = cli.Operands(5, 5);
  try {
    const hwmodel::Catalogue cat = hwmodel::BuildCatalogue({operands[0], operands[1], operands[2], operands[3]});
    const std::vector<hwhmm::TrainChar> chars = hwhmm::TrainingChars(cat);
    hwhmm::TrainOptions options;
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    hwhmm::ModelSpec spec = hwhmm::TrainModel(chars, options, std::cerr);
    const hwhmm::SegmentLevels levels = hwhmm::MeasureSegmentLevels(chars);
    spec.angleThresholds = levels.angles;
    spec.lengthThresholds = levels.lengths;
    // The verifier's costs do not read the normalisation rows, so they are
    // measured on the model as trained and written in a second pass.
    const hwhmm::CostMeasurement costs = hwhmm::MeasureCostStatistics(chars, hwhmm::WriteModel(spec));
    spec.normalisation = hwhmm::NormalisationRows(costs);
    const std::vector<u8> blob = hwhmm::WriteModel(spec);
    const std::string error = WriteOutputFile(operands[4], ByteView(blob));
    if (!error.empty()) {
      std::cerr << "hwhmm_build: " << error << "\n";
      return 1;
    }
    std::cerr << "hmm: " << blob.size() << " bytes, " << costs.measuredRows << " measured normalisation rows\n";
  } catch (const std::exception& e) {
    std::cerr << "hwhmm_build: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
