// Blob: a stand-in until large objects arrive; every operation refuses.
#include "occivzt/Blob.h"

#include "vztOCIError.h"
#include "vztTrace.h"

namespace vudo {
namespace {
[[noreturn]] void notAvailableYet() {
  TRACE_LOG(VZT_TRACE, "Blob is not available yet\n");
  vztOCIError::throwSQLException(kOwnErrorCode, "Blob is not available yet");
}
}  // namespace

Blob::Blob() : lobp(nullptr), pStream(nullptr), connection(nullptr), nullflag(true) {}
Blob::Blob(const Connection*) : lobp(nullptr), pStream(nullptr), connection(nullptr), nullflag(true) { notAvailableYet(); }
Blob::Blob(const Blob&) : lobp(nullptr), pStream(nullptr), connection(nullptr), nullflag(true) {}
Blob::Blob(vztConnection* c, OCILobLocator* locator) : lobp(locator), pStream(nullptr), connection(c), nullflag(false) {}
Blob& Blob::operator=(const Blob&) { return *this; }
Blob::~Blob() {
  if (lobp != nullptr) OCIDescriptorFree(lobp, OCI_DTYPE_LOB);
}
bool Blob::operator==(const Blob&) const { notAvailableYet(); }
bool Blob::operator!=(const Blob&) const { notAvailableYet(); }
void Blob::setNull() { nullflag = true; }
bool Blob::isNull() const { return nullflag; }
void Blob::setEmpty() { notAvailableYet(); }
void Blob::setEmpty(const Connection*) { notAvailableYet(); }
bool Blob::isInitialized() const { notAvailableYet(); }
void Blob::open(LobOpenMode) { notAvailableYet(); }
void Blob::close() { notAvailableYet(); }
bool Blob::isOpen() const { notAvailableYet(); }
unsigned int Blob::length() const { notAvailableYet(); }
unsigned int Blob::getChunkSize() const { return 10485760; }
unsigned int Blob::read(unsigned int, unsigned char*, unsigned int, unsigned int) const { notAvailableYet(); }
unsigned int Blob::write(unsigned int, unsigned char*, unsigned int, unsigned int) { notAvailableYet(); }
unsigned int Blob::writeChunk(unsigned int, unsigned char*, unsigned int, unsigned int) { notAvailableYet(); }
void Blob::copy(const Blob&, unsigned int, unsigned int, unsigned int) { notAvailableYet(); }
void Blob::append(const Blob&) { notAvailableYet(); }
void Blob::trim(unsigned int) { notAvailableYet(); }
Stream* Blob::getStream(unsigned int, unsigned int) { notAvailableYet(); }
void Blob::closeStream(Stream*) { notAvailableYet(); }
OCILobLocator* Blob::getLocator() const { return lobp; }

}  // namespace vudo
