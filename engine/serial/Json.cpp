#include "engine/serial/Json.h"

#include <cstdio>

#include "engine/core/Charconv.h"

namespace engine::serial {

void AppendString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(char(c));
        }
    }
  }
  out.push_back('"');
}

void AppendFloat(std::string& out, double value, bool singlePrecision) {
  if (!std::isfinite(value)) {
    // JSON has no infinity or NaN; a finite stand-in keeps the text readable.
    out += "0.0";
    return;
  }
  char buf[64];
  std::to_chars_result r = singlePrecision ? text::FloatToChars(buf, buf + sizeof buf, float(value))
                                           : text::FloatToChars(buf, buf + sizeof buf, value);
  std::string_view s(buf, size_t(r.ptr - buf));
  out.append(s);
  if (s.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

}  // namespace engine::serial
