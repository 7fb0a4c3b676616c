/*
 * Implements Content, the bytes of a temporary LOB, kept in a vector until a write would reach
 * past kSpillThreshold and from then on in an unlinked temporary file read and written with pread
 * and pwrite. size_ is the logical length in both modes: memory_ may be larger, and after a spill
 * memory_ is empty and fd_ holds the file for the rest of the object's life, truncation included.
 * Each write goes through reserveFor, which picks or changes the mode, then fillGap, which pads up
 * to the write's offset, then the copy itself. A failing file call throws LobStorage with the
 * system's error text.
 */
#include "lob_content.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "error.h"

namespace ocivzt::lob {
namespace {

// Builds the message from errno, so it must run straight after the failing system call, before
// anything else can change errno.
[[noreturn]] void storageFailure(const char* what) {
  throw Failure(Err::LobStorage, std::string(what) + ": " + std::strerror(errno));
}

// An unlinked file in the temporary directory: it disappears with its
// descriptor, also when the process dies.
int openTemporaryFile() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
  path += "/ocivzt-lob-XXXXXX";
  // mkostemp replaces the six X's with a unique name and opens the file; O_CLOEXEC keeps the
  // descriptor out of programs started by exec.
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) storageFailure("cannot create a temporary file");
  // The name is removed at once, so the open descriptor alone keeps the file and no exit path has
  // a file to delete.
  unlink(path.c_str());
  return fd;
}

// pread may return fewer bytes than asked, so the loop continues until all n are in. EINTR is
// retried; an error or an end of file before n bytes throws, since callers only ask for bytes
// below size_.
void preadAll(int fd, char* out, std::size_t n, std::uint64_t offset) {
  while (n > 0) {
    ssize_t got = pread(fd, out, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) storageFailure("cannot read the temporary file");
    out += got;
    n -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
}

// The same loop for writing: a partial write continues at the advanced pointer and offset, and
// EINTR is retried.
void pwriteAll(int fd, const char* data, std::size_t n, std::uint64_t offset) {
  while (n > 0) {
    ssize_t put = pwrite(fd, data, n, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) storageFailure("cannot write the temporary file");
    data += put;
    n -= static_cast<std::size_t>(put);
    offset += static_cast<std::uint64_t>(put);
  }
}

constexpr std::size_t kCopyPiece = 1u << 20;

}  // namespace

Content::~Content() {
  if (fd_ >= 0) close(fd_);
}

// Reads at most n bytes, fewer at the end: with size_ 10, offset 8 and n 5 it copies 2 and answers
// 2; an offset at or past the end answers 0.
std::size_t Content::read(std::uint64_t offset, void* out, std::size_t n) const {
  if (offset >= size_) return 0;
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - offset));
  if (n == 0) return 0;
  if (fd_ < 0) {
    std::memcpy(out, memory_.data() + offset, n);
  } else {
    preadAll(fd_, static_cast<char*>(out), n, offset);
  }
  return n;
}

std::string_view Content::whole(std::shared_ptr<const void>& keep) const {
  // A zero-length file cannot be mapped, so an empty content answers an empty view with no
  // mapping.
  if (fd_ < 0 || size_ == 0) {
    keep.reset();
    return std::string_view(memory_.data(), fd_ < 0 ? size_ : 0);
  }
  std::size_t length = static_cast<std::size_t>(size_);
  void* p = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) storageFailure("cannot map the temporary file");
  // The deleter captures the length because munmap needs it; the mapping lives while keep does.
  keep = std::shared_ptr<const void>(p, [length](const void* q) { munmap(const_cast<void*>(q), length); });
  return std::string_view(static_cast<const char*>(p), length);
}

// The bytes are copied to the new file before the mode changes; if the copy fails the descriptor
// is closed and the content stays in memory unchanged.
void Content::spill() {
  int fd = openTemporaryFile();
  try {
    pwriteAll(fd, memory_.data(), static_cast<std::size_t>(size_), 0);
  } catch (...) {
    close(fd);
    throw;
  }
  fd_ = fd;
  // Swapping with an empty vector frees the buffer, which clear would keep allocated.
  std::vector<char>().swap(memory_);
}

