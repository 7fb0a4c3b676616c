// Timestamp: a date-time with a fraction of a second and a time-zone offset,
// held in a call-library datetime descriptor that the object owns together
// with an error handle of its own.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "occivzt/Date.h"
#include "occivzt/Environment.h"
#include "occivzt/Timestamp.h"
#include "vztOCIError.h"
#include "vztTrace.h"

namespace vudo {
namespace {

// This throws with the library's own error code instead of a call-library diagnostic. It is used
// wherever errhp may be missing or the failure is local.
[[noreturn]] void ownError(const char* message) { vztOCIError::throwSQLException(kOwnErrorCode, message); }

// Frees what a failing constructor or assignment allocated; reports nothing.
void release(OCIError*& errhp, OCIDateTime*& ocidatetime) {
  // Both pointers are nulled after freeing, so the caller's fields never point at freed handles.
  // The results of the free calls are ignored.
  if (ocidatetime != nullptr) OCIDescriptorFree(ocidatetime, OCI_DTYPE_TIMESTAMP);
  if (errhp != nullptr) OCIHandleFree(errhp, OCI_HTYPE_ERROR);
  ocidatetime = nullptr;
  errhp = nullptr;
}

// On failure this throws, and nothing has been allocated. On success the caller owns the handle.
OCIError* allocateErrorHandle(OCIEnv* envhp) {
  void* p = nullptr;
  if (OCIHandleAlloc(envhp, &p, OCI_HTYPE_ERROR, 0, nullptr) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIHandleAlloc(OCI_HTYPE_ERROR) error\n");
    ownError("Failed to OCIHandleAlloc OCI_HTYPE_ERROR");
  }
  return static_cast<OCIError*>(p);
}

// An error handle and a descriptor from `envhp`; on failure nothing stays
// allocated.
void allocate(OCIEnv* envhp, OCIError*& errhp, OCIDateTime*& ocidatetime) {
  // The error handle is allocated first, so a failed descriptor allocation must free it before
  // throwing.
  errhp = allocateErrorHandle(envhp);
  void* p = nullptr;
  if (OCIDescriptorAlloc(envhp, &p, OCI_DTYPE_TIMESTAMP, 0, nullptr) != OCI_SUCCESS) {
    OCIHandleFree(errhp, OCI_HTYPE_ERROR);
    errhp = nullptr;
    TRACE_LOG(VZT_TRACE, "OCIDescriptorAlloc(OCI_DTYPE_TIMESTAMP) error\n");
    ownError("Failed to OCIDescriptorAlloc OCI_DTYPE_TIMESTAMP");
  }
  ocidatetime = static_cast<OCIDateTime*>(p);
}

// A copy of `source` in new handles; on failure nothing stays allocated.
void copyInto(OCIEnv* envhp, const OCIDateTime* source, OCIError*& errhp, OCIDateTime*& ocidatetime) {
  allocate(envhp, errhp, ocidatetime);
  // This copies the whole value, including any zone. The new descriptor and error handle belong to
  // the caller's fields.
  if (OCIDateTimeAssign(envhp, errhp, source, ocidatetime) != OCI_SUCCESS) {
    release(errhp, ocidatetime);
    TRACE_LOG(VZT_TRACE, "OCIDateTimeAssign() error\n");
    ownError("Failed to WRXDateTimeAssign Timestamp");
  }
}

// The zone text handed to OCIDateTimeConstruct: "+HH:MM", negative when
// either part is (so both -3, -30 and -3, 30 mean -03:30).
struct ZoneText {
  char text[16] = {};
  std::size_t length = 0;

