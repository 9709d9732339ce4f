#include "game/tools/ScreenBot.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/progression/ChestRoomController.h"
#include "game/progression/RewardManager.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/ChestRoomPage.h"
#include "game/screens/FinishBonusLevelPage.h"
#include "game/screens/FinishPage.h"
#include "game/screens/GamePage.h"
#include "game/screens/LoosePage.h"
#include "game/screens/PageManager.h"
#include "game/screens/PlaceholderPages.h"
#include "game/screens/RevivePage.h"
#include "game/screens/RewardPage.h"
#include "game/screens/ShopDownStateChanger.h"
#include "game/screens/ShopPage.h"
#include "game/screens/UnlockRandom.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerMover.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/CrusheblPlatform.h"
#include "game/world/LayerHelper.h"
#include "game/world/Level.h"
#include "game/world/Pendulum.h"
#include "game/world/Platform.h"
#include "game/world/Road.h"
#include "game/world/RotatableCiller.h"
#include "game/world/SlidingObsticle.h"

namespace {

const SneakersParent* PlayerWalker() {
    const auto& players = GameController::PlayerSneakerParents();
    return players.empty() ? nullptr : players.front().Get();
}

// Whether both sneakers of the player's walker stand (no step under way).
bool PlayerStanding() {
    const SneakersParent* w = PlayerWalker();
    if (!w || w->WaitDead) return false;
    const Sneaker* l = w->_leftSneaker.Get();
    const Sneaker* r = w->_rightSneaker.Get();
    return l && r && l->SneakerMover && r->SneakerMover && l->SneakerMover->IsCanMove() &&
           r->SneakerMover->IsCanMove();
}

// A node of the shop's panel, or of the game screen ("Screens/<page>/<path>").
GameObject* ScreenNode(const char* path) {
    GameObject* root = Scene::Find("Screens");
    Transform* t = root ? root->GetTransform()->Find(path) : nullptr;
    return t ? t->GetGameObject() : nullptr;
}

GameObject* ShopNode(const std::string& name) {
    return ScreenNode(("ShopPage/Screen/Middle/Panel/Back/" + name).c_str());
}

// The draw buttons of the shop, one per page.
std::vector<UnlockRandom*> DrawButtons() {
    std::vector<UnlockRandom*> out;
    if (GameObject* page = ScreenNode("ShopPage")) page->GetComponentsInChildren(out, true);
    return out;
}

bool IsUnder(const eng::GameObject* hit, const eng::GameObject* target) {
    for (const eng::Transform* t = hit ? hit->GetTransform() : nullptr; t; t = t->Parent())
        if (t->GetGameObject() == target) return true;
    return false;
}

// The button a player takes on the finish and reward screens: the box when it is
// offered, else the way on; null on other pages or while none is shown.
ButtonScript* EndPageButton(BasePage* page) {
    auto shown = [](ButtonScript* b) { return b && b->GetGameObject()->ActiveInHierarchy(); };
    if (auto* finish = dynamic_cast<FinishPage*>(page)) {
        if (shown(finish->ClaimRewardButton())) return finish->ClaimRewardButton();
        if (shown(finish->NextLevelButton())) return finish->NextLevelButton();
        return shown(finish->NoThanksButton()) ? finish->NoThanksButton() : nullptr;
    }
    if (auto* reward = dynamic_cast<RewardPage*>(page))
        return shown(reward->NextButton()) ? reward->NextButton() : nullptr;
    return nullptr;
}

// A killer along a ray, as the computer walkers' probes see one, but read as a player
// reads it: a rotating killer lying along the lane in its rest leaves the way free, so
// it is no danger until it starts to turn.
bool SeesKiller(Vector3 position, Vector3 direction, float length) {
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(position, direction, length,
                               static_cast<std::uint32_t>(LayerHelper::GetPlatformLayer()), hit))
        return false;
    const eng::Collider* c = hit.GetCollider();
    if (!c || !c->GetGameObject()->HasTag("Killer")) return false;
    const RotatableCiller* rotor = c->GetGameObject()->GetComponentInParent<RotatableCiller>();
    return !rotor || !(rotor->SecondsAtRest() > 0);
}

}  // namespace

