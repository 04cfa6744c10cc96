// carddata: writes ClassifierCard.dat from an input folder, optionally with
// the English inputs of a second one and the Chinese tables of a third.
#include <cstdio>
#include <cstring>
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

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, kUsage, {"--words", "--pinyin", "--bigrams", "--trad", "--chinese"});
  // The dictionary options replace the folder's words.txt, pinyin.txt,
  // bigrams.txt and trad.txt.
  std::vector<const char*> wordLists;  // their union
  const char* pinyinList = nullptr;
  const char* bigramList = nullptr;
  const char* tradList = nullptr;
  const char* chinese = nullptr;
  int next = 1;
  for (; next < argc && argv[next][0] == '-'; ++next) {
    const char* option = argv[next];
    if (std::strcmp(option, "--words") == 0)
      wordLists.push_back(cli.FileValue(&next));
    else if (std::strcmp(option, "--pinyin") == 0)
      pinyinList = cli.FileValue(&next);
    else if (std::strcmp(option, "--bigrams") == 0)
      bigramList = cli.FileValue(&next);
    else if (std::strcmp(option, "--trad") == 0)
      tradList = cli.FileValue(&next);
    else if (std::strcmp(option, "--chinese") == 0)
      chinese = cli.FileValue(&next);
    else
      cli.UsageError(std::string("unknown option ") + option);
  }
  if (argc - next != 2 && argc - next != 3) cli.UsageError("wants INPUT_FOLDER OUTPUT_FILE [ENGLISH_FOLDER]");
  const char* folder = argv[next];
  const char* output = argv[next + 1];
  carddata::Inputs inputs;
  std::string error;
  bool loaded = carddata::LoadInputs(folder, &inputs, &error);
  if (loaded && !wordLists.empty()) inputs.words.clear();
  for (const char* list : wordLists) loaded = loaded && carddata::LoadWordList(list, &inputs.words, &error);
  if (loaded && pinyinList) inputs.pinyin.clear();
  if (loaded && pinyinList) loaded = carddata::LoadWordList(pinyinList, &inputs.pinyin, &error);
  if (loaded && bigramList) loaded = carddata::LoadBigramList(bigramList, kBigramPairs, &inputs.bigrams, &error);
  if (loaded && tradList) loaded = carddata::LoadCharPairs(tradList, &inputs.tradPairs, &error);
  if (loaded && pinyinList && inputs.pinyin.size() != carddata::kPinyinCount) {
    error = std::string(pinyinList) + " needs 403 syllables";
    loaded = false;
  }
  if (!loaded) {
    std::fprintf(stderr, "carddata: %s\n", error.c_str());
    return 1;
  }
  if ((argc - next == 3 && !carddata::LoadEnglish(argv[next + 2], &inputs, &error)) ||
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
  const std::string written = WriteOutputFile(output, ByteView(file));
  if (!written.empty()) {
    std::fprintf(stderr, "carddata: %s\n", written.c_str());
    return 1;
  }
  return 0;
}
