/*
 * Carries out the shell's desktop actions through outside programs: targets open via xdg-open
 * without waiting, and text is copied by feeding it on stdin to the first clipboard helper found
 * on PATH.
 */
#include "platform/linux/desktop_linux.h"

#include <cstdlib>

#include "platform/linux/process.h"

std::vector<std::string> clipboardCommand(bool wayland) {
  if (wayland && onPath("wl-copy")) return {"wl-copy"};
  if (onPath("xclip")) return {"xclip", "-selection", "clipboard"};
  if (onPath("xsel")) return {"xsel", "--clipboard", "--input"};
  return {};
}

void LinuxDesktop::OpenInBrowser(const std::string& target) { spawnDetached({"xdg-open", target}); }

Status LinuxDesktop::CopyToClipboard(const std::string& text) {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An unset or empty WAYLAND_DISPLAY counts as not Wayland, so wl-copy is skipped.
  auto command = clipboardCommand(wayland && *wayland);
  if (command.empty()) return Error{"no clipboard helper found: install wl-clipboard, xclip or xsel"};
  std::string error;
  auto result = runProcess(command, &text, &error, /*captureStdout=*/false);
  if (!result) return Error{command[0] + ": " + error};
  if (result->exitStatus != 0) return Error{command[0] + ": exit status " + std::to_string(result->exitStatus)};
  return Status::Ok();
}
