// The signals whose default action ends the program (SIGINT, SIGTERM,
// SIGQUIT, SIGPIPE, SIGUSR1, an abort...; not those of a fault, such as
// SIGSEGV), held while a file is between two whole states.
#pragma once
#include <signal.h>

sigset_t EndingSignals();

// Blocks the ending signals while it lives: one that comes meanwhile is
// handled after, when the file it would have cut short is whole again.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_;
};
