// carddata: writes ClassifierCard.dat from an input folder, optionally with
// the English inputs of a second one.
#include <cstdio>
#include <fstream>

#include "carddata_writer.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: carddata INPUT_FOLDER OUTPUT_FILE [ENGLISH_FOLDER]\n");
        return 2;
    }
    carddata::Inputs inputs;
    std::string error;
    if (!carddata::LoadInputs(argv[1], &inputs, &error)) {
        std::fprintf(stderr, "carddata: %s\n", error.c_str());
        return 1;
    }
    if (argc == 4 && !carddata::LoadEnglish(argv[3], &inputs, &error)) {
        std::fprintf(stderr, "carddata: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> file;
    carddata::Layout layout;
    if (!carddata::Write(inputs, &file, &layout, &error)) {
        std::fprintf(stderr, "carddata: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out) {
        std::fprintf(stderr, "carddata: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
