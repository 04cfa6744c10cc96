// The HMM model as plain data, and its byte layout: the header, the offset
// table and the tables T0..T8 in order, little-endian.
#pragma once
#include <array>
#include <vector>

#include "core/types.h"
#include "template/hw_hmm.h"

namespace hwhmm {

struct Component {
  u16 a = 0;
  u16 b = 0;
  std::vector<u8> transitionClass;        // one per state
  std::vector<std::vector<u8>> emission;  // one table per state, emissionLength costs
};

struct Variant {
  std::vector<u16> components;
  std::vector<u8> connectors;  // components - 1 bytes: low four bits table, high four bits transition pair / 16
};

struct Character {
  u16 code = 0;
  std::vector<Variant> variants;
};

struct NormRow {
  u16 mean = 0;
  u16 offset = 0;
  u16 scale = 0;
};

struct ModelSpec {
  std::array<char, 26> text{};
  u32 componentBits = 2;
  u32 verifyBits = 2;
  std::array<u32, 3> shapeScales = {10, 10, 10};
  u32 penaltyWeight = 1;
  std::array<NormRow, 76> normalisation{};
  u32 curvatureWeight = 3;
  u32 hasConnectors = 1;
  u32 variantLayout = 1;
  u32 deviationMode = 0;
  u32 componentFrameBytes = 1;
  u32 verifyFrameBytes = 1;
  u32 emissionLength = kSymbols;
  u32 connectorEmissionLength = kSymbols;
  std::array<NormRow, 76> fill{};
  u32 verifyAnswer = 210;
  u32 costFloor = 29000;
  u32 groupStep = 0;
  std::array<u8, 360> angleMap{};
  std::array<u16, 16> angleThresholds{};
  std::array<u16, 16> lengthThresholds{};
  std::array<std::array<i16, 2>, kCodebookEntries> codebook{};
  std::vector<Component> components;
  std::vector<std::vector<u8>> connectorTables;                   // 16 tables
  std::array<std::array<u8, 2>, kTransitionPairs> transitions{};  // {stay, leave}
  std::vector<Character> characters;                              // ascending codes
  std::vector<u8> sites;                                          // 65,536 bytes, or empty
  // Local-shape codebook at T13: 64 {aspect, length ratio, straightness}, or empty.
  std::vector<std::array<i16, 3>> shapeCodebook;
};

// atan(k / 128) in whole degrees, rounded, for k = 0..128.
std::array<u8, 129> ArctangentTable();

std::vector<u8> WriteModel(const ModelSpec& spec);

}  // namespace hwhmm
