#pragma once
// The one-shot bursts, one type per effect, all with the OneShotParticle behaviour.
// Who takes each from the pool, and where:
//   AppleParticle            an eaten apple                    its position
//   AppleChangedParticle     an apple holder on a boost change  the holder's position
//   CrystalParticle          an eaten crystal                   its position
//   KeyPickupParticle        a picked-up key                    its pick-up particle point
//   ShitParticle             an eaten harmful edible            its position
//   DeadParticle             a walker's death (not by portal)   the body point
//   CrusheblPlatformEffect   a crumbling platform cracking      the platform's position
//   NucleusBoomParticle      a landing cannonball               the landing point
//   PortalEnterExitParticle  no one yet
#include "game/world/OneShotParticle.h"

class AppleParticle final : public OneShotParticle {
public:
    const char* TypeName() const override { return "AppleParticle"; }
    static void Reflect(FieldList<AppleParticle>& f) { ReflectFields(f); }
};

class AppleChangedParticle final : public OneShotParticle {
public:
    const char* TypeName() const override { return "AppleChangedParticle"; }
    static void Reflect(FieldList<AppleChangedParticle>& f) { ReflectFields(f); }
};

class CrystalParticle final : public OneShotParticle {
public:
    const char* TypeName() const override { return "CrystalParticle"; }
    static void Reflect(FieldList<CrystalParticle>& f) { ReflectFields(f); }
};

class KeyPickupParticle final : public OneShotParticle {
public:
    const char* TypeName() const override { return "KeyPickupParticle"; }
    static void Reflect(FieldList<KeyPickupParticle>& f) { ReflectFields(f); }
};

class ShitParticle final : public OneShotParticle {
public:
    const char* TypeName() const override { return "ShitParticle"; }
    static void Reflect(FieldList<ShitParticle>& f) { ReflectFields(f); }
};

class DeadParticle final : public OneShotParticle {
public:
    const char* TypeName() const override { return "DeadParticle"; }
    static void Reflect(FieldList<DeadParticle>& f) { ReflectFields(f); }
};

class CrusheblPlatformEffect final : public OneShotParticle {
public:
    const char* TypeName() const override { return "CrusheblPlatformEffect"; }
    static void Reflect(FieldList<CrusheblPlatformEffect>& f) { ReflectFields(f); }
};

class NucleusBoomParticle final : public OneShotParticle {
public:
    const char* TypeName() const override { return "NucleusBoomParticle"; }
    static void Reflect(FieldList<NucleusBoomParticle>& f) { ReflectFields(f); }
};

class PortalEnterExitParticle final : public OneShotParticle {
public:
    const char* TypeName() const override { return "PortalEnterExitParticle"; }
    static void Reflect(FieldList<PortalEnterExitParticle>& f) { ReflectFields(f); }
};
