// The exceptions through which every failure reaches the application.
#ifndef OCCIVZT_SQLEXCEPTION_H
#define OCCIVZT_SQLEXCEPTION_H

#include <exception>
#include <string>

namespace vudo {

class SQLException : public std::exception {
 public:
  SQLException();
  SQLException(const SQLException& other);
  SQLException& operator=(const SQLException& other);
  ~SQLException() override;

  // -120 for this base class itself.
  virtual int getErrorCode() const;
  // "SQLException can't be used as an instance" for this base class itself.
  virtual std::string getMessage() const;
};

// The object that is thrown: a call library's diagnostic (its number, state
// and message), or one of the library's own errors (code -120, or -20001 for
// "invalid index", state "Error0").
class vztSQLException : public SQLException {
 public:
  vztSQLException(int code, const unsigned char* message, const unsigned char* sqlState);
  vztSQLException(const vztSQLException& other);
  vztSQLException& operator=(const vztSQLException& other);
  ~vztSQLException() override;

  int getErrorCode() const override;
  std::string getMessage() const override;

  void setErrorCode(int code);
  void setMessage(std::string text);
  void setSqlState(const unsigned char* state);

 private:
  std::string message;
  int errorCode;
  unsigned char sqlState[6];
};

}  // namespace vudo

#endif
