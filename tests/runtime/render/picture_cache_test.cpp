// The picture cache on disk and the raster workers: what a later run reads back, what a damaged entry
// turns into, and pictures made on several threads at once. (These tests run threads: they belong in
// the ThreadSanitizer build.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "render_fixture.hpp"
#include "runtime/core/log.hpp"
#include "runtime/render/picture_disk_cache.hpp"
#include "runtime/render/picture_rasteriser.hpp"
#include "runtime/render/premultiplied_alpha.hpp"
#include "runtime/render/raster_workers.hpp"

namespace rt::test {
namespace {

namespace fs = std::filesystem;

// A fresh folder of its own for each test, gone afterwards.
class CacheFolder {
  public:
    CacheFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("picture_cache_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = (fs::path(::testing::TempDir()) / (name + "_" + std::to_string(getpid()))).string();
        fs::remove_all(path_);
    }
    ~CacheFolder() { fs::remove_all(path_); }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

PixelImage Filled(int w, int h, uint32_t argb) {
    PixelImage image(w, h);
    for (uint32_t& p : image.pixels) p = argb;
    return image;
}

TEST(PictureDiskCache, FindsWhatWasStoredOnlyForTheSameContentSizeAndVersion) {
    CacheFolder folder;
    const PictureDiskCache cache(folder.Path(), 7);
    const PictureDiskCache::Key key{0x1234, 30, 20};
    EXPECT_FALSE(cache.Find(key, "a.svg")) << "nothing stored yet";
    cache.Store(key, Filled(30, 20, 0xFF102030u));
    const auto found = cache.Find(key, "a.svg");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->width, 30);
    EXPECT_EQ(found->At(29, 19), 0xFF102030u);
    const struct {
        const char* what;
        PictureDiskCache::Key key;
        uint32_t version;
    } misses[] = {{"another file", {0x1235, 30, 20}, 7},
                  {"another size", {0x1234, 31, 20}, 7},
                  {"another rasteriser", {0x1234, 30, 20}, 8}};
    for (const auto& m : misses)
        EXPECT_FALSE(PictureDiskCache(folder.Path(), m.version).Find(m.key, "a.svg")) << m.what;
    EXPECT_EQ(cache.GetCounts().stored, 1u);
}

struct DamageCase {
    const char* what;
    void (*damage)(const std::string& path);
    const char* reason;
};
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.what;
}

class DamagedEntry : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedEntry, IsDeletedLoggedAndReadAsMissing) {
    const DamageCase c = GetParam();
    CacheFolder folder;
    const PictureDiskCache cache(folder.Path(), 1);
    const PictureDiskCache::Key key{42, 8, 8};
    cache.Store(key, Filled(8, 8, 0xFFFF0000u));
    c.damage(cache.EntryPath(key));
    LogCapture log;
    EXPECT_FALSE(cache.Find(key, "art/duck.svg"));
    EXPECT_FALSE(fs::exists(cache.EntryPath(key))) << "dropped";
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"picture cache: dropped a damaged entry for 'art/duck.svg' (" +
                                       std::string(c.reason) + "); drawing it afresh"});
    EXPECT_EQ(cache.GetCounts().damaged, 1u);
}

void Truncate(const std::string& path) {
    fs::resize_file(path, fs::file_size(path) - 5);
}
void FlipAPixel(const std::string& path) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(fs::file_size(path) - 3));
    f.put('\x5a');
}
void Scribble(const std::string& path) {
    const auto size = fs::file_size(path);
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedEntry,
                         ::testing::Values(DamageCase{"cut short", Truncate, "wrong length"},
                                           DamageCase{"a pixel changed", FlipAPixel, "pixels do not match"},
                                           DamageCase{"written over", Scribble, "header does not match"}));

