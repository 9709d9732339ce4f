/*
 * Runs one walker from pool to pool: two sneakers are tied to each other and to a body by joints,
 * bound to a road with a step controller and a booster, and joined by a line redrawn each frame.
 * OnGetInPool has to come before InitMyRoad, because the controller is made on the sneakers and
 * booster the fields hold at that moment. Changes of the pressed state pick the rear sneaker,
 * while the frame update also times a walker with no platform under it and passes it to the death
 * flow. SpawnPlain fills the same fields without the pool.
 */
#include "game/walkers/SneakersParent.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "game/core/ApplicationObserver.h"
#include "game/core/GameController.h"
#include "game/core/LevelGenerator.h"
#include "game/core/PlayerData.h"
#include "game/core/PoolObjects.h"
#include "game/progression/RewardManager.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/ColliderChanger.h"
#include "game/walkers/Line.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakerAnimator.h"
#include "game/walkers/SneakerMover.h"
#include "game/world/Platform.h"
#include "game/world/Road.h"
#include "game/world/StartPlatform.h"
#include "game/world/VisibleController.h"

HOPLANE_REGISTER_COMPONENT(SneakersParent)

namespace {

// The sneakers start one unit apart across the lane, at z 0.5 and -0.5.
const Vector3 kLeftLocal{0, 0, 0.5f};
const Vector3 kRightLocal{0, 0, -0.5f};
const Vector3 kLineContainerLocal{0, 0.6f, 0.25f};
// Each anchor points toward the other sneaker. With both unrotated at scale 1, the left one lies
// at z 0.5 - 0.5 = 0 and the right one at -0.5 + 0.5 = 0, so the two springs meet on the walker's
// midline.
const Vector3 kLeftSpringAnchor{0, 0.5f, -0.5f};
const Vector3 kRightSpringAnchor{0, 0.5f, 0.5f};

// Null at any link of the chain gives null, so callers test just the result.
Transform* AnimationOf(const Sneaker* s) {
    const SneakerAnimator* a = s ? s->SneakerAnimator.Get() : nullptr;
    return a ? a->AnimationTransform.Get() : nullptr;
}

// Every renderer below root drawn with `original` draws with `copy` instead.
void ShareMaterial(GameObject* root, const std::shared_ptr<eng::Material>& original,
                   const std::shared_ptr<eng::Material>& copy) {
    // Without an original there is nothing to match by; going on would hand the copy to each
    // renderer whose own material is null.
    if (!root || !original) return;
    std::vector<eng::MeshRenderer*> renderers;
    root->GetComponentsInChildren(renderers, true);
    for (eng::MeshRenderer* r : renderers)
        if (r->SharedMaterial() == original) r->SetSharedMaterial(copy);
    std::vector<eng::LineRenderer*> lines;
    root->GetComponentsInChildren(lines, true);
    for (eng::LineRenderer* l : lines)
        if (l->SharedMaterial == original) l->SharedMaterial = copy;
}

}  // namespace