std::optional<BotProfile> ParseBotProfile(std::string_view name) {
    if (name == "ideal") return BotProfile::Ideal;
    if (name == "human") return BotProfile::Human;
    if (name == "hold") return BotProfile::Hold;
    return std::nullopt;
}

const char* BotProfileName(BotProfile profile) {
    switch (profile) {
        case BotProfile::Human:
            return "human";
        case BotProfile::Hold:
            return "hold";
        case BotProfile::Ideal:
            break;
    }
    return "ideal";
}

bool ScreenBot::DangerAhead(bool ownCracks, bool probes) {
    const SneakersParent* w = PlayerWalker();
    if (!w || w->WaitDead) return false;
    const Sneaker* ls = w->_leftSneaker.Get();
    const Sneaker* rs = w->_rightSneaker.Get();
    if (!ls || !rs) return false;
    const Transform* lt = ls->GetTransform();
    const Vector3 pl = lt->Position() + Vector3::Up();
    const Vector3 pr = rs->GetTransform()->Position() + Vector3::Up();
    const Vector3 r = lt->Right(), f = lt->Forward(), u = lt->Up();
    // A killer where the next steps go: the computer walkers' forward probes.
    const Vector3 ru = (r + u).Normalized();
    const Vector3 rf2 = (r + f / 2.0f).Normalized(), rb2 = (r - f / 2.0f).Normalized();
    if (probes) {
        const auto& sees = SeesKiller;
        // A killer over or beside the walker already: standing still is worse, step on.
        if (sees(pl, -u, 2) || sees(pr, -u, 2) || sees(pl, f, 5) || sees(pr, -f, 5) ||
            sees(pr, u, 10) || sees(pl, u, 10))
            return false;
        if (sees(pr, ru, 4) || sees(pl, ru, 4) || sees(pl, r, 4) || sees(pr, r, 4) ||
            sees(pl, rf2, 3.5f) || sees(pr, rb2, 3.5f))
            return true;
    }
    // A gap: a crumbling platform ahead that is cracked or has fallen.
    const Vector3 at = (ls->Position() + rs->Position()) * 0.5f;
    for (const Ref<Road>& road : LevelGenerator::PlayerRoads) {
        if (!road) continue;
        const auto& list = road->Platforms;
        for (std::size_t i = 1; i + 1 < list.size(); ++i) {
            const auto* c = dynamic_cast<const CrusheblPlatform*>(list[i].Get());
            if (!c || !list[i - 1] || !list[i + 1]) continue;
            // Parked away while collapsed: it stood between its neighbours.
            const bool fallen = c->SlotPoint().y > 50.0f;
            const float x = fallen
                                ? (list[i - 1]->SlotPoint().x + list[i + 1]->SlotPoint().x) * 0.5f
                                : c->SlotPoint().x;
            const float ahead = x - at.x;
            // The leading sneaker's own platform cracks under it: the next step goes past.
            if (!ownCracks && !fallen &&
                (std::fabs(x - ls->Position().x) < 0.7f || std::fabs(x - rs->Position().x) < 0.7f))
                continue;
            if (ahead > 0.3f && ahead < kLookAhead &&
                (fallen || c->IsReadyDead() || c->IsCollapsing()))
                return true;
        }
    }
    return false;
}

