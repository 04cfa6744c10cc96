// Writes the Hangul recogniser's jaso model database.
// Usage: hangul_jaso_build <data dir> <out.cpp>
#include <cstdio>
#include <exception>
#include <string>

#include "command_line.h"
#include "jaso_builder.h"
#include "output_file.h"

// Loads the jamo, builds the whole model database in memory, then writes it out as C++ source; the
// summary line follows only a successful write, and a failed build or write returns 1.
int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, "usage: hangul_jaso_build <data dir> <out.cpp>\n");
  const std::vector<const char*>& operands = cli.Operands(2, 2);
  try {
    const std::string dir = operands[0];
    const auto jamo = jamo::LoadJamo({dir + "/jamo.txt", dir + "/jamo_orders.txt"}, true);
    // The fixed seed is mixed with each jamo's code, so a jamo's variants repeat from run to run;
    // another seed draws other variants.
    const jamo::Database db = jamo::BuildDatabase(jamo, 0x4A61736F, jamo::Budget{});
    OutputFile output(operands[1]);
    std::FILE* note = output.NoteStream();
    if (const std::string error = output.Write(jamo::DatabaseSource(db)); !error.empty()) {
      std::fprintf(stderr, "hangul_jaso_build: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(note, "hangul_jaso_build: %d consonant and %d vowel models (%d with pair rules), %zu bytes\n",
                 db.consonants, db.vowels, db.withPairRules, db.bytes.size());
  } catch (const std::exception& e) {
    // BuildDatabase ends here, for one, when a single class's models exceed 65535 bytes.
    std::fprintf(stderr, "hangul_jaso_build: %s\n", e.what());
    return 1;
  }
  return 0;
}
