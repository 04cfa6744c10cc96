// A security library that lacks the start entry.
extern "C" int startSomethingElse() { return 0; }
