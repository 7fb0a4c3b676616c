/*
 * Maps a connect string to a Target: its prefix picks PostgreSQL or SQLite, and the rest,
 * sometimes without the prefix, becomes the location given to that backend.
 */
#include "connect_string.h"

#include <cstdlib>

#include "error.h"

namespace ocivzt {
namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The value of `key` among the query parameters of a URI, or empty.
std::string_view uriParameter(std::string_view uri, std::string_view key) {
  // Returns the value of the first pair whose key matches exactly, as written and without
  // decoding; a pair with no '=' is skipped.
  std::size_t q = uri.find('?');
  if (q == std::string_view::npos) return {};
  std::string_view params = uri.substr(q + 1);
  while (!params.empty()) {
    std::size_t amp = params.find('&');
    std::string_view pair = params.substr(0, amp);
    std::size_t eq = pair.find('=');
    if (eq != std::string_view::npos && pair.substr(0, eq) == key) return pair.substr(eq + 1);
    if (amp == std::string_view::npos) break;
    params.remove_prefix(amp + 1);
  }
  return {};
}

}  // namespace

Target parseConnectString(std::string_view text) {
  Target target;
  // The order of tests matters: text matching no prefix is used whole as a SQLite path, an empty
  // text means memory, and 'sqlite:' alone is rejected.
  if (startsWith(text, "postgresql://") || startsWith(text, "postgres://")) {
    target.backend = Target::Backend::Postgres;
    target.location.assign(text);
    return target;
  }
  if (startsWith(text, "pg:")) {
    target.backend = Target::Backend::Postgres;
    target.location.assign(text.substr(3));
    return target;
  }
  if (text.empty() || text == "sqlite::memory:") {
    target.location = ":memory:";
    return target;
  }
  if (startsWith(text, "file:")) {
    target.location.assign(text);
    target.uri = true;
    std::string_view timeout = uriParameter(text, "busy_timeout");
    if (!timeout.empty()) {
      std::string digits(timeout);
      char* end = nullptr;
      long ms = std::strtol(digits.c_str(), &end, 10);
      // The whole value must parse as a non-negative number, so '250ms' and '-1' are refused.
      if (end == digits.c_str() || *end != '\0' || ms < 0) {
        throw Failure(Err::InvalidConnectString, "busy_timeout must be a number of milliseconds");
      }
      target.busyTimeoutMs = static_cast<int>(ms);
    }
    return target;
  }
  if (startsWith(text, "sqlite:")) text.remove_prefix(7);
  if (text.empty()) throw Failure(Err::InvalidConnectString, "no database path after sqlite:");
  target.location.assign(text);
  return target;
}

}  // namespace ocivzt
