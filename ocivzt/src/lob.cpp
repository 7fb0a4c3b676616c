// LOB locators and the LOB functions of the call interface.
#include "lob.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "env.h"
#include "error.h"
#include "session.h"

using ocivzt::Err;
using ocivzt::Failure;
using ocivzt::guarded;
using ocivzt::handleCast;

namespace ocivzt::lob {

// Copy-on-write: a Content shared with another TempLob, as after a locator copy, is cloned before
// the first write so the other keeps its bytes; an empty LOB gets its Content only now. A
// read-only LOB fails before anything changes.
Content& TempLob::forWriting() {
  if (readOnly) throw Failure(Err::LobReadOnly, "the LOB is a copy of a value that cannot be written back to its row");
  if (!content) {
    content = std::make_shared<Content>();
  } else if (content.use_count() > 1) {
    content = content->clone();
  }
  return *content;
}

namespace {

// Reads and copies move at most 1 MiB at a time, which bounds the buffers used for long values.
constexpr std::size_t kPiece = 1u << 20;

// Copies `n` bytes from the start of a stored value into `out`, in pieces.
void copyStored(backend::Session& db, const backend::StoredLob& lob, std::uint64_t n, Content& out) {
  // The buffer is only as large as n when n is below a piece; if the stored value yields 0 bytes
  // before n is reached, the copy ends short.
  std::vector<char> piece(static_cast<std::size_t>(std::min<std::uint64_t>(n, kPiece)));
  for (std::uint64_t at = 0; at < n;) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n - at, piece.size()));
    std::size_t got = db.lobRead(lob, at, piece.data(), want);
    if (got == 0) break;
    out.write(at, piece.data(), got, '\0');
    at += got;
  }
}

}  // namespace

// While a LOB has a pending value, StoredAccess reads and writes that value instead of the row,
// until flush writes it back.
Content* SessionLobs::pending(const backend::StoredLob& lob) {
  auto found = pending_.find(lob);
  return found == pending_.end() ? nullptr : found->second.get();
}

// Replaces any pending value of the LOB with a copy of its first `keep` bytes. The returned
// reference stays valid while the map entry lives, since the Content sits on the heap behind the
// shared_ptr. Keeping fewer bytes than the row holds is how a trim is staged.
Content& SessionLobs::startPending(const backend::StoredLob& lob, std::uint64_t keep) {
  auto content = std::make_shared<Content>();
  copyStored(*db_, lob, keep, *content);
  Content& result = *content;
  pending_[lob] = std::move(content);
  return result;
}

// The swap empties pending_ before any write begins; each value then replaces its row's content
// whole through lobReplace.
void SessionLobs::flush() {
  if (pending_.empty()) return;
  std::map<backend::StoredLob, std::shared_ptr<Content>> values;
  values.swap(pending_);
  for (const auto& [lob, content] : values) db_->lobReplace(lob, *content);
}

namespace {

// One LOB as a call reaches it, in the LOB's own 0-based positions.
class Access {
 public:
  // Offsets here are 0-based within the whole LOB; Target applies the locator's window before
  // calling in.
  virtual ~Access() = default;
  virtual std::uint64_t length() = 0;
  virtual std::size_t read(std::uint64_t offset, void* out, std::size_t n) = 0;
  // Writes at any offset; a gap after the end is filled.
  virtual void write(std::uint64_t offset, const void* data, std::size_t n) = 0;
  // Shortens to n bytes (n at most the length).
  virtual void truncate(std::uint64_t n) = 0;
};

// The access of a locator with no LOB: it reads as empty and refuses every change with
// InvalidLobLocator.
class NullAccess : public Access {
 public:
  std::uint64_t length() override { return 0; }
  std::size_t read(std::uint64_t, void*, std::size_t) override { return 0; }
  void write(std::uint64_t, const void*, std::size_t) override { refuse(); }
  void truncate(std::uint64_t) override { refuse(); }

