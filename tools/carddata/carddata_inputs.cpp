// The text and model inputs of the writer, read from one folder.
#include <sys/stat.h>

#include <cerrno>
#include <sstream>

#include "carddata_writer.h"
#include "input_file.h"

namespace carddata {
namespace {

// A line of a file with its number there, from 1, comments and blank lines
// counted, so that a message names the line an editor shows.
struct Line {
  int number;
  std::string text;
};

bool ReadNumberedLines(const std::string& path, std::vector<Line>* lines, std::string* error) {
  std::string text;
  if (std::string failed = ReadInputText(path, kMaxToolInputBytes, &text); !failed.empty()) {
    *error = failed;
    return false;
  }
  std::istringstream f(text);
  std::string line;
  for (int number = 1; std::getline(f, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // "# " opens a comment; a lone "#" is a character.
    if (line.empty() || line.rfind("# ", 0) == 0) continue;
    lines->push_back({number, line});
  }
  return true;
}

bool ReadLines(const std::string& path, std::vector<std::string>* lines, std::string* error) {
  std::vector<Line> numbered;
  if (!ReadNumberedLines(path, &numbered, error)) return false;
  for (Line& line : numbered) lines->push_back(std::move(line.text));
  return true;
}

std::string LineError(const std::string& path, const Line& line, const std::string& what) {
  return path + ": line " + std::to_string(line.number) + " " + what + ": " + line.text;
}

// UTF-8 characters of the Basic Multilingual Plane.
bool DecodeUtf8(const std::string& s, std::vector<uint16_t>* out) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<uint8_t>(s[i]);
    if (c < 0x80) {
      out->push_back(c), i += 1;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
      out->push_back(static_cast<uint16_t>((c & 0x1F) << 6 | (s[i + 1] & 0x3F))), i += 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
      out->push_back(static_cast<uint16_t>((c & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F)));
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

bool ReadPairs(const std::string& path, std::vector<std::pair<uint16_t, uint16_t>>* pairs, std::string* error) {
  std::vector<Line> lines;
  if (!ReadNumberedLines(path, &lines, error)) return false;
  for (const Line& line : lines) {
    std::vector<uint16_t> units;
    std::string joined;
    for (char c : line.text)
      if (c != ' ') joined += c;
    if (!DecodeUtf8(joined, &units) || units.size() != 2) {
      *error = LineError(path, line, "needs two characters");
      return false;
    }
    pairs->emplace_back(units[0], units[1]);
  }
  return true;
}

bool ReadClassCodes(const std::string& path, std::vector<uint16_t>* codes, std::string* error) {
  std::vector<Line> lines;
  if (!ReadNumberedLines(path, &lines, error)) return false;
  for (const Line& line : lines) {
    std::vector<uint16_t> units;
    if (!DecodeUtf8(line.text, &units) || units.size() != 1) {
      *error = LineError(path, line, "needs one character");
      return false;
    }
    codes->push_back(units[0]);
  }
  return true;
}

// A model table is optional: a missing file leaves the placeholder, but
// one that is there and cannot be read, or is empty (a write that failed
// leaves one so), is an error.
bool ReadModel(const std::string& path, std::vector<uint8_t>* model, std::string* error) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 && errno == ENOENT) return true;
  std::string bytes;
  if (std::string failed = ReadInputFile(path, kMaxToolInputBytes, &bytes); !failed.empty()) {
    *error = failed;
    return false;
  }
  if (bytes.empty()) {
    *error = path + ": an empty model table";
    return false;
  }
  model->assign(bytes.begin(), bytes.end());
  return true;
}

// The English part of a folder: class codes, confusion letters, notch
// ranges and the English model tables.
bool ReadEnglish(const std::string& dir, Inputs* in, std::string* error) {
  std::vector<uint16_t> eng;
  if (!ReadClassCodes(dir + "eng_classes.txt", &eng, error)) return false;
  if (eng.size() != kEngClasses) {
    *error = dir + "eng_classes.txt needs 60 characters, one per class, not " + std::to_string(eng.size());
    return false;
  }
  std::copy(eng.begin(), eng.end(), in->engCodes.begin());

  // "class letters", a row for every class in class order, so that a file
  // cut short is refused; a class that is mistaken for none has its number alone.
  const std::string confusion = dir + "confusion.txt";
  std::vector<Line> lines;
  if (!ReadNumberedLines(confusion, &lines, error)) return false;
  if (lines.size() != kEngClasses) {
    *error = confusion + " needs 60 rows, one per class, not " + std::to_string(lines.size());
    return false;
  }
  for (int c = 0; c < kEngClasses; c++) {
    std::istringstream row(lines[c].text);
    int cls = -1;
    std::string letters, more;
    row >> cls >> letters >> more;
    if (cls != c || !more.empty()) {
      *error = LineError(confusion, lines[c], "is not class " + std::to_string(c) + " and its letters");
      return false;
    }
    in->confusion[c] = letters;
  }

  // Eight digits a class: min/max up, down, left, right.
  const std::string notch = dir + "notch.txt";
  lines.clear();
  if (!ReadNumberedLines(notch, &lines, error)) return false;
  if (lines.size() != kEngClasses) {
    *error = notch + " needs 60 rows, one per class, not " + std::to_string(lines.size());
    return false;
  }
  for (int c = 0; c < kEngClasses; c++) {
    const std::string& digits = lines[c].text;
    if (digits.size() != 8 || digits.find_first_not_of("0123456789") != std::string::npos) {
      *error = LineError(notch, lines[c], "needs eight digits");
      return false;
    }
    for (int k = 0; k < 8; k++) in->notch[c][k] = static_cast<uint8_t>(digits[k] - '0');
  }

  const std::string models = dir + "models/";
  Models& m = in->models;
  const std::pair<const char*, std::vector<uint8_t>*> files[] = {{"eng_first.bin", &m.engFirst},
                                                                 {"eng_second.bin", &m.engSecond},
                                                                 {"eng_lda.bin", &m.engLda},
                                                                 {"eng_pre.bin", &m.engPre}};
  for (const auto& [name, model] : files) {
    if (!ReadModel(models + name, model, error)) return false;
  }
  return true;
}

// The Chinese part of a folder, all optional: class codes and model tables.
bool ReadChinese(const std::string& dir, Inputs* in, std::string* error) {
  struct stat st {};
  const bool hasClasses = stat((dir + "chs_classes.txt").c_str(), &st) == 0 || errno != ENOENT;
  if (hasClasses && !ReadClassCodes(dir + "chs_classes.txt", &in->chsCodes, error)) return false;
  const std::string models = dir + "models/";
  Models& m = in->models;
  const std::pair<const char*, std::vector<uint8_t>*> files[] = {
      {"chs_pre.bin", &m.chsPre},     {"chs_lda.bin", &m.chsLda},       {"codebooks.bin", &m.codebooks},
      {"chs_first.bin", &m.chsFirst}, {"chs_second.bin", &m.chsSecond}, {"chs_radius.bin", &m.chsRadius}};
  for (const auto& [name, model] : files) {
    if (!ReadModel(models + name, model, error)) return false;
  }
  return true;
}

}  // namespace

bool LoadInputs(const std::string& folder, Inputs* in, std::string* error) {
  const std::string dir = folder + "/";
  if (!ReadLines(dir + "words.txt", &in->words, error)) return false;
  if (!ReadLines(dir + "pinyin.txt", &in->pinyin, error)) return false;
  if (!ReadPairs(dir + "bigrams.txt", &in->bigrams, error)) return false;
  if (!ReadPairs(dir + "trad.txt", &in->tradPairs, error)) return false;
  return ReadEnglish(dir, in, error) && ReadChinese(dir, in, error);
}

bool LoadEnglish(const std::string& folder, Inputs* in, std::string* error) {
  in->models.engFirst.clear();
  in->models.engSecond.clear();
  in->models.engLda.clear();
  in->models.engPre.clear();
  return ReadEnglish(folder + "/", in, error);
}

bool LoadChinese(const std::string& folder, Inputs* in, std::string* error) {
  in->chsCodes.clear();
  return ReadChinese(folder + "/", in, error);
}

bool LoadCharPairs(const std::string& path, std::vector<std::pair<uint16_t, uint16_t>>* pairs, std::string* error) {
  pairs->clear();
  return ReadPairs(path, pairs, error);
}

}  // namespace carddata
