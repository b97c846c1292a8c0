/*
 * Starts helper programs through GSubprocess from argument vectors. runProcess picks the pipe
 * flags, lets g_subprocess_communicate feed stdin, read stdout and wait for the exit, then copies
 * the output and exit status into ProcessOutput; spawnDetached starts a child and lets it go;
 * onPath looks a name up on PATH.
 */
#include "platform/linux/process.h"

#include <gio/gio.h>

#include <csignal>
#include <memory>
#include <mutex>

namespace {

struct GObjectUnref {
  void operator()(gpointer p) const { g_object_unref(p); }
};

// The pointers borrow from argv's strings and stay valid only while argv lives; the trailing
// nullptr ends the list.
std::vector<const gchar*> cArgv(const std::vector<std::string>& argv) {
  std::vector<const gchar*> out;
  for (const auto& a : argv) out.push_back(a.c_str());
  out.push_back(nullptr);
  return out;
}

// A helper that exits without reading all of its input would otherwise end
// the whole program with SIGPIPE; ignored, the write fails with EPIPE instead.
void ignoreBrokenPipes() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

}  // namespace

std::optional<ProcessOutput> runProcess(const std::vector<std::string>& argv, const std::string* stdinText,
                                        std::string* error, bool captureStdout) {
  if (stdinText) ignoreBrokenPipes();
  auto args = cArgv(argv);
  GError* err = nullptr;
  auto flags = static_cast<GSubprocessFlags>(
      (captureStdout ? G_SUBPROCESS_FLAGS_STDOUT_PIPE : G_SUBPROCESS_FLAGS_STDOUT_SILENCE) |
      (stdinText ? G_SUBPROCESS_FLAGS_STDIN_PIPE : G_SUBPROCESS_FLAGS_NONE));
  // The unique_ptr drops the reference on every return below.
  std::unique_ptr<GSubprocess, GObjectUnref> proc(g_subprocess_newv(args.data(), flags, &err));
  if (!proc) {
    if (error) *error = err ? err->message : "cannot start " + argv[0];
    g_clear_error(&err);
    return std::nullopt;
  }
  GBytes* input = stdinText ? g_bytes_new(stdinText->data(), stdinText->size()) : nullptr;
  GBytes* output = nullptr;
  bool ok = g_subprocess_communicate(proc.get(), input, nullptr, captureStdout ? &output : nullptr, nullptr, &err);
  if (input) g_bytes_unref(input);
  ProcessOutput result;
  if (output) {
    gsize size = 0;
    auto* data = static_cast<const char*>(g_bytes_get_data(output, &size));
    result.out.assign(data ? data : "", size);
    g_bytes_unref(output);
  }
  // After a failed exchange the child is killed and waited for, so none is left running, and the
  // result is nullopt even if some output was read.
  if (!ok) {
    if (error) *error = err ? err->message : "communication failed";
    g_clear_error(&err);
    g_subprocess_force_exit(proc.get());
    g_subprocess_wait(proc.get(), nullptr, nullptr);
    return std::nullopt;
  }
  // A child ended by a signal keeps exitStatus at -1.
  if (g_subprocess_get_if_exited(proc.get())) result.exitStatus = g_subprocess_get_exit_status(proc.get());
  return result;
}

bool spawnDetached(const std::vector<std::string>& argv) {
  auto args = cArgv(argv);
  GError* err = nullptr;
  std::unique_ptr<GSubprocess, GObjectUnref> proc(
      g_subprocess_newv(args.data(), G_SUBPROCESS_FLAGS_STDOUT_SILENCE, &err));
  // The error text is dropped; only whether the start worked is returned.
  g_clear_error(&err);
  // Dropping our reference is enough: GSubprocess reaps the child in GLib's
  // worker thread, so no zombie stays behind.
  return proc != nullptr;
}

bool onPath(const std::string& program) {
  // The found path is allocated and freed at once; only whether it exists matters.
  gchar* found = g_find_program_in_path(program.c_str());
  bool ok = found != nullptr;
  g_free(found);
  return ok;
}
