#include "runtime/ui/event_scope.h"

#include <QObject>
#include <vector>

namespace rt {

namespace {

int depth = 0;
bool run_queued = false;

std::vector<std::function<void()>>& pending() {
  static std::vector<std::function<void()>> p;
  return p;
}

// A deferred delete is delivered only from the event loop at the level it was asked in, after
// the event being handled has returned.
void queue_run() {
  if (run_queued) return;
  run_queued = true;
  auto* runner = new QObject;
  QObject::connect(runner, &QObject::destroyed, [] {
    run_queued = false;
    if (depth == 0) EventScope::run_pending();
  });
  runner->deleteLater();
}

}  // namespace

EventScope::EventScope() {
  ++depth;
}

EventScope::~EventScope() {
  if (--depth == 0 && !pending().empty()) queue_run();
}

bool EventScope::active() {
  return depth > 0;
}

void EventScope::after_scripts(std::function<void()> fn) {
  if (depth == 0) {
    fn();
    return;
  }
  pending().push_back(std::move(fn));
}

void EventScope::run_pending() {
  // A job may close further windows and so add jobs of its own.
  while (!pending().empty()) {
    std::vector<std::function<void()>> jobs;
    jobs.swap(pending());
    for (auto& job : jobs) job();
  }
}

}  // namespace rt
