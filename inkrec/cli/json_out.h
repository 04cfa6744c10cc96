// The program's answer: {"result": code, "candidates": [...]} in UTF-8.
#pragma once
#include <string>
#include <vector>
#include "core/types.h"

std::string Utf16ToUtf8(const std::u16string& s);
// A JSON array of strings; characters below U+0020 as \u00XX escapes.
std::string JsonStrings(const std::vector<std::u16string>& strings);
std::string ResultJson(u32 result, const std::vector<std::u16string>& candidates);
