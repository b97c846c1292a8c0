/*
 * Holds the fixed table of networks in page order and answers lookups by exact code with a linear
 * search. Whether a code needs a ZIP comes from its own list of codes, not from the table's Note
 * text.
 */
#include "tools/playworks/networks.h"

#include <array>

namespace {

// findNetwork returns the first row with a matching code, so a repeated code would hide its later
// rows.
constexpr std::array<playworksNetwork, 9> kNetworks = {{
    {"al", "Applovin", "Applovin", "HTML + mraid.js in head"},
    {"is", "Ironsource", "Ironsource", "HTML + mraid.js in head"},
    {"fb", "Facebook", "Facebook", "HTML"},
    {"gg", "Google Ads", "GoogleAds", "ZIP + exitapi.js in head"},
    {"ap", "Appreciate", "Appreciate", "ZIP + exitapi.js in head"},
    {"mo", "Moloco", "Moloco", "HTML + FbPlayableAd CTA"},
    {"vu", "Vungle", "Vungle", "ZIP + __VUNGLE__ flag"},
    {"mtg", "Mintegral", "Mintegral", "ZIP + onload gameReady"},
    {"tt", "TikTok", "TikTok", "HTML + __TIKTOK__ flag"},
}};

const playworksNetwork* findNetwork(std::string_view code) {
  for (const auto& network : kNetworks)
    if (network.Code == code) return &network;
  return nullptr;
}

}  // namespace

std::span<const playworksNetwork> playworksNetworks() { return kNetworks; }

// Case matters: "AL" is not supported.
bool playworksIsSupportedNetwork(std::string_view code) { return findNetwork(code) != nullptr; }

std::string_view playworksNetworkOutputFolder(std::string_view code) {
  const playworksNetwork* network = findNetwork(code);
  return network ? network->Folder : std::string_view();
}

// This list and the "ZIP" notes in the table agree, but neither is derived from the other.
bool playworksNeedsZip(std::string_view code) { return code == "gg" || code == "ap" || code == "vu" || code == "mtg"; }