// The strings repeat the members' own spelling, odd ones included, so a member and its string have
// to be renamed together. The dead detector is registered with its type's name, as the header only
// forward-declares that class.
void SneakersParent::Reflect(FieldList<SneakersParent>& f) {
    f.Field("_leftSneaker", &SneakersParent::_leftSneaker)
        .Field("_rightSneaker", &SneakersParent::_rightSneaker)
        .RefByName("_gouseBodyDeadDetector", &SneakersParent::_gouseBodyDeadDetector,
                   "GouseBodyDeadDetector")
        .Field("_baseEmissionColor", &SneakersParent::_baseEmissionColor)
        .Field("_deadEmissionColor", &SneakersParent::_deadEmissionColor)
        .Field("_currentSelectedTransform", &SneakersParent::_currentSelectedTransform)
        .Field("_gouseRenrerer", &SneakersParent::_gouseRenrerer)
        .Field("_boyRenrerer", &SneakersParent::_boyRenrerer)
        .Field("_leftLeng", &SneakersParent::_leftLeng)
        .Field("_rightLeng", &SneakersParent::_rightLeng)
        .Field("_leftSpringJoin", &SneakersParent::_leftSpringJoin)
        .Field("_rightSpringJoin", &SneakersParent::_rightSpringJoin)
        .Field("_gouseSpringLeft", &SneakersParent::_gouseSpringLeft)
        .Field("_gouseSpringRight", &SneakersParent::_gouseSpringRight)
        .Field("_gouseGO", &SneakersParent::_gouseGO)
        .Field("_gouseLine", &SneakersParent::_gouseLine)
        .Field("_gouseBody", &SneakersParent::_gouseBody)
        .Field("_boySpringLeft", &SneakersParent::_boySpringLeft)
        .Field("_boySpringRight", &SneakersParent::_boySpringRight)
        .Field("_boyGO", &SneakersParent::_boyGO)
        .Field("_boyLine", &SneakersParent::_boyLine)
        .Field("_leftHand", &SneakersParent::_leftHand)
        .Field("_rightHand", &SneakersParent::_rightHand)
        .Field("_leftLine", &SneakersParent::_leftLine)
        .Field("_rightLine", &SneakersParent::_rightLine)
        .Field("_leftToGouse", &SneakersParent::_leftToGouse)
        .Field("_rightToGouse", &SneakersParent::_rightToGouse)
        .Field("_mainLine", &SneakersParent::_mainLine)
        .Field("_startLineLeft", &SneakersParent::_startLineLeft)
        .Field("_endLineLeft", &SneakersParent::_endLineLeft)
        .Field("_startLineRight", &SneakersParent::_startLineRight)
        .Field("_endLineRight", &SneakersParent::_endLineRight)
        .Field("_lisesObjects", &SneakersParent::_lisesObjects);
}

namespace {

// A walker in the race keeps the edibles near its sneakers animated, once for each time
// it is listed (a walker out of the race, in the pool or waiting, reaches nothing).
void AddReach(const SneakersParent& walker, VisibleController::SneakerReach& reach) {
    // Compares by address, so the count is 0 for a walker in neither list and 2 for one listed
    // twice; its sneakers' x positions are then added twice.
    auto listed = [&walker](const std::vector<Ref<SneakersParent>>& list) {
        return std::count_if(list.begin(), list.end(), [&walker](const Ref<SneakersParent>& r) {
            return r.Get() == &walker;
        });
    };
    for (auto n = listed(GameController::PlayerSneakerParents()) +
                  listed(GameController::AiSneakerParents());
         n > 0; --n)
        for (const Sneaker* s : {walker._leftSneaker.Get(), walker._rightSneaker.Get()})
            if (s) reach.Add(s->GetTransform()->Position().x);
}

}  // namespace

// Subscribes for the walker's life and gives each body its own material. The original pointer is
// read before the renderer is switched to the copy, because ShareMaterial finds the other users of
// that material by comparing with it.
void SneakersParent::Awake() {
    _monoUpdate = ApplicationObserver::MonoUpdate.Listen(this, &SneakersParent::MonoUpdate);
    _measureReach = VisibleController::MeasureReach.Listen(
        [this](VisibleController::SneakerReach& reach) { AddReach(*this, reach); });
    _sneakerSelectedChanged =
        PlayerData::SneakerSelectedChanged.Listen(this, &SneakersParent::SelectedSneakerChanged);
    IsSubscribe = true;
    // Own copies of the body materials: each walker wears its road's colours.
    if (eng::MeshRenderer* goose = _gouseRenrerer.Get()) {
        const std::shared_ptr<eng::Material> original = goose->SharedMaterial();
        // A renderer without a material still gets a fresh one, so InitMyRoad has something to
        // colour.
        _gouseMaterial = original ? original->Copy() : std::make_shared<eng::Material>();
        _gouseMaterial->SetColor(Intensity, _baseEmissionColor);
        goose->SetSharedMaterial(_gouseMaterial);
        ShareMaterial(_gouseGO.Get(), original, _gouseMaterial);
    }
    if (eng::MeshRenderer* boy = _boyRenrerer.Get()) {
        const std::shared_ptr<eng::Material> original = boy->SharedMaterial();
        _boyMaterial = original ? original->Copy() : std::make_shared<eng::Material>();
        boy->SetSharedMaterial(_boyMaterial);
        // Hands and arms take the copy whatever they were drawn with before; ShareMaterial below
        // reaches only parts that used the body's original material.
        for (eng::MeshRenderer* hand : {_leftHand.Get(), _rightHand.Get()})
            if (hand) hand->SetSharedMaterial(_boyMaterial);
        for (eng::LineRenderer* arm : {_leftLine.Get(), _rightLine.Get()})
            if (arm) arm->SharedMaterial = _boyMaterial;
        ShareMaterial(_boyGO.Get(), original, _boyMaterial);
    }
}

