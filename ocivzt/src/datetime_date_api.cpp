// The OCIDate helpers: an OCIDate to and from a datetime descriptor and ISO
// text, and through a format model.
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

// The message given becomes the whole InvalidArgument text.
void needArgument(const void* p, const char* what) {
  if (p == nullptr) throw Failure(Err::InvalidArgument, what);
}

}  // namespace

extern "C" {

sword zqInnerDateToDateTime(void* hndl, OCIError* err, const OCIDate* date, OCIDateTime* datetime) {
  OCIError* e = handleCast<OCIError>(err);
  OCIDateTime* dt = handleCast<OCIDateTime>(datetime);
  if (e == nullptr || dt == nullptr || ocivzt::environmentOf(hndl) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(e, [&] {
    needArgument(date, "no date to convert");
    // An OCIDate's fields come straight from the caller, so they are range-checked before they
    // reach the descriptor.
    DateTimeValue v = ocivzt::datetime::fromOCIDate(*date);
    ocivzt::datetime::validate(v);
    dt->value = v;
    return OCI_SUCCESS;
  });
}

sword zqInnerDateFromDateTime(void* hndl, OCIError* err, const OCIDateTime* datetime, OCIDate* date) {
  OCIError* e = handleCast<OCIError>(err);
  const OCIDateTime* dt = handleCast<OCIDateTime>(datetime);
  if (e == nullptr || dt == nullptr || ocivzt::environmentOf(hndl) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(e, [&] {
    needArgument(date, "no place for the date");
    *date = ocivzt::datetime::toOCIDate(dt->value);
    return OCI_SUCCESS;
  });
}

sword zqInnerDateToText(OCIError* err, const OCIDate* date, ub4* buf_size, OCIText* buf) {
  OCIError* e = handleCast<OCIError>(err);
  if (e == nullptr) return OCI_INVALID_HANDLE;
  return guarded(e, [&] {
    needArgument(date, "no date to convert");
    needArgument(buf_size, "no buffer size");
    needArgument(buf, "no buffer for the text");
    DateTimeValue v = ocivzt::datetime::fromOCIDate(*date);
    ocivzt::datetime::validate(v);
    char text[ocivzt::datetime::kMaxIsoLength + 1];
    std::size_t n = ocivzt::datetime::toIso(v, text);
    // The text needs one byte more for its terminator: a 19-character text needs a buffer of at
    // least 20.
    if (n + 1 > *buf_size) {
      throw Failure(Err::ValueTooLarge, "the date needs " + std::to_string(n + 1) + " bytes, the buffer has " +
                                            std::to_string(*buf_size));
    }
    // Copies the terminator too. On return `buf_size` holds the length without it.
    for (std::size_t i = 0; i <= n; ++i) buf[i] = static_cast<OCIText>(text[i]);
    *buf_size = static_cast<ub4>(n);
    return OCI_SUCCESS;
  });
}

sword zqInnerDateFromText(OCIError* err, const OCIText* str, ub4 str_length, OCIDate* date) {
  OCIError* e = handleCast<OCIError>(err);
  if (e == nullptr) return OCI_INVALID_HANDLE;
  return guarded(e, [&] {
    needArgument(str, "no text to read");
    needArgument(date, "no place for the date");
    *date = ocivzt::datetime::toOCIDate(ocivzt::datetime::fromIso(std::string_view(reinterpret_cast<const char*>(str), str_length)));
    return OCI_SUCCESS;
  });
}

sword zqInnerDateFormat(OCIError* err, const OCIDate* date, const OCIText* fmt, ub4 fmt_length, ub4* buf_size,
                        OCIText* buf) {
  OCIError* e = nullptr;
  // Unlike the other helpers, the error handle may be null here. A non-null one must still pass
  // handleCast.
  if (err != nullptr && (e = handleCast<OCIError>(err)) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(e, [&] {
    needArgument(date, "no date to format");
    needArgument(fmt, "no format model");
    needArgument(buf_size, "no buffer size");
    needArgument(buf, "no buffer for the text");
    std::string_view model(reinterpret_cast<const char*>(fmt), fmt_length);
    *buf_size = static_cast<ub4>(
        ocivzt::datetime::format(ocivzt::datetime::fromOCIDate(*date), model, 0, reinterpret_cast<char*>(buf), *buf_size));
    return OCI_SUCCESS;
  });
}

}  // extern "C"
