// Clob: a character large object. The operations are those of Blob, shared in vztLob.h.
#include "occivzt/Clob.h"

#include "vztLob.h"

namespace vudo {
namespace {

struct Texts {
  static constexpr bool kIsClob = true;
  static constexpr ub1 kTempType = OCI_TEMP_CLOB;
  static constexpr const char* kIsNull = "CLOB is NULL!";
  static constexpr const char* kPairIsNull = "lobp or srcClob.lobp is NULL\n";
  static constexpr const char* kNoConnection = "CLOB has no connection";
  static constexpr const char* kCopyMemory = "Clob::Clob(const Clob &srcClob) not enough memory";
  static constexpr const char* kAssignMemory = "Clob& Clob::operator =(const Clob &srcClob) not enough memory";
};

}  // namespace

Clob::Clob() : lobp(nullptr), pStream(nullptr), connection(nullptr), nullflag(true) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Clob::Clob(const Connection* connectionp)
    : lobp(nullptr), pStream(nullptr), connection(lob::implementationOf(connectionp)), nullflag(false) {
  TRACE_SITE(site);
  lob::constructFor<Texts>(site, VZT_LOB_FIELDS(*this), connectionp);
}

Clob::Clob(const Clob& srcClob)
    : lobp(nullptr), pStream(nullptr), connection(srcClob.connection), nullflag(srcClob.nullflag) {
  TRACE_SITE(site);
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  lob::copyFrom<Texts>(site, VZT_LOB_FIELDS(*this), srcClob.lobp, Texts::kCopyMemory);
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
}

Clob::Clob(vztConnection* connectionArg, OCILobLocator* locator)
    : lobp(locator), pStream(nullptr), connection(connectionArg), nullflag(false) {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

Clob& Clob::operator=(const Clob& srcClob) {
  TRACE_SITE(site);
  TRACE_AT(site, VZT_TRACE, "entering...\n");
  if (this != &srcClob) {
    lob::Fields fields = VZT_LOB_FIELDS(*this);
    lob::freeLocator(fields);
    lob::copyFrom<Texts>(site, fields, srcClob.lobp, Texts::kAssignMemory);
    connection = srcClob.connection;
    nullflag = srcClob.nullflag;
  }
  TRACE_AT(site, VZT_TRACE, "leaving...\n");
  return *this;
}

Clob::~Clob() {
  lob::Fields fields = VZT_LOB_FIELDS(*this);
  lob::destroy(fields);
}

bool Clob::operator==(const Clob& other) const {
  TRACE_SITE(site);
  return lob::isEqual<Texts>(site, VZT_LOB_FIELDS(*this), VZT_LOB_FIELDS(other));
}

bool Clob::operator!=(const Clob& other) const {
  TRACE_SITE(site);
  return !lob::isEqual<Texts>(site, VZT_LOB_FIELDS(*this), VZT_LOB_FIELDS(other));
}

void Clob::setNull() {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  nullflag = true;
  TRACE_LOG(VZT_TRACE, "leaving...\n");
}

bool Clob::isNull() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  return nullflag;
}

void Clob::setEmpty() {
  TRACE_SITE(site);
  lob::setEmpty<Texts>(site, VZT_LOB_FIELDS(*this), nullptr, true);
}

void Clob::setEmpty(const Connection* connectionp) {
  TRACE_SITE(site);
  lob::setEmpty<Texts>(site, VZT_LOB_FIELDS(*this), connectionp, false);
}

bool Clob::isInitialized() const {
  TRACE_SITE(site);
  return lob::isInitialized<Texts>(site, VZT_LOB_FIELDS(*this));
}

void Clob::open(LobOpenMode mode) {
  TRACE_SITE(site);
  lob::open<Texts>(site, VZT_LOB_FIELDS(*this), mode);
}

void Clob::close() {
  TRACE_SITE(site);
  lob::close<Texts>(site, VZT_LOB_FIELDS(*this));
}

bool Clob::isOpen() const {
  TRACE_SITE(site);
  return lob::isOpen<Texts>(site, VZT_LOB_FIELDS(*this));
}

unsigned int Clob::length() const {
  TRACE_SITE(site);
  return lob::length<Texts>(site, VZT_LOB_FIELDS(*this));
}

unsigned int Clob::getChunkSize() const {
  TRACE_LOG(VZT_TRACE, "entering...\n");
  TRACE_LOG(VZT_TRACE, "leaving...\n");
  return 10485760;
}

unsigned int Clob::read(unsigned int amt, unsigned char* buffer, unsigned int bufsize, unsigned int offset) const {
  TRACE_SITE(site);
  return lob::read<Texts>(site, VZT_LOB_FIELDS(*this), amt, buffer, bufsize, offset);
}

unsigned int Clob::write(unsigned int amt, unsigned char* buffer, unsigned int bufsize, unsigned int offset) {
  TRACE_SITE(site);
  return lob::write<Texts>(site, VZT_LOB_FIELDS(*this), amt, buffer, bufsize, offset);
}

unsigned int Clob::writeChunk(unsigned int amt, unsigned char* buffer, unsigned int bufsize, unsigned int offset) {
  TRACE_SITE(site);
  return lob::write<Texts>(site, VZT_LOB_FIELDS(*this), amt, buffer, bufsize, offset);
}

void Clob::copy(const Clob& srcClob, unsigned int numBytes, unsigned int dstOffset, unsigned int srcOffset) {
  TRACE_SITE(site);
  lob::copy<Texts>(site, VZT_LOB_FIELDS(*this), VZT_LOB_FIELDS(srcClob), numBytes, dstOffset, srcOffset);
}

void Clob::append(const Clob& srcClob) {
  TRACE_SITE(site);
  lob::append<Texts>(site, VZT_LOB_FIELDS(*this), VZT_LOB_FIELDS(srcClob));
}

void Clob::trim(unsigned int newlen) {
  TRACE_SITE(site);
  lob::trim<Texts>(site, VZT_LOB_FIELDS(*this), newlen);
}

Stream* Clob::getStream(unsigned int offset, unsigned int amount) {
  TRACE_SITE(site);
  lob::Fields fields = VZT_LOB_FIELDS(*this);
  return lob::getStream<Texts>(site, fields, this, offset, amount);
}

void Clob::closeStream(Stream* stream) {
  TRACE_SITE(site);
  lob::Fields fields = VZT_LOB_FIELDS(*this);
  lob::closeStream(site, fields, stream);
}

OCILobLocator* Clob::getLocator() const { return lobp; }

}  // namespace vudo
