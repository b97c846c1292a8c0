// The script elements the converter writes into network pages. Fixed scripts
// are embedded asset files (lifecycle.js, mraid_compliance.js,
// console_restore.js); the call-to-action script is assembled per network.
#pragma once

#include <string>
#include <string_view>

// Empty lifecycle functions where the page has none, and gameReady, gameStart
// and gameEnd called on the Luna runtime's build, start and ended events.
const std::string& buildPlayworksLifecycleScript();

// Connects the page to the MRAID container: visibility, exposure and volume
// events, the MRAID error and state logs, unload and scene binding.
const std::string& buildPlayworksMraidComplianceScript();

// Gives window.console back the methods of a fresh console, undoing a
// runtime's console silencing.
const std::string& buildPlayworksConsoleRestoreScript();

// The install (call-to-action) function for a network code, set once the Luna
// runtime is built and its bridge is ready. Unknown codes open the store link.
std::string buildPlayworksCTAScript(std::string_view code);

// The scripts that go before the head's end for a network code.
std::string playworksHeadBlock(std::string_view code);

// al and is load mraid.js; gg and ap load exitapi.js.
bool playworksIsMraidNetwork(std::string_view code);
bool playworksIsExitapiNetwork(std::string_view code);
