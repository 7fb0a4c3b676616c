// Piecewise reading and writing of a large object through the application's buffers.
#ifndef OCCIVZT_STREAM_H
#define OCCIVZT_STREAM_H

namespace vudo {

class Stream {
 public:
  enum Status {
    READY_FOR_READ = 0,   // the object can be read
    READY_FOR_WRITE = 1,  // the object can be read and written
    INACTIVE = 2          // not tied to a large object
  };

  virtual ~Stream();
  // Reads up to `size` bytes at the running position; -1 at the end.
  virtual int readBuffer(char* buffer, unsigned int size) = 0;
  virtual int readLastBuffer(char* buffer, unsigned int size) = 0;
  // Writes `size` bytes at the running position; the first write trims a
  // longer object to what is written.
  virtual void writeBuffer(char* buffer, unsigned int size) = 0;
  virtual void writeLastBuffer(char* buffer, unsigned int size) = 0;
  virtual Status status() const = 0;
};

}  // namespace vudo

#endif
