/*
 * Builds, on first call, the single keyword table that maps each format-model spelling to its
 * Element number; the function-local static is built once and the same table serves formatting and
 * parsing on every later call.
 */
#include "datetime_elements.h"

namespace ocivzt::datetime {

const format::KeywordTable& elementTable() {
  static const format::KeywordTable table({
      {"YYYY", kYYYY}, {"YYY", kYYY},     {"YY", kYY},       {"Y", kY},         {"MM", kMM},       {"MON", kMON},
      {"MONTH", kMONTH}, {"DD", kDD},     {"DDD", kDDD},     {"D", kD},         {"DY", kDY},       {"DAY", kDAY},
      {"HH", kHH},     {"HH12", kHH12},   {"HH24", kHH24},   {"MI", kMI},       {"SS", kSS},       {"SSSSS", kSSSSS},
      {"FF", kFF},     {"FF1", kFF1},     {"FF2", kFF2},     {"FF3", kFF3},     {"FF4", kFF4},     {"FF5", kFF5},
      {"FF6", kFF6},   {"FF7", kFF7},     {"FF8", kFF8},     {"FF9", kFF9},     {"AM", kAM},       {"PM", kPM},
      {"A.M.", kAMDots}, {"P.M.", kPMDots}, {"TZH", kTZH},   {"TZM", kTZM},
  });
  return table;
}

}  // namespace ocivzt::datetime
