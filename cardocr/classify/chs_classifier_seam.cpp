// Stand-in until the Chinese classifier lands: nothing is read, with the
// lowest confidence, so every caller takes its no-reading path.
#include "classify/chs_classifier.h"

void RecogChs(CharRecogContext*, CharRecogRecord* record)
{
    for (u16& c : record->code) c = 0;
    record->conf = 0;
    record->nCand = 0;
}

u16 RecogChsList(CharRecogContext*, CharRecogRecord* record, const u16*, i32)
{
    record->conf = 0;
    return 0;
}
