// The application's character sets; none until the wrapper copies one in.
#include "core/user_sets.h"

u16* _pwUserCharSet = nullptr;
i32 _nUserCharSet = 0;
u16* _pwUserVowelCharSet = nullptr;
i32 _nUserVowelCharSet = 0;
