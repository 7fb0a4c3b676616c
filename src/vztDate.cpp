// Date: the seven OCIDate fields and the environment the value was made for.
// Reading and changing the fields is plain work on the record; text goes
// through the call library's format-model engine.
#include <cstring>
#include <string>

#include "occivzt/Date.h"
#include "occivzt/Environment.h"
#include "vztOCIError.h"
#include "vztTrace.h"

namespace vudo {
namespace {

// Frees a temporary error handle on every way out of its scope unless
// released first.
class ScopedErrorHandle {
 public:
  // Takes ownership of the handle, which may be null; with a null handle the destructor does
  // nothing.
  explicit ScopedErrorHandle(OCIError* errhp) : errhp_(errhp) {}
  ScopedErrorHandle(const ScopedErrorHandle&) = delete;
  ScopedErrorHandle& operator=(const ScopedErrorHandle&) = delete;
  ~ScopedErrorHandle() {
    if (errhp_ != nullptr) OCIHandleFree(errhp_, OCI_HTYPE_ERROR);
  }
  OCIError* get() const { return errhp_; }
  // Hands the handle back and stops owning it, so the caller can free it and check the result
  // itself; the destructor then frees nothing.
  OCIError* release() {
    OCIError* e = errhp_;
    errhp_ = nullptr;
    return e;
  }

 private:
  OCIError* errhp_;
};

// The call library's account of a failed format, for the message of the
// own error: the format is run once more with an error handle of its own.
std::string formatFailure(const OCIDate& date, const char* fmt, ub4 fmtLength) {
  // Works in an environment and error handle made here and freed before returning, so it needs no
  // handle from the failing Date. If the environment cannot be made, or the second run succeeds,
  // the detail is empty.
  OCIEnv* env = nullptr;
  if (zqInnerEnvCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr) != OCI_SUCCESS) return {};
  void* err = nullptr;
  std::string detail;
  if (OCIHandleAlloc(env, &err, OCI_HTYPE_ERROR, 0, nullptr) == OCI_SUCCESS) {
    // The output only lets the format run; its text is discarded.
    char buf[256];
    ub4 size = sizeof buf;
    if (zqInnerDateFormat(static_cast<OCIError*>(err), &date, reinterpret_cast<const OCIText*>(fmt), fmtLength,
                          &size, reinterpret_cast<OCIText*>(buf)) != OCI_SUCCESS) {
      unsigned char state[6] = {};
      unsigned char text[512] = {};
      sb4 code = 0;
      // Only the first error record is read; the zeroed buffer leaves an empty detail if the
      // record writes no text.
      OCIErrorGet(err, 1, state, &code, text, sizeof text, OCI_HTYPE_ERROR);
      detail = reinterpret_cast<const char*>(text);
    }
    OCIHandleFree(err, OCI_HTYPE_ERROR);
  }
  OCIHandleFree(env, OCI_HTYPE_ENV);
  return detail;
}

}  // namespace

// Starts from 0001-01-01 00:00:00 and overwrites every field through setDate; env is dereferenced,
// so it must not be null.
Date::Date(const Environment* env, int year, unsigned int month, unsigned int day, unsigned int hour,
           unsigned int minute, unsigned int seconds)
    : ocidate{1, 1, 1, 0, 0, 0}, envhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "year:%d month:%u day:%u hour:%u minute:%u seconds:%u\n", year, month, day, hour, minute,
            seconds);
  envhp = env->getOCIEnvironment();
  setDate(year, month, day, hour, minute, seconds);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// The environment is kept although nothing reads it, so that every Date
