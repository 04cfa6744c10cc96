// The hyphen rule of the symbol dispatch: a one-stroke '-' may really be a
// tilde or a caret.
#pragma once
#include "core/features.h"

// Rewrites the top to '~', '-' or '^' by the shape of stroke 0 of f.
void HyphenRule(const FetStroke* f);
