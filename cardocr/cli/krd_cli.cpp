// krd-cli: runs the card engine on one 1600 x 1200 picture the way the JNI
// bridge does, and prints the result as one JSON object.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "input_file.h"
#include "krd/krd_api.h"
#include "output_file.h"
#include "pnm_picture.h"

namespace {

constexpr int kWidth = KRD_IMAGE_WIDTH;
constexpr int kHeight = KRD_IMAGE_HEIGHT;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using Block = std::unique_ptr<uint8_t[], FreeDeleter>;

Block Allocate(size_t bytes) { return Block(static_cast<uint8_t*>(std::aligned_alloc(16, (bytes + 15) / 16 * 16))); }

[[noreturn]] void Fail(int exitCode, const std::string& message) {
  std::fprintf(stderr, "krd-cli: %s\n", message.c_str());
  ExitProgram(exitCode);
}

// Memory that ran out, said as the runtime says it; the caller returns
// the status, giving back what it holds.
int ReportOutOfMemory() {
  std::fputs("krd-cli: out of memory\n", stderr);
  return 1;
}

// Where the classifier file lies when --data names none: in an installed
// package's data folder (KRD_INSTALLED_DATA, relative to the program's own
// folder), else where the device keeps it.
constexpr char kDeviceData[] = "/system/etc/ClassifierCard.dat";

std::string DefaultDataPath() {
  std::vector<std::string> places;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) places.push_back((self.parent_path() / KRD_INSTALLED_DATA).lexically_normal().string());
  places.push_back(kDeviceData);
  for (const std::string& place : places) {
    if (std::filesystem::exists(place, error)) return place;
  }
  std::string tried;
  for (const std::string& place : places) tried += (tried.empty() ? "" : " nor at ") + place;
  Fail(kExitFileError, "no classifier data file at " + tried + "; name one with --data FILE");
}

// Room for a picture's header with its comments and for bytes after its
// pixels; a file longer than its pixels and this is no picture of ours.
constexpr size_t kPictureExtraRoom = size_t{1} << 20;

size_t PictureRoom(int channels) { return static_cast<size_t>(kWidth) * kHeight * channels + kPictureExtraRoom; }

// A picture of the engine's frame size, or the reason it is refused. The
// file is read once, so that a pipe will do, up to one byte past the room of
// the largest picture the kind takes; the header is judged before the
// length, so that a picture of another kind or size is named as such rather
// than as too long.
PnmPicture ReadPicture(const std::string& path, PnmKind kind) {
  const size_t room = PictureRoom(kind == PnmKind::kGray ? 1 : 3);
  std::string bytes;
  unsigned long long fileSize = 0;
  if (std::string error = ReadInputHead(path, room + 1, &bytes, &fileSize); !error.empty()) Fail(kExitFileError, error);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (bytes.size() > room) {
    const std::string badHeader = CheckPnmHeader(data, bytes.size(), kind, kWidth, kHeight);
    if (!badHeader.empty() && badHeader != kPnmCutShort) Fail(kExitFileError, path + ": " + badHeader);
  }
  PnmPicture picture;
  const std::string bad = ParsePnm(data, bytes.size(), kind, kWidth, kHeight, &picture);
  if (!bad.empty() && bytes.size() <= room) Fail(kExitFileError, path + ": " + bad);
  // A gray picture has less room than a colour one.
  const size_t limit = bad.empty() ? PictureRoom(picture.channels) : room;
  if (bytes.size() > limit) Fail(kExitFileError, InputTooLong(path, fileSize, limit));
  return picture;
}

// The engine takes its pictures bottom row first.
void CopyFlipped(const uint8_t* src, uint8_t* dst, int rowBytes, int rows) {
  for (int r = 0; r < rows; r++)
    std::memcpy(dst + static_cast<size_t>(rows - 1 - r) * rowBytes, src + static_cast<size_t>(r) * rowBytes,
                static_cast<size_t>(rowBytes));
}

void SwapRedBlue(uint8_t* pixels, size_t count) {
  for (size_t i = 0; i < count; i++) std::swap(pixels[3 * i], pixels[3 * i + 2]);
}

