// Clob: a stand-in until large objects arrive; every operation refuses.
#include "occivzt/Clob.h"

#include "vztOCIError.h"
#include "vztTrace.h"

namespace vudo {
namespace {
[[noreturn]] void notAvailableYet() {
  TRACE_LOG(VZT_TRACE, "Clob is not available yet\n");
  vztOCIError::throwSQLException(kOwnErrorCode, "Clob is not available yet");
}
}  // namespace

Clob::Clob() : lobp(nullptr), pStream(nullptr), connection(nullptr), nullflag(true) {}
Clob::Clob(const Connection*) : lobp(nullptr), pStream(nullptr), connection(nullptr), nullflag(true) { notAvailableYet(); }
Clob::Clob(const Clob&) : lobp(nullptr), pStream(nullptr), connection(nullptr), nullflag(true) {}
Clob::Clob(vztConnection* c, OCILobLocator* locator) : lobp(locator), pStream(nullptr), connection(c), nullflag(false) {}
Clob& Clob::operator=(const Clob&) { return *this; }
Clob::~Clob() {
  if (lobp != nullptr) OCIDescriptorFree(lobp, OCI_DTYPE_LOB);
}
bool Clob::operator==(const Clob&) const { notAvailableYet(); }
bool Clob::operator!=(const Clob&) const { notAvailableYet(); }
void Clob::setNull() { nullflag = true; }
bool Clob::isNull() const { return nullflag; }
void Clob::setEmpty() { notAvailableYet(); }
void Clob::setEmpty(const Connection*) { notAvailableYet(); }
bool Clob::isInitialized() const { notAvailableYet(); }
void Clob::open(LobOpenMode) { notAvailableYet(); }
void Clob::close() { notAvailableYet(); }
bool Clob::isOpen() const { notAvailableYet(); }
unsigned int Clob::length() const { notAvailableYet(); }
unsigned int Clob::getChunkSize() const { return 10485760; }
unsigned int Clob::read(unsigned int, unsigned char*, unsigned int, unsigned int) const { notAvailableYet(); }
unsigned int Clob::write(unsigned int, unsigned char*, unsigned int, unsigned int) { notAvailableYet(); }
unsigned int Clob::writeChunk(unsigned int, unsigned char*, unsigned int, unsigned int) { notAvailableYet(); }
void Clob::copy(const Clob&, unsigned int, unsigned int, unsigned int) { notAvailableYet(); }
void Clob::append(const Clob&) { notAvailableYet(); }
void Clob::trim(unsigned int) { notAvailableYet(); }
Stream* Clob::getStream(unsigned int, unsigned int) { notAvailableYet(); }
void Clob::closeStream(Stream*) { notAvailableYet(); }
OCILobLocator* Clob::getLocator() const { return lobp; }

}  // namespace vudo
