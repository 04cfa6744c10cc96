// Contexts and candidate lists for tests of the recognisers' rules.
#pragma once
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/cand_list.h"
#include "core/rc_context.h"

RCCONTEXT ModeOf(u32 rec, u16 nCand = 10);
// {code, distance} entries in order.
RCRESULT ListOf(std::initializer_list<std::pair<u16, u16>> entries);
std::vector<u16> Codes(const RCRESULT& r);
