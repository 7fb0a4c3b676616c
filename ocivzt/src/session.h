// Server, session and service-context handles: a log-on is an attach (which
// names the database), a session begin (which opens it with the credentials)
// and a service context that joins the two for the calls that follow.
#pragma once

#include <memory>
#include <string>

#include "backend.h"
#include "connect_string.h"
#include "handle.h"

namespace ocivzt::lob {
class SessionLobs;
}

struct OCIServer : ocivzt::Handle {
  static constexpr ub4 kType = OCI_HTYPE_SERVER;
  explicit OCIServer(OCIEnv* env) : Handle(kType, env) {}
  bool attached = false;
  ocivzt::Target target;
};

struct OCISession : ocivzt::Handle {
  static constexpr ub4 kType = OCI_HTYPE_SESSION;
  explicit OCISession(OCIEnv* env) : Handle(kType, env) {}
  ~OCISession();
  void forgetPassword();

  std::string userName;
  std::string password;  // kept only until the session begins, then wiped
  std::shared_ptr<ocivzt::backend::Session> db;
  // The session's stored LOBs: what locators of its rows reach them through,
  // and the values that writes changed in length.
  std::shared_ptr<ocivzt::lob::SessionLobs> lobs;
};

struct OCISvcCtx : ocivzt::Handle {
  static constexpr ub4 kType = OCI_HTYPE_SVCCTX;
  explicit OCISvcCtx(OCIEnv* env) : Handle(kType, env) {}
  OCIServer* server = nullptr;
  OCISession* session = nullptr;
};

namespace ocivzt {

// Opens a backend session for a parsed connect string.
std::shared_ptr<backend::Session> openSession(const Target& target, const std::string& userName,
                                              const std::string& password);

// The open backend session of a service context; throws NotLoggedOn.
backend::Session& sessionOf(OCISvcCtx* svc);
const std::shared_ptr<backend::Session>& sharedSessionOf(OCISvcCtx* svc);

}  // namespace ocivzt
