// The implementation of Environment: owns the call library's environment handle.
#pragma once

#include "occivzt/Environment.h"

namespace vudo {

class vztEnvironment : public Environment {
 public:
  vztEnvironment();
  vztEnvironment(const vztEnvironment& other);
  vztEnvironment& operator=(const vztEnvironment& other);
  ~vztEnvironment() override;

  static Environment* createEnvironment(Mode mode);

  void terminateConnection(Connection* connection) override;
  Connection* createConnection(const std::string& userName, const std::string& password,
                               const std::string& connectString = "") override;
  OCIEnv* getOCIEnvironment() const override;

  // Frees the environment handle; a second call does nothing.
  void release();

 private:
  OCIEnv* envhp;
};

}  // namespace vudo
