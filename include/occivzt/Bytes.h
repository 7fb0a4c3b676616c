// A byte array value: binary data and the raw bytes of text columns. Every
// Bytes owns a private copy of its data.
#ifndef OCCIVZT_BYTES_H
#define OCCIVZT_BYTES_H

namespace vudo {

class Environment;

class Bytes {
 public:
  // A NULL value.
  Bytes(const Environment* env = nullptr);
  // A copy of `count` bytes at value + offset; "invalid parameter" for a null
  // pointer or a count of 0.
  Bytes(unsigned char* value, unsigned int count, unsigned int offset = 0,
        const Environment* env = nullptr);
  Bytes(const Bytes& src);
  void operator=(const Bytes& src);
  ~Bytes();

  // Copies min(count, length() - srcBegin) bytes from srcBegin to dst + dstBegin.
  void getBytes(unsigned char* dst, unsigned int count, unsigned int srcBegin = 0,
                unsigned int dstBegin = 0) const;
  unsigned int length() const;
  unsigned char byteAt(unsigned int index) const;
  bool isNull() const;
  void setNull();

 private:
  const Environment* env;
  unsigned char* buff;
  unsigned int len;
};

}  // namespace vudo

#endif
