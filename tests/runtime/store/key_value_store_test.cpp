// The prefs file: round trips, atomic saves, and damaged files that keep what reads well and are kept aside.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/log.hpp"
#include "runtime/core/statics.hpp"
#include "runtime/store/key_value_store.hpp"

namespace fs = std::filesystem;

namespace rt {
namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "prefs.txt").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& p, std::string_view text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    std::string Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::map<std::string, int> Loaded() {
        KeyValueStore s(path);
        s.Load();
        std::map<std::string, int> out;
        for (const auto& k : s.Keys()) out[k] = s.Get(k);
        return out;
    }
    /// The damaged copies beside the file, by name.
    std::set<std::string> Copies() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("prefs.txt.damaged")) out.insert(e.path().string());
        return out;
    }
    fs::path dir;
    std::string path;
};

TEST_F(StoreTest, AnyKeyAndAnyIntRoundTrip) {
    // The keys hold what the line format has to escape or could confuse: nothing at all, the
    // separator, the escape character, line ends, a nul and bytes outside ASCII. The values
    // include both int limits. The explicit length 8 keeps the text after the nul, where a plain
    // literal would end.
    const std::map<std::string, int> values{
        {"MusicOn", 1},
        {"", 2},
        {"a=b", -3},
        {"back\\slash", INT_MAX},
        {"line\nbreak\r", INT_MIN},
        {std::string("nul\0byte", 8), 0},
        {"sp ace", 7},
        {"\xc3\xbc\xff", 8},
    };
    KeyValueStore s(path);
    for (auto& [k, v] : values) s.Set(k, v);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Loaded(), values);
}

TEST_F(StoreTest, FileIsAHeaderAndOneSortedLinePerKey) {
    KeyValueStore s(path);
    s.Set("Sound", 0);
    s.Set("a=b", -3);
    s.Set("Level\n2", 1);
    ASSERT_TRUE(s.Save());
    // The lines are in byte order, so capitals come before small letters: L, S, a. A line break
    // and an equals sign inside a key are written as \x0a and \x3d, which leaves one raw equals
    // sign on each entry line.
    EXPECT_EQ(Read(path), "playhouse-prefs 1 keys=3\nLevel\\x0a2=1\nSound=0\na\\x3db=-3\n");
}

TEST_F(StoreTest, HasGetSetDelete) {
    KeyValueStore s(path);
    EXPECT_FALSE(s.Has("k"));
    // A missing key reads as 0 or as the caller's fallback; once the key is set, the fallback is
    // ignored.
    EXPECT_EQ(s.Get("k"), 0);
    EXPECT_EQ(s.Get("k", 42), 42);
    s.Set("k", 5);
    EXPECT_TRUE(s.Has("k"));
    EXPECT_EQ(s.Get("k", 42), 5);
    s.Set("other", 1);
    s.Delete("k");
    // Deleting a key that is not there changes nothing, as the list of keys below shows.
    s.Delete("never there");
    EXPECT_FALSE(s.Has("k"));
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"other"}));
    s.DeleteAll();
    EXPECT_TRUE(s.Keys().empty());
}

