/*
 * Defines the pointer PairAsk consults, starting null so answers pass unchanged.
 */
#include "disambig/pair_probe.h"

PairProbe _pairProbe = nullptr;