void SneakersParent::Start() {
    SelectedSneakerChanged(PlayerData::SneakerSelected());
    CheckConfig();
}

void SneakersParent::OnDestroy() {
    _gouseMaterial.reset();
    _boyMaterial.reset();
    if (baseMovementController) baseMovementController->Destroy();
    baseMovementController.reset();
    if (!_plain) return;
    // A plain walker's booster and sneakers are its own.
    if (MyBoosterController) MyBoosterController->Destroy();
    MyBoosterController.reset();
    for (Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()})
        if (s) Scene::Destroy(s->GetGameObject());
}

void SneakersParent::OnGetInPool() {
    // Held only while the walker is out of the pool; OnReturnToPool drops it, so a parked walker
    // does not react to presses.
    _isClickedChanged =
        ApplicationObserver::IsClickedChanged.Listen(this, &SneakersParent::IsClickedChanged);
    Transform* self = GetTransform();
    Sneaker* left = PoolObjects::Get<Sneaker>(self, kLeftLocal);
    if (left) {
        // One sneaker model serves both feet: a z scale of -1 mirrors it for the left. Only z is
        // written, so the model's other two scales survive.
        if (Transform* flip = left->Flip.Get()) {
            Vector3 s = flip->LocalScale();
            s.z = -1.0f;
            flip->SetLocalScale(s);
        }
        if (Transform* line = left->LineContainer.Get())
            line->SetLocalPosition(kLineContainerLocal);
    }
    Sneaker* right = PoolObjects::Get<Sneaker>(self, kRightLocal);
    if (right) {
        // A pooled sneaker may have been a left one before.
        if (Transform* flip = right->Flip.Get()) {
            Vector3 s = flip->LocalScale();
            s.z = 1.0f;
            flip->SetLocalScale(s);
        }
        if (Transform* line = right->LineContainer.Get())
            line->SetLocalPosition(kLineContainerLocal);
    }
    _leftSneaker = left;
    _rightSneaker = right;
    // Each spring is connected to the other sneaker's body, which needs both; with one missing,
    // neither is touched.
    if (left && right) {
        if (eng::SpringJoint* spring = left->SpringJoint.Get()) {
            spring->Anchor = kLeftSpringAnchor;
            spring->ConnectedBody = right->RigidBody;
        }
        if (eng::SpringJoint* spring = right->SpringJoint.Get()) {
            spring->Anchor = kRightSpringAnchor;
            spring->ConnectedBody = left->RigidBody;
        }
    }
    _inPool = false;
    _onNothingTime = 0;
    SpawnLines();
    // Until the first change of the pressed state there is no comparison of positions to go by, so
    // the left sneaker is the one to step.
    _sneakerToStep = left;
    // Works on the fields, so it has to follow their assignment above; a pooled sneaker can still
    // carry speed, scale or rotation from its last use.
    StopBoots();
    // A booster made by OnPrepareInPool is kept for this one spawn. The flag is cleared right
    // after, so taking the same walker again destroys the old booster and makes a new one.
    if (!_boosterPrepared) {
        if (MyBoosterController) MyBoosterController->Destroy();
        MyBoosterController = BoosterController::Create();
    }
    _boosterPrepared = false;
    if (right) right->ChangeParent(this);
    if (left) left->ChangeParent(this);
    for (Sneaker* s : {left, right})
        if (s) s->SetEmission(_baseEmissionColor);
    if (left && right) {
        if (_leftLeng && _rightLeng) {
            _leftLeng->ConnectedBody = left->RigidBody;
            _rightLeng->ConnectedBody = right->RigidBody;
        }
        // Ties the body joints chosen so far. CheckConfig below may choose others by Model and
        // ties those itself, but with no body model it returns before tying.
        TieBody(_leftSpringJoin.Get(), _rightSpringJoin.Get());
    }
    CheckConfig();
    // SneakerMover::Stop kills the move without writing this flag itself. A sneaker released in
    // mid-step could otherwise come back with IsCanMove false.
    for (Sneaker* s : {left, right})
        if (s && s->SneakerMover) s->SneakerMover->IsJumping = false;
}

