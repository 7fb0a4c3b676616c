// The environment: the application's first object and the factory of connections.
#ifndef OCCIVZT_ENVIRONMENT_H
#define OCCIVZT_ENVIRONMENT_H

#include <ocivzt.h>

#include <cstddef>
#include <string>

namespace vudo {

class Connection;

class Environment {
 public:
  // Passed to createEnvironment and traced; no mode changes what the library does.
  enum Mode { DEFAULT = 0, THREADED = 1, OBJECT = 2 };

  static Environment* createEnvironment(Mode mode = DEFAULT, void* ctxp = nullptr,
                                        void* (*malocfp)(void* ctxp, size_t size) = nullptr,
                                        void* (*ralocfp)(void* ctxp, void* memptr, size_t newsize) = nullptr,
                                        void (*mfreefp)(void* ctxp, void* memptr) = nullptr);
  static void terminateEnvironment(Environment* env);

  virtual ~Environment();
  virtual void terminateConnection(Connection* connection) = 0;
  virtual Connection* createConnection(const std::string& userName, const std::string& password,
                                       const std::string& connectString = "") = 0;
  virtual OCIEnv* getOCIEnvironment() const = 0;
};

}  // namespace vudo

#endif