 private:
  [[noreturn]] static void refuse() {
    throw Failure(Err::InvalidLobLocator, "the locator names no LOB (a NULL value)");
  }
};

// A LOB with no Content reads as empty; writes go through forWriting, so a shared Content is
// cloned first, and gaps take the fill character chosen by Target.
class TempAccess : public Access {
 public:
  TempAccess(TempLob& lob, char fill) : lob_(lob), fill_(fill) {}
  std::uint64_t length() override { return lob_.content ? lob_.content->size() : 0; }
  std::size_t read(std::uint64_t offset, void* out, std::size_t n) override {
    return lob_.content ? lob_.content->read(offset, out, n) : 0;
  }
  void write(std::uint64_t offset, const void* data, std::size_t n) override {
    lob_.forWriting().write(offset, data, n, fill_);
  }
  void truncate(std::uint64_t n) override { lob_.forWriting().truncate(n); }

 private:
  TempLob& lob_;
  char fill_;
};

class StoredAccess : public Access {
 public:
  StoredAccess(SessionLobs& lobs, const backend::StoredLob& lob, char fill) : lobs_(lobs), lob_(lob), fill_(fill) {}
  // Once started, the pending value is the LOB's current state; before that the length comes from
  // the row.
  std::uint64_t length() override {
    Content* pending = lobs_.pending(lob_);
    return pending != nullptr ? pending->size() : lobs_.db().lobLength(lob_);
  }
  std::size_t read(std::uint64_t offset, void* out, std::size_t n) override {
    Content* pending = lobs_.pending(lob_);
    return pending != nullptr ? pending->read(offset, out, n) : lobs_.db().lobRead(lob_, offset, out, n);
  }
  void write(std::uint64_t offset, const void* data, std::size_t n) override {
    // The write belongs to the session's transaction, whether it reaches the
    // row now or with the pending value.
    lobs_.db().beginFor(OCI_STMT_UPDATE);
    Content* pending = lobs_.pending(lob_);
    if (pending == nullptr) {
      // A write that stays inside the stored length goes straight to the row; one that reaches
      // past the end first copies the whole stored value into a pending value. With a stored
      // length of 10, 4 bytes at 5 go to the row, while 4 bytes at 8 (end 12), or at 15 with 10 to
      // 14 filled, go to the pending value.
      std::uint64_t length = lobs_.db().lobLength(lob_);
      if (offset + n <= length) {
        if (n > 0) lobs_.db().lobWrite(lob_, offset, data, n);
        return;
      }
      pending = &lobs_.startPending(lob_, length);
    }
    pending->write(offset, data, n, fill_);
  }
  // Trimming never shortens the row in place: it stages a pending value holding only the first n
  // bytes, and that value replaces the row at flush. With no pending value, an n at or past the
  // stored length changes nothing.
  void truncate(std::uint64_t n) override {
    lobs_.db().beginFor(OCI_STMT_UPDATE);
    Content* pending = lobs_.pending(lob_);
    if (pending != nullptr) {
      pending->truncate(n);
    } else if (n < lobs_.db().lobLength(lob_)) {
      lobs_.startPending(lob_, n);
    }
  }

 private:
  SessionLobs& lobs_;
  // Refers to the locator's stored field, not a copy, so the access is valid only while that
  // locator lives.
  const backend::StoredLob& lob_;
  char fill_;
};

// A call's view of a locator: its LOB, and the locator's window over it.
class Target {
 public:
  // The fill is a space for character LOBs and a NUL byte for binary ones, used for gaps left by
  // writes past the end. A stored LOB is reachable only while the session that selected it lives,
  // and only through a service context whose current live session owns the same SessionLobs.
  Target(OCISvcCtx* svc, OCILobLocator& loc) : loc_(loc) {
    char fill = loc.character ? ' ' : '\0';
    switch (loc.kind) {
      case OCILobLocator::Kind::Null: access_ = std::make_unique<NullAccess>(); break;
      case OCILobLocator::Kind::Temporary: access_ = std::make_unique<TempAccess>(*loc.temp, fill); break;
      case OCILobLocator::Kind::Stored: {
        std::shared_ptr<SessionLobs> lobs = loc.lobs.lock();
        if (!lobs) throw Failure(Err::InvalidLobLocator, "the session that selected the LOB has ended");
        OCISession* session = svc != nullptr ? svc->session : nullptr;
        if (session == nullptr || !session->live() || session->lobs != lobs) {
          throw Failure(Err::InvalidLobLocator, "the LOB belongs to another session");
        }
        // Holding the shared_ptr keeps SessionLobs alive for the call, since StoredAccess keeps
        // only a reference to it.
        lobs_ = std::move(lobs);
        access_ = std::make_unique<StoredAccess>(*lobs_, loc.stored, fill);
        break;
      }
    }
  }

