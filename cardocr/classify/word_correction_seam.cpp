// Stand-in for the word correction until it lands: the word stays as read.
#include "classify/word_correction.h"

i32 DictSearch(TemplateCard*, i32 start, i32 length, u16* out, CharCell* cells)
{
    if (length < 0) return -1;
    i32 n = 0;
    for (i32 i = 0; i < length; i++) {
        if (cells[start + i].code[0] != 0) out[n++] = cells[start + i].code[0];
    }
    out[n] = 0;
    return -1;
}
