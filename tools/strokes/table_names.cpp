/*
 * Maps source table names to the engine's tables, and codes to report groups. The table name alone
 * settles the group, except that kana and names GroupOf does not test, such as alnum, are split by
 * code.
 */
#include "table_names.h"

namespace strokes {

const ModelTable* EngineTable(const std::string& name) {
  if (name == "alnum") return GetModelTable(kKindAlnum);
  if (name == "latinexa") return GetModelTable(kKindLatinExA);
  if (name == "cyrillic") return GetModelTable(kKindCyrillic);
  if (name == "viettone") return GetModelTable(kKindVietTone);
  if (name == "gesture") return GestureModelTable();
  if (name == "kana") return GetModelTable(kKindKana);
  if (name == "kanadak") return GetModelTable(kKindKanaDak);
  return nullptr;
}

// A name EngineTable does not know also gives true.
bool ReadThroughApi(const std::string& name) { return name != "kana" && name != "kanadak"; }

const char* GroupOf(const std::string& table, uint16_t code) {
  if (table == "gesture") return "gestures";
  if (table == "cyrillic") return "Cyrillic";
  if (table == "viettone") return "tone marks";
  if (table == "kanadak") return "voiced marks";
  if (table == "kana") return code < 0x30A0 ? "hiragana" : "katakana";
  if (table == "latinexa") return "accented";
  if (code >= '0' && code <= '9') return "digits";
  if (code >= 'A' && code <= 'Z') return "upper case";
  if (code >= 'a' && code <= 'z') return "lower case";
  // 0xD7 and 0xF7, the multiplication and division signs, sit among the accented letters but count
  // as symbols.
  if (code >= 0xC0 && code != 0xD7 && code != 0xF7) return "accented";
  return "symbols";
}

}  // namespace strokes