// knows where it came from; a null record leaves 0001-01-01 00:00:00.
Date::Date(OCIDate* date, OCIEnv* env) : ocidate{1, 1, 1, 0, 0, 0}, envhp(env) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "date:%p env:%p\n", static_cast<void*>(date), static_cast<void*>(env));
  if (date != nullptr) {
    setDate(date->year, date->month, date->day, date->hour, date->minute, date->second);
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Date::Date(OCIDateTime* datetime, OCIEnv* env) : ocidate{1, 1, 1, 0, 0, 0}, envhp(env) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "datetime:%p env:%p\n", static_cast<void*>(datetime), static_cast<void*>(env));
  void* handle = nullptr;
  // The handle is allocated before the null check, so a null datetime still allocates one; the
  // guard frees it on that early return.
  OCIHandleAlloc(env, &handle, OCI_HTYPE_ERROR, 0, nullptr);
  ScopedErrorHandle errhp(static_cast<OCIError*>(handle));
  if (datetime == nullptr) {
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return;
  }
  // A failed allocation only throws when there is a datetime to read.
  if (errhp.get() == nullptr) {
    TRACE_LOG(VZT_TRACE, "OCIHandleAlloc(OCI_HTYPE_ERROR) error\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleAlloc OCI_HTYPE_ERROR");
  }
  sb2 year = 0;
  ub1 month = 0;
  ub1 day = 0;
  // Date and time come from two calls; a failure in either throws with the library's message from
  // errhp, and the guard frees the handle while the exception unwinds.
  if (OCIDateTimeGetDate(env, errhp.get(), datetime, &year, &month, &day) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIDateTimeGetDate() error\n");
    vztOCIError::throwSQLException(errhp.get());
  }
  ub1 hour = 0;
  ub1 minute = 0;
  ub1 second = 0;
  // The fraction is fetched but dropped, because the record has no field for it: 12:30:45.5 is
  // stored as 12:30:45.
  ub4 fsec = 0;
  if (OCIDateTimeGetTime(env, errhp.get(), datetime, &hour, &minute, &second, &fsec) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIDateTimeGetTime() error\n");
    vztOCIError::throwSQLException(errhp.get());
  }
  TRACE_LOG(VZT_TRACE, "year:%d month:%u day:%u hour:%u minute:%u second:%u fsecond:%u\n", year, month, day, hour,
            minute, second, fsec);
  setDate(year, month, day, hour, minute, second);
  // Freed explicitly so that a failing free can be reported; release keeps the guard from freeing
  // the handle a second time.
  if (OCIHandleFree(errhp.release(), OCI_HTYPE_ERROR) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIHandleFree(OCI_HTYPE_ERROR) error\n");
    vztOCIError::throwSQLException(kOwnErrorCode, "Failed to OCIHandleFree Date errhp");
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// A Date owns no handle, so copies share the environment pointer and the destructor frees nothing.
Date::Date(const Date& other) : ocidate(other.ocidate), envhp(other.envhp) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Date& Date::operator=(const Date& other) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  ocidate = other.ocidate;
  envhp = other.envhp;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return *this;
}

Date::~Date() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void Date::getDate(int& year, unsigned int& month, unsigned int& day, unsigned int& hour, unsigned int& minute,
                   unsigned int& seconds) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  year = ocidate.year;
  month = ocidate.month;
  day = ocidate.day;
  hour = ocidate.hour;
  minute = ocidate.minute;
  seconds = ocidate.second;
  TRACE_LOG(VZT_TRACE, "year:%d month:%u day:%u hour:%u min:%u sec:%u\n", year, month, day, hour, minute, seconds);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void Date::setDate(int year, unsigned int month, unsigned int day, unsigned int hour, unsigned int minute,
                   unsigned int seconds) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "year:%d month:%u day:%u hour:%u minute:%u seconds:%u\n", year, month, day, hour, minute,
            seconds);
  // Each value is cut to its field's width; nothing is checked.
  ocidate.year = static_cast<sb2>(year);
  // For instance month 300 keeps only its low byte and becomes 44, and a year of 40000 becomes
  // -25536 in the sb2.
  ocidate.month = static_cast<ub1>(month);
  ocidate.day = static_cast<ub1>(day);
  ocidate.hour = static_cast<ub1>(hour);
  ocidate.minute = static_cast<ub1>(minute);
  ocidate.second = static_cast<ub1>(seconds);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

std::string Date::toText(const std::string& fmt, const std::string& nlsParam) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "fmt:%s nlsParam:%s\n", fmt.c_str(), nlsParam.c_str());
  int year = 0;
  unsigned int month = 0, day = 0, hour = 0, minute = 0, seconds = 0;
  getDate(year, month, day, hour, minute, seconds);

  // No element prints more than three characters per character of its
  // spelling (DAY, FF9), so this buffer always has room.
  ub4 fmtLength = static_cast<ub4>(std::strlen(fmt.c_str()));
  // A 20-character format needs 20*5+16 = 116 bytes and uses the stack buffer; a 30-character one
  // needs 166 and switches to the string's heap storage.
  std::size_t capacity = std::size_t{fmtLength} * 5 + 16;
  char small[128];
  std::string large;
  char* buf = small;
  if (capacity > sizeof small) {
    large.resize(capacity);
    buf = large.data();
  }
  // size goes in as the capacity and comes back as the number of characters written, which sizes
  // the result.
  ub4 size = static_cast<ub4>(capacity);
  // The first attempt passes no error handle; only on failure does formatFailure repeat the format
  // to get the text for the message.
  if (zqInnerDateFormat(nullptr, &ocidate, reinterpret_cast<const OCIText*>(fmt.c_str()), fmtLength, &size,
                        reinterpret_cast<OCIText*>(buf)) != OCI_SUCCESS) {
    std::string message = "Failed to Date::toText " + formatFailure(ocidate, fmt.c_str(), fmtLength);
    TRACE_LOG(VZT_TRACE, "zqInnerDateFormat() error\n");
    vztOCIError::throwSQLException(kOwnErrorCode, message.c_str());
  }
  // Built from the returned length, not from a terminator.
  std::string result(buf, size);
  TRACE_LOG(VZT_TRACE, "str_date:%s\n", result.c_str());
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

}  // namespace vudo
