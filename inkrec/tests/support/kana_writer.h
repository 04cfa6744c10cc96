// Kana written for tests as the stroke data writes them ("x,y x,y / x,y" on
// a 0..100 box), read through the stroke-model engine's wrapper with the
// kana mode words that the API itself routes to the other engine.
#pragma once
#include <string>
#include <vector>

#include "core/ink.h"
#include "core/types.h"

using KanaStrokes = std::vector<std::vector<InkPoint>>;

// Points every few units along each polyline, scaled by scale and moved by
// (dx, dy).
KanaStrokes WriteKana(const std::string& shape, int scale = 2, int dx = 100, int dy = 100);
KanaStrokes Join(const KanaStrokes& a, const KanaStrokes& b);

// Starts the engine on a writing area 240 high around the written kana; stops it when gone.
class KanaEngine {
 public:
  KanaEngine();
  ~KanaEngine();
  KanaEngine(const KanaEngine&) = delete;
  KanaEngine& operator=(const KanaEngine&) = delete;

  // Candidate codes, best first; empty when nothing was recognised.
  std::vector<u16> Char(const KanaStrokes& ink, bool hiragana = true, bool katakana = true, int cands = 5);
  // One string per position's first candidate.
  std::u16string Sentence(const KanaStrokes& ink, int cands = 3);
};
