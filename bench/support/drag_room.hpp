#pragma once
// The bare room the drag benchmarks build their scenes in: every service as play installs them (with
// silent sound and preferences in memory), a wide background, a floor line, and the objects a drag needs
// (the main script, the item mover, the camera and the sound manager).
#include <memory>

#include "game/core/camera_controller.hpp"
#include "game/core/item_mover.hpp"
#include "game/core/main_script.hpp"
#include "game/interaction/sound_manager.hpp"
#include "runtime/app/install_runtime.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/audio/recording_backend.hpp"
#include "runtime/physics/box_collider.hpp"
#include "runtime/render/camera.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/sprite_renderer.hpp"
#include "runtime/scene/world.hpp"

namespace bench {

/// Installs the services, holds waking back and makes the background and the room with its floor line
/// at y -3.5; returns the room. The caller adds its things, then calls AddDragObjects and wakes the world.
inline rt::Node* MakeDragRoom(rt::World& world) {
    rt::AppOptions options;
    options.headless = true;
    rt::RuntimeContext context(options);
    context.audio = std::make_unique<rt::RecordingBackend>();
    context.prefsInMemory = true;
    rt::InstallRuntime(world, std::move(context));

    world.SuspendWaking();
    rt::Node* bg = world.CreateNode("Background");
    bg->AddComponent<rt::SpriteRenderer>()->picture = rt::Picture::FromMemory(
        "bg.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3600\" height=\"1000\"></svg>");
    rt::Node* room = world.CreateNode("Room");
    rt::Node* floor = world.CreateNode("Floor", room);
    floor->SetTag("Ground");
    floor->SetPosition({0, -3.5f, 0});
    floor->AddComponent<rt::BoxCollider>()->SetSize({3600, 0.2f});
    return room;
}

/// The main script (over the background), the item mover, the camera at 1280 x 720 and the sounds.
inline void AddDragObjects(rt::World& world) {
    rt::Node* main = world.CreateNode("Main");
    main->AddComponent<game::MainScript>()->bgTransform = world.FindByName("Background");
    main->AddComponent<game::ItemMover>()->interactableLayer = rt::Layers::Mask({"InteractableObject"});
    rt::Node* cam = world.CreateNode("Camera");
    cam->SetTag("MainCamera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<rt::Camera>()->SetScreenSize({1280, 720});
    cam->AddComponent<game::CameraController>();
    rt::Node* sounds = world.CreateNode("Sounds");
    auto* sm = sounds->AddComponent<game::SoundManager>();
    auto* fx = world.CreateNode("Effects", sounds)->AddComponent<rt::AudioSource>();
    fx->playOnAwake = false;
    auto* loop = world.CreateNode("Loop", sounds)->AddComponent<rt::AudioSource>();
    loop->playOnAwake = false;
    sm->effectSource = fx;
    sm->loopSource = loop;
}

}  // namespace bench
