/*
 * Maps a column's declared SQLite type text to a ColumnDescription with an OCI data type, size,
 * precision and scale. parse normalises the text to an upper-case base name with collapsed blanks
 * and up to two integer arguments. describeDeclaredType matches that base against known names,
 * falls back to SQLite's substring affinity rules, and finally to a number. describeStorageClass
 * describes a value that has no declared type from its storage class alone.
 */
#include "sqlite_types.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace ocivzt::sqlite {
namespace {

// This is the size given to text types that have no size argument.
constexpr ub2 kDefaultTextSize = 4000;
// This is the number of fractional-second digits for a TIMESTAMP without an argument.
constexpr sb1 kDefaultTimestampScale = 6;

struct Declared {
  std::string base;  // upper case, blanks collapsed, without the arguments
  int args[2] = {-1, -1};
  int argCount = 0;
};

Declared parse(std::string_view text) {
  Declared d;
  std::size_t i = 0;
  bool pendingBlank = false;
  // Leading blanks are dropped and each run of blanks inside the name becomes one space. For
  // example, "  national   character(10)" gives the base "NATIONAL CHARACTER".
  for (; i < text.size() && text[i] != '('; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isspace(c)) {
      pendingBlank = !d.base.empty();
      continue;
    }
    if (pendingBlank) d.base.push_back(' ');
    pendingBlank = false;
    d.base.push_back(static_cast<char>(std::toupper(c)));
  }
  if (i < text.size()) {
    std::string args(text.substr(i + 1));
    const char* p = args.c_str();
    // At most two arguments are read, and reading stops at the first thing that is not a number.
    // For example, "NUMERIC(10, 2)" gives args {10, 2}, while "NUMERIC(x)" gives none.
    while (d.argCount < 2) {
      char* end = nullptr;
      long v = std::strtol(p, &end, 10);
      if (end == p) break;
      d.args[d.argCount++] = static_cast<int>(v);
      p = end;
      while (*p == ' ') ++p;
      if (*p != ',') break;
      ++p;
    }
    // What follows the arguments belongs to the name ("TIMESTAMP(3) WITH TIME ZONE").
    std::size_t close = text.find(')', i);
    if (close != std::string_view::npos) {
      // The text after ")" is parsed again and only its base is kept. For example, "TIMESTAMP(3)
      // WITH TIME ZONE" gives the base "TIMESTAMP WITH TIME ZONE" with args {3}.
      Declared rest = parse(text.substr(close + 1));
      if (!rest.base.empty()) d.base += " " + rest.base;
    }
  }
  return d;
}

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

ub2 sizeArg(const Declared& d, ub2 fallback) {
  // The size is clamped to the ub2 range, so "VARCHAR(100000)" gives 65535. A missing, zero or
  // negative argument gives the fallback.
  return d.argCount > 0 && d.args[0] > 0 ? static_cast<ub2>(d.args[0] > 65535 ? 65535 : d.args[0]) : fallback;
}

void setNumber(backend::ColumnDescription& out, int precision, int scale) {
  out.dataType = SQLT_NUM;
  out.dataSize = 22;
  out.precision = static_cast<sb2>(precision);
  out.scale = static_cast<sb1>(scale);
}

void setText(backend::ColumnDescription& out, ub2 type, ub2 size) {
  out.dataType = type;
  out.dataSize = size;
}

}  // namespace

void describeDeclaredType(std::string_view declared, backend::ColumnDescription& out) {
  Declared d = parse(declared);
  const std::string& b = d.base;
  // Precision and scale are cleared first, because each branch below sets only what it needs.
  out.precision = 0;
  out.scale = 0;
  if (b == "CHAR" || b == "NCHAR" || b == "CHARACTER" || b == "NATIONAL CHARACTER" || b == "BPCHAR") {
    setText(out, SQLT_AFC, sizeArg(d, 1));
  } else if (b == "VARCHAR" || b == "VARCHAR2" || b == "NVARCHAR" || b == "NVARCHAR2" ||
             b == "CHARACTER VARYING" || b == "VARYING CHARACTER" || b == "NATIVE CHARACTER") {
    setText(out, SQLT_CHR, sizeArg(d, kDefaultTextSize));
  } else if (b == "TEXT" || b == "STRING") {
    // TEXT and STRING ignore any size argument.
    setText(out, SQLT_CHR, kDefaultTextSize);
  } else if (b == "NUMBER" || b == "NUMERIC" || b == "DECIMAL" || b == "DEC") {
    // A bare NUMBER gives precision 0 and scale 0.
    setNumber(out, d.argCount > 0 ? d.args[0] : 0, d.argCount > 1 ? d.args[1] : 0);
  } else if (b == "SMALLINT" || b == "INT2") {
    setNumber(out, 5, 0);
  } else if (b == "TINYINT") {
    setNumber(out, 3, 0);
  } else if (b == "INT" || b == "INTEGER" || b == "MEDIUMINT" || b == "INT4") {
    setNumber(out, 10, 0);
  } else if (b == "BIGINT" || b == "INT8" || b == "UNSIGNED BIG INT") {
    setNumber(out, 19, 0);
  } else if (b == "BOOLEAN" || b == "BOOL") {
    setNumber(out, 1, 0);
  } else if (b == "REAL" || b == "FLOAT" || b == "DOUBLE" || b == "DOUBLE PRECISION" ||
             b == "BINARY_DOUBLE" || b == "BINARY_FLOAT") {
    setNumber(out, 0, 0);
  } else if (b == "DATE" || b == "DATETIME") {
    setText(out, SQLT_DAT, 7);
  } else if (b == "TIMESTAMP" || b == "TIMESTAMP WITHOUT TIME ZONE") {
    out.dataType = SQLT_TIMESTAMP;
    out.dataSize = 8;
    out.scale = static_cast<sb1>(d.argCount > 0 ? d.args[0] : kDefaultTimestampScale);
  } else if (b == "TIMESTAMP WITH TIME ZONE" || b == "TIMESTAMPTZ") {
    out.dataType = SQLT_TIMESTAMP_TZ;
    out.dataSize = 8;
    out.scale = static_cast<sb1>(d.argCount > 0 ? d.args[0] : kDefaultTimestampScale);
  } else if (b == "CLOB" || b == "NCLOB" || b == "LONG") {
    setText(out, SQLT_CLOB, 8);
  } else if (b == "BLOB" || b == "BYTEA" || b == "RAW" || b == "LONG RAW" || b == "VARBINARY" ||
             b == "BINARY") {
    setText(out, SQLT_BLOB, 8);
  } else if (has(b, "INT")) {  // SQLite's own affinity rules for other names
    setNumber(out, 19, 0);
  } else if (has(b, "CHAR") || has(b, "TEXT")) {
    setText(out, SQLT_CHR, sizeArg(d, kDefaultTextSize));
  } else if (has(b, "CLOB")) {
    setText(out, SQLT_CLOB, 8);
  } else if (has(b, "BLOB")) {
    setText(out, SQLT_BLOB, 8);
  } else {
    // Any other name, an empty one included, is described as a number.
    setNumber(out, 0, 0);
  }
}

void describeStorageClass(int storageClass, backend::ColumnDescription& out) {
  out.precision = 0;
  out.scale = 0;
  switch (storageClass) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: setNumber(out, 0, 0); break;
    case SQLITE_BLOB: setText(out, SQLT_BLOB, 8); break;
    // TEXT, NULL and any other class are described as text of the default size.
    default: setText(out, SQLT_CHR, kDefaultTextSize); break;
  }
}

}  // namespace ocivzt::sqlite
