// Shared enumerations of namespace vudo.
#ifndef OCCIVZT_TYPES_H
#define OCCIVZT_TYPES_H

#include <ocivzt.h>

namespace vudo {

// The data type an application names in Statement::setNull,
// Statement::setDataBuffer, Statement::registerOutParam and
// ResultSet::setDataBuffer. Values below 32768 are external data type codes
// (22 standing for an 8-byte binary floating value); values from 32768 up are
// kinds of this interface. Each operation accepts its own subset.
enum Type {
  VZT_SQLT_CHR = 1,
  VZT_SQLT_NUM = 2,
  VZT_SQLT_INT = 3,
  VZT_SQLT_FLT = 4,
  VZT_SQLT_STR = 5,
  VZT_SQLT_VNU = 6,
  VZT_SQLT_DAT = 12,
  VZT_SQLT_BDOUBLE = 22,
  VZT_SQLT_BIN = 23,
  VZT_SQLT_AFC = 96,
  VZT_SQLT_CUR = 102,
  VZT_SQLT_CLOB = 112,
  VZT_SQLT_BLOB = 113,
  VZT_SQLT_ODT = 156,
  VZT_SQLT_DATE = 184,
  VZT_SQLT_TIME = 185,
  VZT_SQLT_TIME_TZ = 186,
  VZT_SQLT_TIMESTAMP = 187,
  VZT_SQLT_TIMESTAMP_TZ = 188,
  VZT_SQLT_INTERVAL_YM = 189,
  VZT_SQLT_INTERVAL_DS = 190,

  VZT_STRING = 32768,     // text
  VZT_DOUBLE = 32769,     // 8-byte floating value; a number when registered as out-parameter
  VZT_INT = 32772,        // integer; a number when registered as out-parameter
  VZT_BLOB = 32773,       // binary LOB locator
  VZT_BYTES = 32775,      // raw bytes
  VZT_CLOB = 32776,       // character LOB locator
  VZT_VARCHAR = 32782,    // text
  VZT_TIMESTAMP = 32784,  // timestamp descriptor
  VZT_INTERVALDS = 32785,
  VZT_INTERVALYM = 32786,
  VZT_DATE = 32787,       // date, carried in a timestamp descriptor
  VZT_CHAR = 32788,       // text
  VZT_CURSOR = 32789      // ref cursor (a statement handle)
};

// The open mode of a large object, passed on as the call library's code.
enum LobOpenMode { VZT_LOB_READONLY = OCI_LOB_READONLY, VZT_LOB_READWRITE = OCI_LOB_READWRITE };

}  // namespace vudo

#endif
