// Blocks: BEGIN <statement>; ... END; run by the layer itself, statement by
// statement, in the session's transaction (docs/blocks.md has the grammar).
#pragma once

#include <string>
#include <vector>

#include "sql_text.h"
#include "statement_run.h"

namespace ocivzt {

struct BlockStep {
  enum class Kind { Nothing, Statement, Assign, SelectInto, OpenCursor };
  Kind kind = Kind::Nothing;
  SqlText sql;                // what the database runs
  PositionMap map;            // the block's position of each of sql's positions
  std::vector<ub4> targets;   // the block's positions that receive values
  std::size_t number = 0;     // 1-based, for messages
};

struct BlockPlan {
  std::vector<BlockStep> steps;
};

// Parses a block; throws Failure(SyntaxError) for a text outside the grammar.
BlockPlan parseBlock(const SqlText& block);

}  // namespace ocivzt
