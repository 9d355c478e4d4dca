/*
 * Reads the --mask grammar into mask shapes and puts them on a layer. AddMasks takes each option
 * text, or each line ReadMaskLines finds in an @FILE, through ParseMask, and numbers the shapes
 * only once all of them have parsed. ParseMask reports a problem by its return value and error
 * text, and AddMasks turns that into a thrown Failure with the place added. DescribeMask goes the
 * other way, from a shape to a short text.
 */
#include "tools/krvhost/MaskGrammar.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "tools/krvhost/Options.h"

namespace krvhost {

namespace {

// Vertices and tangents stay inside the 16.16 range the suite's paths hold.
constexpr double kCoordinateLimit = 32767.0;

// The loop runs one step past the last character to close the final part, so the result is never
// empty: "" gives one empty part and "1," gives "1" and "".
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// from_chars does not accept a leading plus, so it is stripped here. It does accept inf and nan,
// which the finite test refuses, and text left over after the number fails the comparison with
// end.
bool Number(std::string_view text, double* value)
{
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return status == std::errc() && end == text.data() + text.size() && std::isfinite(*value) &&
           std::fabs(*value) <= kCoordinateLimit;
}

bool Pair(std::string_view text, double* x, double* y)
{
    const std::vector<std::string_view> parts = Split(text, ',');
    return parts.size() == 2 && Number(parts[0], x) && Number(parts[1], y);
}

std::string Format(double v)
{
    char text[32];
    const auto [end, status] = std::to_chars(text, text + sizeof text, v);
    return status == std::errc() ? std::string(text, end) : std::string("?");
}

} // namespace

bool ParseMask(std::string_view text, testhost::MaskShape* shape, std::string* error, std::size_t* column)
{
    // Quotes at most 200 characters, so a mask with thousands of vertices does not flood the
    // message.
    const std::string quoted = "\"" + std::string(text.substr(0, 200)) + "\"";
    std::vector<std::string_view> words;
    // Runs of blanks split into empty parts, which are dropped; the words left are still views
    // into text, which the column computation below relies on.
    for (std::string_view word : Split(text, ' ')) {
        if (!word.empty()) words.push_back(word);
    }
    if (words.empty() || (words[0] != "closed" && words[0] != "open")) {
        *error = "bad mask " + quoted + ": it starts with closed or open";
        return false;
    }
    if (words.size() < 2) {
        *error = "bad mask " + quoted + ": it needs at least one vertex x,y";
        return false;
    }
    if (words.size() - 1 > kMostMaskVertices) {
        *error = "bad mask " + quoted + ": more than " + std::to_string(kMostMaskVertices) + " vertices";
        return false;
    }
    testhost::MaskShape result;
    result.mOpen = words[0] == "open";
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::vector<std::string_view> parts = Split(words[i], ':');
        PF_PathVertex vertex{};
        double inX = 0, inY = 0, outX = 0, outY = 0;
        // One part is a bare vertex and three are a vertex with both tangents; two parts, such as
        // "10,10:5,0", are refused because a tangent cannot be given alone.
        const bool ok = (parts.size() == 1 || parts.size() == 3) && Pair(parts[0], &vertex.x, &vertex.y) &&
                        (parts.size() == 1 || (Pair(parts[1], &inX, &inY) && Pair(parts[2], &outX, &outY)));
        // Tangents are given relative and stored absolute: "10,10:-5,0:5,0" becomes in 5,10 and
        // out 15,10. Without tangents the offsets stay 0, so both land on the vertex.
        vertex.tan_in_x = vertex.x + inX;
        vertex.tan_in_y = vertex.y + inY;
        vertex.tan_out_x = vertex.x + outX;
        vertex.tan_out_y = vertex.y + outY;
        // The sums need their own check: a vertex at 32000 with an offset of 1000 has both numbers
        // in range, yet its tangent at 33000 is not.
        const bool inRange = std::fabs(vertex.tan_in_x) <= kCoordinateLimit && std::fabs(vertex.tan_in_y) <= kCoordinateLimit &&
                             std::fabs(vertex.tan_out_x) <= kCoordinateLimit && std::fabs(vertex.tan_out_y) <= kCoordinateLimit;
        if (!ok || !inRange) {
            // The distance of the word from the start of text, plus one: in "closed 10,10 x" the
            // bad word x sits at column 14. The other failures leave column untouched.
            if (column != nullptr) *column = std::size_t(words[i].data() - text.data()) + 1;
            *error = "bad mask vertex \"" + std::string(words[i].substr(0, 80)) + "\" in " + quoted +
                     ": x,y or x,y:inX,inY:outX,outY in layer pixels, each within " + Format(-kCoordinateLimit) +
                     " to " + Format(kCoordinateLimit);
            return false;
        }
        result.mVertices.push_back(vertex);
    }
    *shape = std::move(result);
    return true;
}

