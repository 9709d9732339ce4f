#pragma once
// Shows a sneaker model on the sneaker's visible child: the player's selected sneaker
// (following the shop) or, through the sneaker, a computer walker's drawn model. A
// reward's Mesh names a model template; each model is built once per sneaker and kept
// hidden when not worn, so re-dressing a pooled sneaker costs no copy. The material of
// the model's upper is this sneaker's own copy, which carries its emission colour.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "game/config/EngineTypes.h"
#include "game/config/RewardKey.h"

class Sneaker;
class Reward;

class SneakerVisibleChanger final : public Component {
public:
    const char* TypeName() const override { return "SneakerVisibleChanger"; }
    static void Reflect(FieldList<SneakerVisibleChanger>& f);

    /// Whether it follows PlayerData.SneakerSelectedChanged.
    bool IsSubscribe = false;

    /// Handler of PlayerData.SneakerSelectedChanged: dresses a player's sneaker.
    void SelectedSneakerChanged(RewardKey key);
    /// Taken from the pool: the first-frame step, then the player's sneaker at once.
    void OnGetInPool();
    /// Puts the reward's model (and texture, when one ships) on; false when it has none.
    bool ShowModel(const Reward& reward);
    /// The model template worn ("" before any).
    const std::string& CurrentModel() const { return _currentModel; }
    /// The worn model's own material copies (those the emission tints).
    const std::vector<std::shared_ptr<eng::Material>>& CurrentMaterials() const;
    /// Writes the "_Intensity" colour of the worn model (kept for the next model too).
    void SetIntensity(Color color);
    Color Intensity() const { return _intensity; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The sneaker this switcher dresses.
    Ref<::Sneaker> _sneaker;

private:
    struct Model {
        std::string name;
        Ref<GameObject> object;
        std::vector<std::shared_ptr<eng::Material>> materials;  // own copies
    };
    void FirstFrameApply();
    void ApplyUnconditionally(RewardKey key);
    Model* Build(const std::string& name);

    Ref<Transform> _meshFilter;  // the node the models hang under
    std::vector<Model> _models;
    int _current = -1;
    std::string _currentModel;
    Color _intensity{0, 0, 0, 1};
    Subscription _sneakerSelectedChanged;  // while IsSubscribe
};
