// Opening addresses and documents: the maker's web page button, mail and web addresses, and
// help documents. The desktop's opener does the opening (see the UI provider); here the text
// becomes a full address.
#pragma once

#include <memory>
#include <string>

// The result of Launch when the address cannot be made or handed over.
constexpr int kInternetConfigFailed = -669;

class UInternetConfig2 {
 public:
  // Opens an address given as text and length; the opener's result, or -669 when the text
  // cannot be made into an address.
  static int Launch(const char* text, int length);
  // A full address from the text: a bare word becomes a web address, "www." and "ftp."
  // and "news." names get their scheme, a text with a scheme stays, anything else is mail.
  // None for a missing text or a negative length.
  static std::unique_ptr<char[]> Clean(const char* text, int length);
};

std::string CleanUrl(const std::string& text);

// The maker's web site, opened by the About button.
extern const char* const kMakerWebAddress;
int LaunchMakerWebPage();

// Opens a local document (a help file) with the desktop's handler; 0 when handed over.
int OpenHelpDocument(const std::string& path);
