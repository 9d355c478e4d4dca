// What the controls take from subsystems that come later, each behind a small replaceable
// table with a neutral default: the language pack's translations, the render geometry of the
// current call, and the path builder of mask paths.
#pragma once

#include <cstddef>
#include <string>

class FilterShell;
class AEPathControl;
class CPathGroup;

// Translations into the user's language. Without an installed table every text translates to
// itself. The two entries take the language pack's own signatures.
struct ControlTranslation {
  // The translation of a key given as length and bytes; null answers the key itself.
  const std::string* (*getTranslation)(int length, const char* key) = nullptr;
  // Replaces a zero-terminated text in a field of `capacity` bytes by its translation.
  void (*translateCString)(char* text, unsigned long capacity) = nullptr;
};
void InstallControlTranslation(const ControlTranslation& table);
std::string TranslateMenuItem(const char* text, size_t length);
void TranslateNameField(char* text, unsigned long capacity);

// Render geometry and time queries of the current call. The defaults read the call's
// PF_InData: the host's time step (1 when it is 0), the output origin as the extent offset,
// and the Final Cut field correction from the filter object's field state.
struct ControlGeometry {
  long (*timeStep)(const FilterShell& shell, bool useFieldControl) = nullptr;
  void (*extentOriginOffset)(const FilterShell& shell, long* x, long* y) = nullptr;
  float (*correctTimeForFCPFieldBug)(const FilterShell& shell, float seconds) = nullptr;
};
void InstallControlGeometry(const ControlGeometry& table);
long ShellTimeStep(const FilterShell& shell, bool useFieldControl);
void ShellExtentOriginOffset(const FilterShell& shell, long* x, long* y);
float ShellCorrectTimeForFCPFieldBug(const FilterShell& shell, float seconds);

// Builds the path group of a path control at a time (the vector rasteriser's part). Without
// one, path controls answer no path group.
using PathGroupBuilder = CPathGroup* (*)(AEPathControl& control, float seconds, bool scale);
void InstallPathGroupBuilder(PathGroupBuilder builder);
PathGroupBuilder GetPathGroupBuilder();