// A full disk or a folder it may not write to costs only the next start's head start: one line of
// information, however many pictures fail, and never a warning.
TEST(PictureDiskCache, AFolderItCannotWriteToIsSaidOnceAsInformation) {
    const PictureDiskCache cache("/proc/playhouse-cannot-be-here", 1);
    LogCapture log;
    for (uint64_t i = 0; i < 3; ++i) cache.Store({i, 4, 4}, Filled(4, 4, 1));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text,
              "picture cache: cannot write to '/proc/playhouse-cannot-be-here/r1'; pictures are drawn afresh "
              "each run");
    EXPECT_EQ(cache.GetCounts().stored, 0u);
}

TEST(PictureDiskCache, TrimDeletesTheEntriesUsedLongestAgoAndOtherVersions) {
    CacheFolder folder;
    const PictureDiskCache old(folder.Path(), 1), cache(folder.Path(), 2);
    old.Store({1, 4, 4}, Filled(4, 4, 1));
    for (uint64_t i = 0; i < 4; ++i) cache.Store({i, 16, 16}, Filled(16, 16, 2));  // 1,064 bytes each
    // Entries 0 and 1 were used long ago; 2 and 3 just now.
    for (uint64_t i = 0; i < 2; ++i)
        fs::last_write_time(cache.EntryPath({i, 16, 16}),
                            fs::file_time_type::clock::now() - std::chrono::hours(1 + i));
    cache.Trim(2200);
    EXPECT_FALSE(fs::exists(folder.Path() + "/r1")) << "an older rasteriser's entries";
    EXPECT_FALSE(cache.Find({1, 16, 16}, "p"));
    EXPECT_FALSE(cache.Find({0, 16, 16}, "p"));
    EXPECT_TRUE(cache.Find({2, 16, 16}, "p"));
    EXPECT_TRUE(cache.Find({3, 16, 16}, "p"));
}

