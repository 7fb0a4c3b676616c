/*
 * These tests check scanSql in two ways. The statement type must come from the first keyword after
 * blanks, comments and opening parentheses, with WITH taking the type of the statement after its
 * common table expressions. Placeholders in the :name, :n and ? forms must be counted and
 * rewritten into numbered styles. String literals, quoted identifiers, comments, :: casts,
 * dollar-quoted text and array slices hide a colon or question mark. A test in a PL/SQL-style
 * block checks how repeated names are numbered.
 */
#include "sql_text.h"

#include <gtest/gtest.h>

namespace ocivzt {
namespace {

struct TypeCase {
  const char* sql;
  ub2 type;
};

TEST(StatementType, ComesFromTheFirstKeyword) {
  const TypeCase cases[] = {
      {"SELECT 1", OCI_STMT_SELECT},
      {"  -- a comment\n /* and another */ ( select 1)", OCI_STMT_SELECT},
      {"with t as (select 1) select * from t", OCI_STMT_SELECT},
      {"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) INSERT INTO t SELECT x FROM n", OCI_STMT_INSERT},
      {"with old as (select id from t) delete from t where id in (select id from old)", OCI_STMT_DELETE},
      {"update t set a = 1", OCI_STMT_UPDATE},
      {"DELETE FROM t", OCI_STMT_DELETE},
      {"insert into t values (1)", OCI_STMT_INSERT},
      {"create table t (a int)", OCI_STMT_CREATE},
      {"drop table t", OCI_STMT_DROP},
      {"alter table t add b int", OCI_STMT_ALTER},
      {"BEGIN INSERT INTO t VALUES (1); END;", OCI_STMT_BEGIN},
      {"BEGIN", OCI_STMT_OTHER},
      {"begin transaction", OCI_STMT_OTHER},
      {"DECLARE x int; BEGIN NULL; END;", OCI_STMT_DECLARE},
      {"PRAGMA foreign_keys = ON", OCI_STMT_OTHER},
      {"commit", OCI_STMT_OTHER},
  };
  for (const TypeCase& c : cases) EXPECT_EQ(scanSql(c.sql).statementType, c.type) << c.sql;
}

struct PlaceholderCase {
  const char* sql;
  ub4 bindCount;
  const char* sqliteForm;
};

// Both forms are numbered by order of appearance. Outside a block, a repeated name gets a new
// number each time: the two :x give ?1 and ?2 and count as 2 binds.
TEST(Placeholders, AreFoundOutsideQuotesCommentsAndCasts) {
  const PlaceholderCase cases[] = {
      {"select * from t where a = :1 and b = :name", 2, "select * from t where a = ?1 and b = ?2"},
      {"insert into t values (?, ?, ?)", 3, "insert into t values (?1, ?2, ?3)"},
      {"select ':x', \":y\", `:z` from t -- :c\n where a = :a /* :b */", 1,
       "select ':x', \":y\", `:z` from t -- :c\n where a = ?1 /* :b */"},
      {"select 'it''s :x' , :v", 1, "select 'it''s :x' , ?1"},
      {"select a::text, b from t where c = :c", 1, "select a::text, b from t where c = ?1"},
      {"select $$ :not $$, $tag$ ? $tag$, :yes", 1, "select $$ :not $$, $tag$ ? $tag$, ?1"},
      {"select arr[1:2] from t", 0, "select arr[1:2] from t"},
      {"select E'\\' :no', :yes", 1, "select E'\\' :no', ?1"},
      {"update t set a = :x where b = :x", 2, "update t set a = ?1 where b = ?2"},
  };
  for (const PlaceholderCase& c : cases) {
    SqlText text = scanSql(c.sql);
    EXPECT_EQ(text.bindCount, c.bindCount) << c.sql;
    EXPECT_EQ(text.render(PlaceholderStyle::QuestionNumbered), c.sqliteForm) << c.sql;
  }
}

// Inside a BEGIN block, a repeated name reuses its first number: :a is $1 both times. So bindCount
// is 3 while placeholders records all 4 occurrences.
TEST(Placeholders, CountOncePerNameInsideABlock) {
  SqlText text = scanSql("BEGIN :a := :b + 1; :c := :a; END;");
  EXPECT_EQ(text.bindCount, 3u);
  EXPECT_EQ(text.render(PlaceholderStyle::DollarNumbered), "BEGIN $1 := $2 + 1; $3 := $1; END;");
  EXPECT_EQ(text.placeholders.size(), 4u);
}

}  // namespace
}  // namespace ocivzt
