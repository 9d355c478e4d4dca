/*
 * Converts the version fields of a sequence record to and from a stream, and frames the audio
 * bytes that can accompany them. FillSetupRecord and FillRebuildRecord give the starting values;
 * ReadHeader then overwrites what the stream holds and compares the result with the running
 * versions. WriteHeader and ReadHeader must keep the same field order, since nothing in the stream
 * names a field. Writer and Reader keep the first error and turn later steps into no-ops, so a
 * long chain needs one check at its end.
 */
#include "shell/sequence/SequenceFlatForm.h"

#include <cstdio>
#include <cstring>

#include "platform/streams/Stream.h"

namespace seqdata {

namespace {

void SetSuite(int32_t (&to)[3], int32_t a, int32_t b, int32_t c) {
  to[0] = a;
  to[1] = b;
  to[2] = c;
}

bool SamePascal(const PascalField& a, const PascalField& b) {
  // Lengths are compared first, then only the bytes in use; leftovers past the length do not
  // count.
  return a.bytes[0] == b.bytes[0] && std::memcmp(a.bytes + 1, b.bytes + 1, a.bytes[0]) == 0;
}

// Writes each value while the stream has not failed; remembers the first failure.
class Writer {
 public:
  explicit Writer(Stream& stream) : mStream(stream) {}
  template <typename T>
  Writer& operator<<(T value) {
    if (mResult == 0) {
      mStream << value;
      mResult = mStream.GetError();
    }
    return *this;
  }
  Writer& Pascal(const PascalField& field) {
    // Only the used part goes out: "13.2" takes 5 bytes, not 256.
    if (mResult == 0) mResult = mStream.Write(field.bytes, 1 + field.bytes[0]);
    return *this;
  }
  int32_t Result() const { return mResult; }

 private:
  Stream& mStream;
  int32_t mResult = 0;
};

// After a failure the remaining targets keep the values they had, which is why a partly read
// record still holds its starting values.
class Reader {
 public:
  explicit Reader(Stream& stream) : mStream(stream) {}
  template <typename T>
  Reader& operator>>(T& value) {
    if (mResult == 0) {
      mStream >> value;
      mResult = mStream.GetError();
    }
    return *this;
  }
  Reader& Pascal(PascalField& field) {
    uint8_t length = 0;
    if (mResult == 0) mResult = mStream.Read(&length, 1);
    if (mResult == 0) mResult = mStream.Read(field.bytes + 1, length);
    // The length is stored last, so a failed read leaves the old length in place. Any length byte
    // fits, since 255 bytes follow it in the field.
    if (mResult == 0) field.bytes[0] = length;
    return *this;
  }
  int32_t Result() const { return mResult; }

