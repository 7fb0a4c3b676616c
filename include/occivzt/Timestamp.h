// A date-time with a fraction of a second and a time-zone offset, held in a
// call-library datetime descriptor that the Timestamp owns.
#ifndef OCCIVZT_TIMESTAMP_H
#define OCCIVZT_TIMESTAMP_H

#include <ocivzt.h>

#include <string>

namespace vudo {

class Environment;
class Date;
class vztFieldBuff;

// Copy construction, assignment and destruction are all user-declared, because each Timestamp owns
// its descriptor pointer.
class Timestamp {
 public:
  Timestamp();  // NULL
  // With only env given, the arguments are year 1, January 1, midnight, fraction 0 and offset 0;
  // tzhour and tzmin are signed, so a zone west of UTC is a negative pair such as -3 and 0.
  Timestamp(const Environment* env, int year = 1, unsigned int month = 1, unsigned int day = 1,
            unsigned int hour = 0, unsigned int min = 0, unsigned int sec = 0,
            unsigned int fs = 0, int tzhour = 0, int tzmin = 0);
  Timestamp(const Timestamp& src);
  Timestamp& operator=(const Timestamp& src);
  ~Timestamp();

  void getDate(int& year, unsigned int& month, unsigned int& day) const;
  void getTime(unsigned int& hour, unsigned int& minute, unsigned int& second,
               unsigned int& fs) const;
  void setDate(int year, unsigned int month, unsigned int day);
  void setTime(unsigned int hour, unsigned int minute, unsigned int second, unsigned int fs);
  void getTimeZoneOffset(int& hour, int& minute) const;
  void setTimeZoneOffset(int hour, int minute);
  // fsprec shares its name with the argument of OCIDateTimeToText that sets the digits of a plain
  // FF, 0 to 9.
  std::string toText(const std::string& fmt, unsigned int fsprec,
                     const std::string& nlsParam = "") const;
  bool isNull() const;
  void setNull();

 private:
  // vztFieldBuff reaches the three private constructors, which take raw call-library handles.
  friend class vztFieldBuff;

  Timestamp(OCIEnv* env, OCIDateTime* dt);
  Timestamp(OCIEnv* env, Date* date);
  Timestamp(Environment* env, OCIDateTime* dt, bool toCopy);

  OCIDateTime* ocidatetime;
  OCIEnv* envhp;
  OCIError* errhp;
};

}  // namespace vudo

#endif
