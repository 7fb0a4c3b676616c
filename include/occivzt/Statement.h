// A SQL statement: its text, parameters, execution and result sets. The
// order of the virtual operations is part of the interface.
#ifndef OCCIVZT_STATEMENT_H
#define OCCIVZT_STATEMENT_H

#include <string>

#include "Types.h"

namespace vudo {

class ResultSet;
class Number;
class Date;
class Timestamp;
class Bytes;
class Blob;
class Clob;

// The trailing numbers are the virtual slots in declaration order, as in ResultSet; a new
// operation belongs after 42 so that none of these moves.
class Statement {
 public:
  // What an execution made available.
  enum Status { RESULT_SET_AVAILABLE = 2, UPDATE_COUNT_AVAILABLE = 3 };

  // Destructors are noexcept by default; noexcept(false) lets an exception such as SQLException
  // leave a derived statement's destructor instead of ending the program through std::terminate,
  // and an implicitly declared derived destructor takes the same specification.
  virtual ~Statement() noexcept(false);                                          // 1
  virtual void setSQL(const std::string& sql) = 0;                              // 2
  // The sql arguments of execute, executeQuery and executeUpdate all default to empty, alongside
  // setSQL in slot 2.
  virtual Status execute(const std::string& sql = "") = 0;                      // 3
  virtual ResultSet* executeQuery(const std::string& sql = "") = 0;             // 4
  // Takes a ResultSet of the kind that executeQuery, getResultSet and getCursor answer.
  virtual void closeResultSet(ResultSet* resultSet) = 0;                        // 5
  virtual void setInt(unsigned int paramIndex, int x) = 0;                      // 6
  virtual void setFloat(unsigned int paramIndex, float x) = 0;                  // 7
  virtual void setDouble(unsigned int paramIndex, double x) = 0;                // 8
  virtual void setString(unsigned int paramIndex, const std::string& x) = 0;    // 9
  virtual unsigned int executeUpdate(const std::string& sql = "") = 0;          // 10
  virtual void setAutoCommit(bool autoCommit) = 0;                              // 11
  // Unlike the setters around it, setNull takes a Type, because a NULL carries no value from which
  // its kind could be told.
  virtual void setNull(unsigned int paramIndex, Type type) = 0;                 // 12
  virtual void setDate(unsigned int paramIndex, const Date& x) = 0;             // 13
  virtual void setTimestamp(unsigned int paramIndex, const Timestamp& x) = 0;   // 14
  virtual bool getAutoCommit() const = 0;                                       // 15
  virtual ResultSet* getResultSet() = 0;                                        // 16
  virtual void setBlob(unsigned int paramIndex, const Blob& x) = 0;             // 17
  virtual void setClob(unsigned int paramIndex, const Clob& x) = 0;             // 18
  virtual void setBytes(unsigned int paramIndex, const Bytes& x) = 0;           // 19
  // Per Types.h, VZT_INT and VZT_DOUBLE registered here stand for a number; maxSize and sqltype
  // may be left at 0 and empty.
  virtual void registerOutParam(unsigned int paramIndex, Type type, unsigned int maxSize = 0,
                                const std::string& sqltype = "") = 0;           // 20
  virtual bool isNull(unsigned int paramIndex) const = 0;                       // 21
  // The matching Type is VZT_CURSOR, a ref cursor carried as a statement handle.
  virtual ResultSet* getCursor(unsigned int paramIndex) = 0;                    // 22
  virtual int getInt(unsigned int paramIndex) = 0;                              // 23
  virtual float getFloat(unsigned int paramIndex) = 0;                          // 24
  virtual double getDouble(unsigned int paramIndex) = 0;                        // 25
  virtual std::string getString(unsigned int paramIndex) = 0;                   // 26
  virtual Bytes getBytes(unsigned int paramIndex) = 0;                          // 27
  virtual Date getDate(unsigned int paramIndex) = 0;                            // 28
  virtual Timestamp getTimestamp(unsigned int paramIndex) = 0;                  // 29
  virtual Blob getBlob(unsigned int paramIndex) = 0;                            // 30
  virtual Clob getClob(unsigned int paramIndex) = 0;                            // 31
  virtual void setMaxParamSize(unsigned int paramIndex, unsigned int maxSize) = 0;  // 32
  // Unlike ResultSet::setDataBuffer, size and length have no defaults here; only ind and rc may be
  // left null.
  virtual void setDataBuffer(unsigned int paramIndex, void* buffer, Type type, int size,
                             unsigned short* length, short* ind = nullptr,
                             unsigned short* rc = nullptr) = 0;                 // 33
  // arrayLength is an unsigned count and so is the answer; setMaxIterations, getMaxIterations and
  // addIteration follow in slots 35 to 37.
  virtual unsigned int executeArrayUpdate(unsigned int arrayLength) = 0;        // 34
  virtual void setMaxIterations(unsigned int maxIterations) = 0;                // 35
  virtual unsigned int getMaxIterations() const = 0;                            // 36
  virtual void addIteration() = 0;                                              // 37
  // setNumber, getNumber and the unsigned int operations after them sit in slots 38 to 41, past
  // the slots of the other value types.
  virtual void setNumber(unsigned int paramIndex, const Number& x) = 0;         // 38
  virtual Number getNumber(unsigned int paramIndex) = 0;                        // 39
  virtual void setUInt(unsigned int paramIndex, unsigned int x) = 0;            // 40
  virtual unsigned int getUInt(unsigned int paramIndex) = 0;                    // 41
  // Const like getAutoCommit and isNull, it takes the last slot, 42.
  virtual unsigned int getUpdateCount() const = 0;                              // 42
};

}  // namespace vudo

#endif