bool ScreenBot::IdealDangerAhead() {
    const SneakersParent* w = PlayerWalker();
    const Level* level = LevelGenerator::CurrentLevel.Get();
    if (!w || w->WaitDead || !level) {
        _goingPast = nullptr;
        return false;
    }
    // Found anew for every race and level, and whenever one of them has gone (a level
    // change in the race flow's own time).
    auto gone = [](const auto& list) {
        return std::any_of(list.begin(), list.end(), [](const auto& r) { return !r; });
    };
    if (_trapsOf.Get() != level || gone(_sliding) || gone(_rotors) || gone(_pendulums)) {
        _trapsOf = LevelGenerator::CurrentLevel;
        std::vector<SlidingObsticle*> sliding;
        std::vector<RotatableCiller*> rotors;
        std::vector<Pendulum*> pendulums;
        level->GetGameObject()->GetComponentsInChildren(sliding, true);
        level->GetGameObject()->GetComponentsInChildren(rotors, true);
        level->GetGameObject()->GetComponentsInChildren(pendulums, true);
        _sliding.assign(sliding.begin(), sliding.end());
        _rotors.assign(rotors.begin(), rotors.end());
        _pendulums.assign(pendulums.begin(), pendulums.end());
    }
    const Sneaker* ls = w->_leftSneaker.Get();
    const Sneaker* rs = w->_rightSneaker.Get();
    if (!ls || !rs) return false;
    const Vector3 f = ls->GetTransform()->Right();  // along the lane
    const Vector3 l = ls->Position(), r = rs->Position();
    // Measured from the leading sneaker: a trap it already stands on is stepped past.
    const Vector3 at = (l.x * f.x + l.z * f.z) > (r.x * f.x + r.z * f.z) ? l : r;
    // A trap on the way, not yet under a sneaker, that strikes before the walker is past;
    // once it sets off past one in its rest, it goes on (stopping halfway is the danger).
    bool stop = false, committed = false;
    const void* nearest = nullptr;
    float nearestAhead = kTrapLookAhead;
    auto look = [&](const void* trap, const Vector3& where, float atRest, float rest) {
        const Vector3 d = where - at;
        const float ahead = d.x * f.x + d.z * f.z;
        const float side = std::fabs(d.z * f.x - d.x * f.z);
        if (side >= 1.75f || ahead <= 0.5f || ahead >= kTrapLookAhead) {
            if (trap == _goingPast && ahead <= 0.5f) _goingPast = nullptr;  // past it
            return;
        }
        if (trap == _goingPast) {
            committed = true;
            return;
        }
        // Seconds until the walker would be past it, at a brisk walk, and a margin.
        // From far off a rest may be too short to be past in: it sets off at a rest's start.
        const float past =
            std::min(kPassMargin + (ahead + 1.5f) / kWalkSpeed, rest - kFrameSeconds * 2);
        if (atRest < past) stop = true;
        if (ahead < nearestAhead) {
            nearestAhead = ahead;
            nearest = atRest < past ? nullptr : trap;
        }
    };
    for (const Ref<SlidingObsticle>& s : _sliding)
        if (const SlidingObsticle* o = s.Get())
            look(o, o->FinishPosition(), o->SecondsAtRest(), o->RestSeconds());
    for (const Ref<RotatableCiller>& rotor : _rotors)
        if (const RotatableCiller* o = rotor.Get())
            look(o, o->GetTransform()->Position(), o->SecondsAtRest(), o->RestSeconds());
    for (const Ref<Pendulum>& p : _pendulums)
        if (const Pendulum* o = p.Get())
            look(o, o->GetTransform()->Position(), o->SecondsAtRest(), o->RestSeconds());
    // Halfway past one trap it does not stop for the next: it would stop inside the first.
    if (stop && !committed) return true;
    if (nearest && !committed) _goingPast = nearest;
    // It knows every killer's beat, so it needs no probe; a gap it still looks for.
    return DangerAhead(false, false);
}

bool ScreenBot::HumanWantsPress() {
    ++_raceFrame;
    const bool now = DangerAhead();
    if (now != _lastDanger) {
        std::uniform_int_distribution<int> delay(kReactMinFrames, kReactMaxFrames);
        _seen.push_back({_raceFrame + delay(_rng), now});
        _lastDanger = now;
    }
    while (!_seen.empty() && _seen.front().due <= _raceFrame) {
        const bool danger = _seen.front().danger;
        _seen.pop_front();
        if (danger && !_actDanger) {
            // Now and then a danger is judged harmless and stepped into.
            _missed = std::uniform_real_distribution<float>(0, 1)(_rng) < kMissChance;
            _waiting = 0;
        }
        _actDanger = danger;
    }
    if (_hesitating > 0) {
        --_hesitating;
        return false;
    }
    if (!_actDanger || _missed) {
        if (std::uniform_real_distribution<float>(0, 1)(_rng) < kHesitateChance)
            _hesitating =
                std::uniform_int_distribution<int>(kHesitateMinFrames, kHesitateMaxFrames)(_rng);
        return true;
    }
    // A person does not wait for ever: after a while the press comes back.
    return ++_waiting > kPatienceFrames;
}

