// What the bridge tells the log about an engine result.
#pragma once

// The specific message for a failed recognition, or null when the result
// has none.
const char* RecognizeFailureMessage(int result);
