/*
 * Serialises Json values into the HTML-safe wire form, parses request bodies, and reads typed
 * members leniently through JsonFields. encode dumps with invalid UTF-8 replaced, then passes the
 * text through htmlSafe. JsonFields looks a key up through find, checks its type in typed, and
 * keeps only the first mismatch, so a reader can pull every field and check ok() once at the end.
 */
#include "shell/json.h"

#include <algorithm>
#include <strings.h>

namespace {

// Applies the HTML-safe escapes to serialised JSON. "<", ">", "&" and the two
// separators can only occur inside strings, so a plain scan is enough.
std::string htmlSafe(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else if (c == '\xE2' && i + 2 < in.size() && in[i + 1] == '\x80' && (in[i + 2] == '\xA8' || in[i + 2] == '\xA9')) {
      out += in[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

Result<std::string> encode(const Json& value, int indent) {
  try {
    // ensure_ascii false keeps other non-ASCII text raw; the replace handler writes U+FFFD for
    // invalid UTF-8 instead of throwing.
    return htmlSafe(value.dump(indent, ' ', false, Json::error_handler_t::replace));
  } catch (const std::exception& e) {
    return Error{e.what()};
  }
}

}  // namespace

Json jsonMap(std::initializer_list<std::pair<std::string, Json>> members) {
  std::vector<std::pair<std::string, Json>> sorted(members);
  // A stable sort keeps duplicate keys in the order given, so assigning them in turn lets the last
  // duplicate win.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Json out = Json::object();
  for (auto& [k, v] : sorted) out[k] = std::move(v);
  return out;
}

Result<std::string> encodeJSON(const Json& value) { return encode(value, -1); }

Result<std::string> encodeJSONIndented(const Json& value) { return encode(value, 2); }

void writeJSON(httplib::Response& res, const Json& value) {
  auto text = encodeJSON(value);
  if (!text) return;
  res.set_content(*text + "\n", "application/json");
}

Result<Json> parseJSON(std::string_view text) {
  // Blank input gets the same message as truncated input, which is mapped below.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return Error{"unexpected end of JSON input"};
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    std::string message = e.what();
    if (message.find("unexpected end of input") != std::string::npos) return Error{"unexpected end of JSON input"};
    return Error{message};
  }
}

const Json* JsonFields::find(std::string_view key) const {
  if (!m_object.is_object()) return nullptr;
  auto exact = m_object.find(std::string(key));
  if (exact != m_object.end()) return &*exact;
  for (auto it = m_object.begin(); it != m_object.end(); ++it) {
    // The case-insensitive fallback walks in insertion order, so of "Name" and "NAME" the one
    // decoded first wins when neither matches exactly.
    if (it.key().size() == key.size() && strncasecmp(it.key().data(), key.data(), key.size()) == 0) return &*it;
  }
  return nullptr;
}

const Json* JsonFields::typed(std::string_view key, bool (Json::*is)() const noexcept, const char* type) {
  const Json* v = find(key);
  // A missing or null member yields nullptr without recording an error, so the caller's empty
  // value stands.
  if (!v || v->is_null()) return nullptr;
  if ((v->*is)()) return v;
  if (m_error.empty())
    m_error = "json: cannot unmarshal " + std::string(v->type_name()) + " into field " + std::string(key) + " of type " + type;
  return nullptr;
}

std::string JsonFields::text(std::string_view key) {
  const Json* v = typed(key, &Json::is_string, "string");
  return v ? v->get<std::string>() : std::string();
}

bool JsonFields::flag(std::string_view key) {
  const Json* v = typed(key, &Json::is_boolean, "bool");
  return v && v->get<bool>();
}

std::optional<bool> JsonFields::optionalFlag(std::string_view key) {
  const Json* v = typed(key, &Json::is_boolean, "bool");
  if (!v) return std::nullopt;
  return v->get<bool>();
}

int64_t JsonFields::integer(std::string_view key) {
  const Json* v = typed(key, &Json::is_number, "int");
  if (!v) return 0;
  // A float is accepted only when it is a whole number: 3.0 gives 3, while 3.5 records an error
  // and gives 0.
  if (v->is_number_float()) {
    double d = v->get<double>();
    if (d != static_cast<double>(static_cast<int64_t>(d))) {
      if (m_error.empty()) m_error = "json: cannot unmarshal number " + v->dump() + " into field " + std::string(key) + " of type int";
      return 0;
    }
    return static_cast<int64_t>(d);
  }
  return v->get<int64_t>();
}

std::vector<std::string> JsonFields::texts(std::string_view key) {
  std::vector<std::string> out;
  const Json* v = typed(key, &Json::is_array, "[]string");
  if (!v) return out;
  for (const auto& item : *v) {
    if (item.is_string()) {
      out.push_back(item.get<std::string>());
    } else if (item.is_null()) {
      out.emplace_back();
    } else if (m_error.empty()) {
      m_error = "json: cannot unmarshal " + std::string(item.type_name()) + " into field " + std::string(key) + " of type string";
    }
  }
  return out;
}