std::vector<MaskLine> ReadMaskLines(std::istream& in)
{
    std::vector<MaskLine> lines;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t comment = line.find('#');
        if (comment != std::string::npos) line.erase(comment);
        // Each tab becomes exactly one blank, and leading blanks are kept, so the columns
        // ParseMask reports still match the file.
        for (char& c : line) {
            if (c == '\t') c = ' ';
        }
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        lines.push_back(MaskLine{number, line});
    }
    return lines;
}

// Shapes are gathered locally first, so a Failure thrown for a later mask leaves masks untouched.
void AddMasks(const ParsedArgs& args, testhost::LayerMasks& masks)
{
    std::vector<testhost::MaskShape> shapes;
    auto add = [&](std::string_view text, const std::string& where) {
        // The limit counts masks from options and files together: with 256 gathered, the next one
        // is refused before it is parsed.
        if (shapes.size() >= kMostMasks) {
            throw Failure{kExitUsage, "more than " + std::to_string(kMostMasks) + " masks"};
        }
        testhost::MaskShape shape;
        std::string error;
        std::size_t column = 0;
        if (!ParseMask(text, &shape, &error, &column)) {
            throw Failure{kExitUsage, "--mask " + where + (column != 0 ? ", column " + std::to_string(column) : "") +
                                          ": " + error};
        }
        shapes.push_back(std::move(shape));
    };
    for (const std::string& text : args.All("--mask")) {
        if (text.empty() || text.front() != '@') {
            add(text, "");
            continue;
        }
        // @FILE: one mask a line, # to the end of a line a comment.
        const std::string path = text.substr(1);
        std::ifstream in(path, std::ios::binary);
        // On some systems a folder opens as a stream without an error, so it is tested for by
        // itself.
        if (!in || std::filesystem::is_directory(path)) {
            throw Failure{kExitInput, "--mask: cannot read the mask file \"" + path + "\""};
        }
        const std::vector<MaskLine> lines = ReadMaskLines(in);
        // Reaching the end of the file sets the eof and fail bits in the normal way; only bad
        // tells a real read error from that.
        if (in.bad()) throw Failure{kExitInput, "--mask: cannot read the mask file \"" + path + "\""};
        if (lines.empty()) throw Failure{kExitUsage, "--mask: the mask file \"" + path + "\" holds no mask"};
        for (const MaskLine& line : lines) add(line.text, "\"" + path + "\" line " + std::to_string(line.number));
    }
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        masks.Add(PF_PathID(i + 1), shapes[i]);
    }
}

std::string DescribeMask(const testhost::MaskShape& shape)
{
    std::string text = std::string(shape.mOpen ? "open" : "closed") + ", " + std::to_string(shape.mVertices.size()) +
                       (shape.mVertices.size() == 1 ? " vertex:" : " vertices:");
    for (const PF_PathVertex& v : shape.mVertices) text += " " + Format(v.x) + "," + Format(v.y);
    return text;
}

} // namespace krvhost
