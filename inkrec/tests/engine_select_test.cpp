/*
 * Checks how a list of QHWRMode entries, each a language id with option bits, decides the engine
 * number from GetEngineType and the mode word that HSetRecogMode leaves in the global _recomode.
 * It also pins the error codes for a null or empty list.
 */
#include <gtest/gtest.h>
#include <vector>
#include "engine/rel/source/wrapper/extramodule.h"
#include "engine/rel/source/wrapper/qhwr_hw.h"
#include "engine/rel/source/wrapper/qhwr_tavik.h"

namespace {

TEST(EngineSelect, AnyTemplateLanguageTakesTheWholeList) {
  struct Case {
    const char* what;
    i32 type;
    std::vector<QHWRMode> modes;
    u32 engine;
  };
  // Type and options work together: language 0 with option 0x80 gives engine 5 under type 1 but
  // stays at 1 under type 0.
  const std::vector<Case> cases = {
      {"Latin letters", 0, {{0, 0x4 | 0x8}}, 1},
      {"Korean", 0, {{101, 0x110}}, 1},
      {"digits with simplified Chinese", 0, {{130, 0}, {104, 0}}, 8},
      {"hiragana", 0, {{112, 0}}, 8},
      {"id 125", 0, {{125, 0}}, 8},
      {"id 153", 0, {{153, 0}}, 8},
      {"id 115 is not a template language", 0, {{115, 0}}, 1},
      {"string with option 0x80", 1, {{0, 0x84}}, 5},
      {"one character with option 0x80", 0, {{0, 0x84}}, 1},
      {"template string with option 0x80", 1, {{104, 0x80}}, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetEngineType(&c.type, c.modes.data(), static_cast<i32>(c.modes.size())), c.engine) << c.what;
  }
  const i32 type = 0;
  EXPECT_EQ(GetEngineType(&type, nullptr, 0), 1u);
  EXPECT_EQ(GetEngineType(&type, nullptr, 1), 3u);
}

TEST(EngineSelect, TemplateModeWordFromTheList) {
  struct Case {
    std::vector<QHWRMode> modes;
    u32 mode;
  };
  const std::vector<Case> cases = {
      {{{103, 0}}, 0x3F},  {{{108, 0}}, 0x3F},          {{{130, 0}}, 0x100},
      {{{0, 0xC}}, 0x600}, {{{112, 0x10000}}, 0x40040}, {{{106, 0x20000}, {127, 0}}, 0x80A0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HSetRecogMode(c.modes.data(), static_cast<i32>(c.modes.size())), 0u);
    // Read straight after the call, because the next case overwrites this global.
    EXPECT_EQ(_recomode, c.mode);
  }
  const QHWRMode m = {104, 0};
  // The low digit tells the cause, 2 for a null list and 6 for a zero count; the high digit tells
  // the two setters apart.
  EXPECT_EQ(HSetRecogMode(nullptr, 1), 0x80000002u);
  EXPECT_EQ(HSetRecogMode(&m, 0), 0x80000006u);
  EXPECT_EQ(MSetRecogMode(nullptr, 1), 0x10000002u);
  EXPECT_EQ(MSetRecogMode(&m, 0), 0x10000006u);
}

}  // namespace
