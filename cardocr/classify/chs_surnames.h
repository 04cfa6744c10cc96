// Frequent Chinese surnames.
#pragma once
#include "records/krd_types.h"

// 1 for a frequent (weakSurname = 0) or weak (weakSurname = 1) surname;
// 0 otherwise, weakSurname untouched.
i32 IsFrequentChsNameChar(u16 c, i32* weakSurname);
// 1 when first, second is a compound surname.
i32 IsFrequentChsName(u16 first, u16 second);
