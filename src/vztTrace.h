// TRACE_LOG: the one trace facility of the library. A line is written through
// the call library's log when the log's current level (get_log_level's value,
// read anew for every line) is at most the line's level; otherwise the cost is
// one atomic load and one comparison, and no argument is formatted.
#pragma once

#include <ocivzt.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace vudo::trace {

// The qualified function name, without return type or parameters, of a
// compiler pretty-function text: "unsigned int vudo::vztStatement::executeUpdate(
// const string&)" gives "vudo::vztStatement::executeUpdate". Computed at
// compile time.
template <std::size_t N>
constexpr std::array<char, N> qualifiedName(const char (&pretty)[N]) {
  std::string_view text(pretty, N - 1);
  std::size_t nameEnd = text.size();
  std::size_t operatorAt = std::string_view::npos;
  for (std::size_t i = 0; i + 8 <= text.size(); ++i) {
    bool boundary = i == 0 || text[i - 1] == ':' || text[i - 1] == ' ';
    if (boundary && text.substr(i, 8) == "operator" &&
        (i + 8 == text.size() || !(text[i + 8] == '_' || (text[i + 8] >= 'a' && text[i + 8] <= 'z') ||
                                   (text[i + 8] >= 'A' && text[i + 8] <= 'Z') ||
                                   (text[i + 8] >= '0' && text[i + 8] <= '9')) ||
         text[i + 8] == ' ')) {
      operatorAt = i;
      break;
    }
  }
  if (operatorAt != std::string_view::npos) {
    std::size_t from = operatorAt + 8;
    if (text.substr(from, 2) == "()") from += 2;  // operator()
    nameEnd = text.find('(', from);
  } else {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '<') ++depth;
      if (text[i] == '>') --depth;
      if (text[i] == '(' && depth == 0) {
        nameEnd = i;
        break;
      }
    }
  }
  if (nameEnd == std::string_view::npos) nameEnd = text.size();
  std::size_t searchEnd = operatorAt != std::string_view::npos ? operatorAt : nameEnd;
  std::size_t nameStart = 0;
  int depth = 0;
  for (std::size_t i = searchEnd; i > 0; --i) {
    char c = text[i - 1];
    if (c == '>') ++depth;
    if (c == '<') --depth;
    if (c == ' ' && depth == 0) {
      nameStart = i;
      break;
    }
  }
  std::array<char, N> out{};
  for (std::size_t i = nameStart, o = 0; i < nameEnd; ++i, ++o) out[o] = text[i];
  return out;
}

// The call library's trace level, read in place: the test of a line costs one
// relaxed atomic load and one comparison.
inline const int* const levelLocation = ::vzt_trace_level_location();

inline int currentLevel() { return __atomic_load_n(levelLocation, __ATOMIC_RELAXED); }

}  // namespace vudo::trace

#define TRACE_LOG(level, message, ...)                                                        \
  do {                                                                                        \
    if (::vudo::trace::currentLevel() <= (level)) {                                          \
      static constexpr auto vztTraceFunction_ = ::vudo::trace::qualifiedName(__PRETTY_FUNCTION__); \
      ::mylog(" [%s][%u]%s:%10.30s[%s]%d: " message, ::systime(), ::GetWRXThreadId(),        \
              ::error_severity(level), ::po_basename(__FILE__), vztTraceFunction_.data(),    \
              __LINE__ __VA_OPT__(, ) __VA_ARGS__);                                          \
    }                                                                                         \
  } while (0)

// Code shared by several classes traces on behalf of the operation that
// called it: the operation records its file, qualified name and line once,
// and the shared code writes its lines with that site.
namespace vudo::trace {
struct Site {
  const char* file;
  const char* function;
  int line;
};
}  // namespace vudo::trace

#define TRACE_SITE(name)                                                                              \
  static constexpr auto name##Function_ = ::vudo::trace::qualifiedName(__PRETTY_FUNCTION__);         \
  const ::vudo::trace::Site name { __FILE__, name##Function_.data(), __LINE__ }

#define TRACE_AT(site, level, message, ...)                                                          \
  do {                                                                                              \
    if (::get_log_level() <= (level)) {                                                            \
      ::mylog(" [%s][%u]%s:%10.30s[%s]%d: " message, ::systime(), ::GetWRXThreadId(),              \
              ::error_severity(level), ::po_basename((site).file), (site).function,                 \
              (site).line __VA_OPT__(, ) __VA_ARGS__);                                              \
    }                                                                                               \
  } while (0)

// The level of every trace line of the library but one.
#define VZT_TRACE 14
