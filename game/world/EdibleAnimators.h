#pragma once
// The three animation singletons whose pose every edible copies (VisibleController):
// EatBouncer pulses its scale, CrystalRotator and KeyRotator spin about y.
#include "engine/tween/EaseCurve.h"
#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"

class EatBouncer final : public Component {
public:
    const char* TypeName() const override { return "EatBouncer"; }
    static void Reflect(FieldList<EatBouncer>& f);

    /// The local scale of the instance (1 without one).
    static Vector3 GetScale();

    void Awake() override;
    void OnDestroy() override;

private:
    eng::EaseCurve _ease = eng::EaseCurve::Linear();  // designer curve of both halves
    Vector3 _bounceeMax{0.9f, 1.1f, 0.9f};
    Vector3 _bounceMix{1, 1, 1};
    float _bounceTime = 0.1f;  // seconds, each half
    eng::Sequence _bounce;
    static inline Ref<EatBouncer> _instance;
};

/// A slow endless spin about local y; one turn every _duration seconds.
class EdibleRotator : public Component {
public:
    void Awake() override;
    void OnDestroy() override;

protected:
    template <class T>
    static void ReflectFields(FieldList<T>& f) {
        f.template Field<float>("_duration", &EdibleRotator::_duration);
    }
    float _duration = 2.0f;  // seconds per turn

private:
    eng::Tween _tween;
};

class CrystalRotator final : public EdibleRotator {
public:
    const char* TypeName() const override { return "CrystalRotator"; }
    static void Reflect(FieldList<CrystalRotator>& f) { ReflectFields(f); }
    /// The local rotation of the instance (identity without one).
    static Quaternion GetRotation();
    void Awake() override {
        _instance = this;
        EdibleRotator::Awake();
    }

private:
    static inline Ref<CrystalRotator> _instance;
};

class KeyRotator final : public EdibleRotator {
public:
    const char* TypeName() const override { return "KeyRotator"; }
    static void Reflect(FieldList<KeyRotator>& f) { ReflectFields(f); }
    static Quaternion GetRotation();
    void Awake() override {
        _instance = this;
        EdibleRotator::Awake();
    }

private:
    static inline Ref<KeyRotator> _instance;
};
