// The implementation of ResultSet: the rows of one executed query, fetched in
// batches into a field buffer or into the application's own arrays.
#pragma once

#include "occivzt/ResultSet.h"

namespace vudo {

class vztStatement;
class vztFieldBuff;
class vztColAttr;

// The application's array-fetch registration of one column.
struct ArryData {
  unsigned int size;
  void* Arraybuff;
  short* Arrayindp;
  int type;
  unsigned short* length;
};

class vztResultSet : public ResultSet {
 public:
  static constexpr unsigned int kMaxArrayColumns = 1024;

  explicit vztResultSet(vztStatement* stmt);
  vztResultSet(const vztResultSet&) = delete;
  vztResultSet& operator=(const vztResultSet&) = delete;
  ~vztResultSet() override;

  Status next(int numRows = 1) override;
  int getInt(unsigned int colIndex) override;
  float getFloat(unsigned int colIndex) override;
  double getDouble(unsigned int colIndex) override;
  std::string getString(unsigned int colIndex) override;
  bool isNull(unsigned int colIndex) override;
  Date getDate(unsigned int colIndex) override;
  Timestamp getTimestamp(unsigned int colIndex) override;
  Blob getBlob(unsigned int colIndex) override;
  Clob getClob(unsigned int colIndex) override;
  Bytes getBytes(unsigned int colIndex) override;
  Number getNumber(unsigned int colIndex) override;
  int getNumArrayRows() override;
  void setDataBuffer(unsigned int colIndex, void* buffer, Type type, int size = 0, unsigned short* length = nullptr,
                     short* ind = nullptr, unsigned short* rc = nullptr) override;
  unsigned int getUInt(unsigned int colIndex) override;

  int getFieldCount() const;
  int getRowCount() const;
  void createFieldBuff(vztColAttr* colattr);
  void release();

  vztStatement* getStatement() const { return stmt; }
  const ArryData& arrayData(int colIndex) const { return pArryData[colIndex - 1]; }

 private:
  // The field buffer of a result set that has fetched; an own error before
  // the first next, and after a first next that failed part-way.
  vztFieldBuff& fetched();

  ArryData pArryData[kMaxArrayColumns];
  bool barrayfetch;
  vztStatement* stmt;
  int fieldcount;
  vztFieldBuff* fieldbuff;
  int rowcount;
  int fetchedtotalrowcount;
  int status;
};

}  // namespace vudo