  OCILobLocator& locator() { return loc_; }

  // The length seen through the window.
  std::uint64_t length() {
    // The length is what lies past the window start, clipped at 0, then capped by the window
    // length: whole 100, start 30 and window length 50 give min(70, 50) = 50, and a start of 120
    // gives 0.
    std::uint64_t whole = access_->length();
    std::uint64_t inWindow = whole > loc_.windowStart ? whole - loc_.windowStart : 0;
    return std::min(inWindow, loc_.windowLength);
  }

  // Reads up to n bytes at a 0-based position of the window. A character LOB
  // read ends after the last whole UTF-8 character, unless `bytes` asks for
  // the bytes as they are (a copy between LOBs).
  std::size_t read(std::uint64_t position, char* out, std::size_t n, bool bytes = false) {
    // The request is clipped to what is left of the window. A read that reaches the window's end
    // returns the window's bytes as they are, since that end is a limit set by the locator, not a
    // cut made by the buffer.
    bool endsAtWindow = false;
    if (loc_.windowLength != OCILobLocator::kNoLimit) {
      std::uint64_t room = position < loc_.windowLength ? loc_.windowLength - position : 0;
      if (n >= room) {
        n = static_cast<std::size_t>(room);
        endsAtWindow = true;
      }
    }
    std::uint64_t at = loc_.windowStart + position;
    std::size_t got = n > 0 ? access_->read(at, out, n) : 0;
    // Whole-character trimming is tried only when the buffer was filled completely, because a
    // short read has already stopped at the LOB's end.
    if (loc_.character && !bytes && got == n && got > 0 && !endsAtWindow) got = wholeCharacters(at, out, got);
    return got;
  }

  void write(std::uint64_t position, const void* data, std::size_t n) {
    checkWritable();
    // A zero-length write skips the range check and touches nothing, but it still fails on a
    // locator opened read-only.
    if (n == 0) return;
    std::uint64_t end = loc_.windowStart + position + n;
    // The end is measured from the LOB's start, not the window's: with windowStart 0, position
    // 4294967290 and n 10, the end 4294967300 exceeds 4294967295 and the write is refused before
    // anything changes.
    if (end > std::numeric_limits<ub4>::max()) {
      throw Failure(Err::LobOffsetOutOfRange, "a LOB ends before 4 GiB");
    }
    access_->write(loc_.windowStart + position, data, n);
  }

  // n counts from the window's start and may not exceed the window's length, and an equal n
  // changes nothing. A shorter n cuts the LOB itself at windowStart + n, so any bytes after the
  // window are removed as well.
  void truncate(std::uint64_t n) {
    checkWritable();
    std::uint64_t length = this->length();
    if (n > length) {
      throw Failure(Err::LobOffsetOutOfRange, "cannot trim a LOB of " + std::to_string(length) + " bytes to " +
                                                  std::to_string(n));
    }
    if (n < length) access_->truncate(loc_.windowStart + n);
  }

  // Checks only the open mode; a null locator or a read-only temporary value is refused later by
  // its access when the write arrives.
  void checkWritable() {
    if (loc_.openMode == OCI_LOB_READONLY) throw Failure(Err::LobReadOnly, "the LOB is open for reading only");
  }

 private:
  static bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

  // A piece that ends inside a character (the byte after it continues that
  // character) is cut before the character.
  std::size_t wholeCharacters(std::uint64_t at, const char* piece, std::size_t got) {
    // When the next byte does not continue a character, the piece already ends on a boundary.
    // Otherwise the walk steps back over at most three continuation bytes to the lead byte: for a
    // piece ending E2 82 followed by AC, k stops on E2 and the piece is cut just before it. A byte
    // below 0xC0 there means the data is not UTF-8, and the piece is kept whole. When the cut
    // character starts the piece, nothing whole fits and the read fails, naming its 1-based
    // offset.
    char next = 0;
    if (access_->read(at + got, &next, 1) != 1 || !isContinuation(next)) return got;
    std::size_t k = got;
    while (k > 0 && got - k < 3 && isContinuation(piece[k - 1])) --k;
    if (k == 0 || static_cast<unsigned char>(piece[k - 1]) < 0xC0) return got;  // not UTF-8: left as it is
    if (k - 1 == 0) {
      throw Failure(Err::ValueTooLarge, "the buffer holds less than the character at offset " + std::to_string(at + 1));
    }
    return k - 1;
  }

