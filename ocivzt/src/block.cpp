/*
 * Turns a BEGIN ... END; block into a list of steps and runs them one after another on the
 * statement's session. parseBlock checks the outer frame, splits the body into statements and
 * passes each to parseStep. parseStep classifies each statement and, through buildStep, rewrites
 * it as standalone SQL plus a map from that SQL's placeholder positions back to the block's
 * positions. runBlock parses once, keeps the plan in stmt.block, and runs each step through
 * runStep with a backend statement cached per step in stmt.blockStatements. Cursor steps instead
 * build a new OCIStmt whose inputs are copied at open time.
 */
#include "block.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "convert.h"
#include "error.h"
#include "session.h"

namespace ocivzt {
namespace {

// Every block parse error goes through here, so each one carries SyntaxError and a 'block: '
// prefix.
[[noreturn]] void grammar(const std::string& what) { throw Failure(Err::SyntaxError, "block: " + what); }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The placeholders of the block (indexes) whose text lies in [from, to).
std::vector<std::size_t> placeholdersIn(const SqlText& block, std::size_t from, std::size_t to) {
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < block.placeholders.size(); ++k) {
    std::size_t at = block.placeholders[k].offset;
    if (at >= from && at < to) out.push_back(k);
  }
  return out;
}

// The index of the block placeholder that starts exactly at `offset`.
std::size_t placeholderAt(const SqlText& block, std::size_t offset, const char* what) {
  for (std::size_t k = 0; k < block.placeholders.size(); ++k) {
    if (block.placeholders[k].offset == offset) return k;
  }
  grammar(std::string("expected a placeholder ") + what);
}

std::size_t skipBlanks(std::string_view text, std::size_t i) {
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

// Makes a step's SQL from ranges of the block text, with the map from its
// placeholders to the block's positions.
void buildStep(BlockStep& step, const SqlText& block, const std::string& prefix,
               const std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
  // The k-th block placeholder collected here is paired with the k-th placeholder of the rescanned
  // text, so ranges are passed in text order.
  std::string text = prefix;
  std::vector<std::size_t> included;
  for (const auto& [from, to] : ranges) {
    text.append(block.text, from, to - from);
    for (std::size_t k : placeholdersIn(block, from, to)) included.push_back(k);
  }
  step.sql = scanSql(text);
  // If the rescan counts a different number of placeholders than the block had in these ranges,
  // positions cannot be paired one to one, so the step is rejected.
  if (step.sql.placeholders.size() != included.size()) grammar("placeholders could not be matched in '" + text + "'");
  step.map.clear();
  // map[k] is the block position for the step's position k+1; bindInputs and snapshot read it as
  // map[p - 1].
  for (std::size_t k = 0; k < included.size(); ++k) step.map.push_back(block.positionOf(included[k]));
}

BlockStep parseStep(const SqlText& block, const sql::Piece& piece) {
  BlockStep step;
  std::size_t begin = piece.offset;
  std::size_t end = piece.offset + piece.text.size();
  std::vector<sql::Word> words = sql::words(piece.text);
  // first stays empty when the piece does not begin with a word, such as a ':x := ...' assignment,
  // so the keyword tests below cannot match a later word.
  std::string first = words.empty() || words[0].offset != 0 ? "" : words[0].upper;

  // A statement that is just NULL keeps the default Kind::Nothing and runs as a no-op.
  if (upper(piece.text) == "NULL") return step;

  if (piece.text[0] == ':') {  // :x := expression
    std::size_t target = placeholderAt(block, begin, "to assign to");
    std::size_t afterTarget = begin + block.placeholders[target].length;
    std::size_t at = skipBlanks(block.text, afterTarget);
    if (block.text.compare(at, 2, ":=") != 0) grammar("expected := after " + block.text.substr(begin, afterTarget - begin));
    step.kind = BlockStep::Kind::Assign;
    step.targets.push_back(block.positionOf(target));
    // Example: ':total := :a + 1' becomes the query 'SELECT :a + 1', and its single row is stored
    // into the block position of :total.
    buildStep(step, block, "SELECT ", {{at + 2, end}});
    return step;
  }

  if (first == "OPEN") {  // OPEN :c FOR query
    std::size_t at = skipBlanks(block.text, begin + 4);
    std::size_t target = placeholderAt(block, at, "after OPEN");
    at = skipBlanks(block.text, at + block.placeholders[target].length);
    // FOR must be followed by a blank still inside the statement, so 'FORM' or an OPEN that ends
    // right after FOR is rejected.
    if (upper(std::string_view(block.text).substr(at, 3)) != "FOR" || at + 3 >= end ||
        !std::isspace(static_cast<unsigned char>(block.text[at + 3]))) {
      grammar("expected FOR after OPEN " + block.placeholders[target].name);
    }
    step.kind = BlockStep::Kind::OpenCursor;
    step.targets.push_back(block.positionOf(target));
    buildStep(step, block, "", {{skipBlanks(block.text, at + 3), end}});
    if (step.sql.statementType != OCI_STMT_SELECT) grammar("OPEN ... FOR needs a query");
    return step;
  }

  if (first == "BEGIN" || first == "DECLARE") grammar("blocks do not nest");

  if (first == "SELECT" || first == "WITH") {  // SELECT list INTO :a, :b FROM ...
    for (std::size_t w = 1; w < words.size(); ++w) {
      // Only an INTO at depth 0 is taken, and the first one found decides the targets.
      if (words[w].depth != 0 || words[w].upper != "INTO") continue;
      std::size_t intoAt = begin + words[w].offset;
      // The INTO clause ends at the next word at depth 0, or at the end of the statement when no
      // such word follows.
      std::size_t resume = end;
      for (std::size_t n = w + 1; n < words.size(); ++n) {
        if (words[n].depth == 0) {
          resume = begin + words[n].offset;
          break;
        }
      }
      std::vector<std::size_t> targets = placeholdersIn(block, intoAt, resume);
      if (targets.empty()) grammar("INTO needs placeholders");
      step.kind = BlockStep::Kind::SelectInto;
      for (std::size_t k : targets) step.targets.push_back(block.positionOf(k));
      // The query is rebuilt from the text before INTO and the text from the resume word on, so
      // the database runs it without the INTO list.
      buildStep(step, block, "", {{begin, intoAt}, {resume, end}});
      return step;
    }
    grammar("a query inside a block needs INTO: " + std::string(piece.text));
  }

  // Anything else runs as one statement; if its rescanned SQL has INTO targets of its own, runStep
  // sends it to runReturning.
  step.kind = BlockStep::Kind::Statement;
  buildStep(step, block, "", {{begin, end}});
  return step;
}

// A copy of the values a cursor is opened with, so it keeps them whatever
// the application sets afterwards.
std::unique_ptr<FixedParams> snapshot(OCIStmt& stmt, const BlockStep& step) {
  auto fixed = std::make_unique<FixedParams>();
  int count = step.sql.backendParameterCount();
  fixed->values.resize(static_cast<std::size_t>(count));
  // Reserving up front keeps appended strings and numbers from moving while earlier values still
  // point into them, as long as no more entries are appended than reserved.
  fixed->texts.reserve(static_cast<std::size_t>(count));
  fixed->numbers.reserve(static_cast<std::size_t>(count));
  for (ub4 p = 1; p <= step.sql.bindCount; ++p) {
    int number = step.sql.backendParameterOf(p);
    if (number == 0) continue;
    ub4 outer = step.map[p - 1];
    OCIBind* bind = outer <= stmt.binds.size() ? stmt.binds[outer - 1].get() : nullptr;
    if (bind == nullptr) throw Failure(Err::NotAllBound, "position " + std::to_string(outer) + " has no value");
    backend::Param value = paramOf(bindElement(*bind, 0), bind->scratchNumber, bind->scratchLob);
    // Text and bytes view the application's buffer, and a decimal points at the bind's scratch
    // number; copying both into fixed means later bind changes cannot alter an open cursor.
    if (value.kind == backend::Param::Kind::Text || value.kind == backend::Param::Kind::Bytes) {
      fixed->texts.emplace_back(value.text);
      value.text = fixed->texts.back();
    } else if (value.kind == backend::Param::Kind::Decimal) {
      fixed->numbers.push_back(*value.decimal);
      value.decimal = &fixed->numbers.back();
    }
    fixed->values[static_cast<std::size_t>(number - 1)] = value;
  }
  return fixed;
}

void openCursor(OCIStmt& stmt, OCIError* err, const BlockStep& step) {
  ub4 target = step.targets.front();
  OCIBind* bind = target <= stmt.binds.size() ? stmt.binds[target - 1].get() : nullptr;
  if (bind == nullptr) throw Failure(Err::NotAllBound, "cursor position " + std::to_string(target) + " is not registered");
  // The bind must have cursor type and room for a statement handle pointer, because the new handle
  // is written into it below.
  if (bind->dty != SQLT_CUR || bind->valueSize < static_cast<sb4>(sizeof(OCIStmt*))) {
    throw Failure(Err::UnsupportedDataType, "position " + std::to_string(target) + " is not registered as a cursor");
  }
  auto cursor = std::make_unique<OCIStmt>(stmt.env);
  cursor->sql = step.sql;
  cursor->prepared = true;
  cursor->fixedParams = snapshot(stmt, step);
  cursor->session = stmt.session;
  cursor->backendStmt = stmt.session->prepare(cursor->sql);
  // Executing while the unique_ptr still owns the cursor frees it if the query fails; only
  // afterwards is the raw handle handed to stmt.adoptCursor.
  executeQuery(*cursor, err, 0, OCI_DEFAULT);
  OCIStmt* handle = cursor.release();
  stmt.adoptCursor(handle);
  // The application reads the new handle from its cursor bind; an indicator of 0 marks it as not
  // null.
  std::memcpy(bind->valuep, &handle, sizeof handle);
  if (bind->indp != nullptr) *bind->indp = 0;
}

std::uint64_t runStep(OCIStmt& stmt, OCIError* err, const BlockStep& step, std::size_t index) {
  if (step.kind == BlockStep::Kind::Nothing) return 0;
  if (step.kind == BlockStep::Kind::OpenCursor) {
    openCursor(stmt, err, step);
    return 0;
  }
  // Backend statements are prepared on first use and kept by step index, so later runs of the
  // block reuse them; runBlock sizes the cache to the step count.
  std::unique_ptr<backend::Statement>& prepared = stmt.blockStatements[index];
  if (!prepared) prepared = stmt.session->prepare(step.sql);
  backend::Statement& b = *prepared;
  if (step.kind == BlockStep::Kind::Statement) {
    if (!step.sql.intoTargets.empty()) return runReturning(stmt, step.sql, step.map, b);
    bindInputs(stmt, 0, step.sql, step.map, b);
    std::uint64_t changed = 0;
    try {
      changed = b.execute(false);
    } catch (...) {
      // Reset on both paths so the cached statement can run again even after a failure.
      b.reset();
      throw;
    }
    b.reset();
    return changed;
  }
  // Assign and SELECT INTO: exactly one row.
  bindInputs(stmt, 0, step.sql, step.map, b);
  try {
    b.execute(true);
    if (!b.next()) throw Failure(Err::NoDataFound, "SELECT ... INTO found no row");
    storeOutputs(stmt, step.targets, b);
    // storeOutputs has already run, so on TooManyRows the targets hold the first row's values.
    if (b.next()) throw Failure(Err::TooManyRows, "SELECT ... INTO found more than one row");
  } catch (...) {
    b.reset();
    throw;
  }
  b.reset();
  return 0;
}

}  // namespace

BlockPlan parseBlock(const SqlText& block) {
  if (block.statementType == OCI_STMT_DECLARE) {
    throw Failure(Err::NotSupported, "declarations in blocks; pass values through placeholders");
  }
  std::vector<sql::Word> words = sql::words(block.text);
  std::size_t endWord = words.size();
  // The loop keeps the last END at depth 0, so an earlier top-level END, such as one closing a
  // CASE, stays in the body.
  for (std::size_t w = 0; w < words.size(); ++w) {
    if (words[w].depth == 0 && words[w].upper == "END") endWord = w;
  }
  if (words.empty() || words[0].upper != "BEGIN" || endWord == words.size()) grammar("expected BEGIN ... END;");
  std::size_t bodyBegin = words[0].offset + words[0].length;
  std::size_t bodyEnd = words[endWord].offset;
  std::string_view rest = std::string_view(block.text).substr(bodyEnd + words[endWord].length);
  // Only semicolons and blanks may follow END: 'END;' and 'END ; ;' pass, while 'END x' fails.
  for (char c : rest) {
    if (c != ';' && !std::isspace(static_cast<unsigned char>(c))) grammar("text after END");
  }
  BlockPlan plan;
  std::string_view body = std::string_view(block.text).substr(bodyBegin, bodyEnd - bodyBegin);
  for (sql::Piece piece : sql::splitStatements(body)) {
    // splitStatements gives offsets within body; adding bodyBegin turns them into block offsets,
    // which parseStep's placeholder lookups require.
    piece.offset += bodyBegin;
    BlockStep step = parseStep(block, piece);
    step.number = plan.steps.size() + 1;
    plan.steps.push_back(std::move(step));
  }
  return plan;
}

sword runBlock(OCIStmt& stmt, OCIError* err) {
  if (!stmt.block) stmt.block = std::make_shared<const BlockPlan>(parseBlock(stmt.sql));
  const BlockPlan& plan = *stmt.block;
  if (stmt.blockStatements.size() != plan.steps.size()) stmt.blockStatements.resize(plan.steps.size());
  stmt.session->beginFor(OCI_STMT_BEGIN);
  std::uint64_t changed = 0;
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    try {
      // Only Statement steps return a count; the others add 0. Example: an UPDATE of 3 rows and a
      // DELETE of 2 give rowCount 5.
      changed += runStep(stmt, err, plan.steps[i], i);
    } catch (Failure& failure) {
      // On failure, rowCount still reports the rows changed by earlier steps; those steps are not
      // undone here.
      stmt.rowCount = clampCount(changed);
      failure.appendDetail(" (statement " + std::to_string(plan.steps[i].number) + " of the block)");
      throw;
    }
  }
  stmt.rowCount = clampCount(changed);
  return OCI_SUCCESS;
}

}  // namespace ocivzt
