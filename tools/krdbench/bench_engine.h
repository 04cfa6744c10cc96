// The card engine as the benchmarks drive it: the host's blocks, the
// classifier file, a picture in, the result lines and the engine's own
// records out.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine_trace.h"
#include "krd/krd_api.h"
#include "records/card_records.h"

struct Reading {
  int32_t type;
  std::u32string text;
};

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using Block = std::unique_ptr<uint8_t[], FreeDeleter>;

struct BenchEngine {
  std::vector<uint8_t> data;
  Block dataBlock, para, work, color;
  std::unique_ptr<ResultText> text = std::make_unique<ResultText>();
  std::unique_ptr<ResultImage> image = std::make_unique<ResultImage>();
  LayoutLines found;  // the lines of line finding, for the stage that lost a field

  // Reads the classifier file: "", or a message that names the file and
  // why it cannot be read or is refused. The engine then keeps its layout
  // watcher on `found`: keep this object where it is.
  std::string Prepare(const std::string& path);
  // A 1600 x 1200 picture, top row first; it goes in bottom row first, as
  // the bridge passes it.
  int32_t Recognize(const std::vector<uint8_t>& gray);

  const EnginePara& Para() const { return *reinterpret_cast<const EnginePara*>(para.get()); }
  // The turn the engine found for the text, 0, 90, 180 or 270.
  int32_t Direction() const { return Para().layout.textDirection; }
  // The skew it found, in degrees.
  double Skew() const { return Para().layout.skew / 2.0; }
  std::vector<Reading> Lines() const;
};
