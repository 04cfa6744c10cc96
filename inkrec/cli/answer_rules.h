// What every answer of the engine promises, whatever the ink, taken from the
// language tables and result codes of the reference: each character is one
// the list reads, no candidate is empty or given twice, success delivers a
// candidate, and the lines that read nothing whatever the ink (ids 30 and
// 31, lone jamo asked for Hangul lines alone) are not recognised.
#pragma once
#include <string>
#include <vector>
#include "cli/answer_readings.h"

// Every rule the answer to a reading with `modes` as one character (type 0)
// or a line (type 1) breaks, each a sentence that names the candidate and
// the character; none when it keeps them all.
std::vector<std::string> BrokenRules(const std::vector<QHWRMode>& modes, i32 type, const Answer& answer);

// Every rule that `fewer`, the answer to a reading asked for `asked`
// candidates, breaks against `most`, the answer to the same reading asked
// for 20: on the stroke-model engine one character answers the first
// candidates of 20 whatever the count, and a line its first string.
std::vector<std::string> BrokenCountRules(const std::vector<QHWRMode>& modes, i32 type, i32 asked, const Answer& fewer,
                                          const Answer& most);