// Makes room for bytes up to `end`: grows the memory, or moves to a file.
void Content::reserveFor(std::uint64_t end) {
  if (fd_ >= 0) return;
  // Example: 3 MiB in memory and a write ending at 5 MiB spills the 3 MiB first, and the write
  // then goes to the file.
  if (end > kSpillThreshold) {
    spill();
    return;
  }
  if (end > memory_.size()) {
    // Grows at least twofold so piecewise appends stay cheap, capped at the threshold, which is
    // never below end here: 3 MiB held and end at 3.5 MiB grows to min(6, 4) = 4 MiB.
    std::size_t grown = std::max<std::size_t>(static_cast<std::size_t>(end), memory_.size() * 2);
    memory_.resize(std::min<std::size_t>(grown, static_cast<std::size_t>(kSpillThreshold)));
  }
}

void Content::fillGap(std::uint64_t end, char fill) {
  // Writing 3 bytes at offset 10 into 4 bytes fills bytes 4 to 9 with fill and leaves size 13.
  if (end <= size_) return;
  if (fd_ < 0) {
    std::memset(memory_.data() + size_, fill, static_cast<std::size_t>(end - size_));
  } else if (fill == '\0') {
    // ftruncate extends a file with zero bytes, so a zero fill writes nothing.
    if (ftruncate(fd_, static_cast<off_t>(end)) != 0) storageFailure("cannot grow the temporary file");
  } else {
    std::string blanks(static_cast<std::size_t>(std::min<std::uint64_t>(end - size_, kCopyPiece)), fill);
    for (std::uint64_t at = size_; at < end;) {
      std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(end - at, blanks.size()));
      pwriteAll(fd_, blanks.data(), n, at);
      at += n;
    }
  }
  size_ = end;
}

void Content::writeFile(std::uint64_t offset, const char* data, std::size_t n) { pwriteAll(fd_, data, n, offset); }

void Content::write(std::uint64_t offset, const void* data, std::size_t n, char fill) {
  std::uint64_t end = offset + n;
  // Reserving comes before fillGap because fillGap writes into memory_ directly, and reserveFor
  // may spill, which changes the branches taken below.
  reserveFor(std::max(end, size_));
  fillGap(offset, fill);
  if (n > 0) {
    if (fd_ < 0) {
      std::memcpy(memory_.data() + offset, data, n);
    } else {
      writeFile(offset, static_cast<const char*>(data), n);
    }
  }
  size_ = std::max(size_, end);
}

void Content::truncate(std::uint64_t n) {
  // Only shortens; in memory the buffer is kept for later growth.
  if (n >= size_) return;
  if (fd_ >= 0 && ftruncate(fd_, static_cast<off_t>(n)) != 0) storageFailure("cannot shorten the temporary file");
  size_ = n;
}

std::shared_ptr<Content> Content::clone() const {
  auto copy = std::make_shared<Content>();
  if (fd_ < 0) {
    copy->memory_.assign(memory_.begin(), memory_.begin() + static_cast<std::ptrdiff_t>(size_));
    copy->size_ = size_;
    return copy;
  }
  // A spilled content is copied into a new file of its own in kCopyPiece pieces, and the copy
  // stays file-backed even when small.
  copy->fd_ = openTemporaryFile();
  std::vector<char> piece(static_cast<std::size_t>(std::min<std::uint64_t>(size_, kCopyPiece)));
  for (std::uint64_t at = 0; at < size_;) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size_ - at, piece.size()));
    preadAll(fd_, piece.data(), n, at);
    pwriteAll(copy->fd_, piece.data(), n, at);
    at += n;
  }
  copy->size_ = size_;
  return copy;
}

}  // namespace ocivzt::lob
