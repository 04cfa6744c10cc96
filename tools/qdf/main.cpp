// qdf-write: writes a QDF word dictionary from a UTF-8 word list, one word a
// line. Words the chosen character width cannot hold are left out.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include "command_line.h"
#include "input_file.h"
#include "output_file.h"
#include "qdf_writer.h"

namespace {

// Strict UTF-8 to UTF-16 within the BMP; nullopt for anything else.
std::optional<std::u16string> Utf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const u8 b = static_cast<u8>(s[i]);
    // The lead byte gives the count of continuation bytes. A stray continuation byte (0x80 to
    // 0xBF) and a lead of 0xF0 or above, whose character would need a surrogate pair, both give
    // -1.
    int n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : -1;
    // The -1 is tested first, so it never enters the index sum; i + n is the sequence's last byte
    // and must lie inside the string.
    if (n < 0 || i + n >= s.size()) return std::nullopt;
    u32 cp = n == 0 ? b : n == 1 ? (b & 0x1F) : (b & 0x0F);
    for (int k = 1; k <= n; ++k) {
      const u8 c = static_cast<u8>(s[i + k]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: E5 BC A0 goes 0x5, 0x17C, 0x5F20.
      cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses overlong forms, such as C0 80 for U+0000, and encoded surrogates, so each unit
    // pushed is a whole character.
    if ((n == 1 && cp < 0x80) || (n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)))) return std::nullopt;
    out.push_back(static_cast<char16_t>(cp));
    i += n + 1;
  }
  return out;
}

// A list of every word of a language is a few megabytes.
constexpr size_t kMaxListBytes = size_t{64} << 20;

const char kUsage[] =
    "usage: qdf-write [--bytes 1|2] [--] WORDS.txt OUT.qdf\n"
    "  WORDS.txt    a UTF-8 word list, one word a line, at most 64 MiB\n"
    "  OUT.qdf      the QDF word dictionary to write (inkrec-cli --dict reads it)\n"
    "  --bytes 1|2  bytes a character: 1 (default) holds characters up to U+00FF,\n"
    "               2 any of the BMP\n"
    "Words longer than 10 characters, duplicates, empty lines and words the width\n"
    "cannot hold are left out and counted. Prints a summary (on standard error\n"
    "when the dictionary goes to standard output). Exits 0 when the dictionary is\n"
    "written, 1 when the list cannot be read, is too long or is not UTF-8 text of\n"
    "the BMP, or the dictionary cannot be written (the file it would replace is\n"
    "left as it was, or its old bytes are kept in the file the message names),\n"
    "2 on a usage error. A kill may leave a .halcyon-* file beside OUT.qdf (or\n"
    "in $TMPDIR) holding the old or the new bytes.\n";

constexpr Option kOptions[] = {{"--bytes", Option::kValue}};

int Run(const CommandLine& cli) {
  const u8 charBytes = static_cast<u8>(cli.IntOption("--bytes", 1, 2, 1));
  const std::vector<const char*>& names = cli.Operands();
  // UsageError has to end the run here, as names is indexed below without another check.
  if (names.size() != 2) cli.UsageError("wants WORDS.txt OUT.qdf");
  const char* const list = names[0];
  const char* const out = names[1];
  std::string text;
  if (const std::string error = ReadInputText(list, kMaxListBytes, &text); !error.empty()) {
    std::fprintf(stderr, "qdf-write: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::u16string> words;
  size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    // A last line without a newline ends at the text's size; start then passes the end and the
    // loop stops. A final newline adds no empty line.
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto word = Utf16(line);
    if (!word) {
      // One bad line fails the whole run, before the output is opened. The number counts empty
      // lines too, so it matches an editor's.
      std::fprintf(stderr, "qdf-write: %s line %d is not UTF-8 text of the BMP\n", list, number);
      return 1;
    }
    // Nothing is filtered here: an empty line goes in as an empty word, and the left-out count
    // printed below is the writer's.
    words.push_back(*word);
  }
  const QdfBuild built = QdfWrite(std::move(words), charBytes);
  OutputFile output(out);
  // The dictionary itself may go to standard output, where a summary would mix with its bytes, so
  // output picks the stream.
  std::FILE* summary = output.NoteStream();
  const std::string error = output.Write(ByteView(built.block));
  if (!error.empty()) {
    std::fprintf(stderr, "qdf-write: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(summary, "qdf-write: %zu word%s, %zu left out, %zu bytes\n", built.written,
               built.written == 1 ? "" : "s", built.skipped, built.block.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cli(argc, argv, kUsage, kOptions);
  cli.RunMain([&] { return Run(cli); });
}
