/*
 * Walks a decoded list member and runs the caller's reader on each entry in turn, each with its
 * own JsonFields, stopping at the first entry of the wrong type or the first mismatch a reader
 * records.
 */
#include "shell/json_records.h"

#include <string>

Status decodeRecords(const Json* list, std::string_view key, const std::function<void(JsonFields&)>& read) {
  if (!list || list->is_null()) return Status::Ok();
  auto mismatch = [&](const Json& v, const char* type) {
    return Error{"json: cannot unmarshal " + std::string(v.type_name()) + " into field " + std::string(key) +
                 " of type " + type};
  };
  if (!list->is_array()) return mismatch(*list, "[]object");
  static const Json empty = Json::object();
  for (const auto& item : *list) {
    if (!item.is_object() && !item.is_null()) return mismatch(item, "object");
    JsonFields fields(item.is_null() ? empty : item);
    read(fields);
    if (!fields.ok()) return Error{fields.error()};
  }
  return Status::Ok();
}
