// A logged-on database session, and the factory of statements.
#ifndef OCCIVZT_CONNECTION_H
#define OCCIVZT_CONNECTION_H

#include <string>

#include "MetaData.h"

namespace vudo {

class Statement;

class Connection {
 public:
  virtual ~Connection();
  // The sql argument defaults to empty, as do those of Statement::execute, executeQuery and
  // executeUpdate.
  virtual Statement* createStatement(const std::string& sql = "") = 0;
  virtual void terminateStatement(Statement* statement) = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  // type defaults to PTYPE_UNK, the call library's code for an unknown kind of object.
  virtual MetaData getMetaData(const std::string& object,
                               MetaData::ParamType type = MetaData::PTYPE_UNK) const = 0;
};

}  // namespace vudo

#endif
