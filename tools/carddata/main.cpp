// carddata: writes ClassifierCard.dat from an input folder, optionally with
// the English inputs of a second one and the Chinese tables of a third.
#include <cstdio>
#include <vector>

#include "carddata_words.h"
#include "carddata_writer.h"
#include "command_line.h"
#include "output_file.h"

// With the words and the largest trained tables this leaves the file some
// room to spare.
constexpr size_t kBigramPairs = 20000;

const char kUsage[] =
    "usage: carddata [--words LIST]... [--pinyin LIST] [--bigrams WORD_FREQUENCIES] [--trad PAIRS]\n"
    "                [--chinese FOLDER] INPUT_FOLDER OUTPUT_FILE [ENGLISH_FOLDER]\n";

// Only --words carries the extra flag; it may be repeated, and main collects its values from the
// list of given options instead of asking for a single value.
constexpr Option kOptions[] = {{"--words", Option::kFileValue, true},
                               {"--pinyin", Option::kFileValue},
                               {"--bigrams", Option::kFileValue},
                               {"--trad", Option::kFileValue},
                               {"--chinese", Option::kFileValue}};

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, kUsage, kOptions);
  // The dictionary options replace the folder's words.txt, pinyin.txt,
  // bigrams.txt and trad.txt.
  std::vector<const char*> wordLists;  // their union
  for (const GivenOption& given : cli.Options()) {
    if (given.option->name == "--words") wordLists.push_back(given.value);
  }
  const char* pinyinList = cli.Value("--pinyin");
  const char* bigramList = cli.Value("--bigrams");
  const char* tradList = cli.Value("--trad");
  const char* chinese = cli.Value("--chinese");
  const std::vector<const char*>& operands = cli.Operands();
  if (operands.size() != 2 && operands.size() != 3) cli.UsageError("wants INPUT_FOLDER OUTPUT_FILE [ENGLISH_FOLDER]");
  const char* folder = operands[0];
  const char* output = operands[1];
  carddata::Inputs inputs;
  std::string error;
  // The folder is read in full even when options replace some of its lists, so it must load
  // without error in any case.
  bool loaded = carddata::LoadInputs(folder, &inputs, &error);
  // LoadWordList adds to its vector, so the folder's words have to go first; otherwise the result
  // would be their union with the given lists.
  if (loaded && !wordLists.empty()) inputs.words.clear();
  for (const char* list : wordLists) loaded = loaded && carddata::LoadWordList(list, &inputs.words, &error);
  if (loaded && pinyinList) inputs.pinyin.clear();
  // The syllables come out sorted and without duplicates, which fixes their order in the file.
  if (loaded && pinyinList) loaded = carddata::LoadWordList(pinyinList, &inputs.pinyin, &error);
  // No clearing here: LoadBigramList replaces the pairs itself.
  if (loaded && bigramList) loaded = carddata::LoadBigramList(bigramList, kBigramPairs, &inputs.bigrams, &error);
  if (loaded && tradList) loaded = carddata::LoadCharPairs(tradList, &inputs.tradPairs, &error);
  // Counted after duplicates are dropped, so 403 lines with one repeated fail. Without this check
  // WriteDictionary would fill a shorter list with empty entries.
  if (loaded && pinyinList && inputs.pinyin.size() != carddata::kPinyinCount) {
    error = std::string(pinyinList) + " needs 403 syllables";
    loaded = false;
  }
  if (!loaded) {
    std::fprintf(stderr, "carddata: %s\n", error.c_str());
    return 1;
  }
  // These replacements work on the inputs already loaded, so they must come after LoadInputs. The
  // English folder goes first, and its failure skips the Chinese one.
  if ((operands.size() == 3 && !carddata::LoadEnglish(operands[2], &inputs, &error)) ||
      (chinese && !carddata::LoadChinese(chinese, &inputs, &error))) {
    std::fprintf(stderr, "carddata: %s\n", error.c_str());
    return 1;
  }
  std::vector<uint8_t> file;
  carddata::Layout layout;
  if (!carddata::Write(inputs, &file, &layout, &error)) {
    std::fprintf(stderr, "carddata: %s\n", error.c_str());
    return 1;
  }
  // Reached only once the whole file stands in memory, so a failure in the inputs writes no
  // output. An empty message means success.
  const std::string written = WriteOutputFile(output, ByteView(file));
  if (!written.empty()) {
    std::fprintf(stderr, "carddata: %s\n", written.c_str());
    return 1;
  }
  return 0;
}
