/*
 * Checks materials as sets of named colours, floats and textures, alone and in use by renderers.
 * Materials::Get hands out one object per name, and renderers with that MaterialName see its
 * changes until GetMaterial gives them a copy of their own. ApplyJson writes onto an existing
 * material, so the JSON test can check both what a text sets and what a bad one leaves alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/RenderTestWorld.h"

using namespace eng;

namespace {

class MaterialTest : public RenderTestWorld {};

TEST_F(MaterialTest, NamedPropertiesReadBackAndUnsetOnesHaveDefaults) {
    Material m("Body");
    EXPECT_EQ(m.GetColor(), Color::White());             // main colour starts white
    EXPECT_EQ(m.GetColor("_ColorBot"), Color::Black());  // unset colours read black
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    m.SetColor("_Intensity", Color(0.2f, 0.3f, 0.4f, 1));
    m.SetFloat("_Intensity", 2.5f);  // a float of the same name is a separate property
    EXPECT_EQ(m.GetColor("_Intensity"), Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(m.GetFloat("_Intensity"), 2.5f);
    EXPECT_TRUE(m.HasProperty("_Intensity"));
    EXPECT_FALSE(m.HasProperty("_Nope"));
}

TEST_F(MaterialTest, SharedMaterialRecoloursEveryRendererButOwnCopiesAreApart) {
    auto shared = Materials::Get("Platform");
    EXPECT_EQ(Materials::Get("Platform"), shared);  // one material per name
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->MaterialName = b->MaterialName = "Platform";
    EXPECT_EQ(a->SharedMaterial(), shared);
    EXPECT_EQ(b->SharedMaterial(), shared);

    const auto& own = b->GetMaterial();  // b takes its own copy
    EXPECT_NE(own, shared);
    EXPECT_TRUE(b->HasOwnMaterial());
    EXPECT_EQ(b->GetMaterial(), own);  // asked again: the same copy

    // Held by value and read before the recolouring. The copy was made while the shared material
    // had this colour, so it must still show it afterwards.
    const Color before = shared->GetColor();  // white, or the shipped asset's colour
    shared->SetColor(Color::Red());
    EXPECT_EQ(a->SharedMaterial()->GetColor(), Color::Red());
    EXPECT_EQ(own->GetColor(), before);  // the copy kept the old colour
    // The other direction: a write to the copy must not reach the shared material, where the unset
    // colour still reads black.
    own->SetColor("_Intensity", Color::Green());
    EXPECT_EQ(shared->GetColor("_Intensity"), Color::Black());
}

TEST_F(MaterialTest, CopyKeepsShaderAndEveryProperty) {
    Material m("Sky", ShaderKind::Sky);
    m.SetColor("_ColorTop", Color::Blue());
    m.SetFloat("_Speed", 3);
    m.SetTexture("_MainTex", Texture::White());
    auto c = m.Copy();
    EXPECT_EQ(c->Shader, ShaderKind::Sky);
    EXPECT_EQ(c->GetColor("_ColorTop"), Color::Blue());
    EXPECT_EQ(c->GetFloat("_Speed"), 3.0f);
    EXPECT_EQ(c->GetTexture("_MainTex"), Texture::White());
    // A copy needs an id of its own, or code that tells materials apart by Id(), as the recording
    // backend does, would take the two for one.
    EXPECT_NE(c->Id(), m.Id());
}

TEST_F(MaterialTest, JsonFillsPropertiesAndReportsBadOnes) {
    Material m("FromJson");
    LogCapture log;
    // The bad entries stand beside good ones, and each costs only its own property. A colour of
    // three numbers gets alpha 1, while an array holding a string and an empty object are reported
    // by name.
    Materials::ApplyJson(m, R"({"shader":"Unlit","_Color":[0.5,0.5,0.5],"_Intensity":[1,0,0,1],
                                "_Speed":2,"_Bad":[1,"x",3],"_Worse":{}})",
                         "test.json");
    EXPECT_EQ(m.Shader, ShaderKind::Unlit);
    EXPECT_EQ(m.GetColor(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(m.GetColor("_Intensity"), Color::Red());
    EXPECT_EQ(m.GetFloat("_Speed"), 2.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "_Bad"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "_Worse"), 1);

    // A second capture counts the lines of the broken text alone. The material still holds the
    // values set above, so the last check shows that a failed parse changes nothing.
    LogCapture log2;
    Materials::ApplyJson(m, "{not json", "broken.json");
    EXPECT_EQ(log2.Count(LogLevel::Error, "broken.json"), 1);
    EXPECT_EQ(m.GetColor(), Color(0.5f, 0.5f, 0.5f, 1));  // unchanged
}

}  // namespace
