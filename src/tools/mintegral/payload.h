// The one loaded Mintegral result that the runtime preview serves.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "tools/mintegral/checks.h"

// The result of one successful load. Never changed once stored, so readers
// use it without holding the slot's lock.
struct mintegralRuntimePayload {
  std::string FileName;
  int64_t ZipSize = 0;
  std::string HTML;  // index.html with the monitoring scripts put in
  std::vector<mintegralCheck> Checks;
};

// A slot holding at most one payload. A load replaces it whole; readers take
// the lock only to copy the reference.
class MintegralRuntimeSlot {
 public:
  std::shared_ptr<const mintegralRuntimePayload> current() const {
    std::shared_lock lock(m_lock);
    return m_payload;
  }
  void store(std::shared_ptr<const mintegralRuntimePayload> payload) {
    std::unique_lock lock(m_lock);
    m_payload = std::move(payload);
  }

 private:
  mutable std::shared_mutex m_lock;
  std::shared_ptr<const mintegralRuntimePayload> m_payload;
};

// The process's slot, empty at start: only the most recent ZIP can be previewed.
inline MintegralRuntimeSlot& currentMintegralRuntime() {
  static MintegralRuntimeSlot slot;
  return slot;
}