bool ScreenBot::PressOn(const eng::GameObject* target) {
    const eng::AnchoredRect* rect = target ? target->GetComponent<eng::AnchoredRect>() : nullptr;
    if (!rect || !target->ActiveInHierarchy()) return false;
    eng::Vector2 corners[4];
    rect->GetScreenCorners(corners);
    const eng::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    // A finger that is up hovers nothing, so the UI keeps last frame's layout: lay it
    // out anew to see the screen as it is drawn now.
    eng::UiSystem::BuildFrame();
    bool interactable = false;
    // As a person would: only what is drawn there and takes the press.
    if (!IsUnder(eng::UiSystem::Raycast(centre, &interactable), target) || !interactable)
        return false;
    _at = centre;
    eng::Input::InjectMove(centre);
    eng::Input::InjectPointer(true, centre, true);
    _held = true;
    _heldFrames = 0;
    return true;
}

void ScreenBot::Release() {
    if (!_held) return;
    eng::Input::InjectPointer(false, _at, true);
    _held = false;
    _clicking = false;
    _standing = 0;
}

void ScreenBot::ChestRoom(ChestRoomPage* room) {
    if (_held) {
        Release();
        return;
    }
    if (++_looking < kReadFrames / 2) return;
    auto press = [this](ButtonScript* b) {
        if (!b || !b->IsEnabled() || !PressOn(b->GetGameObject())) return false;
        _clicking = true;
        _looking = 0;
        return true;
    };
    if (ChestRoomItem::IsRewardReady && ChestRoomController::CountKeys() > 0) {
        for (const Ref<ChestRoomItem>& ref : room->Items()) {
            ChestRoomItem* item = ref.Get();
            if (item && item->MyState() == ChestRoomItem::State::Close && press(item->Button())) {
                ++_chestsOpened;
                return;
            }
        }
    }
    if (press(room->NextButton())) return;
    // The offer of more keys is left; the no-thanks once it can be read.
    const eng::UiGroup* noThanks = room->NoThanks();
    if (noThanks && noThanks->GetGameObject()->ActiveInHierarchy() && noThanks->Alpha >= 0.5f)
        press(room->NoThanksButton());
}

void ScreenBot::BeforeFrame() {
    if (_clicking) {  // the release that clicks the button pressed last frame
        Release();
        ++_buttonClicks;
        return;
    }
    BasePage* page = PageManager::OpenedPage();
    if (auto* game = dynamic_cast<GamePage*>(page)) {
        if (GameController::IsGameStarted()) {
            if (!_walk) {
                Release();
                return;
            }
            if (_holdOff > 0) {
                --_holdOff;
                Release();
                return;
            }
            const bool press = _profile == BotProfile::Human   ? HumanWantsPress()
                               : _profile == BotProfile::Ideal ? !IdealDangerAhead()
                                                               : true;
            if (!press) {
                Release();
                return;
            }
            if (!_held) {
                if (TapToStartArea* area = game->StartTapArea()) PressOn(area->GetGameObject());
                return;
            }
            ++_heldFrames;
            _standing = PlayerStanding() ? _standing + 1 : 0;
            if (_standing >= kStallFrames) Release();  // a fresh press steps again
            return;
        }
        // Waiting: press the tap area once the page takes taps. No danger is in mind yet.
        _seen.clear();
        _lastDanger = _actDanger = _missed = false;
        _hesitating = 0;
        // The level may be new (a new one can take the old one's place): look it over anew.
        _trapsOf.Reset();
        _goingPast = nullptr;
        if (_held) {
            if (++_heldFrames >= kRetryFrames) Release();
            return;
        }
        // With crystals for a draw, a look into the shop first (once per waiting screen).
        if (!_shopVisited && !game->StartDelay() && ShopHasDraw()) {
            if (GameObject* shop = ScreenNode("GamePage/ShopButton"); shop && PressOn(shop)) {
                _clicking = true;
                _drawsThisVisit = 0;
                return;
            }
        }
        TapToStartArea* area = game->StartTapArea();
        if (area && !game->StartDelay() && PressOn(area->GetGameObject())) {
            ++_startTaps;
            _shopVisited = false;  // the next waiting screen may visit again
        }
        return;
    }
    if (auto* shop = dynamic_cast<ShopPage*>(page)) {
        if (_held) {
            Release();
            return;
        }
        InShop(*shop);
        return;
    }
    if (auto* room = dynamic_cast<ChestRoomPage*>(page)) {
        ChestRoom(room);
        return;
    }
    if (ButtonScript* button = EndPageButton(page)) {
        if (_held) {
            Release();
            return;
        }
        // A player reads the screen a moment before taking its button.
        _readFrames = button == _reading && button->IsEnabled() ? _readFrames + 1 : 0;
        _reading = button;
        if (_readFrames >= kReadFrames && PressOn(button->GetGameObject())) {
            _clicking = true;
            _readFrames = 0;
        }
        return;
    }
    ButtonScript* button = ButtonToPress(page);
    if (_held || !button) {
        Release();
        return;
    }
    if (++_looking < kReadFrames) return;
    if (button->IsEnabled() && PressOn(button->GetGameObject())) {
        _clicking = true;
        _looking = 0;
    }
}

