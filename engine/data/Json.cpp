#include "engine/data/Json.h"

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
    return IsArray() ? N(_node)->size() : 0;
}

Json Json::At(std::size_t index) const {
    if (!IsArray() || index >= N(_node)->size()) return Json{};
    return Json{&(*N(_node))[index]};
}

Json Json::operator[](std::string_view key) const {
    if (!IsObject()) return Json{};
    auto it = N(_node)->find(key);
    return it == N(_node)->end() ? Json{} : Json{&*it};
}

bool Json::Has(std::string_view key) const {
    return IsObject() && N(_node)->contains(key);
}

std::vector<std::string> Json::Keys() const {
    std::vector<std::string> out;
    if (!IsObject()) return out;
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
    return IsNumber() ? static_cast<float>(N(_node)->get<double>()) : fallback;
}

int Json::AsInt(int fallback) const {
    if (!IsNumber()) return fallback;
    double d = N(_node)->get<double>();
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

struct JsonDocument::Impl {
    json value;
};

JsonDocument::JsonDocument() : _impl(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

JsonDocument JsonDocument::Parse(std::string_view text) {
    JsonDocument doc;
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
    return Json{&_impl->value};
}

}  // namespace eng
