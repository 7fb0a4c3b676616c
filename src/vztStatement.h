// The implementation of Statement: one SQL text prepared on its own statement
// handle, with its bind buffer, the result set of its last query and the
// statements made for ref-cursor parameters.
#pragma once

#include <string>

#include "occivzt/Statement.h"

namespace vudo {

// Forward declarations are enough here because the class holds only pointers to these types.
class vztConnection;
class vztResultSet;
class vztBindBuff;
class vztColAttr;

class vztStatement : public Statement {
 public:
  // This is the size of the cursor_st array, so each statement carries room for that many
  // ref-cursor statements inline.
  static constexpr unsigned int kCursorSlots = 2048;

  vztStatement(OCIEnv* env, vztConnection* connection);
  // Copying is refused, so a vztStatement is only passed around by pointer or reference.
  vztStatement(const vztStatement&) = delete;
  vztStatement& operator=(const vztStatement&) = delete;
  // The destructor is declared able to throw. An exception that leaves it while another exception
  // is unwinding ends the program, so it must not be destroyed during unwinding when it might
  // fail.
  ~vztStatement() noexcept(false) override;

  void setSQL(const std::string& sql) override;
  Status execute(const std::string& sql = "") override;
  ResultSet* executeQuery(const std::string& sql = "") override;
  void closeResultSet(ResultSet* resultSet) override;
  void setInt(unsigned int paramIndex, int x) override;
  void setFloat(unsigned int paramIndex, float x) override;
  void setDouble(unsigned int paramIndex, double x) override;
  void setString(unsigned int paramIndex, const std::string& x) override;
  unsigned int executeUpdate(const std::string& sql = "") override;
  void setAutoCommit(bool autoCommit) override;
  void setNull(unsigned int paramIndex, Type type) override;
  void setDate(unsigned int paramIndex, const Date& x) override;
  void setTimestamp(unsigned int paramIndex, const Timestamp& x) override;
  bool getAutoCommit() const override;
  ResultSet* getResultSet() override;
  void setBlob(unsigned int paramIndex, const Blob& x) override;
  void setClob(unsigned int paramIndex, const Clob& x) override;
  void setBytes(unsigned int paramIndex, const Bytes& x) override;
  void registerOutParam(unsigned int paramIndex, Type type, unsigned int maxSize = 0,
                        const std::string& sqltype = "") override;
  bool isNull(unsigned int paramIndex) const override;
  ResultSet* getCursor(unsigned int paramIndex) override;
  int getInt(unsigned int paramIndex) override;
  float getFloat(unsigned int paramIndex) override;
  double getDouble(unsigned int paramIndex) override;
  std::string getString(unsigned int paramIndex) override;
  Bytes getBytes(unsigned int paramIndex) override;
  Date getDate(unsigned int paramIndex) override;
  Timestamp getTimestamp(unsigned int paramIndex) override;
  Blob getBlob(unsigned int paramIndex) override;
  Clob getClob(unsigned int paramIndex) override;
  void setMaxParamSize(unsigned int paramIndex, unsigned int maxSize) override;
  void setDataBuffer(unsigned int paramIndex, void* buffer, Type type, int size, unsigned short* length,
                     short* ind = nullptr, unsigned short* rc = nullptr) override;
  unsigned int executeArrayUpdate(unsigned int arrayLength) override;
  void setMaxIterations(unsigned int maxIterations) override;
  unsigned int getMaxIterations() const override;
  void addIteration() override;
  void setNumber(unsigned int paramIndex, const Number& x) override;
  Number getNumber(unsigned int paramIndex) override;
  void setUInt(unsigned int paramIndex, unsigned int x) override;
  unsigned int getUInt(unsigned int paramIndex) override;
  unsigned int getUpdateCount() const override;

  // Used by the bind and field buffers, the result set and the connection.
  void prepareSQL();
  void setStatementType();
  // The count is a signed int. Its meaning comes from vztBindBuff, which is not defined in this
  // header.
  void createBindBuff(int count);
  void releaseBindBuff();
  void setOCIStmt(OCIStmt* stmt);
  void release();
  vztColAttr* createvztColAttr(OCIStmt* stmthp);

  // These accessors return the raw handles and pointers the statement holds, without any transfer
  // of ownership.
  OCIStmt* getOCIStmt() const { return vzt_stmthp; }
  OCIError* getOCIError() const { return vzt_errhp; }
  vztConnection* getConnection() const { return connection; }
  unsigned int getIterationCount() const { return iterationCount; }
  unsigned int iterationLimit() const { return maxIterations; }
  // This only stores the pointer. A result set already held is neither closed nor freed here, so
  // the caller must deal with it first.
  void setResultSet(vztResultSet* rs) { vzt_rs = rs; }

 private:
  // Reads the row count of the statement handle's last execution.
  unsigned int readRowCount() const;
  // The execution mode: commit on success when auto-commit is set.
  ub4 executeMode() const;
  // This is a const method that returns a non-const reference, so it gives mutable access to the
  // buffer through the vzt_bindbuff pointer.
  vztBindBuff& bindBuff() const;

  // This is the SQL text kept for later preparation and execution.
  std::string sql;
  vztResultSet* vzt_rs;
  vztBindBuff* vzt_bindbuff;
  vztConnection* connection;
  OCIStmt* vzt_stmthp;
  OCIError* vzt_errhp;
  unsigned short stmt_type;
  // The iteration fields are exposed read-only to the bind buffers through getIterationCount and
  // iterationLimit.
  unsigned int maxIterations;
  unsigned int iterationCount;
  bool autoCommit;
  // This holds 2048 Statement pointers. On a 64-bit build that is 16 KiB of pointers inside every
  // statement object, whether or not any cursor is used.
  Statement* cursor_st[kCursorSlots];
};

}  // namespace vudo
