// Decoding a request member that holds a list of objects, with the same
// lenient rules as decodeRequest.
#pragma once

#include <functional>
#include <string_view>

#include "shell/json.h"
#include "shell/result.h"

// Hands each object of list (a member found with JsonFields::find) to
// read(fields), in order. A missing or null list gives no records; a null
// entry is read as an empty object. Fails on a list or an entry of the wrong
// type, or on the first type mismatch read() ran into.
Status decodeRecords(const Json* list, std::string_view key, const std::function<void(JsonFields&)>& read);