// Reached from both OnPrepareInPool and OnGetInPool; the check on each spawned line makes the
// second call add nothing. An unset template simply gives no line.
void SneakersParent::SpawnLines() {
    // A copy prepared ahead has its lines already.
    Transform* self = GetTransform();
    if (_leftToGouse && !_spawnedLeftLine)
        if (GameObject* go = Templates::Instantiate(_leftToGouse.tmpl, self))
            _spawnedLeftLine = go->GetComponent<Line>();
    if (_rightToGouse && !_spawnedRightLine)
        if (GameObject* go = Templates::Instantiate(_rightToGouse.tmpl, self))
            _spawnedRightLine = go->GetComponent<Line>();
}

// Does the costly part of a spawn ahead of time. OnGetInPool later finds the lines and the booster
// in place and leaves them alone.
void SneakersParent::OnPrepareInPool() {
    SpawnLines();
    MyBoosterController = BoosterController::Create();
    // Its listeners: the sneakers, the step controller and every apple holder of a lane.
    std::size_t lane = 0;
    // The longest lane of either list sets the size, since it is not known here which road the
    // walker will take. With lanes of 30 and 40 platforms, room is made for 40 + 16 = 56
    // listeners; with no roads, for 16.
    for (const auto* roads : {&LevelGenerator::PlayerRoads, &LevelGenerator::AIRoads})
        for (const Ref<Road>& r : *roads)
            if (const Road* road = r.Get()) lane = std::max(lane, road->Platforms.size());
    MyBoosterController->ReserveListeners(lane + 16);
    _boosterPrepared = true;
    _inPool = true;  // parked until handed out: it draws no lines
    // Its sneakers come under it at a death; its children list has room for them.
    Transform* self = GetTransform();
    self->ReserveChildren(self->Children().size() + 4);
    // Room for the longest line it draws, kept when the count goes back.
    if (eng::LineRenderer* line = _mainLine.Get()) {
        const int count = line->PositionCount();
        line->SetPositionCount(static_cast<int>(LineArray.size()));
        line->SetPositionCount(count);
    }
}

// Does nothing unless both joints and both sneakers exist, so the body is never tied to one side
// only. That also lets CheckConfig run before the sneakers are set.
void SneakersParent::TieBody(eng::SpringJoint* left, eng::SpringJoint* right) {
    Sneaker* l = _leftSneaker.Get();
    Sneaker* r = _rightSneaker.Get();
    if (!left || !right || !l || !r) return;
    left->ConnectedBody = l->RigidBody;
    right->ConnectedBody = r->RigidBody;
}

