#include "tools/mintegral/runtime_page.h"

#include <nlohmann/json.hpp>

#include "shell/embedded.h"
#include "shell/json.h"

namespace {

// The boot data with every object's keys in sorted order (nlohmann::json keeps
// a sorted map), written with the reply escapes so that nothing taken from the
// ZIP can close the script element it sits in.
std::string bootJSON(const mintegralRuntimePayload& payload) {
  nlohmann::json checks = nlohmann::json::array();
  for (const auto& check : payload.Checks)
    checks.push_back({{"id", check.ID}, {"status", check.Status}, {"detail", check.Detail}});
  nlohmann::json boot = {{"checks", checks}, {"fileName", payload.FileName}, {"zipSize", payload.ZipSize}};
  auto text = encodeJSON(Json(boot));
  return text ? *text : "{}";
}

}  // namespace

std::string mintegralRuntimeHTML(const mintegralRuntimePayload& payload) {
  std::string html(embeddedFile("tools/mintegral/runtime.html"));
  html += "<script>const BOOT=";
  html += bootJSON(payload);
  html += ";</script>\n<script>";
  html += embeddedFile("tools/mintegral/runtime.js");
  html += "</script>\n</body></html>";
  return html;
}
