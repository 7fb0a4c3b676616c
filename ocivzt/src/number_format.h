// Number format models: the text of a number through a model such as
// 'FM9G999D99S' or '9.99EEEE', and the reading of such text back.
//
// Elements: 9 and 0 (digit positions; 0 shows leading zeros from its
// position on), . and D (decimal point), , and G (group separator), S (sign
// anchored to the number, + or -), MI (trailing minus or blank), PR (<n> for
// a negative value), FM (no padding blanks, no trailing zeros), EEEE
// (scientific notation) and X (hexadecimal digit of a non-negative integer;
// x for lower case, leading 0 elements pad with zeros). Quoted text and other
// punctuation, $ included, are copied where they stand. A value whose integer
// part has more digits than the model gets # in every position.
#pragma once

#include <string>
#include <string_view>

#include "number_big.h"

namespace ocivzt::number {

// The characters of D and G.
struct NumericCharacters {
  char decimal = '.';
  char group = ',';
};

// "" or NLS_NUMERIC_CHARACTERS='dg' (blanks and case free); anything else is
// an InvalidArgument.
NumericCharacters parseNlsParameters(std::string_view parameters);

// Throws Failure(InvalidFormatModel) for a model that is not one.
std::string formatWithModel(const Big& x, std::string_view model, const NumericCharacters& nls);

// Reads text written to the model: leading and trailing blanks, a missing
// sign, missing group separators and fewer digits than the model has are
// accepted; more digits than the model has, or characters the model does
// not place, are an InvalidNumberText.
void parseWithModel(std::string_view text, std::string_view model, const NumericCharacters& nls, Big& out);

}  // namespace ocivzt::number
