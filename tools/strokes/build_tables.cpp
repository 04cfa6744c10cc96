// Builds the stroke-model template tables from the source data and writes
// them as C++ source. Usage: strokes_build <data dir> <output .cpp>
#include <cstdio>
#include <stdexcept>

#include "command_line.h"
#include "flag_words.h"
#include "output_file.h"
#include "selector_validation.h"
#include "source_data.h"
#include "table_writer.h"
#include "template_builder.h"

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, "usage: strokes_build <data dir> <output .cpp>\n");
  const std::vector<const char*>& operands = cli.Operands(2, 2);
  try {
    strokes::SourceData data = strokes::LoadSourceData(operands[0]);
    strokes::BuildOptions opt;
    std::vector<strokes::BuiltTable> tables;
    for (const strokes::TableSpec& spec : data.tables) {
      tables.push_back(strokes::BuildTable(spec, strokes::TrainingLibrary(data, spec), opt));
    }
    // Flag words and selector validation both work on the finished tables through the pointer, so
    // the source text is generated only after them; made earlier, it would miss their changes.
    strokes::SetFlagWords(data.flags, &tables);
    const strokes::SelectorReport sel = strokes::ValidateSelectorBits(data, opt, &tables);
    // Created only once all tables are ready, so an exception from loading, building or validation
    // reaches the catch below before there is an output object.
    OutputFile output(operands[1]);
    std::FILE* note = output.NoteStream();
    std::fprintf(note, "strokes_build: selector bits: %d of %d turned off\n", sel.dropped, sel.tried);
    std::string src = strokes::GenerateSource(tables, "tools/strokes/regenerate.sh");
    // A failed write comes back as a message, not through the catch, and an empty string means
    // success; both failure paths exit with 1.
    if (const std::string error = output.Write(src); !error.empty()) {
      std::fprintf(stderr, "strokes_build: %s\n", error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strokes_build: %s\n", e.what());
    return 1;
  }
  return 0;
}
