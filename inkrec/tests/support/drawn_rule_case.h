// A shape rule shown a drawn letter, with the code it must answer.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "drawn_letter.h"

struct DrawnRuleCase {
  const char* name;
  i32 (*rule)(FetStroke*);
  const DrawnLetter* letter;
  i32 answer;
};

// Each rule runs on its own copy of the letter, since rules fill box fields.
inline void ExpectDrawnAnswers(std::initializer_list<DrawnRuleCase> cases) {
  for (const DrawnRuleCase& c : cases) {
    DrawnLetter d = *c.letter;
    EXPECT_EQ(c.rule(d.fet), c.answer) << c.name << "\n" << Describe(d);
  }
}