  OCILobLocator& loc_;
  std::shared_ptr<SessionLobs> lobs_;
  std::unique_ptr<Access> access_;
};

// Stored LOBs count as writable here; whether the caller's session may reach them is checked when
// a Target is built.
bool writable(const OCILobLocator& loc) {
  switch (loc.kind) {
    case OCILobLocator::Kind::Null: return false;
    case OCILobLocator::Kind::Temporary: return !loc.temp->readOnly;
    case OCILobLocator::Kind::Stored: return true;
  }
  return false;
}

// Null locators never compare equal, even to each other. Stored LOBs match when both weak pointers
// share one owner, tested with owner_before in both directions so the test also works after the
// session has ended, and when their stored identities are equal.
bool sameLob(const OCILobLocator& x, const OCILobLocator& y) {
  if (x.kind != y.kind) return false;
  switch (x.kind) {
    case OCILobLocator::Kind::Null: return false;
    case OCILobLocator::Kind::Temporary: return x.temp == y.temp;
    case OCILobLocator::Kind::Stored:
      return !x.lobs.owner_before(y.lobs) && !y.lobs.owner_before(x.lobs) && x.stored == y.stored;
  }
  return false;
}

// Call-interface offsets are 1-based; callers subtract 1 only after this check, so an offset of 0
// cannot wrap to the largest ub4.
void checkOffset(ub4 offset) {
  if (offset == 0) throw Failure(Err::LobOffsetOutOfRange, "LOB offsets start at 1");
}

// Copies up to `amount` bytes of `src` from its window position `from` to
// `dst` at window position `to`; answers how many it copied.
std::uint64_t copyBetween(Target& dst, Target& src, std::uint64_t amount, std::uint64_t to, std::uint64_t from) {
  // The destination's open mode is checked first, so a read-only destination fails before any
  // source byte is read. The buffer holds at least one byte, while an amount of 0 still copies
  // nothing.
  dst.checkWritable();
  std::vector<char> piece(static_cast<std::size_t>(std::min<std::uint64_t>(std::max<std::uint64_t>(amount, 1), kPiece)));
  if (sameLob(dst.locator(), src.locator())) {
    // From a LOB into itself: take the source range aside first.
    Content aside;
    // When both locators name one LOB, writing piece by piece could overwrite source bytes not yet
    // read if the ranges overlap, so the whole source range is first gathered into a separate
    // Content. Reads pass bytes = true, so no byte is held back at a character boundary.
    for (std::uint64_t done = 0; done < amount;) {
      std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(amount - done, piece.size()));
      std::size_t got = src.read(from + done, piece.data(), want, true);
      if (got == 0) break;
      aside.write(done, piece.data(), got, '\0');
      done += got;
    }
    for (std::uint64_t done = 0; done < aside.size();) {
      std::size_t got = aside.read(done, piece.data(), piece.size());
      dst.write(to + done, piece.data(), got);
      done += got;
    }
    // The count is what the source held, which is less than amount when the source range runs past
    // its end.
    return aside.size();
  }
  std::uint64_t done = 0;
  while (done < amount) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(amount - done, piece.size()));
    std::size_t got = src.read(from + done, piece.data(), want, true);
    // A read of 0 bytes means the source window has ended, so fewer than amount bytes may be
    // copied.
    if (got == 0) break;
    dst.write(to + done, piece.data(), got);
    done += got;
  }
  return done;
}