 private:
  Stream& mStream;
  int32_t mResult = 0;
};

}  // namespace

PascalField HostVersionText(const PF_InData* in) {
  PascalField field{};
  const int major = in != nullptr ? in->version.major : 0;
  const int minor = in != nullptr ? in->version.minor : 0;
  const int length = std::snprintf(reinterpret_cast<char*>(field.bytes + 1), 255, "%i.%i", major, minor);
  // snprintf reports the untruncated length, but a 255-byte buffer holds at most 254 characters
  // and the terminator, hence the cap.
  field.bytes[0] = static_cast<uint8_t>(length > 0 ? (length < 254 ? length : 254) : 0);
  return field;
}

void FillSetupRecord(SequenceRecord& record, int32_t filterVersion, const PascalField& host) {
  record = SequenceRecord{};
  record.flatMarker = 0;
  record.stamp = kRecordStamp;
  record.readVersion = -1;
  record.compatibilityError = kCompatibilityNone;
  record.filterVersionAtCreation = filterVersion;
  record.filterVersionAtLastSave = filterVersion;
  record.previousFilterVersion = -1;
  SetSuite(record.suiteVersionAtCreation, kSuiteVersion[0], kSuiteVersion[1], kSuiteVersion[2]);
  SetSuite(record.suiteVersionAtLastSave, kSuiteVersion[0], kSuiteVersion[1], kSuiteVersion[2]);
  SetSuite(record.previousSuiteVersion, -1, -1, -1);
  record.hostVersionAtCreation = host;
  record.hostVersionAtLastSave = host;
  record.seqDataVersionAtCreation = kCurrentSeqDataVersion;
  record.seqDataVersionAtLastSave = kCurrentSeqDataVersion;
  record.previousSeqDataVersion = -1;
  record.reserved = 0;
}

// Starts from values that count as changed. Headers of versions 1 and 2 carry no record fields, so
// ReadHeader compares these: filter version 0 is below a running 1, suite -1 differs from 7, and
// data version -1 differs from 3. None of them looks newer than the running code.
void FillRebuildRecord(SequenceRecord& record) {
  FillSetupRecord(record, 0, PascalField{});
  SetSuite(record.suiteVersionAtCreation, -1, -1, -1);
  SetSuite(record.suiteVersionAtLastSave, -1, -1, -1);
  record.seqDataVersionAtCreation = -1;
  record.seqDataVersionAtLastSave = -1;
  record.reserved = -1;
}

int32_t WriteHeader(Stream& stream, const SequenceRecord& r, const RunningVersions& running) {
  Writer w(stream);
  w << running.headerVersion;
  if (running.headerVersion >= 2) w << running.signature;
  // Version 1 ends after the version number and version 2 after the signature.
  if (running.headerVersion < 3) return w.Result();
  // The last-save slots take the running versions, not the record's own, so the record itself is
  // not updated by a save.
  w << r.compatibilityError << r.filterVersionAtCreation << running.filterVersion << r.filterVersionChanged
    << r.previousFilterVersion;
  for (int32_t v : r.suiteVersionAtCreation) w << v;
  for (int32_t v : kSuiteVersion) w << v;
  w << r.suiteVersionChanged;
  for (int32_t v : r.previousSuiteVersion) w << v;
  w.Pascal(r.hostVersionAtCreation).Pascal(running.host);
  w << r.hostChanged;
  w.Pascal(r.newHostVersion);
  w << r.seqDataVersionAtCreation << static_cast<int32_t>(kCurrentSeqDataVersion) << r.seqDataVersionChanged
    << r.previousSeqDataVersion << r.reserved;
  for (int i = 0; i < kHeaderSignatureWords; ++i) w << kSignatureVersion3;
  return w.Result();
}

int32_t ReadHeader(Stream& stream, SequenceRecord& r, const RunningVersions& running, int16_t* versionRead) {
  Reader in(stream);
  int16_t version = 0;
  in >> version;
  if (in.Result() != 0) return in.Result();
  *versionRead = version;
  r.readVersion = version;
  // With running version 3, a header of 0 or 4 stops here. The version has already been handed to
  // the caller, who can tell this from a header that ended too early.
  if (version < 1 || version > running.headerVersion) {
    r.compatibilityError = kCompatibilityUnreadableVersion;
    return kIOErr;
  }
  if (version == 1 && !running.canReadVersion1) return kIOErr;
  if (version >= 2) {
    uint32_t signature = 0;
    in >> signature;
    if (in.Result() != 0) return in.Result();
    if (signature != (version == 2 ? kSignatureVersion2 : kSignatureVersion3)) return kIOErr;
  }
  if (version >= 3) {
    in >> r.compatibilityError >> r.filterVersionAtCreation >> r.filterVersionAtLastSave >> r.filterVersionChanged >>
        r.previousFilterVersion;
    for (int32_t& v : r.suiteVersionAtCreation) in >> v;
    for (int32_t& v : r.suiteVersionAtLastSave) in >> v;
    in >> r.suiteVersionChanged;
    for (int32_t& v : r.previousSuiteVersion) in >> v;
    in.Pascal(r.hostVersionAtCreation).Pascal(r.hostVersionAtLastSave);
    in >> r.hostChanged;
    in.Pascal(r.newHostVersion);
    in >> r.seqDataVersionAtCreation >> r.seqDataVersionAtLastSave >> r.seqDataVersionChanged >>
        r.previousSeqDataVersion >> r.reserved;
    // The closing words are not compared, but they must be read to leave the stream at the data
    // after the header.
    for (int i = 0; i < kHeaderSignatureWords; ++i) {
      uint32_t ignored = 0;
      in >> ignored;
    }
    if (in.Result() != 0) return in.Result();
  }

  if (r.filterVersionAtLastSave > running.filterVersion) r.compatibilityError = kCompatibilityNewerFilter;
  // Tested after the filter, so a newer suite wins when both are newer. Only the first number
  // counts: 7.1.0 is not newer than 7.0.0, while 8.0.0 is.
  if (r.suiteVersionAtLastSave[0] > kSuiteVersion[0]) r.compatibilityError = kCompatibilityNewerSuite;
  // Saved 2 and running 3 gives changed 1 and previous 2. With equal versions, the flag and
  // previous version read from the header stay, so an earlier change is still remembered.
  if (r.filterVersionAtLastSave < running.filterVersion) {
    r.filterVersionChanged = 1;
    r.previousFilterVersion = r.filterVersionAtLastSave;
  }
  if (std::memcmp(r.suiteVersionAtLastSave, kSuiteVersion, sizeof kSuiteVersion) != 0) {
    r.suiteVersionChanged = 1;
    std::memcpy(r.previousSuiteVersion, r.suiteVersionAtLastSave, sizeof r.previousSuiteVersion);
  }
  if (!SamePascal(r.hostVersionAtLastSave, running.host)) {
    r.hostChanged = 1;
    r.newHostVersion = running.host;
  }
  if (r.seqDataVersionAtLastSave != kCurrentSeqDataVersion) {
    r.seqDataVersionChanged = 1;
    r.previousSeqDataVersion = r.seqDataVersionAtLastSave;
  }
  return 0;
}

int32_t WriteAudioSection(Stream& stream, const void* bytes, int64_t length) {
  // The section size includes the 4-byte length word, so length + 4 must fit 32 bits. For 100
  // bytes the stream gets marker, 104, 100, the data and marker, 116 bytes in all.
  if (length < 0 || length > INT32_MAX - 4) return kParamErr;
  Writer w(stream);
  w << kAudioMarker << static_cast<int32_t>(length + 4) << static_cast<int32_t>(length);
  if (w.Result() != 0) return w.Result();
  if (length > 0) {
    if (const int32_t result = stream.Write(bytes, length); result != 0) return result;
  }
  w << kAudioMarker;
  return w.Result();
}

int32_t ReadAudioSection(Stream& stream, int64_t size, int64_t* offset, int64_t* length) {
  Reader in(stream);
  uint32_t marker = 0;
  int32_t sectionSize = 0, dataLength = 0;
  in >> marker;
  if (in.Result() != 0) return in.Result();
  if (marker != kAudioMarker) return kIOErr;
  in >> sectionSize >> dataLength;
  if (in.Result() != 0) return in.Result();
  // Adding in 64 bits keeps a length near the 32-bit limit from overflowing before the comparison.
  if (dataLength < 0 || static_cast<int64_t>(dataLength) + 4 != sectionSize) return kIOErr;
  int64_t position = 0;
  stream.GetPosition(&position);
  // Checked before skipping: in a block of 200 bytes at position 60, a length of 150 fails because
  // 140 remain. The outputs are set only after the closing marker matches, so a failure leaves
  // them untouched.
  if (dataLength > size - position) return kEndOfDataErr;
  if (const int32_t result = stream.Skip(dataLength); result != 0) return result;
  in >> marker;
  if (in.Result() != 0) return in.Result();
  if (marker != kAudioMarker) return kIOErr;
  *offset = position;
  *length = dataLength;
  return 0;
}

}  // namespace seqdata
