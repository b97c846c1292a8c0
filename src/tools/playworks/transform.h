// Rewrites a Playworks export (one HTML page running the Luna runtime) into
// the page for one ad network. Pure text to text: no files, no state.
//
// Every step takes the text by value and hands it back untouched (moved, not
// copied) when it has nothing to change, so a chain of steps over a large page
// copies the page only where something is rewritten.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The whole rewrite for a network code: sanitise, head block, body change,
// install function, finalise.
std::string transformPlayworksHTML(std::string text, std::string_view code);

// Steps 2 to 5 of transformPlayworksHTML on an already sanitised page: a
// conversion sanitises its source once and starts every network from that.
std::string transformSanitizedPlayworksHTML(std::string sanitized, std::string_view code);

// Clean-up followed by removing the network API scripts.
std::string sanitizePlayworksHTML(std::string text);

// The six clean-up steps: trim after </html>, drop the remote-debugging
// script, neutralise stats.js, drop crossorigin and type="module"
// attributes, and turn console.error( into console.warn(.
std::string cleanupPlayworksHTML(std::string text);

// Everything after the first closing html tag is dropped.
std::string trimPlayworksAfterFirstHTMLClose(std::string text);

// Removes every mraid.js and exitapi.js script element.
std::string removePlayworksNetworkScripts(std::string text);

// block and a line feed before the first </head>, else at the very start.
std::string injectPlayworksBeforeHeadClose(std::string text, std::string_view block);

// A line feed and block right after the first <body ...> tag; without one,
// block and a line feed at the very start.
std::string injectPlayworksAfterBodyOpen(std::string text, std::string_view block);

// Adds call (e.g. "gameReady()") to the body tag's onload attribute.
std::string addPlayworksBodyOnload(std::string text, std::string_view call);

// Replaces the script that assigns Luna.Unity.Playable.InstallFullGame (its
// last assignment) by the console-restore and call-to-action scripts.
std::string replacePlayworksCTAScript(std::string text, std::string_view code);

// Clean-up again, then one plain mraid.js element for al and is, one
// exitapi.js element for gg and ap, and neither for the others.
std::string finalizePlayworksNetworkHTML(std::string text, std::string_view code);

// Keeps at most one script element loading fileName (a plain one, when
// required) and removes the others; a required file that is not loaded at
// all is added before the head's end.
std::string dedupePlayworksScriptSrc(std::string text, std::string_view fileName, bool required);

// Where an onload attribute lies in a tag's attribute text. Positions are
// offsets into that text: the attribute runs [start, end), its value
// [valueStart, valueEnd), quoted with quote.
struct playworksOnloadAttr {
  size_t start = 0;
  size_t end = 0;
  char quote = '"';
  size_t valueStart = 0;
  size_t valueEnd = 0;
  bool operator==(const playworksOnloadAttr&) const = default;
};

// The first onload attribute with a quoted value, compared without regard to
// ASCII case; names that merely end in "onload" (data-onload) are skipped.
// The first real "onload" decides: if it has no "=" or no quoted value, the
// answer is nothing.
std::optional<playworksOnloadAttr> findPlayworksOnloadAttr(std::string_view attributes);
