#include "runtime/app/install_runtime.hpp"

#include <algorithm>
#include <cstdlib>

#include "runtime/ads/simple_rate_popup.hpp"
#include "runtime/ads/simulated_ads_provider.hpp"
#include "runtime/anim/anim_registration.hpp"
#include "runtime/anim/animation_system.hpp"
#include "runtime/audio/audio_clip.hpp"
#include "runtime/audio/audio_service.hpp"
#include "runtime/audio/mixer_backend.hpp"
#include "runtime/audio/recording_backend.hpp"
#include "runtime/core/random.hpp"
#include "runtime/core/usable_cores.hpp"
#include "runtime/data/data_registration.hpp"
#include "runtime/data/scene_dumper.hpp"
#include "runtime/data/scene_manager.hpp"
#include "runtime/device/device.hpp"
#include "runtime/input/input_replay.hpp"
#include "runtime/input/input_service.hpp"
#include "runtime/physics/collider.hpp"
#include "runtime/physics/physics_world.hpp"
#include "runtime/render/draw_list.hpp"
#include "runtime/render/drawable.hpp"
#include "runtime/render/picture.hpp"
#include "runtime/render/picture_disk_cache.hpp"
#include "runtime/render/picture_rasteriser.hpp"
#include "runtime/render/raster_workers.hpp"
#include "runtime/render/platform_events.hpp"
#include "runtime/render/render_components.hpp"
#include "runtime/render/renderer.hpp"
#include "runtime/store/key_value_store.hpp"
#include "runtime/time/scheduler.hpp"
#include "runtime/tween/tween_service.hpp"
#include "runtime/ui/ui_components.hpp"
#include "runtime/ui/ui_service.hpp"