TEST_F(StoreTest, AMissingFileIsAFirstRunNotAnError) {
    LogCapture log;
    KeyValueStore s(path);
    // Load replaces what is in memory, so this value must go even though there is no file to read.
    s.Set("stale", 1);
    EXPECT_TRUE(s.Load());
    EXPECT_TRUE(s.Keys().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreTest, WindowsLineEndsReadWell) {
    Write(path, "playhouse-prefs 1 keys=2\r\nMusic=0\r\nVolume=1\r\n");
    LogCapture log;
    KeyValueStore s(path);
    EXPECT_TRUE(s.Load());
    EXPECT_EQ(s.Get("Music", 1), 0);
    EXPECT_EQ(s.Get("Volume"), 1);
    EXPECT_TRUE(log.Lines().empty());
}

// A damaged file keeps every line that reads well: a copy of it is kept aside, one warning names the
// first fault, and the good settings are written back at once.
TEST_F(StoreTest, ADamagedFileKeepsEveryLineThatReadsWell) {
    const std::string h = "playhouse-prefs 1 keys=";
    using Values = std::map<std::string, int>;
    struct Case {
        const char* name;
        std::string content;
        std::string fault;
        Values kept;
    };
    const Case cases[] = {
        {"one bad line among good ones",
         h + "3\nMusic=0\ngarbage\nVolume=1\n",
         "line 3: 'garbage' is not key=value",
         {{"Music", 0}, {"Volume", 1}}},
        {"several bad lines",
         h + "4\na=1.5\nMusic=0\n\\q=1\nb=2147483648\n",
         "line 2: value '1.5' is not an integer, and 2 more",
         {{"Music", 0}}},
        {"empty value", h + "2\na=\nMusic=1\n", "line 2: value '' is not an integer", {{"Music", 1}}},
        {"plus sign", h + "2\na=+1\nMusic=1\n", "line 2: value '+1' is not an integer", {{"Music", 1}}},
        {"raw control byte in key", h + "2\na\tb=1\nMusic=1\n", "line 2: bad key 'a\\x09b'", {{"Music", 1}}},
        {"duplicate key: the first stays", h + "2\na=1\na=2\n", "line 3: key 'a' appears twice", {{"a", 1}}},
        {"cut mid-line: the half line goes", h + "2\na=1\nPolicyOff=10", "line 3 is cut short", {{"a", 1}}},
        {"cut at a line end",
         h + "3\na=1\nb=2\n",
         "the header says 3 keys but the file has 2",
         {{"a", 1}, {"b", 2}}},
        {"a damaged header",
         "playhouse-prefz 1 keys=1\nMusic=0\n",
         "not a prefs file: header 'playhouse-prefz 1 keys\\x3d1'",
         {{"Music", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& old : Copies()) fs::remove(old);
        Write(path, c.content);
        LogCapture log;
        KeyValueStore s(path);
        s.Set("stale", 1);
        EXPECT_FALSE(s.Load());
        Values got;
        for (const auto& k : s.Keys()) got[k] = s.Get(k);
        EXPECT_EQ(got, c.kept);
        const size_t n = c.kept.size();
        EXPECT_EQ(log.Lines(),
                  (std::vector<LogLine>{
                      {LogLevel::Warning, "prefs file '" + path + "' is damaged (" + c.fault +
                                              "); kept a copy as '" + path + ".damaged', keeping the " +
                                              std::to_string(n) + (n == 1 ? " setting" : " settings") +
                                              " that read well"}}));
        EXPECT_EQ(Read(path + ".damaged"), c.content) << "kept byte for byte";
        EXPECT_EQ(Loaded(), c.kept) << "the good settings are on disk already";
    }
}

TEST_F(StoreTest, AFileWithNothingGoodInItIsMovedAsideAndReadAsEmpty) {
    struct Case {
        const char* name;
        std::string content;
        std::string fault;
    };
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0", 10),
         "not a prefs file: header '\\x89PNG', and 2 more"},
        {"newer format with no keys", "playhouse-prefs 2 keys=0\n",
         "not a prefs file: header 'playhouse-prefs 2 keys\\x3d0'"},
        {"header cut short", "playhouse-prefs 1 keys=0", "the header line is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path + ".damaged");
        Write(path, c.content);
        LogCapture log;
        KeyValueStore s(path);
        EXPECT_FALSE(s.Load());
        EXPECT_TRUE(s.Keys().empty());
        EXPECT_EQ(log.Lines(),
                  (std::vector<LogLine>{{LogLevel::Warning, "prefs file '" + path + "' is damaged (" +
                                                                c.fault + "); kept a copy as '" + path +
                                                                ".damaged', reading it as empty"}}));
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(Read(path + ".damaged"), c.content);
    }
}

TEST_F(StoreTest, AfterADamagedFileTheNextSaveWritesAFreshOneAndOlderDamagedFilesStay) {
    Write(path, "junk one");
    LogCapture log;
    KeyValueStore s(path);
    s.Load();
    s.Set("MusicOn", 1);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Loaded(), (std::map<std::string, int>{{"MusicOn", 1}}));
    Write(path, "junk two");
    s.Load();
    EXPECT_EQ(Read(path + ".damaged"), "junk one");
    EXPECT_EQ(Read(path + ".damaged.2"), "junk two");
    EXPECT_EQ(log.Count("prefs file '" + path +
                        "' is damaged (not a prefs file: header 'junk two'); kept a copy as '" + path +
                        ".damaged.2', reading it as empty"),
              1);
}

TEST_F(StoreTest, TheNewestDamagedCopiesAreKeptAndNeverOverwritten) {
    // 999 copies from an older version that never dropped any: the newest is ".damaged.999".
    Write(path + ".damaged", "copy 1");
    for (int n = 2; n <= 999; ++n) Write(path + ".damaged." + std::to_string(n), "copy " + std::to_string(n));
    for (int run = 1; run <= 2; ++run) {
        Write(path, "junk " + std::to_string(run));
        LogCapture log;
        KeyValueStore(path).Load();
    }
    EXPECT_EQ(Copies(),
              (std::set<std::string>{path + ".damaged.997", path + ".damaged.998", path + ".damaged.999",
                                     path + ".damaged.1000", path + ".damaged.1001"}));
    EXPECT_EQ(Read(path + ".damaged.999"), "copy 999");
    EXPECT_EQ(Read(path + ".damaged.1000"), "junk 1");
    EXPECT_EQ(Read(path + ".damaged.1001"), "junk 2");
}

TEST_F(StoreTest, SavingThroughALinkReplacesTheFileItNames) {
    const fs::path real = dir / "real" / "prefs.txt";
    fs::create_directories(real.parent_path());
    Write(real.string(), "playhouse-prefs 1 keys=1\nMusic=1\n");
    fs::create_symlink(real, path);
    KeyValueStore s(path);
    ASSERT_TRUE(s.Load());
    s.Set("Music", 0);
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(fs::is_symlink(path)) << "the link stays a link";
    EXPECT_EQ(Read(real.string()), "playhouse-prefs 1 keys=1\nMusic=0\n");
}

TEST_F(StoreTest, AFolderThatCannotBeWrittenIsLoggedOnceNotOncePerChange) {
    Write((dir / "file").string(), "x");
    const std::string unwritable = (dir / "file" / "prefs.txt").string();
    LogCapture log;
    KeyValueStore s(unwritable);
    s.SetAutoSave(true);
    for (int i = 0; i < 40; ++i) s.Set("Music", i % 2);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"cannot save prefs: '" + unwritable +
                                        ".tmp' cannot be opened (Not a directory)"}));
    // Once it works again, a later failure is news again.
    s.SetPath(path);
    s.Set("Music", 7);
    EXPECT_EQ(Loaded(), (std::map<std::string, int>{{"Music", 7}}));
    s.SetPath(unwritable);
    s.Set("Music", 8);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
}

