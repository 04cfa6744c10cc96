// The progress of the running recognition, which GetProcessedRate reads from
// other threads. The stages grow it only through the function the drivers
// hand them.
#pragma once
#include <atomic>

#include "records/krd_types.h"

extern std::atomic<i16> g_sProcRate;
static_assert(std::atomic<i16>::is_always_lock_free, "the progress is read without a lock");

// Grows the progress by n but never past 98; only the end of a recognition
// goes beyond.
void AdvanceProcRate(i32 n);