namespace rt {

std::string AssetDirectory() {
    if (const char* env = std::getenv("PLAYHOUSE_ASSETS"); env && *env) return env;
    return PLAYHOUSE_ASSET_DIR;
}

namespace {
// The picture a collider is seen through: a drawable on its own object, else the first one below it.
const Drawable* DrawableOf(const Collider& c) {
    if (const Drawable* d = c.GetNode().GetComponent<Drawable>()) return d;
    return c.GetNode().GetComponentInChildren<Drawable>();
}
// Pictures are made by worker threads, read from and kept in the picture cache on disk. A run with a
// fixed frame time waits for every picture it draws, so what it shows never depends on the machine's
// speed; a run in real time never stalls a frame for long on one.
void InstallPictureTextures(Renderer& renderer, const AppOptions& options) {
    constexpr uint64_t kDiskCacheBytes = 256ull << 20;
    PictureTextures& textures = renderer.Textures();
    textures.SetWaitForPictures(options.fixedDt > 0);
    std::shared_ptr<const PictureDiskCache> disk;
    const std::string folder = options.pictureCache.empty() ? PictureDiskCache::DefaultFolder() : options.pictureCache;
    if (options.pictureCache != "off" && !folder.empty())
        disk = std::make_shared<PictureDiskCache>(folder, PictureRasteriser::Version());
    // One core is the frame loop's; the rest of those this process may run on rasterise.
    const int threads = std::clamp(UsableCores() - 1, 1, 4);
    textures.UseWorkers(std::make_unique<RasterWorkers>(threads, disk, kDiskCacheBytes));
    SceneDumper::AddSection("Pictures", [](const World& world) -> Json {
        Renderer* renderer = world.FindService<Renderer>();
        if (!renderer) return nullptr;
        PictureTextures& t = renderer->Textures();
        Json out = {{"textures", t.Count()},
                    {"atlasPages", t.PageCount()},
                    {"pending", t.Pending()},
                    {"waitsForPictures", t.WaitsForPictures()}};
        const PictureDiskCache* d = t.Workers() ? t.Workers()->Disk() : nullptr;
        if (!d) {
            out["diskCache"] = nullptr;
        } else {
            const PictureDiskCache::Counts c = d->GetCounts();
            out["diskCache"] = {{"folder", d->Folder()}, {"hits", c.hits}, {"misses", c.misses}, {"stored", c.stored},
                                {"damaged", c.damaged}};
        }
        return out;
    });
}

}  // namespace

std::string InstallRuntime(World& world, RuntimeContext context) {
    const AppOptions& options = context.options;
    const std::string assets = context.assets.empty() ? AssetDirectory() : context.assets;
    RegisterRenderComponents();
    RegisterAnimComponents();
    RegisterUiComponents();
    PictureCache::SetRoot(assets);
    if (options.seed) Random::Game().Seed(*options.seed);

    // Preferences: --prefs or the user's data folder. Every change is written at once, so a child who
    // switches the music off and closes the game finds it off next time. A damaged file is set aside
    // by the store itself and read as empty.
    KeyValueStore& prefs = KeyValueStore::Game();
    if (!context.prefsInMemory) {
        prefs.SetPath(options.prefsFile.empty() ? KeyValueStore::DefaultPath() : options.prefsFile);
        prefs.Load();
    }
    prefs.SetAutoSave(true);

    // Services in frame-stage order; each hooks the stages it needs.
    PlatformEvents::Of(world);
    Scheduler::Of(world);
    AnimationSystem::Of(world);
    TweenService::Of(world);
    DrawList::Of(world);
    if (context.sdlRenderer) InstallPictureTextures(world.AddService<Renderer>(world, context.sdlRenderer), options);

    // A press goes to the collider whose picture is drawn in front; a collider with nothing drawn is
    // behind every drawn one.
    PhysicsWorld::Of(world).SetInFront([](const Collider& a, const Collider& b) {
        const Drawable* da = DrawableOf(a);
        const Drawable* db = DrawableOf(b);
        if (!da || !db) return da != nullptr && db == nullptr;
        return DrawsBefore(*db, *da);
    });

    // Input: every SDL event the app pumps, and the --input replay, take the same road.
    InputService& input = InputService::Of(world);
    if (context.window)
        input.SyncWithWindow(context.window);
    else
        input.SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    Device& device =
        world.AddService<Device>(Device::Options{.headless = options.headless, .offline = options.offline});
    // The screen and, with --safe-area, the part a notch leaves free (screen pixels, origin bottom-left).
    auto fitScreen = [&device, insets = options.safeAreaInsets](Vec2 screen) {
        device.SetScreenSize(screen);
        if (!insets) return;
        const auto [left, top, right, bottom] = *insets;
        device.SetSafeArea({static_cast<float>(left), static_cast<float>(bottom),
                            std::max(0.0f, screen.x - static_cast<float>(left + right)),
                            std::max(0.0f, screen.y - static_cast<float>(top + bottom))});
    };
    fitScreen(input.ScreenSize());
    PlatformEvents::Of(world).sdlEvent.Add([&input, fitScreen](const SDL_Event& e) {
        input.HandleEvent(e);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            fitScreen(input.ScreenSize());
    });
    if (!options.inputFile.empty()) {
        InputReplay replay;
        std::string error;
        if (!replay.LoadFile(options.inputFile, error)) return error;
        input.PlayReplay(std::move(replay));
    }
    UiService::Of(world);  // after the Renderer: the UI draws as its overlay pass

    // Sound on SDL2_mixer (the dummy driver when headless), held while the app is in the background.
    AudioClipCache::SetRoot(assets);
    AudioService& audio = world.AddService<AudioService>(
        world, context.audio ? std::move(context.audio) : std::make_unique<MixerBackend>());
    // Sound that is recorded rather than played (headless runs, tests) is part of every --dump.
    SceneDumper::AddSection("Audio", [](const World& w) {
        AudioService* service = AudioService::Find(w);
        RecordingBackend* recording = service ? service->Recording() : nullptr;
        return recording ? Json{{"events", recording->Lines()}, {"playing", recording->Playing()}} : Json();
    });
    PlatformEvents::Of(world).paused.Add([&audio] { audio.PauseAll(); });
    PlatformEvents::Of(world).resumed.Add([&audio] { audio.ResumeAll(); });
    // Scenes: every runtime kind scene files may name, the build list and the loader.
    RegisterRuntimeComponents();
    SceneManager& scenes = world.AddService<SceneManager>(world, assets);
    // A fixed frame time is for repeatable runs: a background load then takes the same frames on any
    // machine instead of racing the game's timers.
    scenes.SetRepeatableLoads(options.fixedDt > 0);
    // Advertising and the rate prompt: simulated (this build has no ad network), drawn above the UI
    // and fed taps before it, so they come after the Renderer and the input.
    AdsProvider::Install(world, std::make_unique<SimulatedAdsProvider>(world));
    RatePopup::Install(world,
                       std::make_unique<SimpleRatePopup>(world, KeyValueStore::Game(), context.ratePopup));
    return {};
}

}  // namespace rt
