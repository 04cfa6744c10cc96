// The program's answer: {"result": code, "candidates": [...]} in UTF-8.
#pragma once
#include <string>
#include <vector>
#include "core/types.h"

std::string Utf16ToUtf8(const std::u16string& s);
std::string ResultJson(u32 result, const std::vector<std::u16string>& candidates);
