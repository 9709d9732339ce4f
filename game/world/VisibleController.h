#pragma once
// The shared edible animation: each physics step the pose of the three animation
// singletons is copied onto the edibles out of the pool (one looping tween per kind
// drives the whole level). The copy walks fixed lists and allocates nothing.
//
// Only edibles within reach are written: those a camera can show (inside its view and
// nearer than the fog's end) and those a walker's sneakers can meet. A far edible keeps its
// last pose: it is drawn as fog and no trigger comes near it, so writing it would only move its
// trigger through the physics world for nothing. It takes the shared pose again on the step it
// comes within reach, the pose it would have had anyway. Edibles are filed in cells along x (the
// lanes run along x) so a step looks only at the cells in reach; those not placed under the eat
// container may move with their platform and are looked at every step.
#include <array>
#include <cstdint>
#include <vector>

#include "game/config/EngineTypes.h"

namespace eng {
class Camera;
}
class Apple;
class Shit;
class Crystal;
class Key;

class VisibleController {
public:
    /// The sneakers a physics step measures its reach from: each walker in the race adds
    /// the x of each of its sneakers once for every time it is listed in the race.
    class SneakerReach {
    public:
        /// One sneaker at world x; past the room left, everything counts as in reach.
        void Add(float x) {
            if (_count == _room)
                _full = true;
            else
                _x[_count++] = x;
        }

    private:
        friend class VisibleController;
        static constexpr std::size_t kMax = 32;
        std::array<float, kMax> _x{};
        std::size_t _count = 0;
        std::size_t _room = kMax;
        bool _full = false;
    };
    /// Raised each physics step the sneakers' reach is needed (the walkers hear it).
    static inline Event<SneakerReach&> MeasureReach;

    /// Caches the main camera, hears the hub's physics step and the edibles leaving and
    /// entering the pool.
    static void Init();
    /// Copies the bounce scale and the two spins onto the registered edibles in reach.
    static void MonoFixedUpdate(float dt);

    /// Registers an edible unless it is registered; the removers take it out if it is
    /// (each edible raises its TakenOut and PutBack).
    static void AddedApple(Apple* apple);
    static void RemoveApple(Apple* apple);
    static void AddedShit(Shit* shit);
    static void RemoveShit(Shit* shit);
    static void AddCrystal(Crystal* crystal);
    static void RemoveCrystal(Crystal* crystal);
    static void AddedKey(Key* key);
    static void RemoveKey(Key* key);

    /// Room for `more` edibles of each kind beyond those registered now, so a level whose
    /// every apple holder turns to a crystal at one boost change registers them all in a
    /// race without growing a list (called as a level is built).
    static void Reserve(std::size_t more);

    /// How many edibles of each kind are registered.
    static std::size_t ApplesCount() { return _apples.size(); }
    static std::size_t ShitsCount() { return _shits.size(); }
    static std::size_t CrystalsCount() { return _crystals.size(); }
    static std::size_t KeysCount() { return _keys.size(); }
    /// How many edibles the last step wrote or found already in the shared pose.
    static int AnimatedLastStep() { return _animatedLastStep; }

    /// Every registered edible counts as in reach (comparisons in tests and benchmarks).
    static inline bool ReachEverything = false;
    /// Reach of the camera beyond the fog's end, and of a sneaker (world units).
    static constexpr float kCameraMargin = 6.0f;
    static constexpr float kSneakerReach = 12.0f;
    /// Width of a cell along x (world units).
    static constexpr float kCellWidth = 4.0f;

    /// Forgets every edible (tests).
    static void Reset();

    enum class Kind : std::uint8_t { Apple, Shit, Crystal, Key };
    /// Where a registered edible is filed: a cell along x, the movers or the unplaced.
    static constexpr int kUnplaced = -2147483647 - 1, kMover = kUnplaced + 1;
    /// Cells kept for |x| below this; an edible farther out is a mover (world units).
    static constexpr float kFiledRange = 1e6f;
    /// At most this many cells (4,096 x 4 units of lane); edibles past them are movers.
    static constexpr int kMaxCells = 4096;
    template <class T>
    struct Registered {
        Ref<T> edible;
        int cell = kUnplaced;  // what holds its entry: a cell number, kMover or kUnplaced
        int slot = -1;         // its entry's index there
    };
    struct Entry {
        Kind kind;
        int index;  // in the registry of its kind
    };

private:
    static void HearEdibles(bool hear);
    template <class T>
    static void Register(std::vector<Registered<T>>& list, Kind kind, T* item);
    template <class T>
    static void Unregister(std::vector<Registered<T>>& list, T* item);
    static std::vector<Entry>& Holder(int cell);
    static int& CellOf(const Entry& e);
    static int& SlotOf(const Entry& e);
    static void Detach(const Entry& e);
    static void File(const Entry& e, int cell);
    static Transform* TransformOf(const Entry& e);
    static void PlaceUnplaced();
    static int CellFor(Transform* t, bool* mover);
    static void Animate(const Entry& e);

    static inline std::vector<Registered<Apple>> _apples;
    static inline std::vector<Registered<Shit>> _shits;
    static inline std::vector<Registered<Crystal>> _crystals;
    static inline std::vector<Registered<Key>> _keys;
    static inline std::vector<std::vector<Entry>> _cells;  // cell k at _cells[k - _cellBase]
    static inline int _cellBase = 0;
    static inline std::vector<Entry> _movers;
    static inline std::vector<Entry> _unplaced;
    // The main camera at start-up; a step reads every enabled camera, since a screen's
    // camera may show part of the level too.
    static inline Ref<eng::Camera> _mainCamera;
    static inline Vector3 _eatBounce{1, 1, 1};
    static inline Quaternion _crystalRotator = Quaternion::Identity();
    static inline Quaternion _keyRotator = Quaternion::Identity();
    static inline int _animatedLastStep = 0;
};
