// Fixed-width names shared by every module of the handwriting engine.
#pragma once
#include "halcyon/fixed_width.h"
