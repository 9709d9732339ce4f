/*
 * Wraps parser values behind an untyped pointer, so other code can read JSON without including the
 * parser. A document parses text into a value held on the heap and hands out a view of its root;
 * each lookup gives another view into the same tree. Views own nothing, so the document must
 * outlive them. A failed lookup gives a view with no node, which reads as null or as the fallback,
 * so lookups can be chained without checks between them.
 */
#include "engine/data/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace eng {

using nlohmann::json;

namespace {
const json* N(const void* p) {
    return static_cast<const json*>(p);
}
}  // namespace

bool Json::IsNull() const {
    return !_node || N(_node)->is_null();
}
bool Json::IsBool() const {
    return _node && N(_node)->is_boolean();
}
bool Json::IsNumber() const {
    return _node && N(_node)->is_number();
}
bool Json::IsFloat() const {
    if (!IsNumber()) return false;
    const double d = N(_node)->get<double>();
    // Compared as a double, before narrowing: casting a double beyond the float range is
    // undefined, so AsFloat asks this first.
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}
bool Json::IsString() const {
    return _node && N(_node)->is_string();
}
bool Json::IsArray() const {
    return _node && N(_node)->is_array();
}
bool Json::IsObject() const {
    return _node && N(_node)->is_object();
}

std::size_t Json::Size() const {
    // Objects count as 0 too, although the parser's own size() would give their member count.
    return IsArray() ? N(_node)->size() : 0;
}

Json Json::At(std::size_t index) const {
    // The parser's const operator[] does not check the index, so the range is tested here.
    if (!IsArray() || index >= N(_node)->size()) return Json{};
    return Json{&(*N(_node))[index]};
}

Json Json::operator[](std::string_view key) const {
    if (!IsObject()) return Json{};
    // A missing key and a member set to null both read as null afterwards; Has tells them apart.
    auto it = N(_node)->find(key);
    return it == N(_node)->end() ? Json{} : Json{&*it};
}

bool Json::Has(std::string_view key) const {
    return IsObject() && N(_node)->contains(key);
}

std::vector<std::string> Json::Keys() const {
    std::vector<std::string> out;
    if (!IsObject()) return out;
    // Keys come in the parser's sorted order, not the order of the text.
    for (auto it = N(_node)->begin(); it != N(_node)->end(); ++it) out.push_back(it.key());
    return out;
}

bool Json::AsBool(bool fallback) const {
    return IsBool() ? N(_node)->get<bool>() : fallback;
}

double Json::AsDouble(double fallback) const {
    return IsNumber() ? N(_node)->get<double>() : fallback;
}

float Json::AsFloat(float fallback) const {
    return IsFloat() ? static_cast<float>(N(_node)->get<double>()) : fallback;
}

int Json::AsInt(int fallback) const {
    if (!IsNumber()) return fallback;
    double d = N(_node)->get<double>();
    // The range is tested before the cast, which is undefined outside it. The cast drops the
    // fraction: 2.9 gives 2.
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) return fallback;
    return static_cast<int>(d);
}

std::string Json::AsString(std::string_view fallback) const {
    return IsString() ? N(_node)->get<std::string>() : std::string(fallback);
}

std::string_view Json::AsStringView() const {
    return IsString() ? std::string_view(N(_node)->get_ref<const std::string&>())
                      : std::string_view{};
}

std::string Json::Dump() const {
    return _node ? N(_node)->dump() : "null";
}

std::string Json::Brief(std::size_t max) const {
    if (!_node) return "null";
    // Containers are not dumped whole: a huge array would make a huge error line.
    if (IsArray()) return "an array of " + std::to_string(Size());
    if (IsObject()) return "an object";
    // Escaping to ASCII keeps the cut below from splitting a multi-byte character.
    std::string s = N(_node)->dump(-1, ' ', true, json::error_handler_t::replace);
    if (s.size() > max) s = s.substr(0, max) + "...";
    return s;
}

struct JsonDocument::Impl {
    json value;
};

// These four are defined here because unique_ptr needs the complete Impl to destroy it.
JsonDocument::JsonDocument() : _impl(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

namespace {
// The deepest nesting of arrays and objects in the text, strings skipped.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is stepped over, so an escaped quote does not end
            // the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

JsonDocument JsonDocument::Parse(std::string_view text) {
    JsonDocument doc;
    // Deep nesting would only overflow the stack of whoever walks the value.
    if (NestingDepth(text) > kMaxNesting) {
        doc._error = "byte 0: arrays and objects nested deeper than " + std::to_string(kMaxNesting);
        doc._impl->value = nullptr;
        return doc;
    }
    try {
        doc._impl->value = json::parse(text.begin(), text.end());
        doc._ok = true;
    } catch (const json::parse_error& e) {
        doc._error = "byte " + std::to_string(e.byte) + ": " + e.what();
        doc._impl->value = nullptr;
    } catch (const std::exception& e) {
        doc._error = e.what();
        doc._impl->value = nullptr;
    }
    return doc;
}

Json JsonDocument::Root() const {
    // Points into the heap-held Impl, so views stay valid when the document is moved.
    return Json{&_impl->value};
}

}  // namespace eng