// Any exception while building the copy, a failed allocation included, becomes a null result for
// the C caller.
OCILobLocator* newCopy(OCILobLocator* locp) {
  auto* src = handleCast<OCILobLocator>(locp);
  if (src == nullptr) return nullptr;
  try {
    auto* copy = new OCILobLocator(src->env);
    copy->copyFrom(*src);
    return copy;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace
}  // namespace ocivzt::lob

// Only locators of stored LOBs notify their session, and only if the session still exists; errors
// are swallowed so that the destructor never throws.
OCILobLocator::~OCILobLocator() {
  if (kind != Kind::Stored) return;
  if (std::shared_ptr<ocivzt::lob::SessionLobs> owner = lobs.lock()) {
    try {
      owner->db().lobReleased(stored);
    } catch (...) {
    }
  }
}

void OCILobLocator::copyFrom(const OCILobLocator& other) {
  kind = other.kind;
  character = other.character;
  // A copy starts closed, whatever the source's open state.
  openMode = 0;
  lobs = other.lobs;
  stored = other.stored;
  windowStart = other.windowStart;
  windowLength = other.windowLength;
  // The copy gets its own TempLob that shares the source's Content, so the first write through
  // either one clones the Content through forWriting and leaves the other unchanged.
  auto lob = std::make_shared<ocivzt::lob::TempLob>();
  lob->content = other.temp->content;  // shared until one of them writes
  lob->readOnly = other.temp->readOnly;
  temp = std::move(lob);
}

// Turns any locator into an empty temporary LOB with an unbounded window; it has no Content until
// the first write, so its length reads as 0.
void OCILobLocator::makeTemporary(bool isCharacter) {
  kind = Kind::Temporary;
  character = isCharacter;
  openMode = 0;
  lobs.reset();
  stored = {};
  windowStart = 0;
  windowLength = kNoLimit;
  temp = std::make_shared<ocivzt::lob::TempLob>();
}

namespace {

using ocivzt::lob::Target;

// The entry points share their handle checks: a live service context, error
// handle and locator, or OCI_INVALID_HANDLE.
bool validHandles(OCISvcCtx* svchp, OCIError* errhp) {
  return handleCast<OCISvcCtx>(svchp) != nullptr && handleCast<OCIError>(errhp) != nullptr;
}

}  // namespace

extern "C" {

// Character set, form, cache flag and duration are ignored. A CLOB makes the locator a character
// LOB, which means spaces fill gaps and reads end on whole UTF-8 characters.
sword OCILobCreateTemporary(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, ub2 /*csid*/, ub1 /*csfrm*/,
                            ub1 lobtype, boolean /*cache*/, OCIDuration /*duration*/) {
  auto* loc = handleCast<OCILobLocator>(locp);
  if (!validHandles(svchp, errhp) || loc == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    if (lobtype != OCI_TEMP_BLOB && lobtype != OCI_TEMP_CLOB) {
      throw Failure(Err::InvalidArgument, "a temporary LOB is of type OCI_TEMP_BLOB or OCI_TEMP_CLOB");
    }
    loc->makeTemporary(lobtype == OCI_TEMP_CLOB);
    return OCI_SUCCESS;
  });
}

sword OCILobOpen(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, ub1 mode) {
  auto* loc = handleCast<OCILobLocator>(locp);
  if (!validHandles(svchp, errhp) || loc == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    if (mode != OCI_LOB_READONLY && mode != OCI_LOB_READWRITE) {
      throw Failure(Err::InvalidArgument, "open mode " + std::to_string(mode));
    }
    if (loc->kind == OCILobLocator::Kind::Null) throw Failure(Err::InvalidLobLocator, "the locator names no LOB");
    // Building the Target runs its session checks, so a stored LOB of another or ended session
    // fails here, before the open state is looked at.
    Target target(svchp, *loc);
    // A second open fails whichever mode it asks for.
    if (loc->openMode != 0) throw Failure(Err::LobAlreadyOpen);
    if (mode == OCI_LOB_READWRITE && !ocivzt::lob::writable(*loc)) {
      throw Failure(Err::LobReadOnly, "cannot open it for writing");
    }
    loc->openMode = mode;
    return OCI_SUCCESS;
  });
}

sword OCILobClose(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp) {
  auto* loc = handleCast<OCILobLocator>(locp);
  if (!validHandles(svchp, errhp) || loc == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    // Closing builds no Target, so it works even after a stored LOB's session has ended; closing a
    // locator that is not open is an error.
    if (loc->openMode == 0) throw Failure(Err::LobNotOpen);
    loc->openMode = 0;
    return OCI_SUCCESS;
  });
}

sword OCILobIsOpen(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, boolean* flag) {
  auto* loc = handleCast<OCILobLocator>(locp);
  if (!validHandles(svchp, errhp) || loc == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    if (flag == nullptr) throw Failure(Err::InvalidArgument, "no place for the answer");
    *flag = loc->openMode != 0;
    return OCI_SUCCESS;
  });
}

