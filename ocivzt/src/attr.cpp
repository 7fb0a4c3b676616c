// Attributes of handles and descriptors, and parameter descriptors.
#include <cstring>
#include <string>

#include "describe.h"
#include "error.h"
#include "session.h"
#include "stmt.h"

using ocivzt::Err;
using ocivzt::Failure;
using ocivzt::guarded;
using ocivzt::handleCast;

namespace {

// Copies the value's bytes into the caller's buffer, which must hold sizeof(T) (two bytes for ub2,
// a pointer's size for OCIParam*). The size goes back only when sizep is given.
template <class T>
void put(void* attributep, ub4* sizep, T value) {
  if (attributep == nullptr) throw Failure(Err::InvalidArgument, "no place for the attribute value");
  std::memcpy(attributep, &value, sizeof value);
  if (sizep != nullptr) *sizep = sizeof value;
}

// Hands back a pointer into the string's own buffer rather than a copy, so the pointer stays
// usable only while that string lives unchanged. The reported size is the byte length without a
// terminating NUL.
void putText(void* attributep, ub4* sizep, const std::string& text) {
  if (attributep == nullptr) throw Failure(Err::InvalidArgument, "no place for the attribute value");
  auto* out = static_cast<const OCIText**>(attributep);
  *out = reinterpret_cast<const OCIText*>(text.c_str());
  if (sizep != nullptr) *sizep = static_cast<ub4>(text.size());
}

// Reports an attribute the handle kind does not serve, naming the attribute's number and the
// handle kind.
[[noreturn]] void unsupported(ub4 attr, const char* what) {
  throw Failure(Err::InvalidAttribute, "attribute " + std::to_string(attr) + " of " + what);
}

// A null pointer gives an empty string whatever size says. Otherwise exactly size bytes are
// copied, embedded NULs included, so the caller's size and not a terminator sets the length.
std::string textArgument(const void* attributep, ub4 size) {
  if (attributep == nullptr) return {};
  return std::string(static_cast<const char*>(attributep), size);
}

sword getStatementAttribute(const OCIStmt& stmt, void* attributep, ub4* sizep, ub4 attr) {
  switch (attr) {
    case OCI_ATTR_STMT_TYPE: put<ub2>(attributep, sizep, stmt.sql.statementType); break;
    case OCI_ATTR_BIND_COUNT: put<ub4>(attributep, sizep, stmt.sql.bindCount); break;
    case OCI_ATTR_ROW_COUNT: put<ub4>(attributep, sizep, stmt.rowCount); break;
    // The column count is refused only while no query is open and no columns have been recorded.
    // Once either holds, the count of recorded descriptors is answered, which may be zero.
    case OCI_ATTR_PARAM_COUNT:
      if (!stmt.queryOpen && stmt.columns.empty()) {
        throw Failure(Err::FetchOutOfSequence, "the select list is known once the query has been executed");
      }
      put<ub4>(attributep, sizep, static_cast<ub4>(stmt.columns.size()));
      break;
    default: unsupported(attr, "a statement");
  }
  return OCI_SUCCESS;
}

// Reads a field of the column description a parameter descriptor carries. Each attribute is
// written at the width its case names, so the caller's buffer must match that width.
sword getParamAttribute(const OCIParam& param, void* attributep, ub4* sizep, ub4 attr) {
  const ocivzt::backend::ColumnDescription& c = param.column;
  switch (attr) {
    case OCI_ATTR_DATA_SIZE: put<ub2>(attributep, sizep, c.dataSize); break;
    case OCI_ATTR_DATA_TYPE: put<ub2>(attributep, sizep, c.dataType); break;
    case OCI_ATTR_NAME: putText(attributep, sizep, c.name); break;
    case OCI_ATTR_PRECISION: put<sb2>(attributep, sizep, c.precision); break;
    case OCI_ATTR_SCALE: put<sb1>(attributep, sizep, c.scale); break;
    case OCI_ATTR_IS_NULL: put<ub1>(attributep, sizep, c.nullable ? 1 : 0); break;
    case OCI_ATTR_PTYPE: put<ub1>(attributep, sizep, param.ptype); break;
    // Both attributes answer the number of child descriptors, the same list OCIParamGet indexes,
    // narrowed to ub2.
    case OCI_ATTR_NUM_COLS:
    case OCI_ATTR_NUM_PARAMS: put<ub2>(attributep, sizep, static_cast<ub2>(param.children.size())); break;
    default: unsupported(attr, "a parameter descriptor");
  }
  return OCI_SUCCESS;
}

}  // namespace

