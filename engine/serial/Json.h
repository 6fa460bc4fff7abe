// Module: JSON serialization of plain records
//
// The engine's serializer: a record lists its public fields once,
//
//   struct MapPosition {
//     int x = 0, y = 0;
//     template <class V> void Fields(V& v) { v("x", x); v("y", y); }
//   };
//
// and ToJson / FromJson turn it into compact text and back:
// - members are written in the order Fields names them, with no spaces;
// - floats are written so they read back exactly, always with a decimal
//   point (-1.0, 201.6); integers never have one;
// - on reading, members are taken by name, unknown members are ignored and
//   missing ones keep their default; a member of the wrong type, or text that
//   is not JSON, gives an error value, never an exception or a crash.
//
// Supported field types: bool, integers, float, double, std::string,
// std::vector of any supported type, and nested records.
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::serial {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Writing ------------------------------------------------------------------

void AppendString(std::string& out, std::string_view s);  // quoted and escaped
void AppendFloat(std::string& out, double value, bool singlePrecision);

template <class T>
void AppendValue(std::string& out, const T& value);

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  template <class F>
  void operator()(const char* name, F& field) {
    if (!first_) out_.push_back(',');
    first_ = false;
    AppendString(out_, name);
    out_.push_back(':');
    AppendValue(out_, field);
  }

 private:
  std::string& out_;
  bool first_ = true;
};

template <class T>
void AppendValue(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_integral_v<T>) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
  } else if constexpr (std::is_floating_point_v<T>) {
    AppendFloat(out, double(value), std::is_same_v<T, float>);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    AppendString(out, std::string_view(value));
  } else if constexpr (IsVector<T>::value) {
    out.push_back('[');
    bool first = true;
    for (const auto& e : value) {
      if (!first) out.push_back(',');
      first = false;
      AppendValue(out, e);
    }
    out.push_back(']');
  } else {
    out.push_back('{');
    Writer w(out);
    // Fields is shared by reading and writing; writing never changes the record.
    const_cast<T&>(value).Fields(w);
    out.push_back('}');
  }
}

// Compact JSON text of a record (or of any supported value).
template <class T>
std::string ToJson(const T& value) {
  std::string out;
  AppendValue(out, value);
  return out;
}

// Reading ------------------------------------------------------------------

template <class T>
bool ReadValue(const nlohmann::json& node, T& value, std::string& error, const std::string& path);

class Reader {
 public:
  Reader(const nlohmann::json& obj, std::string& error, const std::string& path)
      : obj_(obj), error_(error), path_(path) {}
  template <class F>
  void operator()(const char* name, F& field) {
    if (!ok_) return;
    auto it = obj_.find(name);
    if (it == obj_.end()) return;  // missing members keep their default
    ok_ = ReadValue(*it, field, error_, path_.empty() ? std::string(name) : path_ + "." + name);
  }
  bool ok() const { return ok_; }

 private:
  const nlohmann::json& obj_;
  std::string& error_;
  const std::string& path_;
  bool ok_ = true;
};

inline bool Fail(std::string& error, const std::string& path, const char* expected) {
  error = (path.empty() ? std::string("value") : "member '" + path + "'") + " is not " + expected;
  return false;
}

template <class T>
bool ReadValue(const nlohmann::json& node, T& value, std::string& error, const std::string& path) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!node.is_boolean()) return Fail(error, path, "a boolean");
    value = node.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (node.is_number_integer()) {
      if (node.is_number_unsigned()) {
        const auto u = node.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<T>::max())) return Fail(error, path, "an integer in range");
        value = T(u);
      } else {
        const auto i = node.get<int64_t>();
        if (i < int64_t(std::numeric_limits<T>::min()) ||
            (i > 0 && uint64_t(i) > uint64_t(std::numeric_limits<T>::max())))
          return Fail(error, path, "an integer in range");
        value = T(i);
      }
    } else if (node.is_number_float()) {
      // 3.0 is accepted for an integer field; 3.5 is not.
      const double d = node.get<double>();
      if (!(std::floor(d) == d) || d < double(std::numeric_limits<T>::min()) ||
          d > double(std::numeric_limits<T>::max()))
        return Fail(error, path, "an integer");
      value = T(d);
    } else {
      return Fail(error, path, "a number");
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!node.is_number()) return Fail(error, path, "a number");
    value = T(node.get<double>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!node.is_string()) return Fail(error, path, "a string");
    value = node.get<std::string>();
  } else if constexpr (IsVector<T>::value) {
    if (!node.is_array()) return Fail(error, path, "an array");
    T out;
    out.reserve(node.size());
    for (size_t i = 0; i < node.size(); ++i) {
      typename T::value_type e{};
      if (!ReadValue(node[i], e, error, path + "[" + std::to_string(i) + "]")) return false;
      out.push_back(std::move(e));
    }
    value = std::move(out);
  } else {
    if (!node.is_object()) return Fail(error, path, "an object");
    Reader r(node, error, path);
    value.Fields(r);
    return r.ok();
  }
  return true;
}

// Reads text into an existing record (members not in the text keep their
// values). On failure answers false, sets error, and the record may be
// partly filled.
template <class T>
bool FromJsonInto(std::string_view text, T& value, std::string* error = nullptr) {
  std::string err;
  auto doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  bool ok;
  if (doc.is_discarded()) {
    err = "not valid JSON";
    ok = false;
  } else {
    ok = ReadValue(doc, value, err, "");
  }
  if (!ok && error) *error = err;
  return ok;
}

// A new record from text, or nothing (with the reason in error).
template <class T>
std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
  T value{};
  if (!FromJsonInto(text, value, error)) return std::nullopt;
  return value;
}

}  // namespace engine::serial
