// A binary large object: a call-library LOB locator and the connection
// through which the object is read and written.
#ifndef OCCIVZT_BLOB_H
#define OCCIVZT_BLOB_H

#include <ocivzt.h>

#include "Types.h"

namespace vudo {

class Connection;
class Stream;
class vztConnection;
class vztFieldBuff;
class vztBindBuff;
class vztStream;

class Blob {
 public:
  Blob();  // NULL, without a locator
  // An empty object with a fresh locator, for writing and then binding.
  Blob(const Connection* connectionp);
  Blob(const Blob& srcBlob);
  Blob& operator=(const Blob& srcBlob);
  ~Blob();

  bool operator==(const Blob& other) const;
  bool operator!=(const Blob& other) const;

  void setNull();
  bool isNull() const;
  void setEmpty();
  void setEmpty(const Connection* connectionp);
  bool isInitialized() const;

  void open(LobOpenMode mode = VZT_LOB_READWRITE);
  void close();
  bool isOpen() const;
  unsigned int length() const;
  unsigned int getChunkSize() const;

  // Offsets are 1-based; amounts and offsets count bytes.
  unsigned int read(unsigned int amt, unsigned char* buffer, unsigned int bufsize,
                    unsigned int offset = 1) const;
  unsigned int write(unsigned int amt, unsigned char* buffer, unsigned int bufsize,
                     unsigned int offset = 1);
  unsigned int writeChunk(unsigned int amt, unsigned char* buffer, unsigned int bufsize,
                          unsigned int offset = 1);
  void copy(const Blob& srcBlob, unsigned int numBytes, unsigned int dstOffset = 1,
            unsigned int srcOffset = 1);
  void append(const Blob& srcBlob);
  void trim(unsigned int newlen);

  Stream* getStream(unsigned int offset = 1, unsigned int amount = 0);
  void closeStream(Stream* stream);

 private:
  friend class vztFieldBuff;
  friend class vztBindBuff;
  friend class vztStream;

  Blob(vztConnection* connection, OCILobLocator* locator);
  OCILobLocator* getLocator() const;

  OCILobLocator* lobp;
  Stream* pStream;
  vztConnection* connection;
  bool nullflag;
};

}  // namespace vudo

#endif
