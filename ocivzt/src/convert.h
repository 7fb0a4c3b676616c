// Conversions between the caller's buffers (external data types, widths,
// indicators) and the backend-neutral values of the seam, in both
// directions. This is the one place that knows the external types: backends
// never see them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "backend.h"
#include "stmt.h"

namespace ocivzt {

// Where one value of a define or bind lives, and its side arrays.
struct Element {
  void* value = nullptr;
  sb4 size = 0;  // bytes at value
  ub2 dty = 0;
  sb2* indicator = nullptr;
  ub2* length = nullptr;      // define: the length delivered; bind: the length given
  ub2* returnCode = nullptr;  // define: 0, or the catalogue number of the row's problem
};

namespace detail {
inline char* at(void* base, ub4 row, ub4 stride) {
  return static_cast<char*>(base) + static_cast<std::size_t>(row) * stride;
}
template <class T>
T* sideAt(T* base, ub4 row, ub4 stride) {
  return base == nullptr ? nullptr : reinterpret_cast<T*>(at(base, row, stride));
}
}  // namespace detail

inline Element defineElement(const OCIDefine& d, ub4 row) {
  Element e;
  e.value = detail::at(d.valuep, row, d.valueStride);
  e.size = d.valueSize;
  e.dty = d.dty;
  e.indicator = detail::sideAt(d.indp, row, d.indStride);
  e.length = detail::sideAt(d.rlenp, row, d.rlenStride);
  e.returnCode = detail::sideAt(d.rcodep, row, d.rcodeStride);
  return e;
}

inline Element bindElement(const OCIBind& b, ub4 row) {
  Element e;
  e.value = b.valuep == nullptr ? nullptr : detail::at(b.valuep, row, b.valueStride);
  e.size = b.valueSize;
  e.dty = b.dty;
  e.indicator = detail::sideAt(b.indp, row, b.indStride);
  e.length = detail::sideAt(b.alenp, row, b.alenStride);
  e.returnCode = detail::sideAt(b.rcodep, row, b.rcodeStride);
  return e;
}

// What storing a fetched value did.
enum class Stored { Whole, Truncated };

// Stores a fetched value into a define element. A value too long for a text
// or raw element is cut to the element and reported as Truncated (the fetch
// then answers OCI_SUCCESS_WITH_INFO, never a silent cut); a value that cannot
// be converted to the element's type throws Failure.
Stored storeCell(const backend::Cell& cell, const Element& element);

// Reads a bound element as a value for the backend. A number the backend
// reads is copied into `scratch`, and what a LOB's bytes need is held in
// `lobKeep`; both must outlive the execution.
backend::Param paramOf(const Element& element, OCINumber& scratch, std::shared_ptr<const void>& lobKeep);

// The external types a define or bind may name.
bool isDefinableType(ub2 dty);
bool isBindableType(ub2 dty);

}  // namespace ocivzt
