// "KRV Channel Blur"'s parameter table as documented, row by row: identifier, name, flags
// word, count field (popup items or display precision) and popup items.
#pragma once

#include <cstdint>
#include <vector>

namespace channelblurtest {

// Rows are filled by position, so the field order here must stay in step with every initializer in
// the table; swapping flags and number would still compile, as both are int64_t.
struct DocumentedRow {
  // The only field that tells rows apart: no identifier repeats in the table, while names do, such
  // as "Motion Tracker" under 0x400828 and 0x400015.
  uint32_t id;
  // May be empty, as for 0x9B0006, but is never null. Case, punctuation and spacing are part of
  // the documented text.
  const char* name;
  // Written in hex in some groups and decimal in others; 32 and 0x20 are the same word, and 66 is
  // 0x42. It does not mark popups: "Compare Mode" has 0x02 and "Blur Type" has 0x20.
  int64_t flags;
  // For a popup this equals the number of entries in items, so adding or removing an entry means
  // changing both: "Box|Fast|Gaussian" has two bars and three entries, hence 3.
  int64_t number;
  // Entries are separated by a bar, and spaces inside them count: "Green ", "Alpha " and "Hue " in
  // the "Channel" popup end in one. A row that leaves this out gets null, so test the pointer
  // before reading the text.
  const char* items = nullptr;  // popups only
};

// Builds a new vector on each call, so a caller can alter its rows without affecting another's.
// The strings are literals and outlive the vector, so their pointers stay valid after it is gone.
inline std::vector<DocumentedRow> DocumentedRows() {
  // The sequence is part of the table and is not sorted by identifier: 0x9B0005 comes before
  // 0x9B0001. The eight amount rows, 0x8F0006 to 0x8F000D, run red, green, blue, alpha, each
  // horizontal then vertical, the same order as the amount arrays in the blur tests; "Blur Type"
  // likewise lists its kinds in the model's order 0, 1, 2.
  std::vector<DocumentedRow> rows = {
      {0, "", 0, 0},
      {1, "KRV Channel Blur", 0, 0},
      // "Compare"
      {0x9B0005, "Compare", 0x20, 0},
      {0x9B0001, "Compare Mode", 0x02, 5, "Off|Side By Side|Compare|Compare with Below|Compare with Layer"},
      {0x9B0003, "Wipe/Slide", 0x02, 1},
      {0x9B0004, "Right Offset", 0x02, 1},
      {0x9B0007, "Host Layer", 0x20, 0},
      {0x9B0006, "", 0x20, 0},
      // The filter's own rows.
      {0x84002E, "Show Overlay Controls", 0x02, 0},
      {0x8F0001, "Blur Type", 0x20, 3, "Box|Fast|Gaussian"},
      {0x8F0003, "Link Vertical", 0x20, 0},
      {0x8F0006, "Red Horizontal", 0x20, 1},
      {0x8F0007, "Red Vertical", 0x20, 1},
      {0x8F0008, "Green Horizontal", 0x20, 1},
      {0x8F0009, "Green Vertical", 0x20, 1},
      {0x8F000A, "Blue Horizontal", 0x20, 1},
      {0x8F000B, "Blue Vertical", 0x20, 1},
      {0x8F000C, "Alpha Horizontal", 0x20, 1},
      {0x8F000D, "Alpha Vertical", 0x20, 1},
      {0x840024, "Premultiply Alpha", 0x20, 0},
      {0x74, "Mix with Original", 0x20, 1},
      // The motion tracker.
      {0x400828, "Motion Tracker", 32, 2},
      {0x400015, "Motion Tracker", 32, 2},
      {0x400084, "Clear Render Cache", 66, 2},
      {0x400085, "Hidden", 32, 2},
      {0x400086, "Minimum Tracker Resolution", 32, 3, "Full|Half|Quarter"},
      {0x400087, "Look Ahead Frames", 2, 0},
      {0x400045, "Preprocess", 32, 2},
      {0x40004E, "View Preprocessed Source", 32, 2},
      {0x400030, "Input Black", 0, 1},
      {0x400031, "Input White", 0, 1},
      {0x400032, "Gamma", 0, 2},
      {0x400033, "Blur - Sharpen", 0, 1},
      {0x400046, "", 32, 2},
      {0x400001, "Tracking Source Layer", 32, 0},
      {0x40082A, "Track On-the-Fly", 32, 2},
      {0x40006C, "View", 32, 7,
       "Tracker Regions|Motion Path|Regions and Motion Path|Motion Path with Frame Boxes|"
       "Path with Boxes - Dark Background|Path Boxes No Offset|Paths Boxes No Offset - Dark"},
      {0x40005D, "Show Motion Path", 32, 2},
      {0x40005F, "Path Frames", 2, 0},
      {0x400002, "Tracker Center KF", 32, 0},
      {0x400805, "Input Channel", 32, 5, "Luminance|Saturation|Red|Green|Blue"},
      {0x400806, "Sub-Pixel Accuracy", 32, 9, "1|1:2|1:4|1:8|1:16|1:32|1:64|1:128|1:256"},
      {0x400027, "Start Tracking Frame", 2, 0},
      {0x40002B, "End Tracking Frame", 2, 0},
      {0x40000A, "Target Width", 4, 0},
      {0x400059, "Search Width", 4, 0},
      {0x40082F, "Apply", 32, 2},
      {0x400006, "Offset X", 32, 3},
      {0x400007, "Offset Y", 32, 3},
      {0x400048, "Extrapolate Motion", 32, 4, "Off|Start|End|Start and End"},
      {0x400049, "Smooth Motion", 32, 2},
      {0x40004D, "Smooth Falloff", 32, 1},
      {0x400077, "Smooth On", 32, 2},
      {0x400079, "Smoothing Lock", 32, 6,
       "Trimmed Start and End|Trimmed Start|Trimmed End|Start and End|Start|End"},
      {0x40004F, "Tracker Time Offset", 0, 1},
      {0x400050, "Use Offset Only", 32, 2},
      {0x400023, "Tracker Auto-Man", 32, 1},
      {0x400829, "", 32, 2},
      // The pixel chooser with "Apply PixelChooser" and ten shapes.
      {0x610021, "PixelChooser", 0x20, 5, "Off|On|View Chosen Pixels|Mask Unchosen Pixels|View Matte Source"},
      {0x610022, "Apply PixelChooser", 0x20, 3, "Post-Effect|Pre-Effect|Both"},
      {0x610001, "Pixel Chooser", 0x20, 2},
      {0x610002, "PixelChooser", 0x1389, 0},
      {0x61001D, "PC Intensity", 0x20, 1},
      {0x610003, "Region", 0, 2},
      {0x610023, "Mask", 0x20, 2},
      {0x610004, "Shape", 0x20, 10,
       "All|Inside Rectangle|Outside Rectangle|Inside Oval|Outside Oval|Distance to Point|Distance to Edge|"
       "Clock Wipe|Linear Gradient|Distance to Line"},
      {0x610005, "Point 1", 0x820, 2},
      {0x610007, "Point 2", 0x820, 2},
      {0x610009, "From", 0x820, 1},
      {0x61000A, "To", 0x820, 1},
      {0x61001F, "Scale", 0x820, 1},
      {0x61000C, "Stretch/Direction", 0x820, 2},
      {0x61000B, "Region Blend", 0x820, 1},
      {0x61000D, "Reverse Range", 0x20, 2},
      {0x61002F, "Show Shape Widget", 0x20, 2},
      {0x61000E, "", 0x20, 2},
      {0x61000F, "Matte", 0, 2},
      {0x610010, "Channel", 0x20, 16,
       "None|Luma|Red|Green |Blue|Alpha |Saturation|Hue |Lightness|RGB Diff|Legacy HSL Diff|"
       "Legacy Chroma Diff|Legacy Hue Diff|HSL Diff|Chroma Diff|Hue Diff"},
      {0x610011, "PC Layer", 0x20, 2},
      {0x610012, "Type", 0x20, 3, "Levels|Threshold|Range"},
      {0x610013, "Black/Threshold/From", 0x20, 1},
      {0x610014, "White/To", 0x20, 1},
      {0x610015, "Matte Softness", 0x20, 1},
      {0x610016, "Color", 0x20, 2},
      {0x610017, "Blur Matte", 0x20, 1},
      {0x610018, "Choke Matte", 0x20, 1},
      {0x610019, "Invert Matte", 0x20, 2},
      {0x61001A, "", 0x20, 2},
      {0x61001C, "", 0x20, 2},
  };
  // Rows 0 and 1 are included, so the filter's first own row, "Show Overlay Controls", sits at
  // index 8, after those two and the six compare rows.
  return rows;
}

}  // namespace channelblurtest
