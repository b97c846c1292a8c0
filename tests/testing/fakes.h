// Fakes for what lies outside the program: the user at a dialog, the
// desktop's shell actions and the window.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "shell/services.h"

// One recorded dialog call; any field that a dialog kind does not take stays empty or false.
struct DialogCall {
  std::string kind;  // "files", "save" or "folder"
  std::string title;
  std::vector<fileFilter> filters;
  bool multiple = false;
  std::string initialDir;
  std::string proposedName;
};

// Answers dialogs from a queue; an empty queue answers as a cancel.
class FakeDialogs final : public Dialogs {
 public:
  // Each call queues one answer: answerFiles gives a whole list for a multi-select pick, and
  // answer gives a single path.
  void answerFiles(std::vector<std::string> paths) { push(std::move(paths)); }
  void answer(std::string path) { push({std::move(path)}); }

  // The call is recorded before its answer is popped, so calls() also lists dialogs that were
  // answered as a cancel.
  std::vector<std::string> PickFiles(const std::string& title, const std::vector<fileFilter>& filters, bool multiple,
                                     const std::string& initialDir) override {
    record({"files", title, filters, multiple, initialDir, ""});
    return pop();
  }
  std::string PickSaveFile(const std::string& title, const std::string& proposedName,
                           const std::vector<fileFilter>& filters, const std::string& initialDir) override {
    record({"save", title, filters, false, initialDir, proposedName});
    // Single-path dialogs use only the first path of the queued answer; an empty answer becomes an
    // empty string, which is the cancel value.
    auto r = pop();
    return r.empty() ? "" : r.front();
  }
  std::string PickFolder(const std::string& title, const std::string& initialDir) override {
    record({"folder", title, {}, false, initialDir, ""});
    auto r = pop();
    return r.empty() ? "" : r.front();
  }

  std::vector<DialogCall> calls() {
    std::lock_guard lock(m_mutex);
    return m_calls;
  }

 private:
  void push(std::vector<std::string> answer) {
    std::lock_guard lock(m_mutex);
    m_answers.push_back(std::move(answer));
  }
  // Answers are served in the order they were queued, whatever dialog kind asks for them.
  std::vector<std::string> pop() {
    std::lock_guard lock(m_mutex);
    if (m_answers.empty()) return {};
    auto a = std::move(m_answers.front());
    m_answers.pop_front();
    return a;
  }
  void record(DialogCall call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
  }
  // One mutex guards both the answer queue and the call log, because handlers run on server
  // threads while the test reads calls().
  std::mutex m_mutex;
  std::deque<std::vector<std::string>> m_answers;
  std::vector<DialogCall> m_calls;
};

class FakeDesktop final : public Desktop {
 public:
  void OpenInBrowser(const std::string& target) override {
    std::lock_guard lock(m_mutex);
    opened.push_back(target);
  }
  // When clipboardError is set, the copy fails with that message and the text is not added to
  // copied.
  Status CopyToClipboard(const std::string& text) override {
    std::lock_guard lock(m_mutex);
    if (!clipboardError.empty()) return Error{clipboardError};
    copied.push_back(text);
    return Status::Ok();
  }
  std::vector<std::string> opened;
  std::vector<std::string> copied;
  std::string clipboardError;

 private:
  std::mutex m_mutex;
};

class FakeWindow final : public WindowFocus {
 public:
  // Each focus request made while a handle is stored adds that handle here once.
  void restoreAndFocus(uintptr_t handle) override { focused.push_back(handle); }
  std::vector<uintptr_t> focused;
};
