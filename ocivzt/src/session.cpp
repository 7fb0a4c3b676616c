/*
 * Implements the C entry points that attach a server handle, begin and end a user session, and
 * commit or roll back, over a backend::Session. OCIServerAttach only parses the connect string
 * into the server's target. OCISessionBegin then opens a backend session for that target, gives it
 * a LOB tracker and makes it the service context's session, so the two must be called in that
 * order. Commit and rollback reach the database through svc->session and throw NotLoggedOn without
 * one. Each entry point returns OCI_INVALID_HANDLE for bad handles and otherwise runs its body
 * inside guarded, given the error handle, where Failure is thrown.
 */
#include "session.h"

#include <cstring>

#include "error.h"
#include "lob.h"
#include "sqlite/sqlite_backend.h"

using ocivzt::Err;
using ocivzt::Failure;
using ocivzt::guarded;
using ocivzt::handleCast;

OCISession::~OCISession() {
  // The LOB tracker is dropped before the rollback, as in OCISessionEnd, so its pending values are
  // not written afterwards.
  lobs.reset();
  // A session freed without OCISessionEnd still rolls back what it did not commit.
  if (db) {
    // A destructor must not throw, so a failing rollback is swallowed here.
    try {
      if (db->inTransaction()) db->rollback();
    } catch (...) {
    }
  }
  forgetPassword();
}

void OCISession::forgetPassword() {
  // Overwrite through a volatile pointer so the wipe is not optimised away.
  volatile char* p = password.data();
  for (std::size_t i = 0; i < password.size(); ++i) p[i] = '\0';
  password.clear();
}

namespace ocivzt {

std::shared_ptr<backend::Session> openSession(const Target& target, const std::string& userName,
                                              const std::string& password) {
  switch (target.backend) {
    case Target::Backend::Sqlite:
      return sqlite::open(target, userName, password);
    case Target::Backend::Postgres:
      throw Failure(Err::ConnectionFailed, "this build has no PostgreSQL backend");
  }
  // Reached only for a backend value outside the listed cases.
  throw Failure(Err::InvalidConnectString);
}

const std::shared_ptr<backend::Session>& sharedSessionOf(OCISvcCtx* svc) {
  // The session handle must exist, be live and hold a backend session; anything less counts as not
  // logged on.
  if (svc->session == nullptr || !svc->session->live() || !svc->session->db) {
    throw Failure(Err::NotLoggedOn);
  }
  return svc->session->db;
}

backend::Session& sessionOf(OCISvcCtx* svc) { return *sharedSessionOf(svc); }

}  // namespace ocivzt

extern "C" {

sword OCIServerAttach(OCIServer* srvhp, OCIError* errhp, const OCIText* dblink, sb4 dblink_len,
                      ub4 /*mode*/) {
  auto* srv = handleCast<OCIServer>(srvhp);
  if (srv == nullptr || handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    if (srv->attached) throw Failure(Err::AlreadyLoggedOn, "the server handle is attached");
    std::string_view text;
    // A null link or a non-positive length parses the empty connect string.
    if (dblink != nullptr && dblink_len > 0) {
      text = std::string_view(reinterpret_cast<const char*>(dblink), static_cast<std::size_t>(dblink_len));
    }
    srv->target = ocivzt::parseConnectString(text);
    // Attaching only records the parsed target; nothing connects until OCISessionBegin opens a
    // session on it.
    srv->attached = true;
    return OCI_SUCCESS;
  });
}

sword OCIServerDetach(OCIServer* srvhp, OCIError* errhp, ub4 /*mode*/) {
  auto* srv = handleCast<OCIServer>(srvhp);
  if (srv == nullptr || handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    if (!srv->attached) throw Failure(Err::NotLoggedOn, "the server handle is not attached");
    // Only the flag is cleared; sessions already begun on this server keep their backend sessions.
    srv->attached = false;
    return OCI_SUCCESS;
  });
}

sword OCISessionBegin(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 credt,
                      ub4 /*mode*/) {
  auto* svc = handleCast<OCISvcCtx>(svchp);
  auto* usr = handleCast<OCISession>(usrhp);
  if (svc == nullptr || usr == nullptr || handleCast<OCIError>(errhp) == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  return guarded(errhp, [&] {
    if (credt != OCI_CRED_RDBMS) throw Failure(Err::NotSupported, "credentials other than user name and password");
    if (svc->server == nullptr || !svc->server->live() || !svc->server->attached) {
      throw Failure(Err::NotLoggedOn, "the service context has no attached server");
    }
    if (usr->db) throw Failure(Err::AlreadyLoggedOn);
    // If opening throws, forgetPassword is not reached and the password stays for another attempt;
    // on success it is wiped at once.
    auto db = ocivzt::openSession(svc->server->target, usr->userName, usr->password);
    usr->forgetPassword();
    // The tracker is given the database before db is moved into the session, and svc->session is
    // set last, so an earlier failure leaves the service context unchanged.
    usr->lobs = std::make_shared<ocivzt::lob::SessionLobs>(db);
    usr->db = std::move(db);
    svc->session = usr;
    return OCI_SUCCESS;
  });
}

sword OCISessionEnd(OCISvcCtx* svchp, OCIError* errhp, OCISession* usrhp, ub4 /*mode*/) {
  auto* svc = handleCast<OCISvcCtx>(svchp);
  if (svc == nullptr || handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  // A null session handle ends the service context's current session.
  OCISession* usr = usrhp != nullptr ? handleCast<OCISession>(usrhp) : svc->session;
  if (usr == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    if (!usr->db) throw Failure(Err::NotLoggedOn);
    // Ending a session rolls back what it did not commit; the session is
    // closed even when the rollback fails (the database undoes it then).
    std::shared_ptr<ocivzt::backend::Session> db = std::move(usr->db);
    usr->lobs.reset();  // pending LOB values go with the rollback
    // Both handles are logged off before the rollback, so a rollback that throws still leaves them
    // ended.
    if (svc->session == usr) svc->session = nullptr;
    if (db->inTransaction()) db->rollback();
    return OCI_SUCCESS;
  });
}

sword OCITransCommit(OCISvcCtx* svchp, OCIError* errhp, ub4 /*flags*/) {
  auto* svc = handleCast<OCISvcCtx>(svchp);
  if (svc == nullptr || handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    // Throws NotLoggedOn before anything runs when there is no logged-on session, which also makes
    // svc->session usable on the next line.
    ocivzt::backend::Session& db = ocivzt::sessionOf(svc);
    // LOB values changed in length reach their rows first, in the transaction.
    svc->session->lobs->flush();
    // Without an open transaction only the flush runs and nothing is committed.
    if (db.inTransaction()) db.commit();
    return OCI_SUCCESS;
  });
}

sword OCITransRollback(OCISvcCtx* svchp, OCIError* errhp, ub4 /*flags*/) {
  auto* svc = handleCast<OCISvcCtx>(svchp);
  if (svc == nullptr || handleCast<OCIError>(errhp) == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    ocivzt::backend::Session& db = ocivzt::sessionOf(svc);
    // Pending LOB changes are dropped before the database rollback, mirroring the flush that
    // precedes a commit.
    svc->session->lobs->discard();
    if (db.inTransaction()) db.rollback();
    return OCI_SUCCESS;
  });
}

}  // extern "C"
