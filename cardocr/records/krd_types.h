// Fixed-width names shared by every module of the card engine.
#pragma once
#include "halcyon/fixed_width.h"
