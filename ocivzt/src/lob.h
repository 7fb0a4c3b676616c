// LOB locators: descriptors that name a large object.
//
// A locator names one of two kinds of LOB:
//  * a temporary LOB, whose bytes the library keeps (in memory, or in a
//    temporary file once large). A fresh locator is an empty, writable
//    temporary LOB. Copying a locator copies the LOB, lazily: the copies share
//    the bytes until one of them writes. A value that a query could not name
//    in its row is fetched as a read-only temporary LOB.
//  * a LOB stored in a row, reached through the session that selected it.
//    Reads go to the database in pieces. Writes join the session's
//    transaction: a write inside the value's length goes to the row at once;
//    one that changes the length collects the new value beside the session
//    (a pending value) and the session writes it to the row before its next
//    statement or its commit, so growing a LOB piece by piece costs what its
//    bytes cost. A rollback drops pending values.
// A stream's locator is a window of the LOB it was made from: it names the
// same LOB (writes through either are seen by both), and its positions count
// from the window's start.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "backend.h"
#include "handle.h"
#include "lob_content.h"

namespace ocivzt::lob {

// A temporary LOB: its bytes, shared copy-on-write with the LOBs copied from it.
struct TempLob {
  std::shared_ptr<Content> content;  // null while empty
  bool readOnly = false;             // a copy of a value that cannot be written back

  // The bytes for changing: made or unshared first.
  Content& forWriting();
};

// What a session keeps for the LOBs stored in its rows: the pending values of
// LOBs whose length a write changed.
class SessionLobs {
 public:
  explicit SessionLobs(std::shared_ptr<backend::Session> db) : db_(std::move(db)) {}

  backend::Session& db() { return *db_; }
  const std::shared_ptr<backend::Session>& sharedDb() const { return db_; }

  // The pending value of `lob`, or null.
  Content* pending(const backend::StoredLob& lob);
  // Starts a pending value with the first `keep` bytes of the row's value.
  Content& startPending(const backend::StoredLob& lob, std::uint64_t keep);
  // Writes every pending value to its row. They are dropped also when one fails.
  void flush();
  void discard() { pending_.clear(); }

 private:
  std::shared_ptr<backend::Session> db_;
  std::map<backend::StoredLob, std::shared_ptr<Content>> pending_;
};

}  // namespace ocivzt::lob

struct OCILobLocator : ocivzt::Handle {
  static constexpr ub4 kType = OCI_DTYPE_LOB;
  explicit OCILobLocator(OCIEnv* env) : Handle(kType, env), temp(std::make_shared<ocivzt::lob::TempLob>()) {}
  ~OCILobLocator();

  enum class Kind : ub1 {
    Null,       // names no LOB (a NULL column value)
    Temporary,  // `temp`
    Stored,     // `stored`, in the session of `lobs`
  };
  Kind kind = Kind::Temporary;
  bool character = false;  // a CLOB: reads end on whole UTF-8 characters
  ub1 openMode = 0;        // OCI_LOB_READONLY or OCI_LOB_READWRITE while open, else 0

  std::shared_ptr<ocivzt::lob::TempLob> temp;
  std::weak_ptr<ocivzt::lob::SessionLobs> lobs;
  ocivzt::backend::StoredLob stored;

  // A stream's window: position 1 is byte windowStart (0-based) of the LOB,
  // and reads end after windowLength bytes.
  static constexpr std::uint64_t kNoLimit = ~std::uint64_t{0};
  std::uint64_t windowStart = 0;
  std::uint64_t windowLength = kNoLimit;

  // Makes the locator name what `other` names (the same LOB for a stored
  // one, a lazy copy for a temporary one), with its window.
  void copyFrom(const OCILobLocator& other);
  // Makes it a fresh, empty temporary LOB.
  void makeTemporary(bool isCharacter);
};
