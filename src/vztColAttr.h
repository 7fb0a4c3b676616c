// The select-list attributes a result set needs before its first fetch: one
// record per column, built by the describe step and dropped after the define
// step.
#pragma once

namespace vudo {

struct ColumnAttr {
  char name[300];          // zero-filled; a name of 300 bytes or more fills it unterminated
  unsigned short type;     // external data type as described
  unsigned short length;   // maximum size in bytes
  short precision;
  signed char scale;
};

class vztColAttr {
 public:
  explicit vztColAttr(int count);
  vztColAttr(const vztColAttr&) = delete;
  vztColAttr& operator=(const vztColAttr&) = delete;
  ~vztColAttr();

  void release();
  void checkIndex(int index) const;
  void setName(int index, const char* name);
  void setType(int index, unsigned short type);
  void setLength(int index, unsigned short length);
  void setPrecision(int index, short precision);
  void setScale(int index, signed char scale);

  int getColumnCount() const { return colcount; }
  const ColumnAttr& record(int index) const;

 private:
  ColumnAttr* records;
  int colcount;
};

}  // namespace vudo