// Copies the chosen body's anchor and joints into the shared fields that MonoUpdate and
// OnGetInPool read, so neither has to ask which body is worn. It may run again at any time: the
// same Model gives the same result.
void SneakersParent::CheckConfig() {
    GameObject* goose = _gouseGO.Get();
    GameObject* boy = _boyGO.Get();
    switch (Model) {
        case ModelEnum::Gouse:
            _currentSelectedTransform = _gouseLine;
            _leftSpringJoin = _gouseSpringLeft;
            _rightSpringJoin = _gouseSpringRight;
            if (goose) goose->SetActive(true);
            if (boy) boy->SetActive(false);
            break;
        case ModelEnum::Boy:
            _currentSelectedTransform = _boyLine;
            _leftSpringJoin = _boySpringLeft;
            _rightSpringJoin = _boySpringRight;
            if (goose) goose->SetActive(false);
            if (boy) boy->SetActive(true);
            break;
        case ModelEnum::None:
            if (goose) goose->SetActive(false);
            if (boy) boy->SetActive(false);
            // Leaves before TieBody, because without a body there are no joints to tie; the anchor
            // and joint fields keep their earlier values.
            return;
        default:
            return;
    }
    TieBody(_leftSpringJoin.Get(), _rightSpringJoin.Get());
}

// Takes the walker from its previous road, if any, to the new one. The sneakers and the booster
// must already be set. A null road counts as a player's: the walker gets the player's controller
// and selected sneaker but no colours or platforms.
void SneakersParent::InitMyRoad(Road* road) {
    // Platforms of the old road stop following this walker's booster once they can
    // (the platforms' booster link belongs to the pickups).
    if (road) {
        if (_gouseMaterial) _gouseMaterial->SetColor(road->_gouseColor);
        if (_boyMaterial) _boyMaterial->SetColor(road->_boyColor);
    }
    Road* previous = _myRoad.Get();
    // Stored before ChangeMovementController, which passes this field on to the new controller.
    _myRoad = road;
    if (road) road->ResetStateCrushblPlatform();
    const bool isAI = road && road->Type == RoadType::AI;
    ChangeMovementController(isAI);
    IsAI = isAI;
    // The old platforms are released before the new ones are linked. When the walker takes the
    // same road again, the reverse order would leave all its platforms without a booster.
    if (previous)
        for (const Ref<Platform>& p : previous->Platforms)
            if (p) p->ChangeBoosterController(nullptr);
    if (road)
        for (const Ref<Platform>& p : road->Platforms)
            if (p) p->ChangeBoosterController(MyBoosterController);
    Sneaker* left = _leftSneaker.Get();
    Sneaker* right = _rightSneaker.Get();
    RewardKey key;
    if (IsAI) {
        key = road->GetAiERewardType();
        if (right) right->IsAiChanged(key);
        if (left) left->IsAiChanged(key);
        // A computer walker wears its road's reward, so it stops listening; otherwise a choice in
        // the shop would recolour its line. IsSubscribe keeps a repeated call from subscribing
        // twice.
        if (IsSubscribe) {
            _sneakerSelectedChanged.Reset();
            IsSubscribe = false;
        }
    } else {
        for (Sneaker* s : {right, left})
            if (s) s->IsAiChanged(PlayerData::SneakerSelected());
        if (!IsSubscribe) {
            _sneakerSelectedChanged = PlayerData::SneakerSelectedChanged.Listen(
                this, &SneakersParent::SelectedSneakerChanged);
            IsSubscribe = true;
        }
        key = PlayerData::SneakerSelected();
    }
    // Colours the line at once, as the subscription reports only later changes.
    SelectedSneakerChanged(key);
    for (Sneaker* s : {left, right})
        if (s && s->SneakerMover) s->SneakerMover->MyRoad = road;
}

