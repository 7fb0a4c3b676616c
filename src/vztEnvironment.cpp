/*
 * Creates and tears down environments and the connections made from them. Both createEnvironment
 * functions construct a vztEnvironment, whose constructor makes the call library's environment
 * handle and throws if it cannot. terminateEnvironment releases that handle before deleting the
 * object. createConnection hands this environment to the vztConnection log-on, and
 * terminateConnection logs the session off through release before deleting it. release nulls the
 * handle after freeing it, so the destructor's own call to release after terminateEnvironment does
 * nothing.
 */
#include "vztEnvironment.h"

#include "vztConnection.h"
#include "vztOCIError.h"
#include "vztTrace.h"

namespace vudo {

Environment::~Environment() = default;

Environment* Environment::createEnvironment(Mode mode, void* ctxp, void* (*malocfp)(void*, size_t),
                                            void* (*ralocfp)(void*, void*, size_t),
                                            void (*mfreefp)(void*, void*)) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // The call library allocates with its own memory: the functions go no
  // further than this line.
  TRACE_LOG(VZT_TRACE, "mode:%d ctxp:%p malocfp:%p ralocfp:%p mfreefp:%p\n", static_cast<int>(mode), ctxp,
            reinterpret_cast<void*>(malocfp), reinterpret_cast<void*>(ralocfp),
            reinterpret_cast<void*>(mfreefp));
  Environment* env = new vztEnvironment();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return env;
}

void Environment::terminateEnvironment(Environment* env) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "env:%p\n", static_cast<void*>(env));
  // Only a vztEnvironment is released here; any other Environment is just deleted. A null env
  // makes the cast null and the delete a no-op.
  if (auto* impl = dynamic_cast<vztEnvironment*>(env)) impl->release();
  delete env;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Environment* vztEnvironment::createEnvironment(Mode mode) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "mode:%d\n", static_cast<int>(mode));
  Environment* env = new vztEnvironment();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return env;
}

vztEnvironment::vztEnvironment() : envhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // A failure throws out of the constructor, so the memory from new is reclaimed and
  // createEnvironment returns nothing.
  if (OCIEnvCreate(&envhp, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIEnvCreate() error\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIEnvCreate");
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

vztEnvironment::vztEnvironment(const vztEnvironment& other) : Environment(other), envhp(other.envhp) {}

vztEnvironment& vztEnvironment::operator=(const vztEnvironment& other) {
  envhp = other.envhp;
  return *this;
}

vztEnvironment::~vztEnvironment() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  release();
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void vztEnvironment::release() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (envhp != nullptr) {
    OCIHandleFree(envhp, OCI_HTYPE_ENV);
    envhp = nullptr;
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Connection* vztEnvironment::createConnection(const std::string& userName, const std::string& password,
                                             const std::string& connectString) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  (void)password;  // never traced
  // The password appears in the trace only as ***.
  TRACE_LOG(VZT_TRACE, "userName:%s password:%s connectString:%s\n", userName.c_str(), "***",
            connectString.c_str());
  // A failed log-on throws out of the vztConnection constructor after freeing its own handles, so
  // nothing is returned and nothing needs terminating.
  Connection* connection = new vztConnection(userName, password, connectString, this);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return connection;
}

void vztEnvironment::terminateConnection(Connection* connection) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "connection:%p\n", static_cast<void*>(connection));
  if (connection == nullptr) {
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return;
  }
  // release logs off and frees the session's handles before the object goes; a connection of
  // another type is only deleted.
  if (auto* impl = dynamic_cast<vztConnection*>(connection)) impl->release();
  delete connection;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

OCIEnv* vztEnvironment::getOCIEnvironment() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return envhp;
}

}  // namespace vudo
