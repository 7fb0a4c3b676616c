// Blob: a binary large object. The operations are those of Clob, shared in vztLob.h.
#include "occivzt/Blob.h"

#include "vztLob.h"

namespace vudo {
namespace {

// Compile-time traits handed to every lob:: template below: the temporary LOB kind passed as
// kTempType and the messages the shared code reports with when a locator is null, a pair is null,
// there is no connection, or a copy runs out of memory.
struct Texts {
  static constexpr bool kIsClob = false;
  static constexpr ub1 kTempType = OCI_TEMP_BLOB;
  static constexpr const char* kIsNull = "BLOB is NULL!";
  static constexpr const char* kPairIsNull = "lobp or srcBlob.lobp is NULL\n";
  static constexpr const char* kNoConnection = "BLOB has no connection";
  static constexpr const char* kCopyMemory = "Blob::Blob(const Blob &srcBlob) not enough memory";
  static constexpr const char* kAssignMemory = "Blob& Blob::operator =(const Blob &srcBlob) not enough memory";
};

}  // namespace

// A default Blob has no locator and no connection, and is marked null, so isNull reports true
// until a locator is assigned into it.
Blob::Blob() : lobp(nullptr), pStream(nullptr), connection(nullptr), nullflag(true) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// The member initialisers resolve the public Connection to its implementation through
// lob::implementationOf before lob::constructFor runs, so the shared code sees the connection
// already stored; the object starts marked not null.
Blob::Blob(const Connection* connectionp)
    : lobp(nullptr), pStream(nullptr), connection(lob::implementationOf(connectionp)), nullflag(false) {
  TRACE_SITE(site);
  lob::constructFor<Texts>(site, VZT_LOB_FIELDS(*this), connectionp);
}

// The connection and null flag are copied first, while lobp starts null so that lob::copyFrom can
// fill it from the source locator; if that copy runs out of memory, kCopyMemory is the message
// reported.
Blob::Blob(const Blob& srcBlob)
    : lobp(nullptr), pStream(nullptr), connection(srcBlob.connection), nullflag(srcBlob.nullflag) {
  TRACE_SITE(site);
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  lob::copyFrom<Texts>(site, VZT_LOB_FIELDS(*this), srcBlob.lobp, Texts::kCopyMemory);
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
}

// Stores the caller's locator pointer directly instead of copying it the way the copy constructor
// does.
Blob::Blob(vztConnection* connectionArg, OCILobLocator* locator)
    : lobp(locator), pStream(nullptr), connection(connectionArg), nullflag(false) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Blob& Blob::operator=(const Blob& srcBlob) {
  TRACE_SITE(site);
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  // The self-check stops freeLocator from releasing the very locator that copyFrom is about to
  // read.
  if (this != &srcBlob) {
    lob::Fields fields = VZT_LOB_FIELDS(*this);
    // The old locator is released before copying. Because connection and nullflag are assigned
    // only after copyFrom returns, a copy that throws leaves them at their previous values.
    lob::freeLocator(fields);
    lob::copyFrom<Texts>(site, fields, srcBlob.lobp, Texts::kAssignMemory);
    connection = srcBlob.connection;
    nullflag = srcBlob.nullflag;
  }
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
  return *this;
}

Blob::~Blob() {
  lob::Fields fields = VZT_LOB_FIELDS(*this);
  lob::destroy(fields);
}

bool Blob::operator==(const Blob& other) const {
  TRACE_SITE(site);
  return lob::isEqual<Texts>(site, VZT_LOB_FIELDS(*this), VZT_LOB_FIELDS(other));
}

// This is the exact negation of operator==, sharing the same isEqual comparison.
bool Blob::operator!=(const Blob& other) const {
  TRACE_SITE(site);
  return !lob::isEqual<Texts>(site, VZT_LOB_FIELDS(*this), VZT_LOB_FIELDS(other));
}

// Sets only the flag; the locator, connection and any stream are left as they are.
void Blob::setNull() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  nullflag = true;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

// Answers from the flag alone, without looking at whether a locator exists.
bool Blob::isNull() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return nullflag;
}

