// The page body the two scanners share: header, "Inputs" panel with the drop
// zone, pick buttons and selection list, "Scan", status line and results.
#pragma once

#include <string>
#include <string_view>

// The shared body with the page's own title, description line, styles and
// script (which calls setupScannerPage with its differences).
std::string scannerPageBody(std::string_view title, std::string_view description, std::string_view styles,
                            std::string_view script);
