#pragma once
// InstallTestRuntime: every runtime service, put into a test's world by InstallRuntime as play does it
// (so the frame's hooks run in the game's order), headless, with sound on a recording backend and the
// preferences kept in memory. For the game's test rooms; a runtime service's own tests build only it.
#include <functional>

#include "runtime/app/install_runtime.hpp"
#include "runtime/audio/recording_backend.hpp"
#include "runtime/scene/world.hpp"

namespace rt::test {

/// Installs the services and returns the backend the world's sound goes to. `tweak` may set more of
/// the context first (the asset folder, the rate prompt's calendar). A failed install fails the test.
RecordingBackend& InstallTestRuntime(World& world, const std::function<void(RuntimeContext&)>& tweak = {});

}  // namespace rt::test
