// Where native alerts go: standard error unless a test or the headless interface installs a
// receiver. Nothing here ever blocks.
#pragma once

#include <string>

using AlertReceiver = void (*)(const std::string& title, const std::string& text);
void SetAlertReceiver(AlertReceiver receiver);
// Shows an alert titled with the product name and version; the text is used as plain text.
void ShowAlert(const std::string& text);
