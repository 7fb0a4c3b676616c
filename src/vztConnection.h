// The implementation of Connection: one logged-on session. Owns the error,
// server, service-context and session handles, and lends the service context
// and error handle to statements, large objects and describes.
#pragma once

#include <string>

#include "occivzt/Connection.h"

namespace vudo {

class Environment;
class vztEnvironment;

class vztConnection : public Connection {
 public:
  vztConnection();
  // The log-on; a failure frees every handle it allocated and throws.
  vztConnection(const std::string& userName, const std::string& password,
                const std::string& connectString, const Environment* env);
  vztConnection(const vztConnection& other) = default;
  vztConnection& operator=(const vztConnection& other) = default;
  ~vztConnection() override;

  Statement* createStatement(const std::string& sql = "") override;
  void terminateStatement(Statement* statement) override;
  void commit() override;
  void rollback() override;
  MetaData getMetaData(const std::string& object,
                       MetaData::ParamType type = MetaData::PTYPE_UNK) const override;

  // The log-off: ends the session, detaches, frees the handles.
  void release();

  OCISvcCtx* getOCISvcCtx() const { return svchp; }
  OCIError* getOCIError() const { return errhp; }
  vztEnvironment* getvztEnvironment() const { return env; }
  // Sets the environment only while none is set.
  void setvztEnvironment(vztEnvironment* environment);
  // Forgets every handle without freeing it.
  void vztConnectionInit();

  // A connect string as it may be traced: a password inside it is shown as ***.
  static std::string redactedConnectString(const std::string& connectString);

 private:
  void freeHandles();

  vztEnvironment* env;
  OCIServer* srvhp;
  OCISvcCtx* svchp;
  OCISession* usrhp;
  OCIError* errhp;
};

}  // namespace vudo