// The two setEmpty overloads differ only in the connection passed (none here, the caller's in the
// other) and the final flag given to lob::setEmpty.
void Blob::setEmpty() {
  TRACE_SITE(site);
  lob::setEmpty<Texts>(site, VZT_LOB_FIELDS(*this), nullptr, true);
}

void Blob::setEmpty(const Connection* connectionp) {
  TRACE_SITE(site);
  lob::setEmpty<Texts>(site, VZT_LOB_FIELDS(*this), connectionp, false);
}

bool Blob::isInitialized() const {
  TRACE_SITE(site);
  return lob::isInitialized<Texts>(site, VZT_LOB_FIELDS(*this));
}

void Blob::open(LobOpenMode mode) {
  TRACE_SITE(site);
  lob::open<Texts>(site, VZT_LOB_FIELDS(*this), mode);
}

void Blob::close() {
  TRACE_SITE(site);
  lob::close<Texts>(site, VZT_LOB_FIELDS(*this));
}

bool Blob::isOpen() const {
  TRACE_SITE(site);
  return lob::isOpen<Texts>(site, VZT_LOB_FIELDS(*this));
}

unsigned int Blob::length() const {
  TRACE_SITE(site);
  return lob::length<Texts>(site, VZT_LOB_FIELDS(*this));
}

// A fixed constant is returned for every Blob, with no call to the server and no use of the
// locator.
unsigned int Blob::getChunkSize() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return 10485760;
}

unsigned int Blob::read(unsigned int amt, unsigned char* buffer, unsigned int bufsize, unsigned int offset) const {
  TRACE_SITE(site);
  return lob::read<Texts>(site, VZT_LOB_FIELDS(*this), amt, buffer, bufsize, offset);
}

unsigned int Blob::write(unsigned int amt, unsigned char* buffer, unsigned int bufsize, unsigned int offset) {
  TRACE_SITE(site);
  return lob::write<Texts>(site, VZT_LOB_FIELDS(*this), amt, buffer, bufsize, offset);
}

// Passes exactly the same arguments to lob::write as write does, so the two behave identically.
unsigned int Blob::writeChunk(unsigned int amt, unsigned char* buffer, unsigned int bufsize, unsigned int offset) {
  TRACE_SITE(site);
  return lob::write<Texts>(site, VZT_LOB_FIELDS(*this), amt, buffer, bufsize, offset);
}

void Blob::copy(const Blob& srcBlob, unsigned int numBytes, unsigned int dstOffset, unsigned int srcOffset) {
  TRACE_SITE(site);
  lob::copy<Texts>(site, VZT_LOB_FIELDS(*this), VZT_LOB_FIELDS(srcBlob), numBytes, dstOffset, srcOffset);
}

void Blob::append(const Blob& srcBlob) {
  TRACE_SITE(site);
  lob::append<Texts>(site, VZT_LOB_FIELDS(*this), VZT_LOB_FIELDS(srcBlob));
}

void Blob::trim(unsigned int newlen) {
  TRACE_SITE(site);
  lob::trim<Texts>(site, VZT_LOB_FIELDS(*this), newlen);
}

// Passing this lets the shared code create a stream that refers back to this Blob, with the fields
// bound to its pStream slot.
Stream* Blob::getStream(unsigned int offset, unsigned int amount) {
  TRACE_SITE(site);
  lob::Fields fields = VZT_LOB_FIELDS(*this);
  return lob::getStream<Texts>(site, fields, this, offset, amount);
}

void Blob::closeStream(Stream* stream) {
  TRACE_SITE(site);
  lob::Fields fields = VZT_LOB_FIELDS(*this);
  lob::closeStream(site, fields, stream);
}

// Hands out the raw locator pointer without transferring it; a default-constructed Blob returns
// null.
OCILobLocator* Blob::getLocator() const { return lobp; }

}  // namespace vudo
