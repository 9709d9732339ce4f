#pragma once
// A read-only view of a parsed JSON value. The parser stays out of headers: this
// view is all the rest of the engine sees.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class JsonDocument;

class Json {
public:
    Json() = default;

    bool IsNull() const;  // also true for a missing value
    bool IsBool() const;
    bool IsNumber() const;
    /// A number that stays finite when narrowed to a float (1e39 does not).
    bool IsFloat() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    /// Elements of an array (0 otherwise).
    std::size_t Size() const;
    Json At(std::size_t index) const;
    /// Member of an object, or a null view.
    Json operator[](std::string_view key) const;
    bool Has(std::string_view key) const;
    std::vector<std::string> Keys() const;

    bool AsBool(bool fallback = false) const;
    /// The number as a float; fallback when it is not one or does not fit a float.
    float AsFloat(float fallback = 0.0f) const;
    double AsDouble(double fallback = 0.0) const;
    int AsInt(int fallback = 0) const;
    std::string AsString(std::string_view fallback = {}) const;
    /// The text of a string value without a copy (valid while the document lives); "" otherwise.
    std::string_view AsStringView() const;
    std::string Dump() const;
    /// Dump() cut to at most max bytes ("..." marks the cut), for error lines.
    std::string Brief(std::size_t max = 40) const;

private:
    friend class JsonDocument;
    explicit Json(const void* node) : _node(node) {}
    const void* _node = nullptr;
};

/// Owns a parsed document.
class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    /// Arrays and objects nested deeper than this are refused as a parse error.
    static constexpr int kMaxNesting = 256;
    /// Parses text; on failure error() tells the position and the reason.
    static JsonDocument Parse(std::string_view text);
    bool Ok() const { return _ok; }
    const std::string& Error() const { return _error; }
    Json Root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _ok = false;
    std::string _error;
};

}  // namespace eng
