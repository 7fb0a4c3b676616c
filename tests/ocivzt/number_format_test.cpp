// Number format models. The table in tests/data/number_to_char.tsv holds the
// outputs that PostgreSQL 15's to_char(numeric, model) gives for the same
// value and model; we write the same text, and read it back to the value.
#include <fstream>
#include <sstream>
#include <vector>

#include "number_fixture.h"

namespace {

struct Row {
  std::string value;
  std::string model;
  std::string expected;
};

std::vector<Row> referenceTable() {
  std::ifstream in(VZT_TEST_DATA_DIR "/number_to_char.tsv");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Row r;
    std::getline(fields, r.value, '\t');
    std::getline(fields, r.model, '\t');
    std::getline(fields, r.expected);
    r.expected = r.expected.substr(1, r.expected.size() - 2);  // drop the brackets
    rows.push_back(r);
  }
  return rows;
}

class NumberFormatTest : public NumberTest {
 protected:
  // The text of value through model, or "error N".
  std::string format(const std::string& value, const std::string& model, const std::string& nls = "") {
    OCINumber n = num(value);
    char buf[256];
    ub4 size = sizeof buf;
    sword rc = OCINumberToText(err, &n, reinterpret_cast<const OCIText*>(model.data()), static_cast<ub4>(model.size()),
                               reinterpret_cast<const OCIText*>(nls.data()), static_cast<ub4>(nls.size()), &size,
                               reinterpret_cast<OCIText*>(buf));
    if (rc != OCI_SUCCESS) return "error " + std::to_string(lastCode());
    return std::string(buf, size);
  }
  // The canonical text of the number read from text through model.
  std::string parse(const std::string& text, const std::string& model, const std::string& nls = "") {
    OCINumber n;
    sword rc = OCINumberFromText(err, reinterpret_cast<const OCIText*>(text.data()), static_cast<ub4>(text.size()),
                                 reinterpret_cast<const OCIText*>(model.data()), static_cast<ub4>(model.size()),
                                 reinterpret_cast<const OCIText*>(nls.data()), static_cast<ub4>(nls.size()), &n);
    if (rc != OCI_SUCCESS) return "error " + std::to_string(lastCode());
    return str(n);
  }
  // The value as the model shows it: rounded to the model's decimals, or
  // to its digits after the point of the mantissa for EEEE.
  std::string shown(const std::string& value, const std::string& model) {
    std::string upper;
    bool quoted = false;
    for (char c : model) {
      if (c == '"') quoted = !quoted;
      else if (!quoted) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    std::size_t point = upper.find_first_of(".D");
    int decimals = 0;
    if (point != std::string::npos) {
      for (std::size_t i = point + 1; i < upper.size(); ++i) decimals += upper[i] == '9' || upper[i] == '0';
    }
    OCINumber n = num(value);
    OCINumber r;
    if (upper.find("EEEE") != std::string::npos) {
      EXPECT_EQ(OCINumberPrec(err, &n, decimals + 1, &r), OCI_SUCCESS);
    } else {
      EXPECT_EQ(OCINumberRound(err, &n, decimals, &r), OCI_SUCCESS);
    }
    return str(r);
  }
};

TEST_F(NumberFormatTest, OutputEqualsTheReferenceAndReadsBack) {
  std::vector<Row> rows = referenceTable();
  ASSERT_GT(rows.size(), 1000u);
  for (const Row& r : rows) {
    EXPECT_EQ(format(r.value, r.model), r.expected) << r.value << " through '" << r.model << "'";
    // Every shown value reads back through its model, except #-filled ones
    // and a minus sign between digit positions.
    bool minusInside = r.model.find("MI") != std::string::npos && r.model.find("MI") + 2 != r.model.size();
    if (r.expected.find('#') != std::string::npos || minusInside) continue;
    EXPECT_EQ(parse(r.expected, r.model), shown(r.value, r.model)) << "'" << r.expected << "' through '" << r.model << "'";
  }
}

// Where the reference writes a wrong or unnormalised text we write the
// sound one.
TEST_F(NumberFormatTest, SoundOutputWhereTheReferenceErrs) {
  // A mantissa rounded up to 10 carries into the exponent (the reference
  // writes 10.0e+00).
  EXPECT_EQ(format("9.99", "9.9EEEE"), " 1.0e+01");
  EXPECT_EQ(format("-99.995", "9.99EEEE"), "-1.00e+02");
  // A fraction fits a model without integer positions (the reference fills
  // it with #).
  EXPECT_EQ(format("0.25", ".99"), " .25");
  EXPECT_EQ(format("-0.25", "FM.9999"), "-.25");
  EXPECT_EQ(format("0.25", "S.99"), ".25+");
}

TEST_F(NumberFormatTest, HexadecimalOfIntegers) {
  EXPECT_EQ(format("255", "XX"), "FF");
  EXPECT_EQ(format("255", "xxxx"), "  ff");
  EXPECT_EQ(format("255", "FMXXXX"), "FF");
  EXPECT_EQ(format("255", "0XXX"), "00FF");
  EXPECT_EQ(format("254.5", "XX"), "FF");  // rounded to an integer first
  EXPECT_EQ(format("256", "XX"), "##");
  EXPECT_EQ(format("-1", "XX"), "##");
  EXPECT_EQ(format("1E+30", "XXXXXXXXXXXXXXXXXXXXXXXXXXXX"), "   C9F2C9CD04674EDEA40000000");
  EXPECT_EQ(parse("ff", "XX"), "255");
  EXPECT_EQ(parse("C9F2C9CD04674EDEA40000000", "XXXXXXXXXXXXXXXXXXXXXXXXX"), "1000000000000000000000000000000");
  EXPECT_EQ(parse("fff", "XX"), "error " + std::to_string(kInvalidNumberText));
  EXPECT_EQ(format("1", "X9"), "error " + std::to_string(kInvalidFormatModel));
}

TEST_F(NumberFormatTest, ReadingChecksTheTextAgainstTheModel) {
  const std::string invalid = "error " + std::to_string(kInvalidNumberText);
  EXPECT_EQ(parse(" 1,234.5 ", "9,999.9"), "1234.5");
  EXPECT_EQ(parse("1234.5", "9G999D9"), "1234.5");
  EXPECT_EQ(parse("<12>", "99PR"), "-12");
  EXPECT_EQ(parse("12-", "99MI"), "-12");
  EXPECT_EQ(parse("+12", "S99"), "12");
  EXPECT_EQ(parse("$ 12.50", "$999.99"), "12.5");
  EXPECT_EQ(parse(" 1.50e+03", "9.99EEEE"), "1500");
  // The reference reads these as 12, 1.2, 12 and 1; they do not fit.
  EXPECT_EQ(parse("123", "99"), invalid);
  EXPECT_EQ(parse("1.25", "9.9"), invalid);
  EXPECT_EQ(parse("12abc", "99"), invalid);
  EXPECT_EQ(parse("x12", "99"), invalid);
  EXPECT_EQ(parse("", "99"), invalid);
  EXPECT_EQ(parse("--12", "99"), invalid);
  EXPECT_EQ(parse("12", "$99"), invalid);
}

TEST_F(NumberFormatTest, NumericCharactersAndInvalidModels) {
  const std::string nls = "NLS_NUMERIC_CHARACTERS=',.'";
  EXPECT_EQ(format("1234567.891", "9G999G999D99", nls), " 1.234.567,89");
  EXPECT_EQ(parse("1.234.567,89", "9G999G999D99", nls), "1234567.89");
  // ',' and '.' of the model keep their own characters.
  EXPECT_EQ(format("1234.5", "9,999.9", nls), " 1,234.5");
  EXPECT_EQ(format("1", "9", "NLS_DATE_LANGUAGE=FRENCH"), "error " + std::to_string(kInvalidArgument));

  const std::string model = "error " + std::to_string(kInvalidFormatModel);
  for (const char* bad : {"99.99.9", "9D9.9", "S99S", "S99MI", "99PR9", "9EEEES", "FM9.9EEEE", "9Q9", "\"open"}) {
    EXPECT_EQ(format("1", bad), model) << bad;
  }
}

}  // namespace
