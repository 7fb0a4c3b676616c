// The elements of datetime format models and the English names they print,
// shared by formatting and parsing.
#pragma once

#include <string_view>

#include "format_model.h"

namespace ocivzt::datetime {

enum Element : int {
  kYYYY, kYYY, kYY, kY,
  kMM, kMON, kMONTH,
  kDD, kDDD, kD, kDY, kDAY,
  kHH, kHH12, kHH24, kMI, kSS, kSSSSS,
  kFF, kFF1, kFF2, kFF3, kFF4, kFF5, kFF6, kFF7, kFF8, kFF9,
  kAM, kPM, kAMDots, kPMDots,
  kTZH, kTZM,
};

// Prepared once, on first use.
const format::KeywordTable& elementTable();

inline constexpr std::string_view kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::string_view kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// Width of a blank-padded name: the longest month and day names.
inline constexpr std::size_t kNameWidth = 9;

// How an element's spelling sets the case of what it prints: "MONTH" upper,
// "Month" capitalised, "month" lower.
enum class Case { Upper, Capital, Lower };
inline Case caseOf(std::string_view spelling) {
  auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
  if (spelling.empty() || isLower(spelling[0])) return Case::Lower;
  if (spelling.size() > 1 && isLower(spelling[1])) return Case::Capital;
  return Case::Upper;
}

}  // namespace ocivzt::datetime
