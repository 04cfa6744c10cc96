#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/model_table.h"
#include "selector_validation.h"

namespace strokes {
namespace {

// A table the engine cannot take in place of its own: it must be refused
// before anything is copied, and the compiled-in table must read as before.
TEST(SelectorValidation, RefusesATableWhoseLayoutDiffersAndLeavesTheEngineAlone) {
  const ModelTable* alnum = GetModelTable(kKindAlnum);
  ASSERT_NE(alnum, nullptr);
  const std::vector<u8> before(alnum->data, alnum->data + alnum->size);

  BuiltTable small;
  small.spec.name = "alnum";
  small.spec.counts = {1, 0, 0, 0, 0, 0};
  Template t;
  t.code = '-';
  t.strokes = 1;
  t.preMask = {0xFFFF};
  t.xy.resize(1);
  small.templates = {t};
  std::vector<BuiltTable> tables = {small};

  EXPECT_THROW(ValidateSelectorBits(SourceData{}, BuildOptions{}, &tables), std::runtime_error);
  EXPECT_EQ(std::vector<u8>(alnum->data, alnum->data + alnum->size), before);
  EXPECT_EQ(tables[0].templates[0].flags, 0);
}

}  // namespace
}  // namespace strokes
