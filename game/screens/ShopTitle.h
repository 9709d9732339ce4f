#pragma once
// The shop's page title: a label on a coloured back that shrinks away and comes back
// with the message and colour of the page turned to.
#include <map>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/config/EngineTypes.h"
#include "game/screens/ShopPageState.h"

class ShopPage;

/// The title of one page. Authored.
struct DataShopTitle {
    ::ShopPageState ShopPageState = ::ShopPageState::REGULAR;
    std::string Message;           // the title shown
    eng::Color Color{1, 1, 1, 1};  // the title's back

    static void Reflect(FieldList<DataShopTitle>& f) {
        f.Field("ShopPageState", &DataShopTitle::ShopPageState)
            .Field("Message", &DataShopTitle::Message)
            .Field("Color", &DataShopTitle::Color);
    }
};

class ShopTitle final : public Component {
public:
    const char* TypeName() const override { return "ShopTitle"; }
    static void Reflect(FieldList<ShopTitle>& f);

    /// The entries by page, as filled at creation.
    const std::map<::ShopPageState, DataShopTitle>& ShopTitles() const { return _shopTitles; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ChangeState(ShopPageState state);

    Ref<ShopPage> _shopPage;
    std::vector<DataShopTitle> _data;
    Ref<eng::Image> _backgroundImage;
    Ref<eng::Text> _title;
    float _animationTime = 1.0f;  // seconds, shrink and grow together
    float _cashAnimationTime = 0.5f;
    std::map<::ShopPageState, DataShopTitle> _shopTitles;
    eng::Sequence _changeState;
    Subscription _pageChanged;
};

/// Fills map from data in order up to the first page already present (one error line).
template <class Entry, class Value, class Get>
void FillShopMap(const std::vector<Entry>& data, std::map<ShopPageState, Value>& map, Get get) {
    for (const Entry& e : data) {
        if (map.count(e.ShopPageState)) {
            Log::Error(" Ключ уже есть в списке " + ShopPageStateName(e.ShopPageState));
            return;
        }
        map.emplace(e.ShopPageState, get(e));
    }
}
