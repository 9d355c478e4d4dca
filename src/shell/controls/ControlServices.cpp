/*
 * The query functions forward to an installed table entry; without one they fall back to the input
 * text or to the shell's PF_InData. Installing copies the whole table into a static here, so a new
 * table replaces every entry of the old one. The path builder is only stored and handed out, so
 * its users have to test it for null.
 */
#include "shell/controls/ControlServices.h"

#include <cstring>

#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"

namespace {
ControlTranslation sTranslation;
ControlGeometry sGeometry;
PathGroupBuilder sPathGroupBuilder = nullptr;
}  // namespace

void InstallControlTranslation(const ControlTranslation& table) { sTranslation = table; }

std::string TranslateMenuItem(const char* text, size_t length) {
  if (text == nullptr) return {};
  if (sTranslation.getTranslation != nullptr) {
    // The answer is copied, so the caller's string does not depend on how long the table keeps its
    // own.
    if (const std::string* translated = sTranslation.getTranslation(static_cast<int>(length), text)) return *translated;
  }
  return std::string(text, length);
}

void TranslateNameField(char* text, unsigned long capacity) {
  if (text == nullptr || capacity == 0 || sTranslation.translateCString == nullptr) return;
  sTranslation.translateCString(text, capacity);
  // A translation that fills the field could leave no terminator; with a capacity of 32 the zero
  // goes to text[31].
  text[capacity - 1] = 0;
}

void InstallControlGeometry(const ControlGeometry& table) { sGeometry = table; }

long ShellTimeStep(const FilterShell& shell, bool useFieldControl) {
  if (sGeometry.timeStep != nullptr) return sGeometry.timeStep(shell, useFieldControl);
  const PF_InData* in = shell.GetInData();
  // Missing input data counts like a zero step, and useFieldControl matters only to an installed
  // entry.
  return in == nullptr || in->time_step == 0 ? 1 : in->time_step;
}

void ShellExtentOriginOffset(const FilterShell& shell, long* x, long* y) {
  if (sGeometry.extentOriginOffset != nullptr) return sGeometry.extentOriginOffset(shell, x, y);
  // Both pointers are written without a test, so neither may be null here.
  const PF_InData* in = shell.GetInData();
  *x = in != nullptr ? in->output_origin_x : 0;
  *y = in != nullptr ? in->output_origin_y : 0;
}

float ShellCorrectTimeForFCPFieldBug(const FilterShell& shell, float seconds) {
  if (sGeometry.correctTimeForFCPFieldBug != nullptr) return sGeometry.correctTimeForFCPFieldBug(shell, seconds);
  // With a frame duration of 0.04, a time of 1.0 becomes 0.96.
  if (IsRunningFCP() && shell.GetFieldParity() && shell.GetFrameDuration() > 0.0f) return seconds - shell.GetFrameDuration();
  return seconds;
}

void InstallPathGroupBuilder(PathGroupBuilder builder) { sPathGroupBuilder = builder; }
PathGroupBuilder GetPathGroupBuilder() { return sPathGroupBuilder; }
