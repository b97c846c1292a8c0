/*
 * Builds the script elements written into network pages. Fixed scripts are read from embedded
 * files and built once, on first use, into static strings returned by reference. The
 * call-to-action script is assembled from four parts: a shared opening that picks the iOS or
 * Android link by user agent, a close call, a per-network continuation and a shared end. The head
 * block combines the lifecycle script with the loader and compliance scripts a network needs.
 */
#include "tools/playworks/scripts.h"

#include "shell/embedded.h"

namespace {

// An embedded script file as one script element; the file's final line feed
// is not part of the script.
std::string scriptElement(std::string_view file) {
  std::string_view js = embeddedFile(file);
  // Only one final line feed is dropped, so "a\n\n" keeps "a\n".
  if (!js.empty() && js.back() == '\n') js.remove_suffix(1);
  std::string element = "<script>";
  element += js;
  element += "</script>";
  return element;
}

constexpr std::string_view kCTAStart =
    "<script>window.addEventListener(\"luna:build\",(function(){Bridge.ready((function(){"
    "Luna.Unity.Playable.InstallFullGame=function(n,i){window.pi.logCta(),"
    "n=n||window.$environment.packageConfig.iosLink,i=i||window.$environment.packageConfig.androidLink;"
    "var o=/iphone|ipad|ipod|macintosh/i.test(window.navigator.userAgent.toLowerCase())?n:i;";
constexpr std::string_view kCTAEnd = "}}))}));</script>";
constexpr std::string_view kCTAClose = "try{window.gameClose();}catch(e){}";

// Checks run in this order: al and is use MRAID, gg and ap use ExitApi. Every continuation falls
// back to opening the chosen link, except vu, which only posts "download" to the parent.
std::string_view ctaContinuation(std::string_view code) {
  // MRAID open is used only when mraid.open exists and the state is not "loading"; otherwise the
  // link opens in a new window.
  if (playworksIsMraidNetwork(code))
    return "if(typeof mraid!==\"undefined\"&&typeof mraid.open===\"function\"){var s=typeof "
           "mraid.getState===\"function\"?mraid.getState():\"default\";if(s!==\"loading\"){mraid.open(o);return;}}"
           "window.open(o,\"_blank\");";
  if (code == "fb")
    return "if(typeof FbPlayableAd!==\"undefined\"&&typeof FbPlayableAd.onCTAClick===\"function\"){"
           "FbPlayableAd.onCTAClick();return;}window.open(o,\"_blank\");";
  if (code == "mo")
    return "if(typeof FbPlayableAd!==\"undefined\"&&typeof FbPlayableAd.onCTAClick===\"function\"){"
           "FbPlayableAd.onCTAClick();return;}if(typeof window.clickTag===\"string\"&&window.clickTag){"
           "window.open(window.clickTag,\"_blank\");return;}window.open(o,\"_blank\");";
  if (playworksIsExitapiNetwork(code))
    return "if(typeof ExitApi!==\"undefined\"&&typeof ExitApi.exit===\"function\"){ExitApi.exit();return;}"
           "window.open(o,\"_blank\");";
  if (code == "vu") return "try{parent.postMessage(\"download\",\"*\");}catch(e){}";
  if (code == "tt")
    return "if(typeof window.openAppStore===\"function\"){window.openAppStore();return;}window.open(o,\"_blank\");";
  if (code == "mtg")
    return "if(typeof window.install===\"function\"){window.install();return;}window.open(o,\"_blank\");";
  // Any other code, unknown ones included, just opens the store link.
  return "window.open(o,\"_blank\");";
}

}  // namespace

bool playworksIsMraidNetwork(std::string_view code) { return code == "al" || code == "is"; }

bool playworksIsExitapiNetwork(std::string_view code) { return code == "gg" || code == "ap"; }

const std::string& buildPlayworksLifecycleScript() {
  // A function-local static is initialized once, on the first call.
  static const std::string script = scriptElement("tools/playworks/lifecycle.js");
  return script;
}

const std::string& buildPlayworksMraidComplianceScript() {
  static const std::string script = scriptElement("tools/playworks/mraid_compliance.js");
  return script;
}

const std::string& buildPlayworksConsoleRestoreScript() {
  static const std::string script = scriptElement("tools/playworks/console_restore.js");
  return script;
}

std::string buildPlayworksCTAScript(std::string_view code) {
  std::string script;
  script += kCTAStart;
  // Every network calls gameClose first. It sits in a try block, so a page without gameClose still
  // reaches the continuation.
  script += kCTAClose;
  script += ctaContinuation(code);
  script += kCTAEnd;
  return script;
}

std::string playworksHeadBlock(std::string_view code) {
  // The lifecycle script always leads. MRAID networks then get the mraid.js element followed by
  // the compliance script; other networks get only their loader, if any.
  std::string block = buildPlayworksLifecycleScript();
  if (playworksIsMraidNetwork(code)) {
    block += "<script src=\"mraid.js\"></script>";
    block += buildPlayworksMraidComplianceScript();
  } else if (playworksIsExitapiNetwork(code)) {
    block += "<script src=\"exitapi.js\"></script>";
  }
  return block;
}
