// The process log. Lines read "2026/12/15 07:12:55 main.cpp:42: message";
// each line is written whole, from any thread. Until setupFileLogging succeeds
// the lines go to standard error.
#pragma once

#include <string>
#include <string_view>

// Opens "debug.log" in the folder (append, created 0644) and routes the log to it.
void setupFileLogging(const std::string& folder);

void logLine(std::string_view file, int line, std::string_view message);

#define LOG(message) logLine(__FILE__, __LINE__, (message))
