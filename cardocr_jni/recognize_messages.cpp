/*
 * Gives three engine results their log text; any other yields null, and the caller skips the line.
 */
#include "recognize_messages.h"

const char* RecognizeFailureMessage(int result) {
  switch (result) {
    case -2: return "Mistake memory alignment";
    case -4: return "Image too dark, possibly because of weak light during image capture process";
    case -6: return "This is not a recognizable image";
    default: return nullptr;
  }
}
