// The datetime descriptor functions of the call interface.
#include <string_view>

#include "datetime.h"
#include "datetime_format.h"
#include "env.h"
#include "error.h"

using ocivzt::DateTimeValue;
using ocivzt::Err;
using ocivzt::Failure;
using ocivzt::guarded;
using ocivzt::handleCast;

namespace {

// Turns a missing output pointer into an InvalidArgument failure and otherwise hands back the
// target, so each field is stored in one line. Outputs already written stay written when a later
// one is missing.
template <class T>
T& out(T* p, const char* what) {
  if (p == nullptr) throw Failure(Err::InvalidArgument, std::string("no place for the ") + what);
  return *p;
}

// A null pointer gives an empty view whatever length was passed.
std::string_view text(const OCIText* p, std::size_t length) {
  return p == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(p), length);
}

}  // namespace

extern "C" {

sword OCIDateTimeConstruct(void* hndl, OCIError* err, OCIDateTime* datetime, sb2 year, ub1 month, ub1 day,
                           ub1 hour, ub1 min, ub1 sec, ub4 fsec, OCIText* timezone, size_t timezone_length) {
  OCIError* e = handleCast<OCIError>(err);
  OCIDateTime* dt = handleCast<OCIDateTime>(datetime);
  // Handles are checked before `guarded` runs, so a bad handle answers OCI_INVALID_HANDLE without
  // recording an error on `e`.
  if (e == nullptr || dt == nullptr || ocivzt::environmentOf(hndl) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(e, [&] {
    DateTimeValue v;
    v.year = year;
    v.month = month;
    v.day = day;
    v.hour = hour;
    v.minute = min;
    v.second = sec;
    v.nanos = fsec;
    // A null zone pointer or a zero length leaves the value without a zone, rather than setting a
    // zero offset.
    if (timezone != nullptr && timezone_length > 0) {
      v.hasZone = true;
      v.zoneMinutes = ocivzt::datetime::parseZone(text(timezone, timezone_length));
    }
    // The value is built in a local and checked first, so the descriptor keeps its old value when
    // any field is out of range.
    ocivzt::datetime::validate(v);
    dt->value = v;
    return OCI_SUCCESS;
  });
}

sword OCIDateTimeGetDate(void* hndl, OCIError* err, const OCIDateTime* datetime, sb2* year, ub1* month, ub1* day) {
  OCIError* e = handleCast<OCIError>(err);
  const OCIDateTime* dt = handleCast<OCIDateTime>(datetime);
  if (e == nullptr || dt == nullptr || ocivzt::environmentOf(hndl) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(e, [&] {
    out(year, "year") = dt->value.year;
    out(month, "month") = dt->value.month;
    out(day, "day") = dt->value.day;
    return OCI_SUCCESS;
  });
}

sword OCIDateTimeGetTime(void* hndl, OCIError* err, OCIDateTime* datetime, ub1* hour, ub1* min, ub1* sec,
                         ub4* fsec) {
  OCIError* e = handleCast<OCIError>(err);
  const OCIDateTime* dt = handleCast<OCIDateTime>(datetime);
  if (e == nullptr || dt == nullptr || ocivzt::environmentOf(hndl) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(e, [&] {
    out(hour, "hour") = dt->value.hour;
    out(min, "minute") = dt->value.minute;
    out(sec, "second") = dt->value.second;
    out(fsec, "fraction of a second") = dt->value.nanos;
    return OCI_SUCCESS;
  });
}

sword OCIDateTimeGetTimeZoneOffset(void* hndl, OCIError* err, const OCIDateTime* datetime, sb1* hour, sb1* min) {
  OCIError* e = handleCast<OCIError>(err);
  const OCIDateTime* dt = handleCast<OCIDateTime>(datetime);
  if (e == nullptr || dt == nullptr || ocivzt::environmentOf(hndl) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(e, [&] {
    // A value without a zone fails here instead of answering an offset of zero.
    if (!dt->value.hasZone) throw Failure(Err::InvalidDatetime, "the value has no time zone");
    // Both parts carry the sign of the offset: -03:30 is -3 and -30.
    out(hour, "hour") = static_cast<sb1>(dt->value.zoneMinutes / 60);
    out(min, "minute") = static_cast<sb1>(dt->value.zoneMinutes % 60);
    return OCI_SUCCESS;
  });
}

sword OCIDateTimeAssign(void* hndl, OCIError* err, const OCIDateTime* from, OCIDateTime* to) {
  OCIError* e = handleCast<OCIError>(err);
  const OCIDateTime* src = handleCast<OCIDateTime>(from);
  OCIDateTime* dst = handleCast<OCIDateTime>(to);
  if (e == nullptr || src == nullptr || dst == nullptr || ocivzt::environmentOf(hndl) == nullptr) return OCI_INVALID_HANDLE;
  // Copies the whole value, zone included, without checking it again and outside `guarded`.
  dst->value = src->value;
  return OCI_SUCCESS;
}

sword OCIDateTimeToText(void* hndl, OCIError* err, const OCIDateTime* date, const OCIText* fmt, ub1 fmt_length,
                        ub1 fsprec, const OCIText* /*lang_name*/, size_t /*lang_length*/, ub4* buf_size,
                        OCIText* buf) {
  OCIError* e = handleCast<OCIError>(err);
  const OCIDateTime* dt = handleCast<OCIDateTime>(date);
  if (e == nullptr || dt == nullptr || ocivzt::environmentOf(hndl) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(e, [&] {
    // `buf_size` is both the buffer's capacity on entry and the text length, without the
    // terminator, on success. When the formatter throws for lack of room, it keeps the capacity.
    ub4& size = out(buf_size, "buffer size");
    if (buf == nullptr) throw Failure(Err::InvalidArgument, "no buffer for the text");
    char* b = reinterpret_cast<char*>(buf);
    // A null or empty model picks the default model, which shows the fraction only when `fsprec`
    // is above zero. The language arguments are ignored.
    std::size_t n = fmt == nullptr || fmt_length == 0
                        ? ocivzt::datetime::formatDefault(dt->value, fsprec, b, size)
                        : ocivzt::datetime::format(dt->value, text(fmt, fmt_length), fsprec, b, size);
    size = static_cast<ub4>(n);
    return OCI_SUCCESS;
  });
}

sword OCIDateTimeFromText(void* hndl, OCIError* err, const OCIText* date_str, size_t dstr_length, const OCIText* fmt,
                          ub1 fmt_length, const OCIText* /*lang_name*/, size_t /*lang_length*/,
                          OCIDateTime* datetime) {
  OCIError* e = handleCast<OCIError>(err);
  OCIDateTime* dt = handleCast<OCIDateTime>(datetime);
  if (e == nullptr || dt == nullptr || ocivzt::environmentOf(hndl) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(e, [&] {
    if (date_str == nullptr) throw Failure(Err::InvalidArgument, "no text to read");
    std::string_view s = text(date_str, dstr_length);
    // With no model the text must be in the ISO form. The descriptor is assigned only when parsing
    // succeeds.
    dt->value = fmt == nullptr || fmt_length == 0 ? ocivzt::datetime::fromIso(s)
                                                  : ocivzt::datetime::parse(s, text(fmt, fmt_length));
    return OCI_SUCCESS;
  });
}

}  // extern "C"
