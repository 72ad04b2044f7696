#include "game/shell/shell_dump.hpp"

#include "game/shell/bg_sound_controller.hpp"
#include "game/shell/mob_ads_network.hpp"
#include "game/shell/parental_gate.hpp"
#include "runtime/ads/interstitial_ad.hpp"
#include "runtime/ads/rate_popup.hpp"
#include "runtime/ads/simulated_ads_provider.hpp"
#include "runtime/audio/audio_source.hpp"
#include "runtime/data/scene_dumper.hpp"
#include "runtime/device/device.hpp"
#include "runtime/store/key_value_store.hpp"

namespace game {

void ShellDump::Install() {
    rt::SceneDumper::AddSection("Shell", &ShellDump::Section);
}

rt::Json ShellDump::Section(const rt::World& w) {
    rt::World& world = const_cast<rt::World&>(w);  // look-ups only; nothing is changed
    rt::Json out;
    rt::Json prefs = rt::Json::object();
    rt::KeyValueStore& store = rt::KeyValueStore::Game();
    for (const std::string& key : store.Keys()) prefs[key] = store.Get(key);
    out["prefs"] = prefs;

    BgSoundController* music = BgSoundController::Instance();
    rt::AudioSource* src = music ? music->GetNode().GetComponent<rt::AudioSource>() : nullptr;
    out["musicVolume"] = src ? rt::Json(src->volume) : rt::Json();

    rt::Json ads;
    MobAdsNetwork* net = MobAdsNetwork::instance->Get();
    ads["component"] = net != nullptr;
    ads["initialized"] = net && net->initialized;
    ads["retryPending"] = net && net->initializedCalled;
    auto inter = MobAdsNetwork::interstitial.Get();
    ads["interstitial"] =
        inter ? rt::Json{{"unit", inter->UnitId()}, {"loaded", inter->IsLoaded()}} : rt::Json();
    if (auto* sim = dynamic_cast<rt::SimulatedAdsProvider*>(rt::AdsProvider::Find(world))) {
        ads["networkStarts"] = sim->InitializeCount();
        ads["fullScreenShowing"] = sim->FullScreenShowing();
        ads["bannerVisible"] = sim->BannerVisible();
        ads["bannerTaps"] = sim->BannerTaps();
        rt::Json requests = rt::Json::array();
        for (auto& r : sim->Requests())
            requests.push_back({{"format", rt::AdFormatName(r.format)},
                                {"unit", r.unitId},
                                {"childDirected", r.request.childDirected},
                                {"npa", r.request.Extra("npa")}});
        ads["requests"] = requests;
    }
    out["ads"] = ads;

    const rt::Device* device = world.FindService<rt::Device>();
    out["vibrations"] = device ? device->VibrateCount() : 0;
    out["linksOpened"] = device ? rt::Json(device->OpenedLinks()) : rt::Json::array();

    const ParentalGate* gate = ParentalGate::instance->Get();
    out["gate"] = gate
                      ? rt::Json{{"open", gate->IsOpen()}, {"asked", gate->Asked()}, {"shown", gate->Shown()}}
                      : rt::Json();

    rt::RatePopup* rate = rt::RatePopup::Find(world);
    out["ratePopupShowing"] = rate && rate->IsShowing();
    return out;
}

}  // namespace game
