// The words of a command line, split by one table of the options a program
// takes. Every program parses through it, so that the words it skips when it
// looks for "--help" are the values it then reads.
//
// Before "--", a word that starts with '-' and is not "-" alone is an
// option; "--help" and "-h" ask for help. An option that takes a value takes
// the next word, whatever it is; a "--" taken so also ends the options.
// Options may stand before, between or after the operands, and one that is
// not repeatable may be given once. Every other word is an operand: "-" too,
// which names a file as any other word does.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Option {
  enum Takes : unsigned char {
    kNoValue,
    kValue,      // any word, checked by the program
    kFileValue,  // a file name: FileValueError's words are refused
  };
  std::string_view name;
  Takes takes = kNoValue;
  bool repeatable = false;
};

// An option as given, with its value (nullptr for one that takes none).
struct GivenOption {
  const Option* option;
  const char* value;
};

struct Arguments {
  std::vector<GivenOption> options;  // in the order given
  std::vector<const char*> operands;
  bool help = false;
  std::string error;  // the first usage error, "" when none

  bool Has(std::string_view name) const;
  // The value of option `name`, nullptr when it is not given; the last one
  // of a repeatable option.
  const char* Value(std::string_view name) const;
};

// `words` are the arguments after the program's name.
Arguments ParseArguments(std::span<const char* const> words, std::span<const Option> table);

// Why `word`, the word after option `option` (nullptr when there is none),
// cannot be the name of a file: missing, empty, or starting with '-' as an
// option does (the forgotten value of "--crop --data FILE"); "" when it can.
// A file whose name starts with '-' is named as ./-NAME.
std::string FileValueError(std::string_view option, const char* word);
