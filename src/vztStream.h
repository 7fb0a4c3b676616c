// The implementation of Stream: piecewise reading and writing of a Blob or a
// Clob through a locator of its own, a window of the object's LOB.
#pragma once

#include <ocivzt.h>

#include "occivzt/Stream.h"

namespace vudo {

class Blob;
class Clob;
class vztConnection;

class vztStream : public Stream {
 public:
  // An inactive stream: it refuses every read and write.
  vztStream();
  vztStream(Blob* blob, unsigned int offset, unsigned int amount);
  vztStream(Clob* clob, unsigned int offset, unsigned int amount);
  // A copy would share the locator that each copy frees: streams are not copied.
  vztStream(const vztStream&) = delete;
  vztStream& operator=(const vztStream&) = delete;
  // Frees the locator; the large object that made the stream forgets it.
  ~vztStream() override;

  int readBuffer(char* buffer, unsigned int size) override;
  int readLastBuffer(char* buffer, unsigned int size) override;
  void writeBuffer(char* buffer, unsigned int size) override;
  void writeLastBuffer(char* buffer, unsigned int size) override;
  Status status() const override;

 private:
  void vztStreamInit(OCILobLocator* locator, unsigned int offset, unsigned int amount);
  void checkActive() const;

  Stream::Status streamStatus;  // 2 (inactive) until initialised, then 0 or 1
  Blob* blob;
  Clob* clob;
  OCILobLocator* lobp;
  unsigned int offset;  // next position to read or write, 1-based
  vztConnection* connection;
};

}  // namespace vudo
