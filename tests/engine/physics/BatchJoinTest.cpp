// Static boxes and triggers that join (or move) many at a time, as a level's do when it
// spawns, go into the broadphase as one batch before the next step. They must behave
// exactly like a few joining one at a time: found by bodies already there, carrying,
// triggering, leaving cleanly before they ever joined, and keeping a layer set meanwhile.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using BatchJoinTest = PhysicsTest;

// A crate falling onto tile 0 of a row of `tiles` floor tiles made after it, with a trigger
// zone made among them around the crate's start.
struct Landing {
    Vector3 crateAt;
    Lines crate;
};

void Frames(int n) {
    for (int i = 0; i < n; ++i) FrameLoop::RunFrame(0.02f);
}

// 80 frames of what the crate meets, and where it ends.
Landing Watch(GameObject* crate, Recorder* log) {
    Landing out;
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        for (auto& l : Take(log)) out.crate.push_back(l);
    }
    out.crateAt = crate->GetTransform()->Position();
    return out;
}

Landing LandOnRow(int tiles, int alreadyThere = 0) {
    FrameLoop::ResetWorld();
    Physics::Reset();
    for (int i = 0; i < alreadyThere; ++i)
        MakeBox("Far" + std::to_string(i), {.position = {2.0f * i, 0, 100}, .size = {2, 1, 2}});
    GameObject* crate = MakeBox("Crate", {.position = {0, 2, 0}, .body = true});
    auto* log = crate->AddComponent<Recorder>();
    Frames(1);  // the crate is in before the row
    for (int i = 0; i < tiles; ++i) {
        MakeBox("Tile" + std::to_string(i), {.position = {2.0f * i, 0, 0}, .size = {2, 1, 2}});
        if (i == tiles / 2)
            MakeBox("Zone", {.position = {0, 2.5f, 0}, .size = {2, 1, 2}, .trigger = true});
    }
    return Watch(crate, log);
}

TEST_F(BatchJoinTest, ARowJoiningAsOneBatchLandsACrateAsOneJoiningTileByTile) {
    const Landing few = LandOnRow(8);  // joins one by one
    EXPECT_EQ(few.crate, (Lines{"enter:Zone", "exit:Zone", "hit:Tile0"}));
    EXPECT_NEAR(few.crateAt.y, 1.0f, 0.02f) << "resting on tile 0";
    // As one batch into an empty set, and as a small batch beside many boxes already there
    // (its own subtree) and a large one (one tree over all).
    for (const auto& [tiles, alreadyThere] : {std::pair{400, 0}, {100, 2000}, {400, 1000}}) {
        SCOPED_TRACE(std::to_string(tiles) + " tiles, " + std::to_string(alreadyThere) + " there");
        const Landing many = LandOnRow(tiles, alreadyThere);
        EXPECT_EQ(many.crate, few.crate);
        // Bit for bit: the batch changes how the boxes are filed, not what the crate meets.
        EXPECT_EQ(many.crateAt.x, few.crateAt.x);
        EXPECT_EQ(many.crateAt.y, few.crateAt.y);
        EXPECT_EQ(many.crateAt.z, few.crateAt.z);
    }
}

// A row of `tiles` tiles and a zone far off, in the broadphase; a crate made; then the row
// and the zone all moved under it in one frame (a level's edibles handed out).
Landing MoveRowUnder(int tiles) {
    FrameLoop::ResetWorld();
    Physics::Reset();
    std::vector<GameObject*> row;
    for (int i = 0; i < tiles; ++i)
        row.push_back(MakeBox("Tile" + std::to_string(i),
                              {.position = {2.0f * i, 0, 50}, .size = {2, 1, 2}}));
    GameObject* zone =
        MakeBox("Zone", {.position = {0, 0, 60}, .size = {2, 2, 2}, .trigger = true});
    Frames(2);
    GameObject* crate = MakeBox("Crate", {.position = {0, 2, 0}, .body = true});
    auto* log = crate->AddComponent<Recorder>();
    Frames(1);
    for (int i = 0; i < tiles; ++i)
        row[static_cast<std::size_t>(i)]->GetTransform()->SetPosition({2.0f * i, 0, 0});
    zone->GetTransform()->SetPosition({0, 1, 0});
    return Watch(crate, log);
}

TEST_F(BatchJoinTest, ABatchMovedInOneFrameIsMetWhereItNowStands) {
    const Landing few = MoveRowUnder(20);
    const Landing many = MoveRowUnder(300);
    EXPECT_EQ(few.crate, (Lines{"enter:Zone", "hit:Tile0"}));
    EXPECT_EQ(many.crate, few.crate);
    EXPECT_NEAR(many.crateAt.y, 1.0f, 0.02f);
    EXPECT_EQ(many.crateAt.y, few.crateAt.y);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({10, 5, 50}, Vector3::Down(), 10, kDefaultRaycastLayers, hit))
        << "gone from there";
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, Vector3::Down(), 10, kDefaultRaycastLayers, hit));
    EXPECT_EQ(hit.HitCollider->GetGameObject()->Name(), "Tile5");
}

TEST_F(BatchJoinTest, CollidersLeavingOrChangingBeforeTheBatchJoinsLeaveNothingBehind) {
    // Crates over tiles 0 (destroyed before joining), 1 (disabled and enabled again), 2 (moved
    // to another layer that crates do not meet) and 3 (kept).
    Physics::IgnoreLayerCollision(0, 5);
    std::vector<GameObject*> tiles;
    for (int i = 0; i < 300; ++i)
        tiles.push_back(
            MakeBox("Tile" + std::to_string(i), {.position = {2.0f * i, 0, 0}, .size = {2, 1, 2}}));
    std::vector<GameObject*> crates;
    for (int i = 0; i < 4; ++i)
        crates.push_back(
            MakeBox("Crate" + std::to_string(i),
                    {.position = {2.0f * i, 2, 0}, .size = {0.5f, 0.5f, 0.5f}, .body = true}));
    Scene::DestroyImmediate(tiles[0]);
    tiles[1]->SetActive(false);
    tiles[1]->SetActive(true);
    tiles[2]->SetLayer(5);
    Steps(80);
    EXPECT_EQ(Physics::ColliderCount(), 299 + 4);
    EXPECT_LT(crates[0]->GetTransform()->Position().y, -1.0f) << "tile 0 is gone";
    EXPECT_NEAR(crates[1]->GetTransform()->Position().y, 0.75f, 0.02f) << "tile 1 is back";
    EXPECT_LT(crates[2]->GetTransform()->Position().y, -1.0f) << "tile 2 is on a layer crates pass";
    EXPECT_NEAR(crates[3]->GetTransform()->Position().y, 0.75f, 0.02f);
    // The world can be reset with a batch still waiting.
    for (int i = 0; i < 100; ++i)
        MakeBox("Late" + std::to_string(i), {.position = {2.0f * i, 0, 9}});
    Physics::Reset();
    FrameLoop::ResetWorld();
    EXPECT_EQ(Physics::ColliderCount(), 0);
}

}  // namespace
}  // namespace physics_test