// The old controller is told to Destroy before its memory is freed, and it is gone before the new
// one is made on the same sneakers.
void SneakersParent::ChangeMovementController(bool isAI) {
    if (baseMovementController) baseMovementController->Destroy();
    baseMovementController.reset();
    IsAI = isAI;
    // The old controller is already gone here, so the walker has none. CheckFallOut needs a
    // controller, so it will not time this walker out either.
    if (!MakeController) {
        Log::Error("SneakersParent: no step controller maker is set up; the walker stands");
        return;
    }
    baseMovementController =
        MakeController(isAI, _leftSneaker.Get(), _rightSneaker.Get(), MyBoosterController);
    if (baseMovementController) baseMovementController->SetRoad(_myRoad.Get());
}

void SneakersParent::SelectedSneakerChanged(RewardKey key) {
    // The key is looked up first, so GetReward is asked only for known rewards; an unknown key
    // leaves the line's colours as they are.
    const Reward* reward =
        RewardManager::Rewards().count(key) ? RewardManager::GetReward(key) : nullptr;
    eng::LineRenderer* line = _mainLine.Get();
    if (!line) {
        if (!_plain) Log::Error("Ошибка мидимо тут");  // a plain walker draws no lines
        return;
    }
    if (!reward) return;
    line->StartColor = reward->LineColor();
    line->EndColor = reward->LineColor();
}

// Returns the choice made at the last press or release; it is not worked out again when one
// sneaker passes the other in between.
Sneaker* SneakersParent::GetNextSneakerToStep() const {
    return _sneakerToStep.Get();
}

void SneakersParent::IsClickedChanged() {
    const Sneaker* left = _leftSneaker.Get();
    const Sneaker* right = _rightSneaker.Get();
    if (!left || !right) return;
    // The rear sneaker is the one with the smaller x. With left at 4 and right at 2 the right one
    // is next; at equal x it is the left.
    _sneakerToStep = left->Position().x > right->Position().x ? _rightSneaker : _leftSneaker;
}

// Counts only unbroken time: one frame with a platform under either sneaker, a dead controller, a
// pending respawn or no running race sets the count back to 0.
void SneakersParent::CheckFallOut(float dt) {
    const SneakerMover* left = _leftSneaker ? _leftSneaker->SneakerMover.Get() : nullptr;
    const SneakerMover* right = _rightSneaker ? _rightSneaker->SneakerMover.Get() : nullptr;
    const BaseMovementController* controller = baseMovementController.get();
    const bool onNothing = GameController::IsGameStarted() && !WaitDead && controller &&
                           !controller->IsDead && left && right && !left->MyPlatform &&
                           !right->MyPlatform;
    if (!onNothing) {
        _onNothingTime = 0;
        return;
    }
    _onNothingTime += dt;
    // With frames of 0.5 s the count goes 0.5, 1.0, 1.5, and the third frame ends the wait, since
    // 1.5 is not less than kFallOutTime.
    if (_onNothingTime < kFallOutTime) return;
    // Cleared before the death call, so the next frame does not report the same fall again;
    // another full wait would be needed.
    _onNothingTime = 0;
    // It falls out as into a kill zone: through the race flow's death, respawning at its
    // last checkpoint (on a bonus level the player is offered a revival).
    if (IsAI)
        GameController::AiDead(_leftSneaker.Get(), false, nullptr);
    else
        GameController::Dead(_leftSneaker.Get(), false, nullptr);
}

