/*
 * Splits command line words into options and operands in one pass, looking options up in the
 * caller's table. Errors are recorded in the result instead of stopping the pass, and the first
 * one is kept. Options and values are held as pointers, so the table and the words must outlive
 * the result.
 */
#include "arguments.h"

#include <algorithm>

namespace {

const Option* Find(std::span<const Option> table, std::string_view name) {
  const auto it = std::find_if(table.begin(), table.end(), [&](const Option& o) { return o.name == name; });
  return it == table.end() ? nullptr : &*it;
}

}  // namespace

bool Arguments::Has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(), [&](const GivenOption& g) { return g.option->name == name; });
}

// Searched from the back, so the last one given wins. Null also comes back for an option that
// takes no value.
const char* Arguments::Value(std::string_view name) const {
  const auto it =
      std::find_if(options.rbegin(), options.rend(), [&](const GivenOption& g) { return g.option->name == name; });
  return it == options.rend() ? nullptr : it->value;
}

Arguments ParseArguments(std::span<const char* const> words, std::span<const Option> table) {
  Arguments a;
  // After the first error the words are still read, for a request for help.
  auto fail = [&](std::string message) {
    if (a.error.empty()) a.error = std::move(message);
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (optionsEnded || word.size() < 2 || word[0] != '-') {
      if (word.empty()) fail("an argument is empty");
      a.operands.push_back(words[i]);
    } else if (word == "--help" || word == "-h") {
      a.help = true;
    } else if (const Option* option = Find(table, word); option == nullptr) {
      fail("unknown option " + std::string(word));
    } else {
      // Has sees the options stored so far, so the second occurrence fails, though it is stored
      // too.
      if (!option->repeatable && a.Has(word)) fail(std::string(word) + " given twice");
      const char* value = nullptr;
      if (option->takes != Option::kNoValue) {
        value = i + 1 < words.size() ? words[i + 1] : nullptr;
        if (value == nullptr) {
          fail(std::string(word) + " needs a value");
          continue;
        }
        if (option->takes == Option::kFileValue) {
          if (std::string error = FileValueError(word, value); !error.empty()) fail(std::move(error));
        }
        // Steps over the value even when it was refused, so it is not read again as an option or
        // operand.
        ++i;
        optionsEnded = std::string_view(value) == "--";
      }
      a.options.push_back({option, value});
    }
  }
  return a;
}

std::string FileValueError(std::string_view option, const char* word) {
  const std::string name(option);
  if (word == nullptr) return name + " needs a value";
  if (word[0] == '\0') return name + " wants a file name, not an empty word";
  // In "--crop --data FILE" the word after --crop is "--data", which is refused here.
  if (word[0] == '-') {
    return name + " wants a file name, not \"" + word + "\" (a file whose name starts with '-' is ./" + word + ")";
  }
  return "";
}
