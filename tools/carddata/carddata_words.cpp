#include "carddata_words.h"

#include <algorithm>
#include <fstream>

namespace carddata {

bool LoadWordList(const std::string& path, std::vector<std::string>* words, std::string* error)
{
    std::ifstream f(path);
    if (!f) {
        *error = "cannot read the word list " + path;
        return false;
    }
    words->clear();
    std::string line;
    while (std::getline(f, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool letters = !line.empty() && std::all_of(line.begin(), line.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
        if (!letters) continue;
        for (char& c : line)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        words->push_back(line);
    }
    std::sort(words->begin(), words->end());
    words->erase(std::unique(words->begin(), words->end()), words->end());
    if (words->empty()) {
        *error = "the word list " + path + " holds no words";
        return false;
    }
    return true;
}

}  // namespace carddata
