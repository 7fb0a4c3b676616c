// Creating and freeing environments, handles and descriptors.
#include <new>

#include "datetime_value.h"
#include "describe.h"
#include "env.h"
#include "error.h"
#include "lob.h"
#include "session.h"
#include "stmt.h"

using ocivzt::handleCast;

namespace {

// Nothrow new turns running out of memory into OCI_ERROR with *envp null, so no exception escapes
// the C interface.
sword createEnvironment(OCIEnv** envp, ub4 mode) {
  if (envp == nullptr) return OCI_INVALID_HANDLE;
  *envp = new (std::nothrow) OCIEnv(mode);
  return *envp != nullptr ? OCI_SUCCESS : OCI_ERROR;
}

// The object is converted to its Handle base before it becomes a void pointer, so the address
// handed out is the one handleCast later reads as a Handle; a failed allocation gives OCI_ERROR
// and a null *out.
template <class T>
sword allocate(OCIEnv* env, void** out) {
  *out = static_cast<ocivzt::Handle*>(new (std::nothrow) T(env));
  return *out != nullptr ? OCI_SUCCESS : OCI_ERROR;
}

// Deletes only a live handle of T whose claimed type code is T's; a wrong code, null or freed
// pointer gives OCI_INVALID_HANDLE and nothing is deleted. Deleting through T runs T's destructor,
// which ends in Handle marking the tag dead.
template <class T>
sword destroy(void* p, ub4 type) {
  T* h = handleCast<T>(p, type);
  if (h == nullptr) return OCI_INVALID_HANDLE;
  delete h;
  return OCI_SUCCESS;
}


}  // namespace

extern "C" {

// The memory callbacks, context and extra-memory size are ignored; only the mode reaches the
// environment, and usrmempp is cleared because no user memory is reserved.
sword OCIEnvCreate(OCIEnv** envp, ub4 mode, void* /*ctxp*/, void* (*/*malocfp*/)(void*, size_t),
                   void* (*/*ralocfp*/)(void*, void*, size_t), void (*/*mfreefp*/)(void*, void*),
                   size_t /*xtramem_sz*/, void** usrmempp) {
  if (usrmempp != nullptr) *usrmempp = nullptr;
  return createEnvironment(envp, mode);
}

// Same arguments and behaviour as OCIEnvCreate.
sword zqInnerEnvCreate(OCIEnv** envp, ub4 mode, void* /*ctxp*/,
                       void* (*/*malocfp*/)(void*, size_t),
                       void* (*/*ralocfp*/)(void*, void*, size_t),
                       void (*/*mfreefp*/)(void*, void*), size_t /*xtramem_sz*/,
                       void** usrmempp) {
  if (usrmempp != nullptr) *usrmempp = nullptr;
  return createEnvironment(envp, mode);
}

sword OCIHandleAlloc(const void* parenth, void** hndlpp, ub4 type, size_t /*xtramem_sz*/,
                     void** usrmempp) {
  // *hndlpp and usrmempp are cleared before any other check, so every failing path leaves them
  // null.
  if (hndlpp == nullptr) return OCI_INVALID_HANDLE;
  *hndlpp = nullptr;
  if (usrmempp != nullptr) *usrmempp = nullptr;
  // The new handle receives the environment that environmentOf resolves from the parent, not the
  // parent itself.
  OCIEnv* env = ocivzt::environmentOf(parenth);
  if (env == nullptr) return OCI_INVALID_HANDLE;
  switch (type) {
    case OCI_HTYPE_ERROR: return allocate<OCIError>(env, hndlpp);
    case OCI_HTYPE_SVCCTX: return allocate<OCISvcCtx>(env, hndlpp);
    case OCI_HTYPE_STMT: return allocate<OCIStmt>(env, hndlpp);
    case OCI_HTYPE_DESCRIBE: return allocate<OCIDescribe>(env, hndlpp);
    case OCI_HTYPE_SERVER: return allocate<OCIServer>(env, hndlpp);
    case OCI_HTYPE_SESSION: return allocate<OCISession>(env, hndlpp);
    default: return OCI_INVALID_HANDLE;  // environments come from OCIEnvCreate; binds and defines from their calls
  }
}

// The type code picks the class that is checked before deletion; environments are freed here even
// though OCIHandleAlloc refuses to create them.
sword OCIHandleFree(void* hndlp, ub4 type) {
  switch (type) {
    case OCI_HTYPE_ENV: return destroy<OCIEnv>(hndlp, type);
    case OCI_HTYPE_ERROR: return destroy<OCIError>(hndlp, type);
    case OCI_HTYPE_SVCCTX: return destroy<OCISvcCtx>(hndlp, type);
    case OCI_HTYPE_STMT: return destroy<OCIStmt>(hndlp, type);
    case OCI_HTYPE_DESCRIBE: return destroy<OCIDescribe>(hndlp, type);
    case OCI_HTYPE_SERVER: return destroy<OCIServer>(hndlp, type);
    case OCI_HTYPE_SESSION: return destroy<OCISession>(hndlp, type);
    default: return OCI_INVALID_HANDLE;
  }
}

// Only LOB locators and datetime descriptors are created here; as with handles, the outputs are
// cleared before any check can fail.
sword OCIDescriptorAlloc(const void* parenth, void** descpp, ub4 type, size_t /*xtramem_sz*/,
                         void** usrmempp) {
  if (descpp == nullptr) return OCI_INVALID_HANDLE;
  *descpp = nullptr;
  if (usrmempp != nullptr) *usrmempp = nullptr;
  OCIEnv* env = ocivzt::environmentOf(parenth);
  if (env == nullptr) return OCI_INVALID_HANDLE;
  switch (type) {
    case OCI_DTYPE_LOB: return allocate<OCILobLocator>(env, descpp);
    case OCI_DTYPE_TIMESTAMP: return allocate<OCIDateTime>(env, descpp);
    default: return OCI_INVALID_HANDLE;  // parameter descriptors come from OCIParamGet
  }
}

// Descriptors go through the same checked delete as handles, except parameter descriptors, which
// are only validated: a live one answers OCI_SUCCESS and stays allocated.
sword OCIDescriptorFree(void* descp, ub4 type) {
  switch (type) {
    case OCI_DTYPE_LOB: return destroy<OCILobLocator>(descp, type);
    case OCI_DTYPE_TIMESTAMP: return destroy<OCIDateTime>(descp, type);
    case OCI_DTYPE_PARAM:
      // Parameter descriptors belong to their statement or describe handle.
      return handleCast<OCIParam>(descp) != nullptr ? OCI_SUCCESS : OCI_INVALID_HANDLE;
    default: return OCI_INVALID_HANDLE;
  }
}

}  // extern "C"
