// Result records written line by line in a test.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "records/card_records.h"

struct TestLine {
  i32 type;
  std::u16string text;
};

std::unique_ptr<ResultText> MakeResult(const std::vector<TestLine>& lines);
std::u16string LineText(const ResultText& r, i32 index);