sword OCILobLocatorIsInit(OCIEnv* envhp, OCIError* errhp, const OCILobLocator* locp, boolean* is_initialized) {
  auto* loc = handleCast<OCILobLocator>(locp);
  if (handleCast<OCIEnv>(envhp) == nullptr || handleCast<OCIError>(errhp) == nullptr || loc == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  // Checks an environment rather than a service context, and answers only whether the locator
  // names a LOB.
  return guarded(errhp, [&] {
    if (is_initialized == nullptr) throw Failure(Err::InvalidArgument, "no place for the answer");
    *is_initialized = loc->kind != OCILobLocator::Kind::Null;
    return OCI_SUCCESS;
  });
}

sword OCILobGetLength(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, ub4* lenp) {
  auto* loc = handleCast<OCILobLocator>(locp);
  if (!validHandles(svchp, errhp) || loc == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    if (lenp == nullptr) throw Failure(Err::InvalidArgument, "no place for the length");
    // The length is that of the locator's window, not of the whole LOB, and it must fit a ub4.
    std::uint64_t length = Target(svchp, *loc).length();
    if (length > std::numeric_limits<ub4>::max()) throw Failure(Err::ValueTooLarge, "the LOB is 4 GiB or longer");
    *lenp = static_cast<ub4>(length);
    return OCI_SUCCESS;
  });
}

sword OCILobRead(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, ub4* amtp, ub4 offset, void* bufp,
                 ub4 bufl, void* /*ctxp*/, OCICallbackLobRead cbfp, ub2 /*csid*/, ub1 /*csfrm*/) {
  auto* loc = handleCast<OCILobLocator>(locp);
  if (!validHandles(svchp, errhp) || loc == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    if (amtp == nullptr) throw Failure(Err::InvalidArgument, "no amount");
    // The amount is read and then cleared, so any failure after this point reports 0 bytes read.
    ub4 asked = *amtp;
    *amtp = 0;
    if (cbfp != nullptr) throw Failure(Err::NotSupported, "reading through a callback");
    ocivzt::lob::checkOffset(offset);
    // An amount of 0 asks for what fits the buffer.
    ub4 want = asked == 0 ? bufl : std::min(asked, bufl);
    // The request is capped by the buffer: asked 500 with bufl 100 reads up to 100 bytes, and
    // asked 0 with bufl 100 does the same.
    if (bufp == nullptr && want > 0) throw Failure(Err::InvalidArgument, "no buffer");
    // The count is in bytes; for a character LOB it can be less than want when the buffer would
    // otherwise end inside a UTF-8 character.
    Target target(svchp, *loc);
    *amtp = static_cast<ub4>(target.read(offset - 1, static_cast<char*>(bufp), want));
    return OCI_SUCCESS;
  });
}

sword OCILobWrite(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, ub4* amtp, ub4 offset, void* bufp,
                  ub4 buflen, ub1 piece, void* /*ctxp*/, OCICallbackLobWrite cbfp, ub2 /*csid*/, ub1 /*csfrm*/) {
  auto* loc = handleCast<OCILobLocator>(locp);
  if (!validHandles(svchp, errhp) || loc == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    if (amtp == nullptr) throw Failure(Err::InvalidArgument, "no amount");
    ub4 asked = *amtp;
    *amtp = 0;
    // Only a single piece without a callback is accepted, and anything else fails before the LOB
    // is touched.
    if (piece != OCI_ONE_PIECE || cbfp != nullptr) throw Failure(Err::NotSupported, "writing in several pieces");
    ocivzt::lob::checkOffset(offset);
    // Asked 10 with a 4-byte buffer writes 4 bytes, and *amtp reports 4 only once the write has
    // succeeded.
    ub4 n = std::min(asked, buflen);
    if (bufp == nullptr && n > 0) throw Failure(Err::InvalidArgument, "no buffer");
    Target target(svchp, *loc);
    target.write(offset - 1, bufp, n);
    *amtp = n;
    return OCI_SUCCESS;
  });
}

sword OCILobTrim(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* locp, ub4 newlen) {
  auto* loc = handleCast<OCILobLocator>(locp);
  if (!validHandles(svchp, errhp) || loc == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    // newlen counts bytes from the locator's window start, as Target::truncate takes it.
    Target(svchp, *loc).truncate(newlen);
    return OCI_SUCCESS;
  });
}

