/*
 * Stores a material's shader and named values, and keeps a table of materials shared by name. A
 * lookup that misses builds a default material, lets Apply overwrite it from JSON, and stores it
 * for the next caller. Property writes go through setters that raise a version number, and
 * IsBlended relies on that number to know when its cached answer is stale.
 */
#include "engine/render/Material.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Json.h"

namespace eng {

namespace {
// Ids start at 1 and count up without a lock, so materials must not be created on two threads at
// once.
std::uint64_t NextMaterialId() {
    static std::uint64_t next = 1;
    return next++;
}

// std::less<> lets find take a string_view without building a string first.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Shared() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> m;
    return m;
}

// Takes three or four numbers, so [1, 0.5, 0] gets alpha 1. On failure out is left as it was.
bool ReadColor(const Json& j, Color& out) {
    if (!j.IsArray() || (j.Size() != 3 && j.Size() != 4)) return false;
    for (std::size_t i = 0; i < j.Size(); ++i)
        if (!j.At(i).IsFloat()) return false;  // 1e39 is no colour channel
    out = {j.At(0).AsFloat(), j.At(1).AsFloat(), j.At(2).AsFloat(),
           j.Size() == 4 ? j.At(3).AsFloat() : 1.0f};
    return true;
}

// A bad property is logged and skipped while the others still apply, and properties the JSON does
// not name keep the values the material already had.
void Apply(Material& m, const Json& root, std::string_view file) {
    if (!root.IsObject()) {
        Log::Error(std::string(file) + ": a material must be a JSON object");
        return;
    }
    // Properties are searched in turn as the renderers read them: a handful is all a
    // material has, and a flood of keys would make every lookup crawl.
    constexpr std::size_t kMaxProperties = 64;
    if (root.Keys().size() > kMaxProperties) {
        Log::Error(std::string(file) + ": more than " + std::to_string(kMaxProperties) +
                   " properties; the material keeps its defaults");
        return;
    }
    for (const std::string& key : root.Keys()) {
        Json v = root[key];
        if (key == "shader") {
            // The order must match ShaderKind, because the index is cast to it: "Sky" is at 2 and
            // ShaderKind::Sky is 2.
            static const char* names[] = {"Toon", "Unlit", "Sky", "Transparent", "Additive"};
            bool ok = false;
            for (int i = 0; i < 5; ++i)
                if (v.AsString() == names[i]) m.Shader = static_cast<ShaderKind>(i), ok = true;
            if (!ok)
                Log::Error(std::string(file) + ": shader: unknown shader " + v.Brief() +
                           ", Toon kept");
            continue;
        }
        Color c;
        // This test has to come before the plain number case, which would otherwise take values
        // that do not fit a float.
        if (v.IsNumber() && !v.IsFloat())
            Log::Error(std::string(file) + ": property '" + key + "': bad value " + v.Brief() +
                       " (not a finite float), ignored");
        else if (v.IsNumber())
            m.SetFloat(key, v.AsFloat());
        else if (v.IsString())
            m.SetTexture(key, Texture::Load(v.AsString()));
        else if (ReadColor(v, c))
            m.SetColor(key, c);
        else
            Log::Error(std::string(file) + ": property '" + key + "': " + v.Brief() +
                       " is not a colour, number or texture name");
    }
}
}  // namespace

Material::Material(std::string name, ShaderKind shader)
    : Name(std::move(name)), Shader(shader), _id(NextMaterialId()) {
    // Room for a few properties up front, so the usual writes do not reallocate.
    _properties.reserve(6);
    SetColor("_Color", Color::White());
    // The shade side of a toon surface: the main colour darkened and cooled a little.
    SetColor("_ToonColor", Color(0.62f, 0.62f, 0.74f, 1));
}

// Name and kind must both match, so one name can hold a colour and a float side by side.
const Material::Property* Material::Find(std::string_view name, Kind kind) const {
    for (const Property& p : _properties)
        if (p.kind == kind && p.name == name) return &p;
    return nullptr;
}

// The reference points into the vector, and the next added property may move it, so use it at
// once.
Material::Property& Material::FindOrAdd(std::string_view name, Kind kind) {
    for (Property& p : _properties)
        if (p.kind == kind && p.name == name) return p;
    _properties.push_back({std::string(name), kind, Color::Clear(), 0.0f, nullptr});
    return _properties.back();
}

Color Material::GetColor(std::string_view property) const {
    const Property* p = Find(property, Kind::Color);
    // Unset colours read as black, except the main colour, which starts white.
    return p ? p->color : Color::Black();
}

void Material::SetColor(std::string_view property, Color c) {
    FindOrAdd(property, Kind::Color).color = c;
    // Raised even when the new value equals the old one.
    ++_version;
}

float Material::GetFloat(std::string_view property) const {
    const Property* p = Find(property, Kind::Float);
    return p ? p->value : 0.0f;
}

void Material::SetFloat(std::string_view property, float v) {
    FindOrAdd(property, Kind::Float).value = v;
    ++_version;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const Property* p = Find(property, Kind::Texture);
    return p ? p->texture : nullptr;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> t) {
    FindOrAdd(property, Kind::Texture).texture = std::move(t);
    ++_version;
}

bool Material::IsBlended() const {
    // Shader is a public field that can change without raising the version, so it is compared
    // separately. The cached version starts at 0 and the real one at 1, which forces the first
    // calculation.
    if (_blendedVersion != _version || _blendedShader != Shader) {
        _blendedVersion = _version;
        _blendedShader = Shader;
        _blended = Shader == ShaderKind::Transparent || Shader == ShaderKind::Additive ||
                   GetColor().a < 0.999f;
    }
    return _blended;
}

// Unlike Find, this accepts a property of whatever kind.
bool Material::HasProperty(std::string_view property) const {
    for (const Property& p : _properties)
        if (p.name == property) return true;
    return false;
}

std::shared_ptr<Material> Material::Copy() const {
    auto m = std::make_shared<Material>(Name + " (Instance)", Shader);
    // Replaces the defaults the constructor set. Textures are shared with the source, not
    // duplicated, while the id is new and the copy is not entered in the shared table.
    m->_properties = _properties;
    return m;
}

std::shared_ptr<Material> Materials::Get(std::string_view name) {
    auto& shared = Shared();
    if (auto it = shared.find(name); it != shared.end()) return it->second;
    auto m = std::make_shared<Material>(std::string(name));
    if (Assets::CheckName(name)) {
        if (auto doc = Assets::ReadJson("materials", name, true))
            Apply(*m, doc->Root(), Assets::PathOf("materials", name));
    }
    // Stored even when the name was refused or no file was read, so later calls get the same
    // default and do not try the file again.
    shared.emplace(std::string(name), m);
    return m;
}

void Materials::Add(std::shared_ptr<Material> material) {
    if (!material) return;
    // std::move is only a cast here, so the name is still read before the assignment empties the
    // pointer. Holders of a replaced material keep the old one.
    Shared()[material->Name] = std::move(material);
}

void Materials::ApplyJson(Material& m, std::string_view text, std::string_view file) {
    JsonDocument doc = JsonDocument::Parse(text);
    // On a parse error the material is left untouched.
    if (!doc.Ok()) {
        Assets::LogParseError(file, doc.Error());
        return;
    }
    Apply(m, doc.Root(), file);
}

void Materials::Reset() {
    // Materials still held elsewhere live on, but the next Get of the same name builds a separate
    // one.
    Shared().clear();
}

}  // namespace eng
