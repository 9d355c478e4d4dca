/*
 * Builds a contact sheet by rendering each cell at each requested depth and pasting the reduced
 * pictures into one float image. RunSheet turns the options into cells, depths and a cell size,
 * and checks the output name before any slow work. RenderSheet makes a plan per cell, catches the
 * frame in a sink, shrinks it over a checkerboard, pastes and labels it, then converts the whole
 * sheet to the output's sample type and writes it. Cell pixels are premultiplied from the scaling
 * until they lie on the board, as both averaging and compositing need that.
 */
#include "tools/krvhost/Sheet.h"

#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "tools/krvhost/ImageHeader.h"
#include "tools/krvhost/ImageIo.h"
#include "tools/krvhost/TemporaryFiles.h"

namespace krvhost {

namespace {

namespace fs = std::filesystem;
using OIIO::ImageBuf;
using OIIO::ROI;
using OIIO::TypeDesc;
namespace algo = OIIO::ImageBufAlgo;

constexpr int kMargin = 8;
constexpr int kLabelHeight = 22;
constexpr int kRowLabelWidth = 64;
constexpr int kTitleHeight = 30;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const char* DepthName(PF_PixelFormat format)
{
    return format == PF_PixelFormat_ARGB32 ? "8-bit" : format == PF_PixelFormat_ARGB64 ? "16-bit" : "float";
}

// A straight sample limited to 0...1 as written frames limit it (NaN as 0), so that a bright
// translucent pixel is not shown opaque.
double Unit(float v) { return v > 0.0f ? std::min(double(v), 1.0) : 0.0; }

// The straight float frame premultiplied and scaled to width × height, each cell pixel the
// mean of the frame's pixels under it: a box filter is cheap on full-size frames and does not
// ring at hard edges.
ImageBuf ScaledPremultiplied(const OutputImage& frame, int width, int height)
{
    ImageBuf scaled(ImageHeader(width, height, 4, TypeDesc::FLOAT));
    // The frame must hold four floats a pixel, alpha last, with no padding between rows.
    const float* source = reinterpret_cast<const float*>(frame.mData.data());
    float* out = static_cast<float*>(scaled.localpixels());
    std::vector<int> columnStart(size_t(width) + 1);
    // Cell column x covers source columns columnStart[x] up to, not including, columnStart[x + 1].
    // A frame 10 wide reduced to 4 gives 0, 2, 5, 7, 10, so the cells take 2, 3, 2 and 3 columns.
    // The product is formed in 64 bits so that it cannot overflow.
    for (int x = 0; x <= width; ++x) columnStart[size_t(x)] = int(int64_t(x) * frame.mWidth / width);
    std::vector<double> sums(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        const int y0 = int(int64_t(y) * frame.mHeight / height);
        // At least one source row is taken, so enlarging repeats rows instead of averaging
        // nothing: a frame 2 high drawn 4 high reads rows 0, 0, 1, 1.
        const int y1 = std::max(y0 + 1, int(int64_t(y + 1) * frame.mHeight / height));
        std::fill(sums.begin(), sums.end(), 0.0);
        for (int sy = y0; sy < y1; ++sy) {
            const float* row = source + size_t(sy) * size_t(frame.mWidth) * 4;
            for (int x = 0; x < width; ++x) {
                const int x1 = std::max(columnStart[size_t(x)] + 1, columnStart[size_t(x) + 1]);
                double* sum = &sums[size_t(x) * 4];
                for (int sx = columnStart[size_t(x)]; sx < x1; ++sx) {
                    const float* pixel = row + size_t(sx) * 4;
                    const double alpha = Unit(pixel[3]);
                    // Colour is weighted by alpha before it is summed, so a fully transparent
                    // pixel lends no colour to the mean.
                    sum[0] += Unit(pixel[0]) * alpha;
                    sum[1] += Unit(pixel[1]) * alpha;
                    sum[2] += Unit(pixel[2]) * alpha;
                    sum[3] += alpha;
                }
            }
        }
        for (int x = 0; x < width; ++x) {
            // The same clamp as in the summing loop, so that the divisor is exactly the number of
            // pixels added.
            const int columns = std::max(columnStart[size_t(x)] + 1, columnStart[size_t(x) + 1]) - columnStart[size_t(x)];
            const double area = double(columns) * (y1 - y0);
            for (int c = 0; c < 4; ++c) {
                out[(size_t(y) * width + x) * 4 + c] = float(sums[size_t(x) * 4 + c] / area);
            }
        }
    }
    return scaled;
}

// A cell: the frame scaled to fit, over a checkerboard.
ImageBuf CellImage(const OutputImage& frame, Size cell)
{
    // The smaller ratio makes both sides fit and keeps the proportions: a 1280 × 640 frame in a
    // 320 × 320 cell takes min(0.25, 0.5) and becomes 320 × 160.
    const double scale = std::min(double(cell.mWidth) / frame.mWidth, double(cell.mHeight) / frame.mHeight);
    // A very narrow or flat frame keeps at least one pixel a side, as the scaling divides by both.
    const int width = std::max(1, int(frame.mWidth * scale));
    const int height = std::max(1, int(frame.mHeight * scale));
    const ImageBuf scaled = ScaledPremultiplied(frame, width, height);
    const float light[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    const float dark[4] = {0.4f, 0.4f, 0.4f, 1.0f};
    ImageBuf board = algo::checker(8, 8, 1, light, dark, 0, 0, 0, ROI(0, width, 0, height, 0, 1, 0, 4));
    // Compositing expects the premultiplied colour made above; the opaque board makes the finished
    // cell opaque.
    return algo::over(scaled, board);
}

void Label(ImageBuf& sheet, int x, int y, const std::string& text, int size)
{
    const float white[4] = {1, 1, 1, 1};
    algo::render_text(sheet, x, y, text, size, kFont, white);
}

} // namespace

ParsedArgs WithSwitches(ParsedArgs args, const std::vector<std::string>& switches)
{
    for (const std::string& line : switches) {
        // "--time 1s" carries its value after the space.
        const std::size_t space = line.find(' ');
        const std::string option = line.substr(0, space);
        // A switch without a space is stored with an empty value, which still marks it as given.
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        // A layer line adds its binding to those given already; the others give the one value.
        if (option == kCellsFileRepeatedOption) {
            args.mValues[option].push_back(value);
        } else {
            // Replaces any value args already had, so here the cells file wins over the command
            // line.
            args.mValues[option] = {value};
        }
    }
    return args;
}

std::string SheetFileFor(const std::string& displayName)
{
    const std::string path = std::string(KRVHOST_SHEET_DIR) + "/" + FileStem(displayName) + ".sheet";
    return fs::exists(path) ? path : std::string();
}

void RenderSheet(const ParsedArgs& args, const std::vector<Cell>& cells, const std::vector<PF_PixelFormat>& formats,
                 Size cellSize, const std::string& sheetPath, Report& report)
{
    CheckFolder(sheetPath, "sheet");
    const int columns = int(cells.size());
    // One margin follows each cell and one more closes the sheet. Three columns of 320 × 180 cells
    // in one row give 64 + 3 × 328 + 8 = 1056 wide and 30 + 210 + 8 = 248 high.
    const int width = kRowLabelWidth + columns * (cellSize.mWidth + kMargin) + kMargin;
    const int height = kTitleHeight + int(formats.size()) * (cellSize.mHeight + kLabelHeight + kMargin) + kMargin;
    ImageBuf sheet(ImageHeader(width, height, 4, TypeDesc::FLOAT));
    const float background[4] = {0.12f, 0.12f, 0.12f, 1.0f};
    algo::fill(sheet, background);
    std::string title;
    for (std::size_t row = 0; row < formats.size(); ++row) {
        const int top = kTitleHeight + int(row) * (cellSize.mHeight + kLabelHeight + kMargin);
        Label(sheet, kMargin, top + cellSize.mHeight / 2, DepthName(formats[row]), 14);
        for (int column = 0; column < columns; ++column) {
            // A fresh copy for each cell keeps its settings out of the next one. They are appended
            // after the caller's own, which stay in force for the whole sheet.
            ParsedArgs cellArgs = args;
            // The row decides the depth; the caller's value may be "all", which names several.
            cellArgs.mValues.erase("--depth");
            cellArgs.mValues["--depth"] = {formats[row] == PF_PixelFormat_ARGB32   ? "8"
                                           : formats[row] == PF_PixelFormat_ARGB64 ? "16"
                                                                                   : "float"};
            for (const std::string& set : cells[size_t(column)].mSets) {
                // An '@' in the name makes the setting a key frame.
                const bool key = set.rfind('@', set.find('=')) != std::string::npos;
                // The search runs back from the '=', so an '@' in the value does not count:
                // "Size@1s=4" is a key frame, "Name=a@b" a plain setting. Without an '=' the whole
                // text is searched.
                cellArgs.mValues[key ? "--key" : "--set"].push_back(set);
            }
            RenderPlan plan = MakePlan(cellArgs, false);
            std::vector<OutputImage> frames;
            // The sink refers to this pass's frames, so the plan must not be used once the pass
            // ends. Only the first frame is drawn.
            plan.mSink = [&frames](OutputImage&& frame) { frames.push_back(std::move(frame)); };
            Render(plan, cellArgs, report);
            title = plan.mFilter->mName;
            const ImageBuf cell = CellImage(frames.front(), cellSize);
            const int left = kRowLabelWidth + column * (cellSize.mWidth + kMargin);
            algo::paste(sheet, left, top, 0, 0, cell);
            // The y given is the text's baseline, 16 pixels into the 22-pixel strip below the
            // cell.
            Label(sheet, left, top + cellSize.mHeight + 16, cells[size_t(column)].mLabel, 13);
        }
    }
    // Drawn after the loops because the filter's name is known only once a plan has been made.
    Label(sheet, kMargin, 22, title, 18);
    // In the format the name's extension gives, as an 8-bit render would be written.
    OutputImage image;
    std::string error;
    if (!ChooseOutput(sheetPath, PF_PixelFormat_ARGB32, std::nullopt, &image.mType, &image.mChannels,
                      &image.mPremultiplied, &error)) {
        throw Failure{kExitUsage, error};
    }
    if (image.mPremultiplied) algo::premult(sheet, sheet);
    image.mWidth = width;
    image.mHeight = height;
    const TypeDesc type = image.mType == SampleType::UInt8    ? TypeDesc::UINT8
                          : image.mType == SampleType::UInt16 ? TypeDesc::UINT16
                                                              : TypeDesc::FLOAT;
    // Rows are packed without padding: 1056 × 248 with three 8-bit channels takes 785,664 bytes.
    image.mData.resize(std::size_t(width) * std::size_t(height) * std::size_t(image.mChannels) * type.size());
    ROI roi = sheet.roi();
    roi.chbegin = 0;
    // Stopping at the output's channel count leaves alpha out when the file takes only three.
    roi.chend = image.mChannels;
    // When get_pixels fails, WriteImage is not reached and error stays empty, so the message falls
    // back on the sheet's own error.
    if (!sheet.get_pixels(roi, type, image.mData.data()) || !WriteImage(sheetPath, image, &error)) {
        throw Failure{kExitOutput, "cannot write the sheet " + sheetPath + ": " + (error.empty() ? sheet.geterror() : error)};
    }
    report.AddFile(sheetPath);
}

void RunSheet(const ParsedArgs& args, Report& report)
{
    if (!args.Has("-o")) {
        throw Failure{kExitUsage, "sheet needs -o SHEET.png; see krvhost sheet --help"};
    }
    {
        // The sheet's format and --whole-result follow render's rules, checked before any cell.
        SampleType type;
        int channels = 0;
        bool premultiplied = false;
        std::string error;
        // Only the verdict counts here; the values found go out of scope, and RenderSheet chooses
        // again when it writes.
        if (!ChooseOutput(args.Get("-o"), PF_PixelFormat_ARGB32, std::nullopt, &type, &channels, &premultiplied, &error)) {
            throw Failure{kExitUsage, error};
        }
        if (args.Has("--whole-result")) CheckWholeResultOutput(args.Get("-o"));
    }
    std::vector<Cell> cells;
    std::vector<std::string> switches;
    std::string error;
    if (args.Has("--cells") && args.Has("--vary")) {
        throw Failure{kExitUsage, "give --cells or --vary, not both"};
    }
    if (args.Has("--cells")) {
        std::ifstream in(args.Get("--cells"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // This catches a file that could not be opened. An empty file sets the fail bit on text,
        // not on in, and so reaches ParseCells as empty text.
        if (!in) {
            throw Failure{kExitInput, "cannot read the cells file " + args.Get("--cells")};
        }
        if (!ParseCells(text.str(), &cells, &error, &switches)) {
            throw Failure{kExitUsage, args.Get("--cells") + ": " + error};
        }
    } else if (args.Has("--vary")) {
        if (!VaryCells(args.Get("--vary"), &cells, &error)) {
            throw Failure{kExitUsage, error};
        }
    } else {
        // With neither option the sheet has one cell a row, without settings of its own.
        cells.push_back({"defaults", {}});
    }
    std::vector<PF_PixelFormat> formats;
    const std::string depth = args.Get("--depth", "float");
    if (depth == "all") {
        formats = {PF_PixelFormat_ARGB32, PF_PixelFormat_ARGB64, PF_PixelFormat_ARGB128};
    } else {
        formats = {ParseDepth(depth)};
    }
    const Size cellSize = args.Has("--cell-size") ? ParseSize(args.Get("--cell-size")) : Size{320, 180};
    // switches is empty unless a cells file filled it, and args then passes through unchanged.
    RenderSheet(WithSwitches(args, switches), cells, formats, cellSize, args.Get("-o"), report);
    JsonWriter json;
    json.BeginObject().Key("sheet").String(args.Get("-o")).Key("cells").Int(int64_t(cells.size()));
    json.Key("rows").Int(int64_t(formats.size())).EndObject();
    report.mResult = json;
}

} // namespace krvhost
