// LOB locators: a stand-in until large objects arrive; every call refuses.
#include "error.h"
#include "lob.h"

using ocivzt::Err;
using ocivzt::Failure;
using ocivzt::guarded;

namespace {
sword refuse(OCIError* err) {
  return guarded(err, []() -> sword { throw Failure(Err::NotSupported, "large objects are not available yet"); });
}
}  // namespace

extern "C" {

sword OCILobOpen(OCISvcCtx*, OCIError* err, OCILobLocator*, ub1) { return refuse(err); }
sword OCILobClose(OCISvcCtx*, OCIError* err, OCILobLocator*) { return refuse(err); }
sword OCILobIsOpen(OCISvcCtx*, OCIError* err, OCILobLocator*, boolean*) { return refuse(err); }
sword OCILobLocatorIsInit(OCIEnv*, OCIError* err, const OCILobLocator*, boolean*) { return refuse(err); }
sword OCILobGetLength(OCISvcCtx*, OCIError* err, OCILobLocator*, ub4*) { return refuse(err); }
sword OCILobRead(OCISvcCtx*, OCIError* err, OCILobLocator*, ub4*, ub4, void*, ub4, void*, OCICallbackLobRead, ub2,
                 ub1) {
  return refuse(err);
}
sword OCILobWrite(OCISvcCtx*, OCIError* err, OCILobLocator*, ub4*, ub4, void*, ub4, ub1, void*, OCICallbackLobWrite,
                  ub2, ub1) {
  return refuse(err);
}
sword OCILobTrim(OCISvcCtx*, OCIError* err, OCILobLocator*, ub4) { return refuse(err); }
sword OCILobCopy(OCISvcCtx*, OCIError* err, OCILobLocator*, OCILobLocator*, ub4, ub4, ub4) { return refuse(err); }
sword OCILobAppend(OCISvcCtx*, OCIError* err, OCILobLocator*, OCILobLocator*) { return refuse(err); }
sword OCILobIsEqual(OCIEnv*, const OCILobLocator*, const OCILobLocator*, boolean*) { return OCI_ERROR; }
OCILobLocator* zqInnerCopyLobLocator(OCILobLocator*) { return nullptr; }
OCILobLocator* zqInnerCopyLobLocatorForStream(OCILobLocator*, ub4, ub4) { return nullptr; }
int zqInnerGetStreamStatus(OCILobLocator*) { return 0; }

}  // extern "C"
