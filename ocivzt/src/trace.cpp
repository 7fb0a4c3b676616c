// The trace log. The level is one relaxed atomic, so a line that is not
// written costs its caller one load and one comparison. A written line is
// formatted whole and handed to the destination with one write under a lock,
// so lines of different threads never interleave.
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "ocivzt.h"

namespace {

constexpr int kDefaultLevel = 100;

// Read and written with relaxed atomic operations only; callers that trace
// often read it in place through vzt_trace_level_location.
int g_level = kDefaultLevel;

int loadLevel() { return __atomic_load_n(&g_level, __ATOMIC_RELAXED); }
void storeLevel(int level) { __atomic_store_n(&g_level, level, __ATOMIC_RELAXED); }

// The destination: standard error, or a file opened for appending.
class Destination {
 public:
  Destination() {
    if (const char* path = std::getenv("VZT_TRACE_FILE"); path != nullptr && *path != '\0') {
      open(path);
    }
  }
  ~Destination() { closeFile(); }

  int open(const char* path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (path == nullptr || *path == '\0') {
      closeFile();
      return 0;
    }
    int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    closeFile();
    fd_ = fd;
    return 0;
  }

  void write(const char* data, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    int fd = fd_ >= 0 ? fd_ : STDERR_FILENO;
    while (size > 0) {
      ssize_t n = ::write(fd, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return;  // a trace that cannot be written is dropped, never an error of the caller
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }

 private:
  void closeFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::mutex mutex_;
  int fd_ = -1;
};

Destination& destination() {
  static Destination d;
  return d;
}

// Reads VZT_TRACE_LEVEL once, when the library is loaded.
[[maybe_unused]] const bool g_levelFromEnvironment = [] {
  if (const char* text = std::getenv("VZT_TRACE_LEVEL"); text != nullptr && *text != '\0') {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end != text) storeLevel(static_cast<int>(value));
  }
  destination();
  return true;
}();

}  // namespace

extern "C" {

int get_log_level(void) { return loadLevel(); }

const int* vzt_trace_level_location(void) { return &g_level; }

void vzt_set_trace_level(int level) { storeLevel(level); }

int vzt_set_trace_file(const char* path) { return destination().open(path); }

const char* error_severity(int level) {
  if (level <= 1) return "FATAL";
  if (level <= 3) return "ERROR";
  if (level <= 5) return "WARN";
  if (level <= 9) return "INFO";
  if (level <= 12) return "DEBUG";
  return "TRACE";
}

const char* po_basename(const char* path) {
  if (path == nullptr) return "";
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

const char* systime(void) {
  thread_local char buffer[40];
  struct timeval tv;
  ::gettimeofday(&tv, nullptr);
  struct tm local;
  ::localtime_r(&tv.tv_sec, &local);
  std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(buffer + n, sizeof buffer - n, ".%06ld", static_cast<long>(tv.tv_usec));
  return buffer;
}

ub4 GetWRXThreadId(void) {
  thread_local const ub4 id = static_cast<ub4>(::syscall(SYS_gettid));
  return id;
}

int mylog(const char* fmt, ...) {
  char stackBuffer[1024];
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(stackBuffer, sizeof stackBuffer, fmt, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return n;
  }
  if (static_cast<std::size_t>(n) < sizeof stackBuffer) {
    va_end(again);
    destination().write(stackBuffer, static_cast<std::size_t>(n));
    return n;
  }
  std::string line(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(line.data(), line.size(), fmt, again);
  va_end(again);
  destination().write(line.data(), static_cast<std::size_t>(n));
  return n;
}

}  // extern "C"
