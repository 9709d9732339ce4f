#pragma once
// Scene: owns every GameObject, schedules component hooks and deferred destroys,
// and loads scenes by name. One scene is loaded at a time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {

class Scene {
public:
    /// Destroys obj (with its children) at the end of this frame; delay in game seconds.
    static void Destroy(GameObject* obj, float delay = 0.0f);
    /// Removes a component at the end of this frame (Transforms cannot be removed).
    static void Destroy(Component* component);
    /// Destroys now: OnDisable and OnDestroy run inside this call.
    static void DestroyImmediate(GameObject* obj);
    static void DestroyImmediate(Component* component);
    /// Keeps a root object (and its children) across scene loads.
    static void DontDestroyOnLoad(GameObject* obj);

    /// A builder fills a scene with objects; register it under a name.
    static void RegisterScene(const std::string& name, std::function<void()> builder);
    /// Unloads the current scene and builds the named one at the start of the next frame.
    /// Unknown names log an error and change nothing.
    static void LoadScene(const std::string& name);
    /// Loads now (start-up and tests).
    static bool LoadSceneImmediate(const std::string& name);
    static const std::string& ActiveSceneName();

    /// Creation hooks of objects made between Begin and End wait for End, so that
    /// objects built together see each other complete in Awake.
    static void BeginCreationBatch();
    static void EndCreationBatch();

    static const std::vector<GameObject*>& Roots();
    static int ObjectCount();
    /// First active object with this name, searching roots and descendants.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    // --- driven by the frame loop ---
    static void ProcessPendingLoad();
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void FlushDestroys();
    /// Destroys everything, DontDestroyOnLoad objects included (tests, shutdown).
    static void Reset();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    struct Impl;
    static Impl& I();

    static GameObject* NewObject(std::string name, Transform* parent);
    static void RegisterHooks(Component* c);
    static void UnregisterHooks(Component* c);
    static void AwakeTree(GameObject* root);
    static void AwakeComponent(Component* c);
    static void EnableComponent(Component* c);
    static void DisableComponent(Component* c);
    static void OnRootAdded(GameObject* go);
    static void OnRootRemoved(GameObject* go);
    static void CompactRoots();
    static void DeleteTree(GameObject* obj);
    static void MarkPending(GameObject* g);
    static void SetConstructing(GameObject* g, bool on);

public:
    /// Ends the construction of a tree built with hooks held back (see Templates):
    /// runs its creation hooks now, or at the end of the open creation batch.
    static void FinishConstruction(GameObject* root);
    /// Holds back creation hooks below root until FinishConstruction.
    static void BeginConstruction(GameObject* root) { SetConstructing(root, true); }
};

}  // namespace eng
