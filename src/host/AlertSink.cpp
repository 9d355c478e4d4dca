/*
 * Passes an alert to the installed receiver, or prints it to standard error without one.
 */
#include "host/AlertSink.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<AlertReceiver> sReceiver{nullptr};
}

void SetAlertReceiver(AlertReceiver receiver) { sReceiver.store(receiver); }

void ShowAlert(const std::string& text) {
  static const std::string kTitle = "Kervala 7.0";
  // One load serves both test and call, so a concurrent change can't put null between them.
  if (AlertReceiver receiver = sReceiver.load()) {
    receiver(kTitle, text);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", kTitle.c_str(), text.c_str());
}
