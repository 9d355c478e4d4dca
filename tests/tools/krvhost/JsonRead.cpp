/*
 * Turns a text into a tree of JsonValue by recursive descent. ParseJson first checks the bytes as
 * UTF-8, then a Reader walks the text once with the position mAt that its methods share. Value
 * picks a branch from the next character and calls itself for nested values, while the helpers
 * throw on malformed input. ParseJson turns those exceptions into the empty result.
 */
#include "JsonRead.h"

#include <cstdlib>
#include <stdexcept>

namespace krvhost_test {

namespace {

class Reader {
public:
    explicit Reader(const std::string& text) : mText(text) {}

    JsonValue Document()
    {
        JsonValue value = Value();
        Space();
        // Value stops right after the first value, so "1 2" leaves mAt at the 2 and is refused
        // here.
        if (mAt != mText.size()) throw std::runtime_error("trailing text");
        return value;
    }

private:
    void Space()
    {
        while (mAt < mText.size() && (mText[mAt] == ' ' || mText[mAt] == '\n' || mText[mAt] == '\r' || mText[mAt] == '\t')) ++mAt;
    }
    // Skips white space and returns the next character without consuming it, so callers advance
    // mAt themselves. The throw at the end of the text is how a cut-off object or array is
    // noticed.
    char Peek()
    {
        Space();
        if (mAt >= mText.size()) throw std::runtime_error("unexpected end");
        return mText[mAt];
    }
    void Expect(char c)
    {
        if (Peek() != c) throw std::runtime_error(std::string("expected ") + c);
        ++mAt;
    }
    // Moves mAt only on a match, so Value can try one word after another from the same place.
    bool Literal(const char* word)
    {
        const std::string w = word;
        if (mText.compare(mAt, w.size(), w) == 0) {
            mAt += w.size();
            return true;
        }
        return false;
    }
    std::string String()
    {
        Expect('"');
        std::string out;
        while (true) {
            // From here on the text is read without Peek, which would drop spaces that belong to
            // the string.
            if (mAt >= mText.size()) throw std::runtime_error("open string");
            const char c = mText[mAt++];
            if (c == '"') break;
            if (static_cast<unsigned char>(c) < 0x20) throw std::runtime_error("control character");
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = mText.at(mAt++);
            switch (e) {
            case '"': case '\\': case '/': out += e; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                const unsigned code = unsigned(std::stoul(mText.substr(mAt, 4), nullptr, 16));
                mAt += 4;
                // Writes the code as one, two or three UTF-8 bytes. For 0xE9 that is 0xC0 | 3 =
                // 0xC3, then 0x80 | 0x29 = 0xA9.
                if (code < 0x80) out += char(code);
                else if (code < 0x800) { out += char(0xC0 | (code >> 6)); out += char(0x80 | (code & 0x3F)); }
                else { out += char(0xE0 | (code >> 12)); out += char(0x80 | ((code >> 6) & 0x3F)); out += char(0x80 | (code & 0x3F)); }
                break;
            }
            default: throw std::runtime_error("bad escape");
            }
        }
        return out;
    }
    JsonValue Value()
    {
        JsonValue value;
        const char c = Peek();
        if (c == '{') {
            ++mAt;
            value.mKind = JsonValue::Kind::Object;
            if (Peek() == '}') { ++mAt; return value; }
            while (true) {
                const std::string key = String();
                Expect(':');
                // A repeated key overwrites the earlier value. After a comma the loop needs
                // another quoted key, so a trailing comma fails in String.
                value.mObject[key] = Value();
                if (Peek() == ',') { ++mAt; continue; }
                Expect('}');
                return value;
            }
        }
        if (c == '[') {
            ++mAt;
            value.mKind = JsonValue::Kind::Array;
            if (Peek() == ']') { ++mAt; return value; }
            while (true) {
                value.mArray.push_back(Value());
                if (Peek() == ',') { ++mAt; continue; }
                Expect(']');
                return value;
            }
        }
        if (c == '"') {
            value.mKind = JsonValue::Kind::String;
            value.mString = String();
            return value;
        }
        if (Literal("true")) { value.mKind = JsonValue::Kind::Bool; value.mBool = true; return value; }
        if (Literal("false")) { value.mKind = JsonValue::Kind::Bool; return value; }
        if (Literal("null")) return value;
        const char* begin = mText.c_str() + mAt;
        char* end = nullptr;
        value.mNumber = std::strtod(begin, &end);
        // strtod took nothing, as for the closing bracket in [1,], so no value starts here.
        if (end == begin) throw std::runtime_error("bad value");
        mAt += std::size_t(end - begin);
        value.mKind = JsonValue::Kind::Number;
        return value;
    }

    // A reference, so the text must outlive the Reader.
    const std::string& mText;
    std::size_t mAt = 0;
};

bool ValidUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 0xE2 >> 4 is 14, so 3 bytes. A continuation
        // byte such as 0x80 in this place matches no pattern and gives 0.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

} // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const
{
    // Static, so the returned reference stays valid and lookups can be chained: a missing key
    // yields a Null value whose own lookups miss too.
    static const JsonValue kNull;
    const auto found = mObject.find(key);
    return found == mObject.end() ? kNull : found->second;
}

std::optional<JsonValue> ParseJson(const std::string& text)
{
    if (!ValidUtf8(text)) return std::nullopt;
    try {
        return Reader(text).Document();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace krvhost_test
