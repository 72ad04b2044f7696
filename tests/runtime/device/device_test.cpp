// The device service: what is logged, counted and refused, and what --offline and the safe area give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/core/log.hpp"
#include "runtime/device/device.hpp"

namespace rt {
namespace {

using Texts = std::vector<std::string>;

TEST(DeviceTest, VibrateIsLoggedAndCounted) {
    Device device;
    LogCapture log;
    device.Vibrate();
    EXPECT_EQ(device.LastVibrationMilliseconds(), 400);
    device.Vibrate(30);
    EXPECT_EQ(device.VibrateCount(), 2);
    EXPECT_EQ(device.LastVibrationMilliseconds(), 30);
    EXPECT_EQ(log.Texts(LogLevel::Debug), (Texts{"vibrate", "vibrate 30 ms"}));
}

TEST(DeviceTest, ReachabilityIsTheLocalNetworkUnlessOfflineOrSet) {
    EXPECT_EQ(Device().InternetReachability(), Reachability::ViaLocalNetwork);
    Device offline(Device::Options{.headless = true, .offline = true});
    EXPECT_EQ(offline.InternetReachability(), Reachability::NotReachable);
    // An explicit setting wins even on a device that was created offline.
    offline.SetReachability(Reachability::ViaCarrier);
    EXPECT_STREQ(ReachabilityName(offline.InternetReachability()), "ViaCarrier");
}

TEST(DeviceTest, SafeAreaIsTheWholeScreenUntilSet) {
    Device device;
    device.SetScreenSize({800, 400});
    EXPECT_EQ(device.SafeArea(), (Rect{0, 0, 800, 400}));
    device.SetSafeArea({40, 0, 720, 380});
    EXPECT_EQ(device.SafeArea(), (Rect{40, 0, 720, 380}));
    {
        LogCapture log;
        // A zero width is enough for a refusal, although the height of 380 is fine.
        device.SetSafeArea({0, 0, 0, 380});
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  (Texts{"Device: safe area 0.000000,0.000000 0.000000x380.000000 refused: it needs a positive size"}));
    }
    EXPECT_EQ(device.SafeArea(), (Rect{40, 0, 720, 380})) << "a refused area leaves the last good one";
    device.ClearSafeArea();
    EXPECT_EQ(device.SafeArea(), (Rect{0, 0, 800, 400}));
}

TEST(DeviceTest, LinksAreLoggedAndStoreLinksNeverLeaveTheGame) {
    // Not headless, so only the kind of link (or the missing opener) keeps it from the desktop.
    Device device(Device::Options{.headless = false, .offline = false});
    // Copied into a string because setenv may invalidate the pointer that getenv returned; the
    // check covers an unset PATH.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // With no program to be found on PATH, the https link can't open a real browser on the machine
    // running the test.
    setenv("PATH", "/nonexistent", 1);
    LogCapture log;
    device.OpenLink("market://details?id=com.example.play");
    device.OpenLink("https://example.com/privacy");
    device.OpenLink("");
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (Texts{"open link: market://details?id=com.example.play (not opened: no desktop program opens this kind of link)",
                     "open link: https://example.com/privacy (not opened: xdg-open is not installed)"}));
    EXPECT_EQ(log.Texts(LogLevel::Error), (Texts{"Device: OpenLink was given an empty link"}));
    // Links count as opened once asked for, even when no program took them; the empty one is
    // refused and not recorded.
    EXPECT_EQ(device.OpenedLinks(),
              (Texts{"market://details?id=com.example.play", "https://example.com/privacy"}));

    // The default options are headless, so this device stops at the log without looking for an
    // opener.
    Device headless;
    LogCapture headlessLog;
    headless.OpenLink("https://example.com");
    EXPECT_EQ(headlessLog.Texts(), (Texts{"open link: https://example.com (not opened: headless)"}));
}

TEST(DeviceTest, QuitIsARequestReadAfterTheFrameAndKeepAwakeIsRemembered) {
    World world;
    Device& device = Device::Of(world);
    EXPECT_EQ(&Device::Of(world), &device);
    EXPECT_FALSE(device.QuitRequested());
    LogCapture log;
    device.RequestQuit();
    // A repeated request changes nothing and isn't logged again.
    device.RequestQuit();
    EXPECT_TRUE(device.QuitRequested());
    EXPECT_EQ(log.Texts(), (Texts{"quit requested"}));
    device.SetKeepAwake(true);
    EXPECT_TRUE(device.KeepAwake());
}

}  // namespace
}  // namespace rt
