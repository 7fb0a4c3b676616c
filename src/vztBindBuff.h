// The parameter values of one prepared statement, each bound to the
// statement handle when it is set: one position per placeholder, kept in a
// field buffer. Single mode binds one value per position; iteration mode
// (array execution) fills element `iterationCount` of arrays bound once.
#pragma once

#include <string>

#include "occivzt/Types.h"

namespace vudo {

class vztStatement;
class vztFieldBuff;
class Number;
class Date;
class Timestamp;
class Bytes;
class Blob;
class Clob;

class vztBindBuff {
 public:
  vztBindBuff(vztStatement* statement, int fieldCount, int rowCount);
  vztBindBuff(const vztBindBuff&) = delete;
  vztBindBuff& operator=(const vztBindBuff&) = delete;
  ~vztBindBuff();

  void vztBindBuffInit();
  void release();
  vztStatement* getvztStatement() const;
  int getFieldCount() const;
  int getRowCount() const;
  vztFieldBuff* getFieldBuff() const { return vzt_fieldbuff; }

  void setInt(unsigned int paramIndex, int x);
  void setUInt(unsigned int paramIndex, unsigned int x);
  void setFloat(unsigned int paramIndex, float x);
  void setDouble(unsigned int paramIndex, double x);
  void setNumber(unsigned int paramIndex, const Number& x);
  void setString(unsigned int paramIndex, const std::string& x);
  void setDate(unsigned int paramIndex, const Date& x);
  void setTimestamp(unsigned int paramIndex, const Timestamp& x);
  void setBytes(unsigned int paramIndex, const Bytes& x);
  void setBlob(unsigned int paramIndex, const Blob& x);
  void setClob(unsigned int paramIndex, const Clob& x);
  void setNull(unsigned int paramIndex, Type type);
  void setDataBuffer(unsigned int paramIndex, void* buffer, Type type, int size, unsigned short* length, short* ind,
                     unsigned short* rc);
  void registerOutParam(unsigned int paramIndex, Type type, unsigned int maxSize, const std::string& sqltype);

 private:
  // Single mode: type, fresh storage of `width` bytes, then element 0 is filled by the caller.
  char* prepareSingle(unsigned int paramIndex, unsigned short type, int width, bool pointers);
  // Iteration mode: the element of the current iteration, allocating and
  // binding the position's arrays when they are not ready for this round.
  char* prepareIteration(unsigned int paramIndex, unsigned short type, int width, bool pointers);
  // A number setter: element `iterationCount` through `setForIteration` in
  // iteration mode, else fresh storage filled by `convert` and bound.
  template <class SetForIteration, class Convert>
  void setNumeric(unsigned int paramIndex, SetForIteration setForIteration, Convert convert);
  // A date and time bound as a timestamp descriptor, in either mode.
  void setDateTime(unsigned int paramIndex, int year, unsigned int month, unsigned int day, unsigned int hour,
                   unsigned int minute, unsigned int second, unsigned int fs);
  bool iterating() const;
  unsigned int iteration() const;
  [[noreturn]] void refuseLongValue(unsigned int paramIndex, std::size_t length, unsigned int maxSize) const;
  void setLob(unsigned int paramIndex, OCILobLocator* locator, unsigned short type, const char* nullMessage,
              const char* memoryMessage);

  bool buserbuffer;
  int FieldCount;
  vztFieldBuff* vzt_fieldbuff;
  vztStatement* vzt_stmt;
  int RowCount;
};

}  // namespace vudo
