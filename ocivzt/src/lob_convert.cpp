/*
 * Turns LOB cells fetched by the backend into locators in define elements, and locators in bind
 * elements into statement parameters. Both paths start from locatorIn, which reads the locator
 * pointer an element holds. storeCell resets the locator to a fresh temporary one and then marks
 * it Null, Stored (with a weak reference to the session's LOB state) or a read-only copy of the
 * fetched value. paramOf builds one contiguous view of the LOB's bytes, copying a stored LOB out
 * of its pending value or the database, and hands back in keep whatever that view points into.
 */
#include "lob_convert.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "error.h"
#include "lob.h"

namespace ocivzt::lob {
namespace {

// The element's buffer holds a pointer to the locator, not the locator itself; memcpy reads it
// without assuming alignment, after the size check shows a pointer's worth of bytes is there.
OCILobLocator& locatorIn(const Element& e) {
  if (e.value == nullptr || e.size < static_cast<sb4>(sizeof(void*))) {
    throw Failure(Err::InvalidArgument, "a LOB element holds a locator pointer");
  }
  OCILobLocator* p = nullptr;
  std::memcpy(&p, e.value, sizeof p);
  OCILobLocator* loc = handleCast<OCILobLocator>(p);
  if (loc == nullptr) throw Failure(Err::InvalidLobLocator, "the element holds no LOB locator");
  return *loc;
}

// Keeps a temporary LOB's bytes, and their mapping, while a statement runs.
struct Held {
  std::shared_ptr<Content> content;
  std::shared_ptr<const void> mapping;
};

// whole fills held->mapping before content is moved into the holder; keep then owns both, so the
// view stays valid for in-memory bytes and for a mapped file alike.
std::string_view viewOf(std::shared_ptr<Content> content, std::shared_ptr<const void>& keep) {
  auto held = std::make_shared<Held>();
  std::string_view bytes = content->whole(held->mapping);
  held->content = std::move(content);
  keep = std::move(held);
  return bytes;
}

}  // namespace

void storeCell(const backend::LobCell& cell, const Element& e, const std::shared_ptr<SessionLobs>& lobs) {
  OCILobLocator& loc = locatorIn(e);
  // Cleared first, so the early return for a NULL value also leaves no stale code.
  if (e.returnCode != nullptr) *e.returnCode = 0;
  bool character = e.dty == SQLT_CLOB;
  switch (cell.kind) {
    case backend::LobCell::Kind::Null:
      // A NULL value can only be reported through an indicator, so without one the fetch fails.
      if (e.indicator == nullptr) throw Failure(Err::NullWithoutIndicator);
      // The locator is reset before its kind is set, so no earlier content, session or stored name
      // survives into the new value.
      loc.makeTemporary(character);
      loc.kind = OCILobLocator::Kind::Null;
      *e.indicator = -1;
      if (e.length != nullptr) *e.length = 0;
      return;
    case backend::LobCell::Kind::Stored:
      if (!lobs) throw Failure(Err::NotLoggedOn, "a stored LOB needs its session");
      loc.makeTemporary(character);
      loc.kind = OCILobLocator::Kind::Stored;
      // A weak reference: the locator does not keep the session's LOB state alive, and paramOf
      // fails once that state is gone.
      loc.lobs = lobs;
      loc.stored = cell.stored;
      break;
    case backend::LobCell::Kind::Value: {
      loc.makeTemporary(character);
      auto content = std::make_shared<Content>();
      content->write(0, cell.value.data(), cell.value.size(), '\0');
      loc.temp->content = std::move(content);
      loc.temp->readOnly = true;
      break;
    }
  }
  if (e.indicator != nullptr) *e.indicator = 0;
  // The length reported is the element's size, that of the locator pointer slot, not the LOB's
  // length.
  if (e.length != nullptr) *e.length = static_cast<ub2>(e.size);
}

backend::Param paramOf(const Element& e, std::shared_ptr<const void>& keep) {
  using Kind = backend::Param::Kind;
  OCILobLocator& loc = locatorIn(e);
  backend::Param p;
  // Releases any hold left from an earlier call; a Null locator returns with keep empty.
  keep.reset();
  switch (loc.kind) {
    case OCILobLocator::Kind::Null:
      p.kind = Kind::Null;
      return p;
    case OCILobLocator::Kind::Temporary:
      // A temporary LOB that was never written has no content and binds an empty value.
      if (loc.temp->content) p.text = viewOf(loc.temp->content, keep);
      break;
    case OCILobLocator::Kind::Stored: {
      std::shared_ptr<SessionLobs> lobs = loc.lobs.lock();
      if (!lobs) throw Failure(Err::InvalidLobLocator, "the session that selected the LOB has ended");
      // The stored value travels as a temporary copy (in a file once large).
      auto content = std::make_shared<Content>();
      std::vector<char> piece(1u << 20);
      // The pending value holds length-changing writes not yet flushed to the row, so it is read
      // instead of the row, binding what the locator itself sees.
      Content* pending = lobs->pending(loc.stored);
      for (std::uint64_t at = 0;;) {
        std::size_t got = pending != nullptr ? pending->read(at, piece.data(), piece.size())
                                             : lobs->db().lobRead(loc.stored, at, piece.data(), piece.size());
        if (got == 0) break;
        content->write(at, piece.data(), got, '\0');
        at += got;
      }
      p.text = viewOf(std::move(content), keep);
      break;
    }
  }
  // A stream's locator binds the bytes of its window.
  std::size_t start = static_cast<std::size_t>(std::min<std::uint64_t>(loc.windowStart, p.text.size()));
  std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(loc.windowLength, p.text.size() - start));
  p.text = p.text.substr(start, length);
  // SQLT_CLOB binds as text and any other type as bytes.
  p.kind = e.dty == SQLT_CLOB ? Kind::Text : Kind::Bytes;
  return p;
}

}  // namespace ocivzt::lob
