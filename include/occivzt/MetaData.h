// The describe information of a schema object (a table, a view, a procedure).
#ifndef OCCIVZT_METADATA_H
#define OCCIVZT_METADATA_H

#include <ocivzt.h>

#include <memory>
#include <string>
#include <vector>

namespace vudo {

class Connection;

class MetaData {
 public:
  // The kind of object to describe: the call library's object type codes.
  enum ParamType {
    PTYPE_UNK = OCI_PTYPE_UNK,
    PTYPE_TABLE = OCI_PTYPE_TABLE,
    PTYPE_VIEW = OCI_PTYPE_VIEW,
    PTYPE_PROC = OCI_PTYPE_PROC,
    PTYPE_FUNC = OCI_PTYPE_FUNC
  };
  // An attribute to read: the call library's attribute codes.
  enum AttrId {
    ATTR_DATA_SIZE = OCI_ATTR_DATA_SIZE,
    ATTR_DATA_TYPE = OCI_ATTR_DATA_TYPE,
    ATTR_NAME = OCI_ATTR_NAME,
    ATTR_PRECISION = OCI_ATTR_PRECISION,
    ATTR_SCALE = OCI_ATTR_SCALE,
    ATTR_IS_NULL = OCI_ATTR_IS_NULL,        // nullability: 1 when the column may be NULL
    ATTR_NUM_COLS = OCI_ATTR_NUM_COLS,      // number of columns of a table or view
    ATTR_NUM_PARAMS = OCI_ATTR_NUM_PARAMS,  // number of sub-parameters (columns, arguments)
    ATTR_PTYPE = OCI_ATTR_PTYPE,            // the kind of object: a ParamType
    ATTR_LIST_COLUMNS = OCI_ATTR_NUM_PARAMS
  };

  // Describes a schema object by name; a name the database does not know is
  // no error here (getInt then answers 0, getString and getVector throw).
  MetaData(Connection* conn, const std::string& object, ParamType type);
  MetaData(Connection* conn, OCIParam* param);
  // Copies, and the MetaData of getVector, share the describe: it lives
  // until the last of them goes.
  MetaData(const MetaData& other);
  MetaData& operator=(const MetaData& other);
  ~MetaData();

  int getInt(AttrId attr) const;
  std::string getString(AttrId attr) const;
  std::vector<MetaData> getVector(AttrId attr) const;

 private:
  OCIParam* paramhp;
  Connection* conn;
  OCIDescribe* deschp;                    // set in the object made by name
  std::shared_ptr<OCIDescribe> describe;  // keeps the describe handle alive
};

}  // namespace vudo

#endif