TEST_F(StoreTest, AWriteInterruptedBeforeTheRenameKeepsTheOldValues) {
    KeyValueStore s(path);
    s.Set("Level", 1);
    s.Set("Sound", 1);
    ASSERT_TRUE(s.Save());
    s.Set("Level", 2);
    s.Delete("Sound");
    // Makes Save stop once the .tmp file is written and before it takes the place of the real one.
    s.SaveFailsBeforeRenameForTest(true);
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(fs::exists(path + ".tmp")) << "the half-done write is left behind, as a crash would";
    // The file still has both old values, although memory already has Level at 2 and no Sound.
    EXPECT_EQ(Loaded(), (std::map<std::string, int>{{"Level", 1}, {"Sound", 1}}));
    s.SaveFailsBeforeRenameForTest(false);
    // The failed save lost nothing in memory, so this one writes the same changes. The leftover
    // .tmp does not block it and is gone afterwards.
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Loaded(), (std::map<std::string, int>{{"Level", 2}}));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(StoreTest, AutoSavePersistsEveryChangeAtOnce) {
    KeyValueStore s(path);
    s.SetAutoSave(true);
    s.Set("Vibration", 0);
    // No Save is called in this test; Set and Delete each have to write the file themselves.
    EXPECT_EQ(Loaded(), (std::map<std::string, int>{{"Vibration", 0}}));
    s.Set("Music", 1);
    s.Delete("Vibration");
    EXPECT_EQ(Loaded(), (std::map<std::string, int>{{"Music", 1}}));
}

TEST_F(StoreTest, KeysTheGameDoesNotKnowAreKept) {
    // Save writes everything that was loaded, so a key that is never touched here goes back to the
    // file with its value.
    Write(path, "playhouse-prefs 1 keys=2\nFromANewerVersion=7\nMusic=1\n");
    KeyValueStore s(path);
    ASSERT_TRUE(s.Load());
    s.Set("Music", 0);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Loaded(), (std::map<std::string, int>{{"FromANewerVersion", 7}, {"Music", 0}}));
}

TEST_F(StoreTest, UnusablePathsAreLoggedNotFatal) {
    LogCapture log;
    // A directory as the path fails with a message of its own, which does not speak of keeping a
    // damaged copy.
    KeyValueStore folder(dir.string());
    EXPECT_FALSE(folder.Load());
    // An ordinary file standing where a directory is needed makes opening the .tmp file fail with
    // the system's "Not a directory" text.
    Write((dir / "file").string(), "x");
    KeyValueStore under((dir / "file" / "prefs.txt").string());
    under.Set("a", 1);
    EXPECT_FALSE(under.Save());
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "prefs file '" + dir.string() + "' is not a regular file; reading it as empty",
                  "cannot save prefs: '" + (dir / "file" / "prefs.txt.tmp").string() +
                      "' cannot be opened (Not a directory)",
              }));
}

TEST_F(StoreTest, DefaultPathIsInTheUsersDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    const std::string p = KeyValueStore::DefaultPath();
    // The environment is put back before the check, and a variable that was not set is removed,
    // not left as an empty one.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(p, (dir / "playhouse-studio" / "playhouse" / "prefs.txt").string());
}

TEST_F(StoreTest, TheGameStoreStartsInMemoryAndResetsWithTheStatics) {
    KeyValueStore& game = KeyValueStore::Game();
    // Without a path the store lives in memory, and Save reports success because there is nothing
    // to write.
    EXPECT_TRUE(game.Path().empty());
    game.Set("Sound", 1);
    EXPECT_TRUE(game.Save()) << "memory only: nothing to write";
    StaticsRegistry::ResetAll();
    EXPECT_FALSE(KeyValueStore::Game().Has("Sound"));
    KeyValueStore::Game().SetPath(path);
    KeyValueStore::Game().Set("Sound", 1);
    ASSERT_TRUE(KeyValueStore::Game().Save());
    EXPECT_EQ(Loaded(), (std::map<std::string, int>{{"Sound", 1}}));
    // The game store is shared by the whole process, so the key and the temporary path must not
    // carry over into later tests.
    StaticsRegistry::ResetAll();
}

}  // namespace
}  // namespace rt
