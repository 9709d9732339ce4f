#pragma once
// Material: a shader and named properties (colours, floats, textures). Renderers
// share a material unless they ask for their own copy; recolouring a shared material
// recolours every renderer that uses it (colour themes rely on this).
//
// Properties the shaders read:
//   Toon:   "_Color" (main colour), "_ToonColor" (shade tint), "_Intensity" (emission
//           colour, added), "_MainTex" (albedo texture)
//   Unlit:  "_Color", "_MainTex"
//   Sky:    "_ColorBot" (bottom of the screen), "_ColorTop" (top of the screen)
//   Particles / lines: "_Color", "_MainTex", blended
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

enum class ShaderKind { Toon = 0, Unlit = 1, Sky = 2, Transparent = 3, Additive = 4 };

class Material {
public:
    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Toon);

    std::string Name;
    ShaderKind Shader = ShaderKind::Toon;

    /// Main colour ("_Color").
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }

    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color c);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    /// The texture of a property, or null.
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> t);
    bool HasProperty(std::string_view property) const;

    /// A new material with the same shader and property values (an own copy).
    std::shared_ptr<Material> Copy() const;
    /// Changes with every property write; renderers compare it to skip uploads.
    std::uint32_t Version() const { return _version; }
    /// Drawn blended: a transparent or additive shader, or a main colour not fully opaque.
    bool IsBlended() const;
    /// Unique per material over the run: draw batching sorts by it.
    std::uint64_t Id() const { return _id; }

private:
    enum class Kind : std::uint8_t { Color, Float, Texture };
    struct Property {
        std::string name;
        Kind kind;
        Color color;
        float value = 0;
        std::shared_ptr<Texture> texture;
    };
    const Property* Find(std::string_view name, Kind kind) const;
    Property& FindOrAdd(std::string_view name, Kind kind);

    std::vector<Property> _properties;
    std::uint32_t _version = 1;
    std::uint64_t _id;
    // IsBlended, kept for the version and shader it was worked out for.
    mutable std::uint32_t _blendedVersion = 0;
    mutable ShaderKind _blendedShader = ShaderKind::Toon;
    mutable bool _blended = false;
};

/// Named shared materials. A name maps to assets/materials/<name>.json when the file
/// exists (shader and property values), else to a default toon material of that name.
class Materials {
public:
    /// The shared material of this name, made on first use.
    static std::shared_ptr<Material> Get(std::string_view name);
    /// Registers (or replaces) a shared material under its name.
    static void Add(std::shared_ptr<Material> material);
    /// Fills a material from JSON text of the asset format (tests, tools).
    static void ApplyJson(Material& m, std::string_view text, std::string_view file);
    /// Forgets every shared material (tests).
    static void Reset();
};

}  // namespace eng
