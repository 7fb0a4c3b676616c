// The value memory of one statement's parameters (bind side) or one result
// set's columns (define side): per position an array of elements, an array
// of indicators, the external data type and whether the elements hold
// descriptors that this class allocates and frees.
#pragma once

#include <ocivzt.h>

#include <string>

namespace vudo {

class Environment;
class vztResultSet;
class vztBindBuff;
class vztStatement;
class vztConnection;
class Number;
class Date;
class Timestamp;
class Bytes;
class Blob;
class Clob;

struct FieldData {
  void* buff;                // rowcount elements of offset bytes
  bool isPointerBuff;        // each element holds a descriptor pointer owned here
  int offset;                // element width, the stride between rows
  short* indp;               // rowcount indicators: -1 NULL, 0 a value
  unsigned short definetype; // external data type; 0 while unset
  unsigned int maxSize;      // maximum parameter size (setMaxParamSize, array fetch)
  bool userBuffer;           // buff and indp are the application's: never freed here
  unsigned short storagetype;  // the type the elements' descriptors were made for
};

class vztFieldBuff {
 public:
  explicit vztFieldBuff(vztResultSet* rs);
  explicit vztFieldBuff(vztBindBuff* bindbuff);
  vztFieldBuff(const vztFieldBuff&) = delete;
  vztFieldBuff& operator=(const vztFieldBuff&) = delete;
  ~vztFieldBuff();

  void release();
  void checkIndex(int index) const;

  // Per-position setup.
  void setDefinetype(int index, unsigned short definetype);
  void setPointerBuff(int index, bool isPointerBuff);
  void setOffset(int index, int offset);
  void setDataBuffer(int index, int offset);
  void allocateDataForIteration(int index, unsigned short definetype, int offset, int iterations);
  void setMaxParamSize(unsigned int colIndex, unsigned int maxSize);
  // Takes over application storage for a bind position (no allocation).
  void useApplicationStorage(int index, unsigned short definetype, int offset, void* buffer, short* ind);
  void defineData(int index);
  void bindData(int index);
  void resetBuffIndp();
  void dealPointerBuff(void* slot, int offset, unsigned short definetype, int dealtype);

  // Element access.
  void* getBuff(int index) const;
  FieldData& field(int index);
  const FieldData& field(int index) const;
  Environment* getEnvironment() const;
  void setBuff(int index, const void* value);
  void setIndp(int index, const short* ind);
  void setBuffForIteration(unsigned int index, unsigned int iteration, const char* value);
  void setIntForIteration(unsigned int index, unsigned int iteration, int value);
  void setUIntForIteration(unsigned int index, unsigned int iteration, unsigned int value);
  void setFloatForIteration(unsigned int index, unsigned int iteration, float value);
  void setDoubleForIteration(unsigned int index, unsigned int iteration, double value);
  void setNumberForIteration(unsigned int index, unsigned int iteration, const OCINumber* value);
  void setDateForIteration(unsigned int index, unsigned int iteration, sb2 year, ub1 month, ub1 day, ub1 hour,
                           ub1 minute, ub1 second);
  void setTimestampForIteration(unsigned int index, unsigned int iteration, sb2 year, ub1 month, ub1 day,
                                ub1 hour, ub1 minute, ub1 second, ub4 fs);
  void setPointerForIteration(unsigned int index, unsigned int iteration, void* pointer);

  // Typed readers of element 0 of a position.
  int getInt(unsigned int colIndex);
  unsigned int getUInt(unsigned int colIndex);
  float getFloat(unsigned int colIndex);
  double getDouble(unsigned int colIndex);
  Number getNumber(unsigned int colIndex);
  std::string getString(unsigned int colIndex);
  bool isNull(unsigned int colIndex);
  Date getDate(unsigned int colIndex);
  Timestamp getTimestamp(unsigned int colIndex);
  Bytes getBytes(unsigned int colIndex);
  Blob getBlob(unsigned int colIndex);
  Clob getClob(unsigned int colIndex);

  int getRowCount() const { return rowcount; }
  int getFieldCount() const { return fieldcount; }

 private:
  // The zeroed positions of a new object.
  void allocatePositions(int fields, int rows, const char* wrongCount);
  vztStatement* statement() const;
  vztConnection* connection() const;
  OCIEnv* ociEnvironment() const;
  // Frees the descriptors and, unless they are the application's, the arrays of a position.
  void freePosition(FieldData& data);
  // Frees every element's descriptor, as the type it was made for.
  void freeDescriptors(FieldData& data);
  // Gives every element a fresh descriptor of the position's type.
  void makeDescriptors(FieldData& data);
  char* element(const FieldData& data, int row) const;
  bool nullAt0(const FieldData& data) const;
  // Element 0 of a number position through `convert`; NULL reads as 0.
  template <class T, class Convert>
  T readNumber(const FieldData& data, const char* wrongType, const char* failedCall, Convert convert);
  // A Blob or Clob on a copy of element 0's locator.
  template <class Lob>
  Lob lobAt(unsigned int colIndex, unsigned short type, const char* wrongType, const char* noMemory);
  // Element `iteration` of a number position from `convert`, its indicator 0.
  template <class Convert>
  void convertForIteration(unsigned int index, unsigned int iteration, Convert convert);
  std::string numberText(const FieldData& data);
  std::string dateText(const FieldData& data);

  FieldData* pFieldData;
  int rowcount;
  int fieldcount;
  vztResultSet* vzt_rs;
  vztBindBuff* vzt_bindbuff;
};

}  // namespace vudo
