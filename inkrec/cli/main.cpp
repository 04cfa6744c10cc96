// inkrec-cli: recognises one ink file through the QHWR API and prints the
// answer as JSON.
#include <iostream>
#include <sstream>
#include "cli/ink_file.h"
#include "cli/json_out.h"
#include "cli/options.h"
#include "cli/result_candidates.h"
#include "command_line.h"
#include "core/qdf_dictionary.h"
#include "input_file.h"

namespace {

// Exits 1 when the engine refuses or recognises nothing, 3 on a file error.
constexpr int kExitNotRecognised = 1;

int fail(int exitCode, const std::string& message) {
  std::cerr << "inkrec-cli: " << message << "\n";
  return exitCode;
}

int file_error(const std::string& message) { return fail(kExitFileError, message); }

// Result codes as the reference writes them, tag and all: 0x10000001.
std::string hex(u32 code) {
  std::ostringstream s;
  s << "0x" << std::hex << code;
  return s.str();
}

// A code that means memory, from the interface or either engine, says so
// as memory that runs out anywhere else in the program does.
bool out_of_memory(u32 code) { return QHWR_CODE(code) == QHWR_OUT_OF_MEMORY; }

int api_error(const char* call, u32 code) {
  if (out_of_memory(code)) return fail(kExitNotRecognised, "out of memory");
  return fail(kExitNotRecognised, std::string(call) + " failed with code " + hex(code));
}

// The ink holds 2600 points at most, a few tens of kilobytes as text; a
// dictionary of ours is a few megabytes.
constexpr size_t kMaxInkBytes = size_t{1} << 20;
constexpr size_t kMaxDictBytes = size_t{64} << 20;

// "" when the block is a whole QDF dictionary, else what is wrong with it.
std::string check_dictionary(const std::string& block) {
  const u8* bytes = reinterpret_cast<const u8*>(block.data());
  const u32 size = static_cast<u32>(block.size());
  if (!IsQDF(bytes, size)) return "not a QDF word dictionary (it does not start with \"QDWR\")";
  QDFDICT view;
  QDF_SetMemory(&view, nullptr, 0, 2, 0);
  if (QDF_ReadDict(&view, bytes, static_cast<i32>(size)) != 0 || !QDF_IsValidDict(&view)) {
    return "a QDF word dictionary that is cut short or damaged";
  }
  return "";
}

// What QHWRSetAttribute points at, alive while the engine reads.
struct Attributes {
  explicit Attributes(const CliOptions& o) : type(o.type), modes(o.modes), cands(o.cands) {}
  i32 type;
  std::vector<QHWRMode> modes;
  i32 cands;
};

struct Refusal {
  const char* call = nullptr;
  u32 code = 0;
};

// Creates the engine and gives it the dictionary, the area and the list.
Refusal start_engine(const CliOptions& o, const std::string& dict, Attributes& a) {
  if (u32 r = QHWRCreate(); r != QHWR_OK) return {"Create", r};
  if (!o.dictPath.empty()) {
    const u8* block = reinterpret_cast<const u8*>(dict.data());
    if (u32 r = QHWRLoadDict(block, static_cast<u32>(dict.size()), nullptr); r != QHWR_OK) return {"LoadDict", r};
  }
  if (o.hasArea) {
    if (u32 r = QHWRSetWritingArea(o.area[0], o.area[1], o.area[2], o.area[3], 40); r != QHWR_OK) {
      return {"SetWritingArea", r};
    }
  }
  if (u32 r = QHWRSetAttribute(&a.type, a.modes.data(), static_cast<i32>(a.modes.size()), &a.cands); r != QHWR_OK) {
    return {"SetAttribute", r};
  }
  return {};
}

// False when the ink overflows the engine's buffer.
bool add_ink(const std::vector<Stroke>& strokes) {
  for (const Stroke& stroke : strokes) {
    for (const InkPoint& p : stroke) {
      if (QHWRAddPoint(p.x, p.y) != QHWR_OK) return false;
    }
    if (QHWREndStroke() != QHWR_OK) return false;
  }
  return true;
}

// The best answer to strokes read as o asks; empty when none.
std::u16string first_answer(const CliOptions& o, const std::string& dict, const std::vector<Stroke>& strokes) {
  Attributes a(o);
  std::vector<std::u16string> found;
  u16* result = nullptr;
  if (start_engine(o, dict, a).call == nullptr && add_ink(strokes) && QHWRecognize(&result) == QHWR_OK &&
      result != nullptr) {
    found = ResultCandidates(result, a.type, o.cands, a.cands);
  }
  QHWRClose();
  return found.empty() ? std::u16string() : found[0];
}

int run(const CliOptions& o) {
  std::string text;
  if (std::string error = ReadInputText(o.inkPath, kMaxInkBytes, &text); !error.empty()) return file_error(error);
  const InkParse ink = ParseInk(text);
  if (!ink.error.empty()) return file_error(o.inkPath + ": " + ink.error);
  // The engine only points at the dictionary, so it lives until the end.
  std::string dict;
  if (!o.dictPath.empty()) {
    if (std::string error = ReadInputFile(o.dictPath, kMaxDictBytes, &dict); !error.empty()) return file_error(error);
    if (std::string error = check_dictionary(dict); !error.empty()) return file_error(o.dictPath + ": " + error);
  }

  Attributes a(o);
  if (const Refusal refused = start_engine(o, dict, a); refused.call != nullptr) {
    return api_error(refused.call, refused.code);
  }
  if (!add_ink(ink.strokes)) return file_error(o.inkPath + ": " + InkBufferOverflow(ink.strokes));
  u16* result = nullptr;
  const u32 r = QHWRecognize(&result);
  std::vector<std::u16string> found;
  if (r == QHWR_OK && result != nullptr) found = ResultCandidates(result, a.type, o.cands, a.cands);
  const bool strokeModel = (QHWREngineType() & QHWR_ENGINE_TAVIK) != 0;
  std::cout << ResultJson(r, found) << "\n";
  QHWRClose();
  if (out_of_memory(r)) return fail(kExitNotRecognised, "out of memory");
  if (r != QHWR_OK) fail(kExitNotRecognised, "nothing recognised (result " + hex(r) + ")");
  // Why a list reads nothing comes first, then the likely causes, also of
  // an answer read with options the ink did not need: standard error only,
  // the answer and the exit status stay.
  const bool readNothing = QHWR_CODE(r) == QHWR_NOT_RECOGNIZED;
  const LineReader readPart = [&](const std::vector<Stroke>& part) { return first_answer(o, dict, part); };
  const std::vector<std::string> hints = {OneCharacterIdHint(o, !strokeModel),
                                          readNothing ? NoCharacterListHint(o, !strokeModel) : "",
                                          readNothing ? MissingClassFlags(o, !strokeModel) : "",
                                          strokeModel ? TooMuchInkHint(o, ink.strokes, readNothing) : "",
                                          CutLineHint(o, ink.strokes, found, readPart),
                                          SentenceHint(o, ink.strokes),
                                          OptionsLineHint(o, ink.options)};
  for (const std::string& hint : hints) {
    if (!hint.empty()) std::cerr << "inkrec-cli: " << hint << "\n";
  }
  return r == QHWR_OK ? 0 : kExitNotRecognised;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, kUsage, kCliOptions);
  const CliParse parse = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parse.error.empty()) cli.UsageError(parse.error);
  cli.RunMain([&] { return run(parse.options); });
}
