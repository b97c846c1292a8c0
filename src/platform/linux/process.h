// Helper processes through GSubprocess: argv only, never a shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ProcessOutput {
  int exitStatus = -1;  // -1 when it did not exit normally
  std::string out;
};

// Runs argv[0] found on PATH, feeds stdin (if any), captures stdout and waits.
// nullopt when the program cannot be started; error (if given) says why.
// Without captureStdout, stdout is discarded: a helper that leaves a child
// running with stdout open (xclip serving the selection) then does not block.
// Feeding stdin sets SIGPIPE to be ignored process-wide, so a helper that
// quits early gives an error here instead of killing the program.
std::optional<ProcessOutput> runProcess(const std::vector<std::string>& argv, const std::string* stdinText = nullptr,
                                        std::string* error = nullptr, bool captureStdout = true);

// Starts argv detached and does not wait; false when it cannot be started.
bool spawnDetached(const std::vector<std::string>& argv);

// Whether a program of that name is on PATH.
bool onPath(const std::string& program);
