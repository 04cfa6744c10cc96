#include "chinese_classes.h"

#include <iconv.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace cardtrain {
namespace {

// Every Chinese character of GB2312 (rows 0xB0 to 0xF7), in code order.
std::vector<uint16_t> Gb2312Hanzi(std::string* error)
{
    std::vector<uint16_t> out;
    iconv_t cd = iconv_open("UTF-16LE", "GB2312");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        *error = "no GB2312 converter in the C library";
        return out;
    }
    for (int lead = 0xB0; lead <= 0xF7; lead++) {
        for (int trail = 0xA1; trail <= 0xFE; trail++) {
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            unsigned char utf16[4] = {};
            char* pin = in;
            char* pout = reinterpret_cast<char*>(utf16);
            size_t inLeft = 2, outLeft = sizeof utf16;
            if (iconv(cd, &pin, &inLeft, &pout, &outLeft) == static_cast<size_t>(-1) || outLeft != 2) {
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                continue;
            }
            const uint16_t u = static_cast<uint16_t>(utf16[0] | utf16[1] << 8);
            if (u >= 0x4E00 && u <= 0x9FA5) out.push_back(u);
        }
    }
    iconv_close(cd);
    return out;
}

// UTF-8 of the Basic Multilingual Plane only; other bytes are skipped.
std::vector<uint16_t> Decode(const std::string& s)
{
    std::vector<uint16_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0xE0 && c < 0xF0 && i + 2 < s.size()) {
            out.push_back(static_cast<uint16_t>((c & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F)));
            i += 3;
        } else {
            i++;
        }
    }
    return out;
}

}  // namespace

std::vector<uint16_t> ChineseClasses(const std::string& wordFrequencies, std::string* error)
{
    const std::vector<uint16_t> hanzi = Gb2312Hanzi(error);
    if (hanzi.size() < static_cast<size_t>(kChineseClasses)) {
        if (error->empty()) *error = "GB2312 gave too few characters";
        return {};
    }
    std::ifstream in(wordFrequencies);
    if (!in) {
        *error = "cannot read " + wordFrequencies;
        return {};
    }
    // "word frequency tag" a line: a character counts every use in a word.
    std::map<uint16_t, long long> use;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string word;
        long long frequency = 0;
        if (!(row >> word >> frequency)) continue;
        for (uint16_t c : Decode(word)) use[c] += frequency;
    }
    std::vector<uint16_t> ranked = hanzi;
    std::stable_sort(ranked.begin(), ranked.end(), [&use](uint16_t a, uint16_t b) { return use[a] > use[b]; });
    ranked.resize(kChineseClasses);
    std::vector<uint16_t> classes;
    for (uint16_t c : hanzi) {
        if (std::find(ranked.begin(), ranked.end(), c) != ranked.end()) classes.push_back(c);
    }
    return classes;
}

}  // namespace cardtrain
