#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/presets/PresetRecordSet.h"

class FileDescriptor;

// The preset as the preset commands use it: a record set that reads and writes its own file
// kind, asks its panels through the filter and shows the alert of a failure. Reading never
// reaches the filter: a file is read and checked whole into the record, and only a record
// that read without error is applied (by the caller), so a damaged file changes nothing.
namespace krv::presets {

class PresetFilterHooks;

// Alerts of the preset files (string list 420).
inline constexpr short kAlertUnableToWritePreset = 72;
inline constexpr short kAlertUnsupportedPresetType = 122;

class PresetParametersBase : public PresetRecordSet {
 public:
  PresetParametersBase(const PresetFilterHooks& filter, bool quiet);
  virtual ~PresetParametersBase() = default;

  // 1 for XML presets, 0 for legacy binary ones.
  virtual uint32_t GetPresetFileType() const = 0;
  // Reads the file into this preset, asking nothing when noDialog is set or the preset is
  // quiet. False when the person cancelled (error 0) or the file failed (its error code set,
  // the records, names and options as they were).
  virtual bool Read(FileDescriptor& file, bool noDialog) = 0;
  // Writes the preset, only the records of the identifiers when they are given. A failure
  // shows its alert and answers false; the file is then what it was.
  virtual bool Write(FileDescriptor& file, const std::vector<int32_t>* identifiers = nullptr) = 0;

  // Values the host keeps outside numbers: stored only by the formats that can.
  virtual bool SetCustomValue(int32_t, const std::string&, uint32_t) { return false; }
  virtual bool SetArbitraryValue(int32_t, const std::string&, uint32_t) { return false; }
  virtual bool SetAEPathValue(int32_t, const std::string&, uint32_t) { return false; }

  // Values of filters that keep them outside the host parameters.
  virtual int32_t ReadPopupValueNative(const ControlData& record) const = 0;
  virtual void ReadPointValueNative(const ControlData& record, double& x, double& y) const = 0;

  // The alert of the current error code; nothing for 0.
  void PostErrorMessage() const;

  const PresetFilterHooks& Filter() const { return mFilter; }

 protected:
  const PresetFilterHooks& mFilter;
};

// Static (.kvs) and animated (.kva) XML presets.
class PresetParametersXML final : public PresetParametersBase {
 public:
  PresetParametersXML(const PresetFilterHooks& filter, bool quiet) : PresetParametersBase(filter, quiet) {}

  uint32_t GetPresetFileType() const override { return 1; }
  // ".kva" (any case) asks the load-options panel first and reads the key frames.
  bool Read(FileDescriptor& file, bool noDialog) override;
  // ".kva" first fetches every record's key frames from the host.
  bool Write(FileDescriptor& file, const std::vector<int32_t>* identifiers = nullptr) override;
  // A record without a value: the parameter's control writes its own `custom` element.
  bool SetArbitraryValue(int32_t id, const std::string& name, uint32_t type) override;
  int32_t ReadPopupValueNative(const ControlData& record) const override;
  void ReadPointValueNative(const ControlData& record, double& x, double& y) const override;
};

// Legacy big-endian presets (.kvp): no names, types or key frames.
class PresetParametersBinary final : public PresetParametersBase {
 public:
  PresetParametersBinary(int32_t numberOfParams, const PresetFilterHooks& filter, bool quiet)
      : PresetParametersBase(filter, quiet), mNumberOfParams(numberOfParams) {}

  uint32_t GetPresetFileType() const override { return 0; }
  bool Read(FileDescriptor& file, bool noDialog) override;
  // Stores the filter's freehand-curve blocks and at most the parameters captured.
  bool Write(FileDescriptor& file, const std::vector<int32_t>* identifiers = nullptr) override;
  int32_t ReadPopupValueNative(const ControlData& record) const override;
  void ReadPointValueNative(const ControlData& record, double& x, double& y) const override;

  int32_t mNumberOfParams;
};

// The preset kind of a file name: XML for ".kvs" and ".kva", binary for ".kvp" (any case);
// none for anything else (the caller shows kAlertUnsupportedPresetType).
std::unique_ptr<PresetParametersBase> NewPresetForFileName(const std::string& fileName, const PresetFilterHooks& filter,
                                                           int32_t numberOfParams, bool quiet);

// The Load panel for a preset file, starting in the folder of startLocation when given;
// animated presets are offered when the filter's host supports them. True with the chosen
// file stored in `file`; false (file untouched) when cancelled.
bool GetPresetFileDesc(FileDescriptor& file, const FileDescriptor* startLocation, const PresetFilterHooks& filter);

}  // namespace krv::presets
