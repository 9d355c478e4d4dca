#include "tools/krvhost/MaskGrammar.h"

#include <charconv>
#include <cmath>

#include "tools/krvhost/Options.h"

namespace krvhost {

namespace {

// Vertices and tangents stay inside the 16.16 range the suite's paths hold.
constexpr double kCoordinateLimit = 32767.0;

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

bool ParseMask(std::string_view text, testhost::MaskShape* shape, std::string* error)
{
    const std::string quoted = "\"" + std::string(text.substr(0, 200)) + "\"";
    std::vector<std::string_view> words;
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
        const bool ok = (parts.size() == 1 || parts.size() == 3) && Pair(parts[0], &vertex.x, &vertex.y) &&
                        (parts.size() == 1 || (Pair(parts[1], &inX, &inY) && Pair(parts[2], &outX, &outY)));
        vertex.tan_in_x = vertex.x + inX;
        vertex.tan_in_y = vertex.y + inY;
        vertex.tan_out_x = vertex.x + outX;
        vertex.tan_out_y = vertex.y + outY;
        const bool inRange = std::fabs(vertex.tan_in_x) <= kCoordinateLimit && std::fabs(vertex.tan_in_y) <= kCoordinateLimit &&
                             std::fabs(vertex.tan_out_x) <= kCoordinateLimit && std::fabs(vertex.tan_out_y) <= kCoordinateLimit;
        if (!ok || !inRange) {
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

void AddMasks(const ParsedArgs& args, testhost::LayerMasks& masks)
{
    const std::vector<std::string> texts = args.All("--mask");
    if (texts.size() > kMostMasks) {
        throw Failure{kExitUsage, "more than " + std::to_string(kMostMasks) + " masks"};
    }
    std::vector<testhost::MaskShape> shapes;
    for (const std::string& text : texts) {
        testhost::MaskShape shape;
        std::string error;
        if (!ParseMask(text, &shape, &error)) {
            throw Failure{kExitUsage, "--mask: " + error};
        }
        shapes.push_back(std::move(shape));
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
