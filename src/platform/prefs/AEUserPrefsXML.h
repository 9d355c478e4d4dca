#pragma once
// One named text preference of the suite in a small XML file in the user's preferences
// folder (the Beat Reactor keeps its audio watch folder there). Holds no state: every call
// finds, opens, reads or writes, and closes the file.
#include <string>

class AEUserPrefsXML {
 public:
  static constexpr const char* kFileName = "Tavrin SNQ XML Preferences";
  // The url buffer of the reader: a longer value would read back cut, as a different path.
  static constexpr size_t kValueCapacity = 1024;

  AEUserPrefsXML() = default;
  ~AEUserPrefsXML() = default;

  // The file's path; returns whether the file exists.
  bool GetXMLIniPath(std::string& path) const;

  // Replaces the whole file (through a temporary file and a rename) with this one preference.
  // Returns false, writing nothing, when the name or value would not read back exactly (a
  // '<', CR or byte 0xFF in the value, a '"' or 0xFF in the name, a value of more than 1023
  // bytes). Throws XML::FileException when the file cannot be created or written.
  bool WritePreference(const char* name, const char* value);

  // A missing file gives found = false and an empty value. When the document's preference
  // of this name has a url, found becomes true and value its text; without one found becomes
  // false and the value is left alone. A malformed file leaves both as the caller gave them.
  // XML::FileException when the file exists but cannot be opened.
  void ReadPreference(const char* name, std::string& value, bool& found) const;
};
