#include "test_runtime.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rt::test {

RecordingBackend& InstallTestRuntime(World& world, const std::function<void(RuntimeContext&)>& tweak) {
    AppOptions options;
    options.headless = true;
    options.fixedDt = 1.0 / 60;  // test rooms step at a fixed time, so their loads are repeatable
    RuntimeContext context(options);
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend& recording = *backend;
    context.audio = std::move(backend);
    context.prefsInMemory = true;
    if (tweak) tweak(context);
    EXPECT_EQ(InstallRuntime(world, std::move(context)), "");
    return recording;
}

}  // namespace rt::test
