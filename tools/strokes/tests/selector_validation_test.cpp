#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/model_table.h"
#include "selector_validation.h"

namespace strokes {
namespace {

// A freshly built table need not have the compiled-in layout: the engine
// reads it while the run lasts and has its own table back afterwards,
// untouched.
TEST(SelectorValidation, TriesATableOfAnotherLayoutAndGivesTheEngineItsOwnBack) {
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

  const SelectorReport report = ValidateSelectorBits(SourceData{}, BuildOptions{}, &tables);
  EXPECT_EQ(report.tried, 0);
  EXPECT_EQ(GetModelTable(kKindAlnum), alnum);
  EXPECT_EQ(std::vector<u8>(alnum->data, alnum->data + alnum->size), before);
  EXPECT_EQ(tables[0].templates[0].flags, 0);
}

TEST(SelectorValidation, RefusesATableTheEngineHasNoNameFor) {
  BuiltTable unknown;
  unknown.spec.name = "runic";
  std::vector<BuiltTable> tables = {unknown};
  EXPECT_THROW(ValidateSelectorBits(SourceData{}, BuildOptions{}, &tables), std::runtime_error);
}

}  // namespace
}  // namespace strokes
