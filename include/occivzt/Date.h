// A calendar date with a time of day to the second: the call library's
// OCIDate fields and the environment it was made for.
#ifndef OCCIVZT_DATE_H
#define OCCIVZT_DATE_H

#include <ocivzt.h>

#include <string>

namespace vudo {

class Environment;

class Date {
 public:
  Date(const Environment* env, int year = 1, unsigned int month = 1, unsigned int day = 1,
       unsigned int hour = 0, unsigned int minute = 0, unsigned int seconds = 0);
  Date(OCIDate* date, OCIEnv* env);
  Date(OCIDateTime* datetime, OCIEnv* env);
  Date(const Date& other);
  Date& operator=(const Date& other);
  ~Date();

  void getDate(int& year, unsigned int& month, unsigned int& day, unsigned int& hour,
               unsigned int& minute, unsigned int& seconds) const;
  void setDate(int year, unsigned int month, unsigned int day, unsigned int hour,
               unsigned int minute, unsigned int seconds);
  std::string toText(const std::string& fmt = "YYYY-MM-DD hh24:mi:ss",
                     const std::string& nlsParam = "") const;

 private:
  OCIDate ocidate;
  OCIEnv* envhp;
};

}  // namespace vudo

#endif
