// The clauses the SQLite backend recognises in a query's text.
#include "sqlite/sqlite_query_text.h"

#include <gtest/gtest.h>

namespace ocivzt::sqlite {
namespace {

// stripForUpdate returns true and cuts the text just after the space before FOR UPDATE only when
// the clause reaches the end. The clause may carry an OF list, NOWAIT, WAIT n, SKIP LOCKED, a
// semicolon or a trailing comment. Text after a semicolon, an OF without columns, a clause inside
// a string or inside a subquery leaves the text as it was and returns false.
TEST(ForUpdate, IsTakenOffOnlyWhenItEndsTheQuery) {
  struct Case {
    const char* text;
    const char* after;  // null: left as it is
  } cases[] = {
      {"SELECT b FROM t WHERE id = ?1 FOR UPDATE", "SELECT b FROM t WHERE id = ?1 "},
      {"select b from t for update of t.b, c nowait ; ", "select b from t "},
      {"SELECT b FROM t FOR UPDATE WAIT 5", "SELECT b FROM t "},
      {"SELECT b FROM t FOR UPDATE SKIP LOCKED -- done", "SELECT b FROM t "},
      {"SELECT b FROM t FOR UPDATE; DROP TABLE t", nullptr},
      {"SELECT b FROM t FOR UPDATE OF", nullptr},
      {"SELECT 'FOR UPDATE' FROM t", nullptr},
      {"SELECT * FROM (SELECT b FROM t FOR UPDATE)", nullptr},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(stripForUpdate(text), c.after != nullptr) << c.text;
    EXPECT_EQ(text, c.after != nullptr ? c.after : c.text);
  }
}

TEST(SelectList, SplitsTopLevelItemsOfAPlainQuery) {
  SelectList list;
  std::string text = "SELECT ALL a, f(b, c) AS x, t.*, (SELECT 1 FROM u), * FROM t WHERE z";
  ASSERT_TRUE(parseSelectList(text, list));
  std::vector<std::string> items;
  // Each item is an offset and length into the text. An item flagged as star gets an extra '*'
  // appended here, so "t.**" is t.* marked as a wildcard.
  for (const SelectList::Item& item : list.items) items.push_back(text.substr(item.offset, item.length) + (item.star ? "*" : ""));
  EXPECT_EQ(items, (std::vector<std::string>{"a", "f(b, c) AS x", "t.**", "(SELECT 1 FROM u)", "**"}));
  EXPECT_EQ(text.substr(list.fromOffset, 4), "FROM");
  // DISTINCT, set operations, WITH, a query without FROM and VALUES all make parseSelectList
  // return false.
  for (const char* refused : {"SELECT DISTINCT a FROM t", "SELECT a FROM t UNION SELECT a FROM u",
                              "WITH w AS (SELECT 1) SELECT * FROM w", "SELECT 1", "VALUES (1)"}) {
    EXPECT_FALSE(parseSelectList(refused, list)) << refused;
  }
}

}  // namespace
}  // namespace ocivzt::sqlite
