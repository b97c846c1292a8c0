// The static half of the Mintegral check: nine text checks over a playable's
// index.html and its ZIP entries, the extraction of inline scripts, and the
// injection of the two monitoring scripts into the page's head. Everything
// here is a pure function of its arguments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One file taken from the ZIP during a load. Name has every "\" replaced by
// "/"; the sizes are the archive header's; Data is empty when reading failed.
struct mintegralZipEntry {
  std::string Name;
  uint64_t CompressedSize = 0;
  uint64_t UncompressedSize = 0;
  std::string Data;
};

// One check's result. Status is "pass", "warn" or "fail".
struct mintegralCheck {
  std::string ID;
  std::string Status;
  std::string Detail;

  bool operator==(const mintegralCheck&) const = default;
};

// A 5 MB limit as the network states it: 5 × 1024 × 1024 bytes.
inline constexpr uint64_t mintegralSizeLimit = 5ull * 1024 * 1024;

// The two script elements put into the ad's head, joined by one newline.
inline constexpr std::string_view mintegralMonitoringScripts =
    "<script src=\"/mintegral/preview-util.js\"></script>\n<script src=\"/mintegral/monitor.js\"></script>";

// Puts the monitoring scripts after every opening head tag, or before the
// whole page when it has none.
std::string injectMintegralMonitoring(std::string_view html);

// The bodies of all script elements (empty for src-only ones), joined by "\n".
std::string mintegralExtractScripts(std::string_view html);

// The nine checks in their fixed order.
std::vector<mintegralCheck> runMintegralStaticChecks(std::string_view html,
                                                     const std::vector<mintegralZipEntry>& entries, int64_t zipSize);

mintegralCheck mintegralCheckHTML(std::string_view html);
mintegralCheck mintegralCheckCTA(std::string_view scripts);
mintegralCheck mintegralCheckGameEnd(std::string_view scripts);
mintegralCheck mintegralCheckGameReady(std::string_view html, std::string_view scripts);
mintegralCheck mintegralCheckGameStart(std::string_view scripts);
mintegralCheck mintegralCheckGameClose(std::string_view scripts);
mintegralCheck mintegralCheckFileHandling(std::string_view html);
mintegralCheck mintegralCheckFileSpec(const std::vector<mintegralZipEntry>& entries, int64_t zipSize);
mintegralCheck mintegralCheckStorage(std::string_view scripts);

// printf's "%.2f" and "%.0f" (round half to even on the exact binary value).
std::string formatFixed2(double value);
std::string formatFixed0(double value);