sword OCILobCopy(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* dst_locp, OCILobLocator* src_locp, ub4 amount,
                 ub4 dst_offset, ub4 src_offset) {
  auto* dst = handleCast<OCILobLocator>(dst_locp);
  auto* src = handleCast<OCILobLocator>(src_locp);
  if (!validHandles(svchp, errhp) || dst == nullptr || src == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    // Both offsets are checked before either Target is built, and the destination is built first,
    // so its session check fails first. The number of bytes copied is not reported to the caller.
    ocivzt::lob::checkOffset(dst_offset);
    ocivzt::lob::checkOffset(src_offset);
    Target to(svchp, *dst);
    Target from(svchp, *src);
    ocivzt::lob::copyBetween(to, from, amount, dst_offset - 1, src_offset - 1);
    return OCI_SUCCESS;
  });
}

sword OCILobAppend(OCISvcCtx* svchp, OCIError* errhp, OCILobLocator* dst_locp, OCILobLocator* src_locp) {
  auto* dst = handleCast<OCILobLocator>(dst_locp);
  auto* src = handleCast<OCILobLocator>(src_locp);
  if (!validHandles(svchp, errhp) || dst == nullptr || src == nullptr) return OCI_INVALID_HANDLE;
  return guarded(errhp, [&] {
    Target to(svchp, *dst);
    Target from(svchp, *src);
    // Appends the whole source window at the end of the destination window; when both name one
    // LOB, copyBetween sets the source aside first, so the appended bytes are not read again.
    ocivzt::lob::copyBetween(to, from, from.length(), to.length(), 0);
    return OCI_SUCCESS;
  });
}

sword OCILobIsEqual(OCIEnv* envhp, const OCILobLocator* x, const OCILobLocator* y, boolean* is_equal) {
  auto* a = handleCast<OCILobLocator>(x);
  auto* b = handleCast<OCILobLocator>(y);
  // There is no error handle, so a missing answer pointer is reported as OCI_INVALID_HANDLE, like
  // a bad locator.
  if (handleCast<OCIEnv>(envhp) == nullptr || a == nullptr || b == nullptr || is_equal == nullptr) {
    return OCI_INVALID_HANDLE;
  }
  *is_equal = ocivzt::lob::sameLob(*a, *b);
  return OCI_SUCCESS;
}

// Gives a new heap locator, or null; the copy starts closed and shares a temporary value's Content
// until one of them writes.
OCILobLocator* zqInnerCopyLobLocator(OCILobLocator* locp) { return ocivzt::lob::newCopy(locp); }

OCILobLocator* zqInnerCopyLobLocatorForStream(OCILobLocator* locp, ub4 offset, ub4 amount) {
  OCILobLocator* copy = ocivzt::lob::newCopy(locp);
  if (copy == nullptr) return nullptr;
  const OCILobLocator& src = *locp;
  copy->temp = src.temp;  // the same LOB, not a copy of it
  // Unlike a plain copy, the stream copy shares the TempLob itself and keeps the source's open
  // mode, so writes through either locator reach the same value.
  copy->openMode = src.openMode;
  // The new window starts at the 1-based offset inside the source window, with 0 taken as 1, and
  // spans amount bytes or the rest of the source window when amount is 0. With windowStart 10,
  // windowLength 100 and offset 21, skip is 20, the start 30 and the room 80; amount 50 gives a
  // window of 50, and amount 0 gives 80.
  std::uint64_t skip = offset > 0 ? offset - 1 : 0;
  copy->windowStart = src.windowStart + skip;
  std::uint64_t room = OCILobLocator::kNoLimit;
  if (src.windowLength != OCILobLocator::kNoLimit) room = src.windowLength > skip ? src.windowLength - skip : 0;
  copy->windowLength = amount > 0 ? std::min<std::uint64_t>(amount, room) : room;
  return copy;
}

// Answers 1 when the locator's LOB can be written and the locator is not open read-only, else 0;
// an invalid pointer also gives 0.
int zqInnerGetStreamStatus(OCILobLocator* locp) {
  auto* loc = handleCast<OCILobLocator>(locp);
  if (loc == nullptr) return 0;
  return ocivzt::lob::writable(*loc) && loc->openMode != OCI_LOB_READONLY ? 1 : 0;
}

}  // extern "C"
