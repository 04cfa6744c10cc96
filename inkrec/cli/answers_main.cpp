// inkrec-answers: reads every sample ink at every size under every language
// list, as one character and as a line, and checks the answers against the
// rules every answer keeps, with 20, 10 and 1 candidates asked (--rules),
// compares them with a committed table
// of answers, naming every row that differs (--check), or writes that table
// anew (--write).
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include "cli/answer_rules.h"
#include "cli/json_out.h"
#include "command_line.h"
#include "input_file.h"
#include "output_file.h"

namespace {

const char kUsage[] =
    "usage: inkrec-answers (--rules | --check TABLE | --write TABLE) [--] SAMPLE_DIR\n"
    "  SAMPLE_DIR     the folder of the sample inks (samples/ink of the source tree)\n"
    "  --rules        names every answer that breaks a rule of the answers\n"
    "  --check TABLE  names every row of the answer table TABLE whose answer moved\n"
    "  --write TABLE  writes the answer table TABLE anew\n"
    "Exits 0 when every answer keeps the rules or the table holds, 1 when not,\n"
    "when a file cannot be read or written, or when memory runs out; 2 on a\n"
    "usage error. --write prints its note on standard error when the table goes\n"
    "to standard output.\n";

// The first candidates of each answer the table keeps.
constexpr size_t kTableCands = 5;

// A file that cannot be read or written ends the tool as it ends the
// build's other tools.
int FileError(const std::string& message) {
  std::cerr << "inkrec-answers: " << message << "\n";
  return 1;
}

std::string Code(u32 result) {
  std::ostringstream s;
  if (result != 0) s << "0x" << std::hex;
  s << result;
  return s.str();
}

// One row: ink, size, list, mode, result code, first candidates.
struct Row {
  std::string key;  // ink, size, list and mode, tab-separated
  std::string answer;
};

template <typename Visit>
std::string EachReading(const std::string& sampleDir, Visit visit) {
  std::vector<DrawnInk> inks;
  if (std::string error = DrawSamples(sampleDir, &inks); !error.empty()) return error;
  const std::vector<LanguageList> lists = AnswerLists();
  for (const DrawnInk& ink : inks) {
    for (const LanguageList& list : lists) {
      for (const i32 type : {0, 1}) {
        const std::string key = ink.ink + "\t" + ink.size + "\t" + list.name + "\t" + (type == 0 ? "char" : "line");
        visit(key, ink, list, type);
      }
    }
  }
  return "";
}

Row TableRow(const std::string& key, const Answer& a) {
  const size_t n = std::min(a.candidates.size(), kTableCands);
  return {key, Code(a.result) + "\t" + JsonStrings({a.candidates.begin(), a.candidates.begin() + n})};
}

std::string TableText(const std::vector<Row>& rows) {
  std::string text =
      "# The answers of inkrec-answers' readings: ink, size, list, mode, result, first candidates.\n"
      "# Written by scripts/answer-table.sh; a change that moves an answer shows here.\n";
  for (const Row& r : rows) text += r.key + "\t" + r.answer + "\n";
  return text;
}

// key -> answer of each row of a table's text.
std::map<std::string, std::string> ParseTable(const std::string& text) {
  std::map<std::string, std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    size_t cut = std::string::npos;
    for (int field = 0, from = 0; field < 4; ++field, from = static_cast<int>(cut) + 1) {
      if ((cut = line.find('\t', from)) == std::string::npos) break;
    }
    if (cut == std::string::npos) continue;
    rows[line.substr(0, cut)] = line.substr(cut + 1);
  }
  return rows;
}

std::string Readable(const std::string& key) {
  std::string s = key;
  for (char& c : s) {
    if (c == '\t') c = ' ';
  }
  return s;
}

// Each reading is read with the most candidates, the table's count and
// one, so that the rules see what a smaller count answers too.
constexpr i32 kRuleCounts[] = {kMostCands, kAnswerCands, 1};

int CheckRules(const std::string& sampleDir) {
  size_t readings = 0;
  size_t broken = 0;
  const std::string error =
      EachReading(sampleDir, [&](const std::string& key, const DrawnInk& ink, const LanguageList& list, i32 type) {
        Answer most;
        for (const i32 asked : kRuleCounts) {
          const Answer a = ReadInk(ink, list, type, asked);
          std::vector<std::string> rules = BrokenRules(list.modes, type, a);
          if (asked == kMostCands) {
            most = a;
          } else {
            for (std::string& rule : BrokenCountRules(list.modes, type, asked, a, most)) rules.push_back(rule);
          }
          ++readings;
          const std::string at = Readable(key) + ", " + std::to_string(asked) + " asked: ";
          for (const std::string& rule : rules) std::cout << at << rule << "\n";
          broken += !rules.empty();
        }
      });
  if (!error.empty()) return FileError(error);
  std::cout << readings << " readings, " << broken << " break a rule\n";
  return broken == 0 ? 0 : 1;
}

int Table(const std::string& sampleDir, const std::string& tablePath, bool write) {
  std::string committed;
  if (!write) {
    if (std::string error = ReadInputFile(tablePath, size_t{64} << 20, &committed); !error.empty()) {
      return FileError(error);
    }
  }
  std::vector<Row> rows;
  const std::string error =
      EachReading(sampleDir, [&](const std::string& key, const DrawnInk& ink, const LanguageList& list, i32 type) {
        rows.push_back(TableRow(key, ReadInk(ink, list, type, kAnswerCands)));
      });
  if (!error.empty()) return FileError(error);
  if (write) {
    OutputFile output(tablePath);
    std::FILE* note = output.NoteStream();
    if (std::string e = output.Write(TableText(rows)); !e.empty()) return FileError(e);
    std::fprintf(note, "inkrec-answers: %zu rows written\n", rows.size());
    return 0;
  }
  std::map<std::string, std::string> old = ParseTable(committed);
  size_t moved = 0;
  for (const Row& r : rows) {
    const auto it = old.find(r.key);
    if (it == old.end()) {
      std::cout << Readable(r.key) << ": new row, " << Readable(r.answer) << "\n";
      ++moved;
      continue;
    }
    if (it->second != r.answer) {
      std::cout << Readable(r.key) << ": " << Readable(it->second) << " -> " << Readable(r.answer) << "\n";
      ++moved;
    }
    old.erase(it);
  }
  for (const auto& [key, answer] : old)
    std::cout << Readable(key) << ": row no longer read, was " << Readable(answer) << "\n";
  moved += old.size();
  std::cout << rows.size() << " readings, " << moved << " rows differ from " << tablePath << "\n";
  if (moved > 0) std::cout << "write the table anew with scripts/answer-table.sh once each move is meant\n";
  return moved == 0 ? 0 : 1;
}

}  // namespace

constexpr Option kOptions[] = {{"--rules"}, {"--check", Option::kFileValue}, {"--write", Option::kFileValue}};

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, kUsage, kOptions);
  if (cli.Options().size() != 1) cli.UsageError("give one of --rules, --check and --write");
  const GivenOption& action = cli.Options().front();
  const std::string_view name = action.option->name;
  const char* samples = cli.Operands(1, 1)[0];
  cli.RunMain(
      [&] { return name == "--rules" ? CheckRules(samples) : Table(samples, action.value, name == "--write"); });
}
