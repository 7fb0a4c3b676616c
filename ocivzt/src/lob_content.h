// The bytes of a temporary LOB: held in memory while small, and moved to an
// unlinked temporary file once they grow past a few megabytes, so a large
// value never sits in client memory whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "backend.h"

namespace ocivzt::lob {

class Content : public backend::LobSource {
 public:
  // Past this many bytes the content lives in a temporary file.
  static constexpr std::uint64_t kSpillThreshold = 4u << 20;

  Content() = default;
  ~Content() override;
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  std::uint64_t size() const override { return size_; }
  std::size_t read(std::uint64_t offset, void* out, std::size_t n) const override;
  bool inMemory() const override { return fd_ < 0; }
  // In memory: the bytes themselves. In a file: a read-only mapping of it,
  // which lives as long as `keep` does.
  std::string_view whole(std::shared_ptr<const void>& keep) const override;

  // Writes n bytes at `offset`; a gap between the end and `offset` is filled
  // with `fill`. Throws LobStorage when the temporary file fails.
  void write(std::uint64_t offset, const void* data, std::size_t n, char fill);
  void truncate(std::uint64_t n);
  // An independent copy.
  std::shared_ptr<Content> clone() const;

 private:
  void reserveFor(std::uint64_t end);
  void spill();
  void fillGap(std::uint64_t end, char fill);
  void writeFile(std::uint64_t offset, const char* data, std::size_t n);

  std::vector<char> memory_;  // the bytes while in memory (capacity may exceed size_)
  int fd_ = -1;               // the temporary file once spilled
  std::uint64_t size_ = 0;
};

}  // namespace ocivzt::lob
