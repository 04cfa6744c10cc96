// Letters as written on a 0..140 pad, y downward, through their corners: the
// shapes the small-letter rules are shown.
#pragma once
#include "drawn_letter.h"

extern const DrawnLetter kA;
extern const DrawnLetter kU;
extern const DrawnLetter kC;
// The tail of this 'q' flicks up to the right.
extern const DrawnLetter kQ;
// A printed 'a', begun with the arch over its top.
extern const DrawnLetter kA2;
// A 'g' with a small head over a long tail.
extern const DrawnLetter kGSmall;
extern const DrawnLetter kG;
extern const DrawnLetter kS;
extern const DrawnLetter kY;
extern const DrawnLetter kR;
extern const DrawnLetter kB;
extern const DrawnLetter kP;
