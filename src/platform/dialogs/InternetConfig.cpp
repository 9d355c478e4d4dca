/*
 * Completes a typed address and hands it to the UI provider to open. Launch calls Clean, which
 * bounds the text and passes it to CleanUrl for the scheme.
 */
#include "platform/dialogs/InternetConfig.h"

#include <cstring>

#include "compat/ui/UiProvider.h"

const char* const kMakerWebAddress = "www.kervala.com";

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
  // A text shorter than the prefix simply compares unequal.
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

std::string CleanUrl(const std::string& text) {
  // The tests run in order and the first match wins. A single word has none of these characters,
  // so it is completed here before the mail case at the end can claim it.
  if (text.find_first_of("@./") == std::string::npos) return "http://www." + text + ".com";
  if (StartsWith(text, "www.") || StartsWith(text, "WWW.")) return "http://" + text;
  if (StartsWith(text, "ftp.") || StartsWith(text, "FTP.")) return "ftp://" + text;
  if (StartsWith(text, "news.") || StartsWith(text, "NEWS.") || StartsWith(text, "nntp.") ||
      StartsWith(text, "NNTP.")) {
    return "news://" + text;
  }
  if (StartsWith(text, "mailto:") || StartsWith(text, "MAILTO:") || text.find("://") != std::string::npos) return text;
  return "mailto:" + text;
}

std::unique_ptr<char[]> UInternetConfig2::Clean(const char* text, int length) {
  if (text == nullptr || length < 0) return nullptr;
  // The text ends at its length or at a NUL, whichever comes first.
  const std::string url = CleanUrl(std::string(text, strnlen(text, static_cast<size_t>(length))));
  // One byte more than the length, so the copy takes the terminating NUL along.
  auto result = std::make_unique<char[]>(url.size() + 1);
  std::memcpy(result.get(), url.c_str(), url.size() + 1);
  return result;
}

int UInternetConfig2::Launch(const char* text, int length) {
  const auto url = Clean(text, length);
  // Clean gives null only for a missing text or a negative length; otherwise the opener's own
  // result is returned.
  if (!url) return kInternetConfigFailed;
  return ui::CurrentUi().OpenUrl(url.get());
}

int LaunchMakerWebPage() {
  return UInternetConfig2::Launch(kMakerWebAddress, static_cast<int>(std::strlen(kMakerWebAddress)));
}

int OpenHelpDocument(const std::string& path) { return ui::CurrentUi().OpenDocument(path); }
