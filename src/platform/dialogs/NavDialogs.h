// The open panel the suite asks for files with (preset loading, tracker import, a control's
// image or audio file), with the file-type records and name checks of its base class.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aesdk/mac_types.h"

class FileDescriptor;
struct OpaqueWindowPtr;

// A file name of up to 255 UTF-16 units.
struct HFSUniStr255 {
  uint16_t length = 0;
  char16_t unicode[255] = {};
};

// The type code that no record matches and that is never offered ('????'), and the one that
// matches every type ('****').
constexpr OSType kWildcardTypeCode = 0x3F3F3F3F;
constexpr OSType kAnyTypeCode = 0x2A2A2A2A;

struct CFileType {
  std::optional<std::string> mExtension;  // UTF-8; none when empty or missing
  std::string mDescription;
  OSType mTypeCode = 0;
};

class CNavDialog {
 public:
  CNavDialog() = default;
  virtual ~CNavDialog() = default;
  CNavDialog(const CNavDialog&) = delete;
  CNavDialog& operator=(const CNavDialog&) = delete;

  // Both texts are Pascal strings in Mac OS Roman.
  virtual void AddFileType(ConstStringPtr extension, ConstStringPtr description, OSType typeCode);
  virtual void SetShowAllFiles(bool showAll) { mShowAllFiles = showAll; }
  virtual void SetDialogPosition(Point position) { mPosition = position; }
  virtual void SetParentWindowAndModality(OpaqueWindowPtr* parent, uint32_t modality) {
    mParentWindow = parent;
    mModality = modality;
  }
  virtual void SetDefaultLocation(const FileDescriptor*) {}
  virtual bool ValidOSType(OSType typeCode) const;
  // True when the name ends with a stored extension, whatever the case.
  virtual bool ValidFilename(const std::string& name) const;
  // A name that is not valid UTF-16 is not valid.
  virtual bool ValidFilename(const HFSUniStr255* name) const;
  // A Pascal name in Mac OS Roman.
  virtual bool ValidFilename(ConstStringPtr name) const;
  virtual void NavServicesInit() { mNavServicesPending = false; }

  const std::vector<CFileType>& FileTypes() const { return mFileTypes; }
  bool ShowsAllFiles() const { return mShowAllFiles; }
  Point DialogPosition() const { return mPosition; }
  OpaqueWindowPtr* ParentWindow() const { return mParentWindow; }
  uint32_t Modality() const { return mModality; }

 protected:
  std::vector<CFileType> mFileTypes;

 private:
  Point mPosition{};
  OpaqueWindowPtr* mParentWindow = nullptr;
  uint32_t mModality = 0;
  bool mShowAllFiles = false;
  bool mNavServicesPending = true;
};

// The open panel: one file, not folders. While it runs the entry points refuse host calls.
class CNavGetFileDialog : public CNavDialog {
 public:
  CNavGetFileDialog();

  // A non-empty extension (one leading "." dropped) becomes an allowed type; without one the
  // type code does, in its encoded form ('AIFF'), unless it is the wildcard.
  void AddFileType(ConstStringPtr extension, ConstStringPtr description, OSType typeCode) override;
  // An extension or type identifier, as given.
  void AddFileType(const std::string& type);
  // A missing text changes nothing.
  void SetTitle(const char* title);
  void SetMessage(const char* message);
  // The descriptor's location becomes the starting folder; none clears it.
  void SetDefaultLocation(const FileDescriptor* location) override;

  bool Create() { return true; }
  // Asks for a file; true when the person chose one.
  virtual bool Run();
  virtual int32_t GetSelectionCount() const { return static_cast<int32_t>(mSelection.size()); }
  // The chosen file number index (from 1) of the last confirmed run.
  virtual bool GetSelectedFile(int32_t index, FileDescriptor* file) const;

  const std::vector<std::string>& AllowedTypes() const { return mAllowedTypes; }
  const std::string& Title() const { return mTitle; }
  const std::string& Message() const { return mMessage; }
  const std::optional<std::string>& StartFolder() const { return mStartFolder; }

 private:
  std::vector<std::string> mAllowedTypes;
  std::string mTitle = " ";
  std::string mMessage = " ";
  std::optional<std::string> mStartFolder;
  std::vector<std::string> mSelection;
  int32_t mRunResult = 0;
};

// The text form of a file type code: the four characters in single quotes ('AIFF').
std::string EncodedTypeCode(OSType typeCode);