void SneakersParent::MonoUpdate(float dt) {
    if (_inPool) return;
    CheckFallOut(dt);
    const Sneaker* left = _leftSneaker.Get();
    const Sneaker* right = _rightSneaker.Get();
    const Transform* leftModel = left ? left->LineContainerModel.Get() : nullptr;
    const Transform* rightModel = right ? right->LineContainerModel.Get() : nullptr;
    const Transform* body = _currentSelectedTransform.Get();
    // The line-end bodies are moved by hand to follow the sneakers and the body model. Each is
    // optional, and a missing one is skipped without stopping the rest.
    if (eng::RigidBody* b = _startLineLeft.Get(); b && leftModel)
        b->SetPosition(leftModel->Position());
    if (eng::RigidBody* b = _endLineRight.Get(); b && rightModel)
        b->SetPosition(rightModel->Position());
    if (body) {
        if (eng::RigidBody* b = _endLineLeft.Get()) b->SetPosition(body->Position());
        if (eng::RigidBody* b = _startLineRight.Get()) b->SetPosition(body->Position());
    }
    eng::LineRenderer* line = _mainLine.Get();
    int count = 0;
    if (Model != ModelEnum::None) {
        // With an end missing, the line keeps the points of the last complete frame.
        if (!leftModel || !rightModel || !body) return;
        LineArray[0] = leftModel->Position();
        LineArray[1] = body->Position();
        LineArray[2] = rightModel->Position();
        count = 3;
    } else {
        const Transform* leftRope = left ? left->LineContainer.Get() : nullptr;
        const Transform* rightRope = right ? right->LineContainer.Get() : nullptr;
        // Without a body the rope runs straight from sneaker to sneaker. These writes come after
        // the ones above and so replace them for the two bodies of the left line.
        if (eng::RigidBody* b = _startLineLeft.Get(); b && leftRope)
            b->SetPosition(leftRope->Position());
        if (eng::RigidBody* b = _endLineLeft.Get(); b && rightRope)
            b->SetPosition(rightRope->Position());
        if (!leftRope || !rightRope) return;
        LineArray[0] = leftRope->Position();
        // Fills points 1 to 5 between the two rope ends. A missing rope object is replaced by an
        // even split: with ends at x 0 and 6, the shares 1/6 to 5/6 give 1, 2, 3, 4 and 5.
        for (int i = 0; i < 5; ++i) {
            const Transform* p = i < static_cast<int>(_lisesObjects.size())
                                     ? _lisesObjects[static_cast<std::size_t>(i)].Get()
                                     : nullptr;
            LineArray[static_cast<std::size_t>(i) + 1] =
                p ? p->Position()
                  : Vector3::Lerp(LineArray[0], rightRope->Position(), (i + 1) / 6.0f);
        }
        LineArray[6] = rightRope->Position();
        count = 7;
    }
    // Only the first count points are passed on, so entries left from a longer line are not drawn.
    if (line) line->SetPositions(LineArray.data(), count);
}

void SneakersParent::StopBoots() {
    for (Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()}) {
        if (!s) continue;
        if (eng::RigidBody* body = s->RigidBody.Get()) body->SetVelocity(Vector3::Zero());
        s->GetTransform()->SetLocalScale(Vector3::One());
        if (Transform* anim = AnimationOf(s)) {
            anim->SetLocalScale(Vector3::One());
            anim->SetLocalRotation(Quaternion::Identity());
        }
    }
}

void SneakersParent::Dead() {
    if (eng::LineRenderer* line = _mainLine.Get()) line->GetGameObject()->SetActive(false);
    if (GameObject* goose = _gouseGO.Get()) goose->SetActive(false);
}

// Hides only the animation child, so the sneaker object itself stays active. OnReturnToPool shows
// the child again.
void SneakersParent::InPortal() {
    Dead();
    for (const Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()})
        if (Transform* anim = AnimationOf(s)) anim->GetGameObject()->SetActive(false);
}

void SneakersParent::SetBootsDynamicFriction(float value) {
    for (Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()}) {
        if (!s) continue;
        // Reparenting comes before the scale, because a local scale is relative to the parent and
        // could be changed by the move.
        s->GetTransform()->SetParent(GetTransform(), true);
        s->GetTransform()->SetLocalScale(Vector3::One());
        s->SetBootsDynamicFriction(value);
        s->SetBootsStaticFriction(value);
    }
}

void SneakersParent::SetBootsConstraints(std::uint32_t constraints) {
    for (Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()}) {
        if (!s) continue;
        s->SetContainsRB(constraints);
        s->GetTransform()->SetLocalScale(Vector3::One());
        if (Transform* anim = AnimationOf(s)) anim->SetLocalScale(Vector3::One());
    }
}