TEST(PictureDiskCache, LivesInTheUsersCacheFolder) {
    const char* savedXdg = std::getenv("XDG_CACHE_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
    setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
    EXPECT_EQ(PictureDiskCache::DefaultFolder(), "/somewhere/cache/playhouse/pictures");
    setenv("XDG_CACHE_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/child", 1);
    EXPECT_EQ(PictureDiskCache::DefaultFolder(), "/home/child/.cache/playhouse/pictures");
    if (savedXdg)
        setenv("XDG_CACHE_HOME", xdg.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    if (savedHome)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
}

std::vector<std::shared_ptr<Picture>> Pictures(int count) {
    std::vector<std::shared_ptr<Picture>> out;
    for (int i = 0; i < count; ++i) {
        const std::string fill = "#" + std::string(1, "0123456789abcdef"[i % 16]) + "0" +
                                 std::string(1, "fedcba9876543210"[i % 16]) + "080";
        out.push_back(Picture::FromMemory(
            "p" + std::to_string(i) + ".svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"40\"><rect x=\"" +
                std::to_string(i % 20) + "\" width=\"40\" height=\"40\" rx=\"9\" fill=\"" + fill +
                "\"/></svg>"));
    }
    return out;
}

std::shared_ptr<RasterJob> Job(const std::shared_ptr<Picture>& p, int w, int h) {
    auto job = std::make_shared<RasterJob>();
    job->picture = p;
    job->width = w;
    job->height = h;
    return job;
}

TEST(RasterWorkers, JobsOnFourThreadsGiveThePixelsOfTheRasteriserAndAreStoredOnce) {
    CacheFolder folder;
    auto disk = std::make_shared<const PictureDiskCache>(folder.Path(), 1);
    const auto pictures = Pictures(24);
    std::vector<std::shared_ptr<RasterJob>> jobs;
    {
        RasterWorkers workers(4, disk);
        for (size_t i = 0; i < pictures.size(); ++i) {
            jobs.push_back(Job(pictures[i], 30 + static_cast<int>(i), 20));
            workers.Submit(jobs.back(), i % 3 == 0);
        }
        // Some are waited for by the "main thread" while the others go on in the background.
        workers.Finish(jobs[5]);
        workers.Finish(jobs[17]);
        workers.WaitIdle();
        std::vector<std::shared_ptr<RasterJob>> finished;
        workers.TakeFinished(finished);
        EXPECT_EQ(finished.size(), jobs.size() - 2) << "a job Finish returned is not handed out again";
        EXPECT_EQ(workers.Pending(), 0u);
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        ASSERT_TRUE(jobs[i]->image) << i << ": " << jobs[i]->problem;
        const auto alone = PictureRasteriser::Rasterise(*pictures[i], jobs[i]->width, 20);
        EXPECT_EQ(jobs[i]->image->pixels, alone.image.pixels) << i;
    }
    EXPECT_EQ(disk->GetCounts().stored, jobs.size());
    // A second round finds every one on disk.
    RasterWorkers again(2, disk);
    auto job = Job(pictures[3], 33, 20);
    again.Submit(job);
    again.Finish(job);
    EXPECT_TRUE(job->fromDisk);
    EXPECT_EQ(job->image->pixels, jobs[3]->image->pixels);
}

// The GPU renderers' textures take premultiplied pixels, but the disk keeps plain ones: an entry must
// read the same whichever renderer made it, and the footprint is of the plain picture.
TEST(RasterWorkers, PremultipliedPixelsAreHandedOutWhilePlainOnesAreStored) {
    CacheFolder folder;
    auto disk = std::make_shared<const PictureDiskCache>(folder.Path(), 1);
    auto picture = Picture::FromMemory(
        "soft.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\"><rect x=\"3\" "
                    "y=\"3\" width=\"30\" height=\"20\" rx=\"8\" fill=\"#e85d5d\" opacity=\"0.6\"/></svg>");
    const PixelImage plain = PictureRasteriser::Rasterise(*picture, 40, 30).image;
    PixelImage premultiplied = plain;
    PremultiplyAlpha(premultiplied);
    ASSERT_NE(premultiplied.pixels, plain.pixels) << "the picture needs pixels neither clear nor opaque";
    RasterWorkers workers(0, disk);  // stores as it goes
    for (const bool fromDisk : {false, true}) {
        auto job = Job(picture, 40, 30);
        job->premultiply = true;
        workers.Finish(job);
        ASSERT_TRUE(job->image) << job->problem;
        EXPECT_EQ(job->fromDisk, fromDisk);
        EXPECT_EQ(job->image->pixels, premultiplied.pixels) << "from disk: " << fromDisk;
        EXPECT_EQ(job->footprint.Area(), PictureFootprint::Of(plain).Area());
    }
    auto job = Job(picture, 40, 30);
    workers.Finish(job);
    EXPECT_TRUE(job->fromDisk);
    EXPECT_EQ(job->image->pixels, plain.pixels);
}

TEST(RasterWorkers, ACancelledJobIsSkippedWhenItsTurnComes) {
    const auto pictures = Pictures(1);
    RasterWorkers workers(0, nullptr);  // nothing runs until asked
    auto job = Job(pictures[0], 10, 10);
    workers.Submit(job);
    job->cancelled = true;
    workers.WaitIdle();
    EXPECT_TRUE(job->skipped);
    EXPECT_FALSE(job->image);
}

// A run that waits for its pictures has, at the start of each frame, made what it asked for ahead
// in the last one, however far behind its workers are: the textures a replay ends with (its dump
// shows them) never depend on the machine's speed. Here the one worker is still busy with a large
// picture of many shapes when the next frame starts, with the small one behind it in the queue.
TEST_F(RenderTest, AWaitingRunHasItsPicturesAskedForAheadMadeByTheNextFrame) {
    Renderer& r = UseCanvas(40, 40);
    PictureTextures& textures = r.Textures();
    ASSERT_TRUE(textures.WaitsForPictures());
    textures.UseWorkers(std::make_unique<RasterWorkers>(1, nullptr));
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="600">)";
    for (int i = 0; i < 100; ++i)
        svg += "<circle cx=\"" + std::to_string(i * 6) + "\" cy=\"" + std::to_string((i * 37) % 600) +
               "\" r=\"100\" fill=\"#3aa655\" fill-opacity=\"0.3\"/>";
    const auto large = Picture::FromMemory("many shapes", svg + "</svg>");
    const auto small = FlatPicture("small", "#ff0000", 40, 40);
    TextureSlot largeSlot, smallSlot;
    textures.BeginFrame(1);
    textures.Prefetch(*large, {600, 600}, largeSlot);
    textures.Prefetch(*small, {40, 40}, smallSlot);
    textures.BeginFrame(2);
    EXPECT_EQ(textures.Pending(), 0u);
    EXPECT_EQ(r.TextureCount(), 2u);
    // Frames later, neither was given up on as a size nobody asks for.
    textures.BeginFrame(5);
    EXPECT_EQ(r.TextureCount(), 2u);
}

// The renderer, as play sets it up: raster workers, the disk cache, frames that wait for pictures.
class CachedRender : public RenderTest {
  protected:
    Renderer& Start(const std::string& cacheFolder) {
        Renderer& r = UseCanvas(40, 40);
        camera->orthographicSize = 0.2f;  // 100 px per unit: pictures at their own size
        disk = std::make_shared<const PictureDiskCache>(cacheFolder, PictureRasteriser::Version());
        r.Textures().UseWorkers(std::make_unique<RasterWorkers>(2, disk));
        return r;
    }
    /// A new run: a fresh world and renderer, the file read again.
    void Restart() {
        TearDown();
        PictureCache::Clear();
        SetUp();
    }
    std::string WriteSvg(const std::string& dir, const char* fill) {
        fs::create_directories(dir);
        const std::string path = dir + "/square.svg";
        std::ofstream(path)
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><rect width=\"40\" "
               "height=\"40\" fill=\""
            << fill << "\"/></svg>";
        return path;
    }
    std::string DrawnCentre(const std::string& path) {
        Sprite("square", PictureCache::Load(path), {0, 0, 0});
        world->Frame(0.016);
        const std::string rgb = Rgb(canvas->Pixel(20, 20));
        renderer().Textures().Workers()->WaitIdle();  // its entry is on disk before the run ends
        return rgb;
    }
    Renderer& renderer() { return *world->FindService<Renderer>(); }
    std::shared_ptr<const PictureDiskCache> disk;
};

TEST_F(CachedRender, AChangedSvgChangesWhatIsDrawn) {
    CacheFolder folder;
    const std::string art = folder.Path() + "/art";
    const std::string path = WriteSvg(art, "#ff0000");
    Start(folder.Path() + "/cache");
    EXPECT_EQ(DrawnCentre(path), "255,0,0");
    EXPECT_EQ(disk->GetCounts().stored, 1u);
    Restart();
    WriteSvg(art, "#0000ff");
    Start(folder.Path() + "/cache");
    EXPECT_EQ(DrawnCentre(path), "0,0,255") << "the edited file, not the picture kept for the old one";
}

TEST_F(CachedRender, ADamagedEntryIsRebuiltNotShown) {
    CacheFolder folder;
    const std::string path = WriteSvg(folder.Path() + "/art", "#ff0000");
    Start(folder.Path() + "/cache");
    EXPECT_EQ(DrawnCentre(path), "255,0,0");
    const PictureDiskCache::Key key{PictureCache::Load(path)->ContentHash(), 40, 40};
    // Green pixels where the red ones were, the entry's length and header intact.
    {
        std::fstream f(disk->EntryPath(key), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(40);
        for (int i = 0; i < 40 * 40; ++i) f.write("\x00\xff\x00\xff", 4);
    }
    Restart();
    LogCapture log;
    Start(folder.Path() + "/cache");
    EXPECT_EQ(DrawnCentre(path), "255,0,0") << "drawn afresh, not the damaged pixels";
    EXPECT_TRUE(log.Contains("picture cache: dropped a damaged entry for '" + path +
                             "' (pixels do not match); drawing it afresh"));
    const auto rebuilt = disk->Find(key, path);
    ASSERT_TRUE(rebuilt) << "stored again";
    EXPECT_EQ(rebuilt->At(20, 20), 0xFFFF0000u);
}

}  // namespace
}  // namespace rt::test