std::string Utf8(const uint16_t* text, int units) {
  std::string out;
  for (int i = 0; i < units && text[i] != 0; i++) {
    const uint16_t c = text[i];
    if (c == '"' || c == '\\')
      out += '\\', out += static_cast<char>(c);
    else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0x800)
      out += static_cast<char>(0xC0 | c >> 6), out += static_cast<char>(0x80 | (c & 0x3F));
    else
      out += static_cast<char>(0xE0 | c >> 12), out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
          out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

const char* FieldName(int32_t type) {
  static const char* const kNames[] = {
      "name", "given name", "family name", "telephone", "home telephone", "fax",   "mobile", "e-mail",
      "web",  "title",      "company",     "address",   "postcode",       "other", "QQ id",  "MSN id"};
  return type >= 0 && type < static_cast<int32_t>(std::size(kNames)) ? kNames[type] : "unknown";
}

// One result line to a row, so that a reader sees the card's fields. The
// text is made whole before a byte of it is printed: memory that runs out
// meanwhile leaves standard output without a cut-short answer.
void PrintJson(std::FILE* to, int code, const ResultText& r) {
  const bool ok = code == 1;
  const auto number = [](int n) { return std::to_string(n); };
  std::string json = "{\"result\": " + number(code) + ", \"corners\": [";
  for (int i = 0; i < 4; i++)
    json += (i ? ", [" : "[") + number(ok ? r.roiCornerX[i] : 0) + ", " + number(ok ? r.roiCornerY[i] : 0) + "]";
  json += "], \"roi\": " + number(ok ? r.flgROI : 0) + ", \"lines\": [";
  const int lines = ok ? std::min(std::max(r.lineNum, 0), static_cast<int>(KRD_RESULT_LINES)) : 0;
  for (int i = 0; i < lines; i++) {
    json += std::string(i ? "," : "") + "\n  {\"type\": " + number(r.itemType[i]) + ", \"field\": \"" +
            FieldName(r.itemType[i]) + "\", \"text\": \"" + Utf8(r.itemText[i], KRD_RESULT_LINE_UNITS) +
            "\", \"x\": " + number(r.itemPos[i][0]) + ", \"y\": " + number(r.itemPos[i][1]) +
            ", \"w\": " + number(r.itemPos[i][2]) + ", \"h\": " + number(r.itemPos[i][3]) + "}";
  }
  json += lines > 0 ? "\n]}\n" : "]}\n";
  std::fputs(json.c_str(), to);
}

// Why a card was not read, by the engine's result.
const char* NotReadReason(int code) {
  switch (code) {
    case -1: return "no text lines the engine could read";
    case -2: return "a misaligned buffer";
    case -3: return "no usable edges in the picture";
    case -4: return "the picture is too dark";
    case -6: return "a skew too large, or no layout the engine knows";
    default: return "an unknown result";
  }
}

const char kUsage[] =
    "usage: krd-cli [--data FILE] [--gray PICTURE.pgm] [--crop OUT.ppm] [--] PICTURE\n"
    "  PICTURE      1600 x 1200 binary PPM (P6) or PGM (P5, gray) of maxval 255, or\n"
    "               /dev/stdin for one piped in; netpbm makes one of any JPEG photo:\n"
    "               jpegtopnm photo.jpg | pamscale -width 1600 -height 1200 >card.pnm\n"
    "  --data FILE  classifier data (default: " KRD_INSTALLED_DATA
    " beside the program,\n"
    "               else /system/etc/ClassifierCard.dat)\n"
    "  --gray FILE  gray picture (P5 PGM, 1600 x 1200) to give the engine instead\n"
    "               of the picture's own (a colour picture's luma)\n"
    "  --crop FILE  write the cropped upright card as PPM; a file it cannot write\n"
    "               is left as it was (or its old bytes are kept in the file the\n"
    "               message names); a kill may leave a .halcyon-* file beside it\n"
    "               (or in $TMPDIR) holding the old or the new bytes\n"
    "Prints the result as JSON (on standard error when the crop would overwrite\n"
    "standard output's file) and, when no card is read, why on standard error.\n"
    "Exits 0 when a card is read, 1 when none is (or memory runs out), 2 on a\n"
    "usage error, 3 when a file cannot be read, is not of its kind or cannot be\n"
    "written (standard output too).\n";

constexpr Option kOptions[] = {
    {"--data", Option::kFileValue}, {"--gray", Option::kFileValue}, {"--crop", Option::kFileValue}};

int Run(const CommandLine& cli) {
  std::string dataPath = cli.Value("--data", "");
  const std::string grayPath = cli.Value("--gray", "");
  const std::string cropPath = cli.Value("--crop", "");
  if (cli.Operands().empty()) cli.UsageError("no picture given");
  if (cli.Operands().size() > 1) cli.UsageError("only one picture at a time");
  const std::string picturePath = cli.Operands()[0];

  // A gray picture is the engine's gray picture itself, and in colour each
  // of its pixels three times.
  const PnmPicture picture = ReadPicture(picturePath, PnmKind::kColourOrGray);
  std::vector<uint8_t> rgb, gray;
  if (picture.channels == 1) {
    gray = picture.pixels;
    rgb.reserve(gray.size() * 3);
    for (const uint8_t g : gray) rgb.insert(rgb.end(), 3, g);
  } else {
    rgb = picture.pixels;
    gray.resize(static_cast<size_t>(kWidth) * kHeight);
    for (size_t i = 0; i < gray.size(); i++)
      gray[i] = static_cast<uint8_t>((299 * rgb[3 * i] + 587 * rgb[3 * i + 1] + 114 * rgb[3 * i + 2] + 500) / 1000);
  }
  if (!grayPath.empty()) gray = ReadPicture(grayPath, PnmKind::kGray).pixels;

  const bool dataGiven = !dataPath.empty();
  if (!dataGiven) dataPath = DefaultDataPath();
  auto dataFail = [&](const std::string& message) {
    Fail(kExitFileError, dataGiven ? message : message + "; name another with --data FILE");
  };
  std::string dataBytes;
  const std::string dataError = ReadInputFile(dataPath, KRD_CLASSIFIER_DATA_SIZE, &dataBytes);
  if (!dataError.empty()) dataFail(dataError);
  // One byte too many is named by its size, and so is one too few.
  constexpr size_t kDataSize = KRD_CLASSIFIER_DATA_SIZE;
  if (dataBytes.size() < kDataSize) {
    dataFail(dataPath + ": too short (" + std::to_string(dataBytes.size()) +
             " bytes; a classifier data file has exactly " + std::to_string(kDataSize) + ")");
  }
  Block data = Allocate(dataBytes.size());
  Block para = Allocate(KRD_ENGINE_PARA_SIZE);
  const size_t workSize = static_cast<size_t>(kWidth) * kHeight + KRD_WORK_GRAY_OFFSET;
  Block work = Allocate(workSize);
  const size_t colorSize = static_cast<size_t>(kWidth) * kHeight * 3;
  Block color = Allocate(colorSize);
  if (!data || !para || !work || !color) return ReportOutOfMemory();
  std::memcpy(data.get(), dataBytes.data(), dataBytes.size());

  ClassifierInfo classifier{reinterpret_cast<EnginePara*>(para.get()), data.get(),
                            static_cast<int32_t>(dataBytes.size())};
  if (PrepareClassifier(&classifier) != 1) dataFail(dataPath + ": not a valid classifier data file");

  CopyFlipped(gray.data(), work.get() + KRD_WORK_GRAY_OFFSET, kWidth, kHeight);
  CopyFlipped(rgb.data(), color.get(), kWidth * 3, kHeight);
  SwapRedBlue(color.get(), static_cast<size_t>(kWidth) * kHeight);

  auto text = std::make_unique<ResultText>();
  auto image = std::make_unique<ResultImage>();
  CardInfo card{reinterpret_cast<EnginePara*>(para.get()), work.get(), color.get(), kWidth, kHeight};
  ResetProcessRate();
  // The engine's -1 is also its answer to memory that runs out, which it
  // tells apart by errno.
  errno = 0;
  const int code = RecognizeOneImage(&card, text.get(), image.get());
  const bool outOfMemory = code == -1 && errno == ENOMEM;
  // Standard output that is the crop's own file would be overwritten by it.
  std::optional<OutputFile> crop;
  if (!cropPath.empty()) crop.emplace(cropPath);
  PrintJson(crop ? crop->AnswerStream() : stdout, code, *text);
  if (outOfMemory) return ReportOutOfMemory();
  if (code != 1) std::fprintf(stderr, "krd-cli: no card read (result %d: %s)\n", code, NotReadReason(code));

  if (!cropPath.empty()) {
    if (code != 1) Fail(1, "no card was recognised, so there is no crop to write");
    const int w = text->imageRoiWidth, h = text->imageRoiHeight;
    SwapRedBlue(color.get(), static_cast<size_t>(w) * h);
    std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    ppm.append(reinterpret_cast<const char*>(color.get()), static_cast<size_t>(w) * h * 3);
    const std::string error = crop->Write(ppm);
    if (!error.empty()) Fail(kExitFileError, error);
  }
  return code == 1 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, kUsage, kOptions);
  cli.RunMain([&] { return Run(cli); });
}