ButtonScript* ScreenBot::ButtonToPress(BasePage* page) {
    if (page != _lastPage.Get()) {
        _lastPage = page;
        _looking = 0;
        // Every other revive offer is taken, the rest are declined.
        if (dynamic_cast<RevivePage*>(page)) _takeRevive = (_reviveOffers++ % 2) == 0;
    }
    if (auto* other = dynamic_cast<PlaceholderPage*>(page)) return other->MainButton();
    if (auto* bonus = dynamic_cast<FinishBonusLevelPage*>(page)) {
        // The x5 as soon as it takes presses; the plain claim only if x5 is missing.
        ButtonScript* x5 = bonus->ClaimX5Button();
        return x5 ? x5 : bonus->ClaimButton();
    }
    if (auto* revive = dynamic_cast<RevivePage*>(page))
        return _takeRevive ? revive->ReviveButton() : revive->NoThanksButton();
    if (auto* loose = dynamic_cast<LoosePage*>(page)) return loose->ContinueButton();
    return nullptr;
}

bool ScreenBot::Drawing() const {
    return static_cast<bool>(_drawing);
}

bool ScreenBot::ShopHasDraw() {
    for (const UnlockRandom* u : DrawButtons())
        if (u->IsUnlockReady()) return true;
    return false;
}

void ScreenBot::InShop(ShopPage& shop) {
    if (shop.IsSliding()) return;  // the buttons move under the finger
    if (UnlockRandom* drawing = _drawing.Get()) {
        if (drawing->IsDrawRunning()) return;  // presses would be ignored: watch the flashes
        ShopDraw& d = _draws.back();
        if (PlayerData::CountСrystals() == d.before) {
            _draws.pop_back();  // the press did not reach the button: try again
            --_drawsThisVisit;
        } else {
            d.after = PlayerData::CountСrystals();
            d.prize = drawing->Prize();
            d.unlocked = RewardManager::IsRewardUnlocked(d.prize);
        }
        _drawing.Reset();
    }
    eng::PageView* view = shop.PageView();
    if (!view || !view->IsSettled()) return;
    // The page shown: its panel's draw button.
    UnlockRandom* here = nullptr;
    if (auto* down = shop.GetGameObject()->GetComponentInChildren<ShopDownStateChanger>())
        if (GameObject* panel = down->CurrentState())
            here = panel->GetComponentInChildren<UnlockRandom>();
    ButtonScript* drawButton =
        here ? here->GetGameObject()->GetComponentInChildren<ButtonScript>() : nullptr;
    if (_drawsThisVisit == 0 && here && here->IsUnlockReady()) {
        // Wait for the button to have popped in and the bottom panel to have grown.
        if (!drawButton || !drawButton->IsEnabled() ||
            here->GetTransform()->LocalScale().x < 0.999f)
            return;
        if (PressOn(drawButton->GetGameObject())) {
            ShopDraw d;
            d.level = PlayerData::CurrentLevel();
            d.cost = here->UnlockRandomCost();
            d.before = PlayerData::CountСrystals();
            _draws.push_back(d);
            _drawing = here;
            ++_drawsThisVisit;
            _clicking = true;
        }
        return;
    }
    // No draw here: a page further on may have one; else out.
    if (_drawsThisVisit == 0 && ShopHasDraw() && view->CurrentPage() + 1 < view->PageCount())
        if (GameObject* right = ShopNode("RightButton"); right && PressOn(right)) {
            _clicking = true;
            return;
        }
    if (shop.IsClosing()) return;  // the panel slides away
    if (GameObject* close = ShopNode("CloseButton"); close && PressOn(close)) {
        _clicking = true;
        _shopVisited = true;
    }
}
