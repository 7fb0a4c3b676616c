// The rows of a query. The order of the virtual operations is part of the interface.
#ifndef OCCIVZT_RESULTSET_H
#define OCCIVZT_RESULTSET_H

#include <string>

#include "Types.h"

namespace vudo {

class Number;
class Date;
class Timestamp;
class Bytes;
class Blob;
class Clob;

// The trailing numbers count the virtual slots in declaration order; code built against this
// layout calls through those slots, so a new operation goes after 16 and none of these moves.
class ResultSet {
 public:
  // The return type of next; distinct from Statement::Status, whose values start at 2.
  enum Status { END_OF_FETCH = 0, DATA_AVAILABLE = 1 };

  ResultSet() = default;
  // The class holds no data, so copying and assigning do nothing here; a derived class copies its
  // own state.
  ResultSet(const ResultSet&) {}
  ResultSet& operator=(const ResultSet&) { return *this; }

  virtual ~ResultSet();                                              // 1
  virtual Status next(int numRows = 1) = 0;                          // 2
  virtual int getInt(unsigned int colIndex) = 0;                     // 3
  virtual float getFloat(unsigned int colIndex) = 0;                 // 4
  virtual double getDouble(unsigned int colIndex) = 0;               // 5
  virtual std::string getString(unsigned int colIndex) = 0;          // 6
  virtual bool isNull(unsigned int colIndex) = 0;                    // 7
  virtual Date getDate(unsigned int colIndex) = 0;                   // 8
  virtual Timestamp getTimestamp(unsigned int colIndex) = 0;         // 9
  virtual Blob getBlob(unsigned int colIndex) = 0;                   // 10
  virtual Clob getClob(unsigned int colIndex) = 0;                   // 11
  virtual Bytes getBytes(unsigned int colIndex) = 0;                 // 12
  virtual Number getNumber(unsigned int colIndex) = 0;               // 13
  virtual int getNumArrayRows() = 0;                                 // 14
  // Only buffer and type must be given; size defaults to 0, and the length, indicator and
  // return-code pointers default to null.
  virtual void setDataBuffer(unsigned int colIndex, void* buffer, Type type, int size = 0,
                             unsigned short* length = nullptr, short* ind = nullptr,
                             unsigned short* rc = nullptr) = 0;      // 15
  virtual unsigned int getUInt(unsigned int colIndex) = 0;           // 16
};

}  // namespace vudo

#endif
