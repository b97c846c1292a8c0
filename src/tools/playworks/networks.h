// The ad networks the Playworks converter writes variants for, in page order.
#pragma once

#include <span>
#include <string_view>

struct playworksNetwork {
  std::string_view Code;    // as the page and the request name it, lower case
  std::string_view Label;   // shown on the page
  std::string_view Folder;  // output folder below the output root
  std::string_view Note;    // what the variant gets, shown on the page
};

std::span<const playworksNetwork> playworksNetworks();

// Codes match exactly; "un" (the Unity copy) is not a network code.
bool playworksIsSupportedNetwork(std::string_view code);

// The output folder of a supported code; empty for any other.
std::string_view playworksNetworkOutputFolder(std::string_view code);

// gg, ap, vu and mtg are delivered as a ZIP holding index.html.
bool playworksNeedsZip(std::string_view code);