// Movers are stopped before their sneakers are released, so no step goes on moving a sneaker that
// the pool may hand to another walker.
void SneakersParent::OnReturnToPool() {
    for (Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()})
        if (s && s->SneakerMover) s->SneakerMover->Stop();
    if (Line* line = _spawnedLeftLine.Get()) Scene::Destroy(line->GetGameObject());
    for (Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()}) {
        if (!s) continue;
        if (_plain) continue;  // made in code, not the pool's
        PoolObjects::Release(s, true);
    }
    _isClickedChanged.Reset();
    // From here MonoUpdate returns at once, so a parked walker neither draws nor counts time on
    // nothing.
    _inPool = true;
    // Undoes InPortal, which hid these children; the next walker to get the sneaker would
    // otherwise run with an invisible one.
    for (const Sneaker* s : {_leftSneaker.Get(), _rightSneaker.Get()})
        if (Transform* anim = AnimationOf(s)) anim->GetGameObject()->SetActive(true);
}

// Builds by hand the few parts the step code needs, with no model, joints or line anchors. Code
// that reads those must accept null for such a sneaker.
Sneaker* SneakersParent::CreatePlainSneaker(const char* name, Vector3 position) {
    GameObject* go = GameObject::Create(name);
    go->SetTag("BootsTrigger");
    go->GetTransform()->SetPosition(position);
    auto* body = go->AddComponent<eng::RigidBody>();
    body->SetConstraints(eng::kFreezeRotation);
    auto* box = go->AddComponent<eng::BoxCollider>();
    // The box is 0.3 high with its centre at 0.15, so it spans y 0 to 0.3 and the pivot lies on
    // the sole.
    box->SetSize({0.5f, 0.3f, 0.3f});
    box->SetCenter({0, 0.15f, 0});
    box->Material().DynamicFriction = 0.8f;
    box->Material().StaticFriction = 0.8f;
    go->AddComponent<ColliderChanger>();
    auto* mover = go->AddComponent<SneakerMover>();
    auto* sneaker = go->AddComponent<Sneaker>();
    // Mover and sneaker refer to each other, and both links are needed: the walker reaches the
    // mover through the sneaker, and the mover acts on its sneaker.
    mover->Sneaker = sneaker;
    sneaker->SneakerMover = mover;
    return sneaker;
}

// Returns null when the road is null, has no platforms or has lost its first one. MakeController
// should be set before the call; otherwise the walker is returned without a controller.
SneakersParent* SneakersParent::SpawnPlain(Road* road) {
    if (!road || road->Platforms.empty() || !road->Platforms.front()) return nullptr;
    Platform* start = road->Platforms.front().Get();
    GameObject* go = GameObject::Create("SneakersParent");
    auto* walker = go->AddComponent<SneakersParent>();
    walker->_plain = true;
    // A start platform without stand points offers its slot point instead; if both are missing,
    // the two sneakers start at the same place.
    const Vector3 left = start->LeftBoots ? start->LeftBoots->Position() : start->SlotPoint();
    const Vector3 right = start->RightBoots ? start->RightBoots->Position() : start->SlotPoint();
    walker->_leftSneaker = CreatePlainSneaker("LeftSneaker", left);
    walker->_rightSneaker = CreatePlainSneaker("RightSneaker", right);
    walker->MyBoosterController = BoosterController::Create();
    for (Sneaker* s : {walker->_rightSneaker.Get(), walker->_leftSneaker.Get()})
        s->ChangeParent(walker);
    // Comes after the sneakers and the booster are set, since the controller is made on them and
    // the platforms are linked to that booster.
    walker->InitMyRoad(road);
    for (Sneaker* s : {walker->_leftSneaker.Get(), walker->_rightSneaker.Get()}) {
        // The mover finds its platform only in a physics step. Setting it here lets a step be
        // ordered before the first one, and keeps the walker from counting as standing on nothing.
        s->SneakerMover->MyPlatform = start;
        s->SneakerMover->IsJumping = false;
    }
    return walker;
}
