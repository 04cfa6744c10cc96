// A small template model that recognises the shapes it was built from: a
// fixed pseudo-random projection to 16 bytes and one plain template per
// sample ink, carrying its code. Range row 0 (mode 0x1) enables them all.
#pragma once
#include <vector>

#include "core/types.h"
#include "hw_model_writer.h"

struct HWSample {
  std::vector<u16> ink;
  u16 code;
};

// edit runs on the writer before the templates are added.
std::vector<u8> HWRecogniserModel(const std::vector<HWSample>& samples, void (*edit)(HWModelWriter&) = nullptr);
