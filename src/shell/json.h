// JSON replies and lenient request decoding.
//
// Encoding: compact, "<" ">" "&" U+2028 U+2029 escaped, invalid UTF-8 written as
// U+FFFD. Json keeps keys in insertion order, so records list their members in
// declared order; maps are built with jsonMap(), which sorts the keys.
//
// Decoding: request bodies must be JSON objects. Unknown keys are ignored,
// missing keys give the empty value, key names match without regard to case
// (an exact match wins), null leaves the empty value, and a value of the wrong
// type is a decode failure whose message names the key.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/result.h"

using Json = nlohmann::ordered_json;

// A map-shaped reply: keys written in ascending byte order.
Json jsonMap(std::initializer_list<std::pair<std::string, Json>> members);

// The wire form of a value; fails only for values nlohmann cannot serialise.
Result<std::string> encodeJSON(const Json& value);

// The settings file form: two-space indent, same escapes, no trailing newline.
Result<std::string> encodeJSONIndented(const Json& value);

// Content-Type "application/json", the value and one line feed; status untouched.
// A value that cannot be serialised writes nothing.
void writeJSON(httplib::Response& res, const Json& value);

// Parses a request body. The error is the decoder's message.
Result<Json> parseJSON(std::string_view text);

// Typed, case-insensitive access to the members of a decoded JSON object.
// The first type mismatch is kept in error(); later reads still work.
class JsonFields {
 public:
  explicit JsonFields(const Json& object) : m_object(object) {}

  // The member matching key (exact match first, then case-insensitive), or null.
  const Json* find(std::string_view key) const;

  std::string text(std::string_view key);
  bool flag(std::string_view key);
  int64_t integer(std::string_view key);
  std::optional<bool> optionalFlag(std::string_view key);
  std::vector<std::string> texts(std::string_view key);

  bool ok() const { return m_error.empty(); }
  const std::string& error() const { return m_error; }

 private:
  const Json* typed(std::string_view key, bool (Json::*is)() const noexcept, const char* type);

  const Json& m_object;
  std::string m_error;
};

// Parses a request body that must be a JSON object and hands its fields to
// read(fields). Fails with the decoder's message, or with the first type
// mismatch that read() ran into.
template <class Read>
Status decodeRequest(std::string_view body, Read&& read) {
  auto parsed = parseJSON(body);
  if (!parsed) return Error{parsed.error()};
  if (!parsed->is_object() && !parsed->is_null())
    return Error{"json: cannot unmarshal " + std::string(parsed->type_name()) + " into request object"};
  static const Json empty = Json::object();
  JsonFields fields(parsed->is_null() ? empty : *parsed);
  read(fields);
  if (!fields.ok()) return Error{fields.error()};
  return Status::Ok();
}