extern "C" {

sword OCIAttrSet(void* trgthndlp, ub4 trghndltyp, void* attributep, ub4 size, ub4 attrtype,
                 OCIError* errhp) {
  // The error handle is checked first because every later failure is reported through it by
  // guarded.
  if (handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  switch (trghndltyp) {
    case OCI_HTYPE_SVCCTX: {
      auto* svc = handleCast<OCISvcCtx>(trgthndlp);
      if (svc == nullptr) return OCI_INVALID_HANDLE;
      return guarded(errhp, [&] {
        // The service context keeps the handles it is given, not copies, so they must outlive
        // their use through it.
        if (attrtype == OCI_ATTR_SERVER) {
          auto* srv = handleCast<OCIServer>(attributep);
          if (srv == nullptr) throw Failure(Err::InvalidArgument, "not a server handle");
          svc->server = srv;
        } else if (attrtype == OCI_ATTR_SESSION) {
          auto* usr = handleCast<OCISession>(attributep);
          if (usr == nullptr) throw Failure(Err::InvalidArgument, "not a session handle");
          svc->session = usr;
        } else {
          unsupported(attrtype, "a service context");
        }
        return OCI_SUCCESS;
      });
    }
    case OCI_HTYPE_SESSION: {
      auto* usr = handleCast<OCISession>(trgthndlp);
      if (usr == nullptr) return OCI_INVALID_HANDLE;
      return guarded(errhp, [&] {
        if (attrtype == OCI_ATTR_USERNAME) {
          usr->userName = textArgument(attributep, size);
        } else if (attrtype == OCI_ATTR_PASSWORD) {
          usr->forgetPassword();
          usr->password = textArgument(attributep, size);
        } else {
          unsupported(attrtype, "a session");
        }
        return OCI_SUCCESS;
      });
    }
    // An unknown handle type is still checked for null first, so a null target answers
    // OCI_INVALID_HANDLE rather than an attribute error recorded on errhp.
    default:
      if (trgthndlp == nullptr) return OCI_INVALID_HANDLE;
      return guarded(errhp, [&]() -> sword { unsupported(attrtype, "this handle type"); });
  }
}

sword OCIAttrGet(const void* trgthndlp, ub4 trghndltyp, void* attributep, ub4* sizep,
                 ub4 attrtype, OCIError* errhp) {
  if (handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  switch (trghndltyp) {
    case OCI_HTYPE_STMT: {
      auto* stmt = handleCast<OCIStmt>(trgthndlp);
      if (stmt == nullptr) return OCI_INVALID_HANDLE;
      return guarded(errhp, [&] { return getStatementAttribute(*stmt, attributep, sizep, attrtype); });
    }
    case OCI_DTYPE_PARAM: {
      auto* param = handleCast<OCIParam>(trgthndlp);
      if (param == nullptr) return OCI_INVALID_HANDLE;
      return guarded(errhp, [&] { return getParamAttribute(*param, attributep, sizep, attrtype); });
    }
    case OCI_HTYPE_DESCRIBE: {
      auto* desc = handleCast<OCIDescribe>(trgthndlp);
      if (desc == nullptr) return OCI_INVALID_HANDLE;
      return guarded(errhp, [&] {
        // Only the described object is served, as a pointer to the descriptor the describe handle
        // owns. It stays valid while that handle keeps the same object.
        if (attrtype != OCI_ATTR_PARAM) unsupported(attrtype, "a describe handle");
        if (!desc->object) throw Failure(Err::ObjectNotFound, "nothing has been described");
        put<OCIParam*>(attributep, sizep, desc->object.get());
        return OCI_SUCCESS;
      });
    }
    case OCI_HTYPE_SESSION: {
      auto* usr = handleCast<OCISession>(trgthndlp);
      if (usr == nullptr) return OCI_INVALID_HANDLE;
      return guarded(errhp, [&] {
        // Only the user name can be read back from a session; asking for any other attribute
        // fails.
        if (attrtype != OCI_ATTR_USERNAME) unsupported(attrtype, "a session");  // never the password
        putText(attributep, sizep, usr->userName);
        return OCI_SUCCESS;
      });
    }
    case OCI_HTYPE_SVCCTX: {
      auto* svc = handleCast<OCISvcCtx>(trgthndlp);
      if (svc == nullptr) return OCI_INVALID_HANDLE;
      return guarded(errhp, [&] {
        if (attrtype == OCI_ATTR_SERVER) {
          put<OCIServer*>(attributep, sizep, svc->server);
        } else if (attrtype == OCI_ATTR_SESSION) {
          put<OCISession*>(attributep, sizep, svc->session);
        } else {
          unsupported(attrtype, "a service context");
        }
        return OCI_SUCCESS;
      });
    }
    default:
      if (trgthndlp == nullptr) return OCI_INVALID_HANDLE;
      return guarded(errhp, [&]() -> sword { unsupported(attrtype, "this handle type"); });
  }
}

// Positions are 1-based: for three columns, pos 3 reads element 2, while pos 0 or 4 fails with
// InvalidPosition. The descriptor stays owned by the statement or parent descriptor, and only a
// pointer is handed back.
sword OCIParamGet(const void* hndlp, ub4 htype, OCIError* errhp, void** parmdpp, ub4 pos) {
  // A null parmdpp is reported as an invalid handle, before errhp can record anything.
  if (handleCast<OCIError>(errhp) == nullptr || parmdpp == nullptr) return OCI_INVALID_HANDLE;
  const std::vector<std::unique_ptr<OCIParam>>* list = nullptr;
  if (htype == OCI_HTYPE_STMT) {
    auto* stmt = handleCast<OCIStmt>(hndlp);
    if (stmt == nullptr) return OCI_INVALID_HANDLE;
    list = &stmt->columns;
  } else if (htype == OCI_DTYPE_PARAM) {
    auto* param = handleCast<OCIParam>(hndlp);
    if (param == nullptr) return OCI_INVALID_HANDLE;
    list = &param->children;
  } else {
    return OCI_INVALID_HANDLE;
  }
  return guarded(errhp, [&] {
    // An empty list rejects every position.
    if (pos < 1 || pos > list->size()) {
      throw Failure(Err::InvalidPosition, "position " + std::to_string(pos) + " of " +
                                              std::to_string(list->size()));
    }
    *parmdpp = (*list)[pos - 1].get();
    return OCI_SUCCESS;
  });
}

}  // extern "C"