  ZoneText() = default;
  // Either part being negative makes the text negative, and each part is printed as an absolute
  // value. For example, (5, 30) gives "+05:30" with length 6, and (-3, 30) gives "-03:30".
  ZoneText(int hour, int minute) {
    long h = std::labs(static_cast<long>(hour));
    long m = std::labs(static_cast<long>(minute));
    // Taking each part modulo 1000 keeps it within three digits. The longest text, such as
    // "-999:999", is 8 characters and fits the 16-byte array.
    int n = std::snprintf(text, sizeof text, "%c%02ld:%02ld", hour < 0 || minute < 0 ? '-' : '+', h % 1000, m % 1000);
    // When snprintf reports an error the length becomes 0, and data() then passes no zone text at
    // all.
    length = n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  OCIText* data() { return length == 0 ? nullptr : reinterpret_cast<OCIText*>(text); }
};

// The zone the descriptor holds, as construction text (none when it has no zone).
ZoneText zoneOf(OCIEnv* envhp, OCIError* errhp, const OCIDateTime* ocidatetime) {
  sb1 hour = 0;
  sb1 minute = 0;
  // A failed offset lookup is treated like a value without a zone. The rebuilt value then gets no
  // zone text.
  if (OCIDateTimeGetTimeZoneOffset(envhp, errhp, ocidatetime, &hour, &minute) != OCI_SUCCESS) return ZoneText();
  return ZoneText(hour, minute);
}

// OCIDateTimeConstruct with the fields as the caller gave them: a value too
// wide for its field is refused as the call library refuses an invalid one,
// instead of being cut to a different, valid value.
sword construct(OCIEnv* envhp, OCIError* errhp, OCIDateTime* ocidatetime, long year, unsigned long month,
                unsigned long day, unsigned long hour, unsigned long minute, unsigned long second,
                unsigned long fs, ZoneText zone) {
  // These bounds are the ranges of the sb2, ub1 and ub4 parameters. For example, month 256 would
  // be cast to 0. Instead it is refused with OCI_ERROR, and the call library is never reached.
  if (year < -32768 || year > 32767 || month > 255 || day > 255 || hour > 255 || minute > 255 || second > 255 ||
      fs > 0xFFFFFFFFul) {
    return OCI_ERROR;
  }
  return OCIDateTimeConstruct(envhp, errhp, ocidatetime, static_cast<sb2>(year), static_cast<ub1>(month),
                              static_cast<ub1>(day), static_cast<ub1>(hour), static_cast<ub1>(minute),
                              static_cast<ub1>(second), static_cast<ub4>(fs), zone.data(), zone.length);
}

}  // namespace

// This builds a null timestamp with no environment or handles. isNull is true, and every getter
// and setter that needs the descriptor throws.
Timestamp::Timestamp() : ocidatetime(nullptr), envhp(nullptr), errhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Timestamp::Timestamp(const Environment* env, int year, unsigned int month, unsigned int day, unsigned int hour,
                     unsigned int min, unsigned int sec, unsigned int fs, int tzhour, int tzmin)
    : ocidatetime(nullptr), envhp(nullptr), errhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // env must be non-null, because it is dereferenced right away.
  envhp = env->getOCIEnvironment();
  TRACE_LOG(VZT_TRACE, "env:%p\n year:%d month:%u day:%u hour:%u min:%u sec:%u fs:%u tzhour:%d tzmin:%d",
            static_cast<const void*>(env), year, month, day, hour, min, sec, fs, tzhour, tzmin);
  allocate(envhp, errhp, ocidatetime);
  if (construct(envhp, errhp, ocidatetime, year, month, day, hour, min, sec, fs, ZoneText(tzhour, tzmin)) !=
      OCI_SUCCESS) {
    // A constructor that throws gets no destructor call, so both handles are freed here before
    // throwing.
    release(errhp, ocidatetime);
    TRACE_LOG(VZT_TRACE, "OCIDateTimeConstruct() error\n");
    ownError("Failed to OCIDateTimeConstruct Timestamp");
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// A copy of a null Timestamp is null.
Timestamp::Timestamp(const Timestamp& src) : ocidatetime(nullptr), envhp(src.envhp), errhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  // A copy of a null timestamp still gets its own error handle when the source has an environment.
  // With no environment, both handles stay null.
  if (src.ocidatetime != nullptr) {
    copyInto(envhp, src.ocidatetime, errhp, ocidatetime);
  } else if (envhp != nullptr) {
    errhp = allocateErrorHandle(envhp);
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Timestamp::Timestamp(OCIEnv* env, OCIDateTime* dt) : ocidatetime(nullptr), envhp(env), errhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "env:%p dt:%p\n", static_cast<void*>(env), static_cast<void*>(dt));
  // dt is copied into a new descriptor. The caller keeps ownership of dt.
  copyInto(envhp, dt, errhp, ocidatetime);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Timestamp::Timestamp(OCIEnv* env, Date* date) : ocidatetime(nullptr), envhp(env), errhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "env:%p dt:%p\n", static_cast<void*>(env), static_cast<void*>(date));
  int year = 0;
  unsigned int month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // A Date supplies no fraction and no zone, so construct below receives 0 and an empty ZoneText.
  date->getDate(year, month, day, hour, minute, second);
  TRACE_LOG(VZT_TRACE, "year:%d month:%u day:%u hour:%u min:%u sec:%u\n", year, month, day, hour, minute, second);
  allocate(envhp, errhp, ocidatetime);
  if (construct(envhp, errhp, ocidatetime, year, month, day, hour, minute, second, 0, ZoneText()) != OCI_SUCCESS) {
    release(errhp, ocidatetime);
    TRACE_LOG(VZT_TRACE, "OCIDateTimeConstruct() error\n");
    ownError("Failed to OCIDateTimeConstruct Timestamp");
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Timestamp::Timestamp(Environment* env, OCIDateTime* dt, bool toCopy)
    : ocidatetime(nullptr), envhp(nullptr), errhp(nullptr) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "env:%p dt:%p toCopy:%s\n", static_cast<void*>(env), static_cast<void*>(dt),
            toCopy ? "true" : "false");
  envhp = env->getOCIEnvironment();
  TRACE_LOG(VZT_TRACE, "env:%p dt:%p\n", static_cast<void*>(envhp), static_cast<void*>(dt));
  // toCopy is only traced. dt is always copied into a descriptor this object owns.
  copyInto(envhp, dt, errhp, ocidatetime);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// Failures to free are traced, never thrown: a destructor that throws ends
// the program when it runs during unwinding.
Timestamp::~Timestamp() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (ocidatetime != nullptr && OCIDescriptorFree(ocidatetime, OCI_DTYPE_TIMESTAMP) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIDescriptorFree(OCI_DTYPE_TIMESTAMP) error\n");
  }
  if (errhp != nullptr && OCIHandleFree(errhp, OCI_HTYPE_ERROR) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIHandleFree(OCI_HTYPE_ERROR) error\n");
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// The copy is made in new handles before the old ones are given back, so a
// failed copy leaves the target as it was, and assigning an object to itself
// changes nothing.
Timestamp& Timestamp::operator=(const Timestamp& src) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (this == &src) {
    TRACE_LOG(VZT_TRACE, "leaving...\n");
    return *this;
  }
  OCIError* newErrhp = nullptr;
  OCIDateTime* newDatetime = nullptr;
  // The new handles are built the same way as in the copy constructor. If copyInto throws here,
  // this object's fields have not been touched yet.
  if (src.ocidatetime != nullptr) {
    copyInto(src.envhp, src.ocidatetime, newErrhp, newDatetime);
  } else if (src.envhp != nullptr) {
    newErrhp = allocateErrorHandle(src.envhp);
  }
  OCIDateTime* oldDatetime = ocidatetime;
  OCIError* oldErrhp = errhp;
  envhp = src.envhp;
  errhp = newErrhp;
  ocidatetime = newDatetime;
  // Both frees are attempted before either failure is reported, so a failed descriptor free does
  // not leak the old error handle. The new values are already installed, so the object stays
  // usable even when this throws.
  bool descriptorFreed = oldDatetime == nullptr || OCIDescriptorFree(oldDatetime, OCI_DTYPE_TIMESTAMP) == OCI_SUCCESS;
  bool handleFreed = oldErrhp == nullptr || OCIHandleFree(oldErrhp, OCI_HTYPE_ERROR) == OCI_SUCCESS;
  if (!descriptorFreed) {
    TRACE_LOG(VZT_TRACE, "OCIDescriptorFree(OCI_DTYPE_TIMESTAMP) error\n");
    ownError("Failed to OCIDescriptorFree OCI_DTYPE_TIMESTAMP");
  }
  if (!handleFreed) {
    TRACE_LOG(VZT_TRACE, "OCIHandleFree(OCI_HTYPE_ERROR) error\n");
    ownError("Failed to OCIHandleFree Timestamp errhp");
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return *this;
}

void Timestamp::getDate(int& year, unsigned int& month, unsigned int& day) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (ocidatetime == nullptr) {
    TRACE_LOG(VZT_TRACE, "this->ocidatetime is NULL\n");
    ownError("Failed to Timestamp::getDate");
  }
  sb2 y = 0;
  ub1 m = 0;
  ub1 d = 0;
  // The library's sb2 and ub1 outputs are widened into the caller's int and unsigned int.
  if (OCIDateTimeGetDate(envhp, errhp, ocidatetime, &y, &m, &d) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIDateTimeGetDate() error\n");
    ownError("Failed to OCIDateTimeGetDate ");
  }
  year = y;
  month = m;
  day = d;
  TRACE_LOG(VZT_TRACE, "year:%d month:%u day:%u\n", year, month, day);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void Timestamp::getTime(unsigned int& hour, unsigned int& minute, unsigned int& second, unsigned int& fs) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (ocidatetime == nullptr) {
    TRACE_LOG(VZT_TRACE, "this->ocidatetime is NULL\n");
    ownError("Failed to Timestamp::getTime");
  }
  ub1 h = 0;
  ub1 mi = 0;
  ub1 s = 0;
  ub4 f = 0;
  // The fraction comes back unchanged in the library's ub4 units.
  if (OCIDateTimeGetTime(envhp, errhp, ocidatetime, &h, &mi, &s, &f) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIDateTimeGetTime() error\n");
    ownError("Failed to OCIDateTimeGetTime ");
  }
  hour = h;
  minute = mi;
  second = s;
  fs = f;
  TRACE_LOG(VZT_TRACE, "hour:%u minute:%u second:%u fs:%u\n", hour, minute, second, fs);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void Timestamp::setDate(int year, unsigned int month, unsigned int day) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "year:%d month:%u\n day:%u", year, month, day);
  if (ocidatetime == nullptr) {
    TRACE_LOG(VZT_TRACE, "this->ocidatetime is NULL\n");
    ownError("Failed to Timestamp::setDate");
  }
  unsigned int hour = 0, minute = 0, second = 0, fs = 0;
  // The descriptor can only be rebuilt whole, so the current time and fraction are read first and
  // passed back with the new date.
  getTime(hour, minute, second, fs);
  // zoneOf runs as an argument, so it reads the old zone before construct overwrites the
  // descriptor. The zone is therefore kept.
  if (construct(envhp, errhp, ocidatetime, year, month, day, hour, minute, second, fs,
                zoneOf(envhp, errhp, ocidatetime)) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIDateTimeConstruct() error\n");
    ownError("Failed to OCIDateTimeConstruct Timestamp errhp");
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void Timestamp::setTime(unsigned int hour, unsigned int minute, unsigned int second, unsigned int fs) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "hour:%u minute:%u second:%u fs:%u\n", hour, minute, second, fs);
  if (ocidatetime == nullptr) {
    TRACE_LOG(VZT_TRACE, "this->ocidatetime is NULL\n");
    ownError("Failed to Timestamp::setTime");
  }
  int year = 0;
  unsigned int month = 0, day = 0;
  // This mirrors setDate: the current date and zone are kept while the time fields are replaced.
  getDate(year, month, day);
  if (construct(envhp, errhp, ocidatetime, year, month, day, hour, minute, second, fs,
                zoneOf(envhp, errhp, ocidatetime)) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIDateTimeConstruct() error\n");
    ownError("Failed to OCIDateTimeConstruct Date errhp");
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// 0 and 0 for a null Timestamp and for a value without a zone.
void Timestamp::getTimeZoneOffset(int& hour, int& minute) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  hour = 0;
  minute = 0;
  sb1 h = 0;
  sb1 m = 0;
  if (ocidatetime != nullptr && OCIDateTimeGetTimeZoneOffset(envhp, errhp, ocidatetime, &h, &m) == OCI_SUCCESS) {
    hour = h;
    minute = m;
  }
  TRACE_LOG(VZT_TRACE, "hour:%d minute:%d\n", hour, minute);
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

void Timestamp::setTimeZoneOffset(int hour, int minute) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "hour:%d minute:%d\n", hour, minute);
  if (ocidatetime == nullptr) {
    TRACE_LOG(VZT_TRACE, "this->ocidatetime is NULL\n");
    ownError("Failed to Timestamp::setTimeZoneOffset");
  }
  int year = 0;
  unsigned int month = 0, day = 0, hh = 0, mi = 0, ss = 0, fs = 0;
  // The date and time fields are passed back unchanged, so the clock reading stays the same and
  // only the offset attached to it changes. An empty ZoneText from a failed snprintf drops the
  // zone.
  getDate(year, month, day);
  getTime(hh, mi, ss, fs);
  if (construct(envhp, errhp, ocidatetime, year, month, day, hh, mi, ss, fs, ZoneText(hour, minute)) !=
      OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIDateTimeConstruct() error\n");
    ownError("Failed to Timestamp::setTimeZoneOffset");
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

std::string Timestamp::toText(const std::string& fmt, unsigned int fsprec, const std::string& nlsParam) const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "fmt:%s fsprec:%u nlsParam:%s\n", fmt.c_str(), fsprec, nlsParam.c_str());
  if (ocidatetime == nullptr) {
    TRACE_LOG(VZT_TRACE, "this->ocidatetime is NULL\n");
    ownError("Failed to Timestamp::toText ");
  }
  // The model's length travels in one byte: a longer model is refused rather
  // than cut, and a precision above 255 is not allowed to wrap into 0..9.
  std::size_t fmtLength = std::strlen(fmt.c_str());
  if (fmtLength > 255) {
    TRACE_LOG(VZT_TRACE, "format model longer than 255 characters\n");
    ownError("Failed to OCIDateTimeToText ");
  }
  // The text is capped at 100 bytes, and size tells the library that limit. The nullptr and 0 pass
  // no language parameter, so nlsParam is only traced.
  char buffer[100] = {};
  ub4 size = sizeof buffer;
  if (OCIDateTimeToText(envhp, errhp, ocidatetime, reinterpret_cast<const OCIText*>(fmt.c_str()),
                        static_cast<ub1>(fmtLength), static_cast<ub1>(fsprec > 255 ? 255 : fsprec), nullptr, 0, &size,
                        reinterpret_cast<OCIText*>(buffer)) != OCI_SUCCESS) {
    TRACE_LOG(VZT_TRACE, "OCIDateTimeToText() error\n");
    ownError("Failed to OCIDateTimeToText ");
  }
  // strnlen stops at the buffer's end when the text fills it with no terminator. A text that fits
  // ends at its first NUL.
  std::string result(buffer, strnlen(buffer, sizeof buffer));
  TRACE_LOG(VZT_TRACE, "s_datetime:%s\n", result.c_str());
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return result;
}

bool Timestamp::isNull() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  // Only the descriptor decides nullness. A null timestamp may still hold envhp and an error
  // handle.
  return ocidatetime == nullptr;
}

// envhp and errhp are kept after freeing. Every setter throws on a null descriptor, so a value can
// come back only through assignment.
void Timestamp::setNull() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  if (ocidatetime != nullptr) {
    if (OCIDescriptorFree(ocidatetime, OCI_DTYPE_TIMESTAMP) != OCI_SUCCESS) {
      TRACE_LOG(VZT_TRACE, "OCIDescriptorFree(OCI_DTYPE_TIMESTAMP) error\n");
      ownError("Failed to OCIDescriptorFree OCI_DTYPE_TIMESTAMP");
    }
    ocidatetime = nullptr;
  }
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

}  // namespace vudo
