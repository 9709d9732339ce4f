#pragma once
// The engine types every game file works with, brought into the global namespace one
// by one: game code writes Vector3 and Ref<Transform>, and nothing else of the engine
// leaks in unasked.
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Assets.h"
#include "engine/data/Reflect.h"
#include "engine/data/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/store/Prefs.h"

using eng::Color;
using eng::Quaternion;
using eng::Vector2;
using eng::Vector3;

using eng::Event;
using eng::Log;
using eng::LogCapture;
using eng::Random;
using eng::Subscription;
using eng::Time;

using eng::Component;
using eng::EndOfFrame;
using eng::GameObject;
using eng::NextFrame;
using eng::Ref;
using eng::Routine;
using eng::RoutineHandle;
using eng::Routines;
using eng::Scene;
using eng::Transform;
using eng::WaitSeconds;

using eng::Assets;
using eng::EnumNames;
using eng::FieldList;
using eng::Json;
using eng::Prefs;
using eng::Template;
using eng::TemplateRef;
using eng::Templates;
