// The background writer: what reaches the disk, in which order, what a read must see meanwhile, and a
// folder that refuses every write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/core/log.hpp"
#include "runtime/store/background_writer.hpp"

namespace fs = std::filesystem;

namespace rt {
namespace {

class BackgroundWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "writer-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    static std::string Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir;
};

TEST_F(BackgroundWriterTest, ABurstOfChangesWritesOnlyTheNewestAndAReadMeanwhileSeesIt) {
    BackgroundWriter w;
    const std::string room = Path("room.save"), other = Path("other.save");
    w.HoldForTest(true);  // the thread waits, so everything below queues behind it
    w.Write(room, "one");
    w.Write(other, "A");
    w.Write(room, "two");
    w.Write(room, "three");
    std::string text;
    EXPECT_EQ(w.Waiting(room, text), BackgroundWriter::Pending::Text);
    EXPECT_EQ(text, "three");
    EXPECT_FALSE(fs::exists(room));
    w.HoldForTest(false);
    w.Flush();
    EXPECT_EQ(Read(room), "three");
    EXPECT_EQ(Read(other), "A");
    EXPECT_EQ(w.Written(), 2) << "the waiting write took the newer texts in its place";
    EXPECT_EQ(w.Waiting(room, text), BackgroundWriter::Pending::Nothing);
    EXPECT_FALSE(fs::exists(room + ".tmp"));
}

TEST_F(BackgroundWriterTest, ARemovalWaitsForTheWritesBeforeItAndAWriteAfterItComesBack) {
    BackgroundWriter w;
    const std::string room = Path("room.save");
    w.Write(room, "left as it was");
    w.Flush();
    w.HoldForTest(true);
    w.Write(room, "moved");
    w.Remove(room);
    std::string text;
    EXPECT_EQ(w.Waiting(room, text), BackgroundWriter::Pending::Removal) << "a read must find no save";
    w.HoldForTest(false);
    w.Flush();
    EXPECT_FALSE(fs::exists(room));
    w.Remove(room);  // a missing file is no error
    w.Write(room, "played again");
    w.Flush();
    EXPECT_EQ(Read(room), "played again");
    EXPECT_EQ(w.Failed(), 0);
}

TEST_F(BackgroundWriterTest, AFolderThatRefusesEveryWriteIsNamedOnceAndKeepsNothingHalfWritten) {
    LogCapture log;
    std::ofstream(Path("not-a-folder")) << "a file where the folder should be";
    const std::string room = Path("not-a-folder/room.save");
    {
        BackgroundWriter w;
        for (int i = 0; i < 3; ++i) {
            w.Write(room, "try " + std::to_string(i));
            w.Flush();
        }
        EXPECT_EQ(w.Failed(), 3);
        EXPECT_EQ(w.Written(), 0);
        // A write that works again is not named; the next refusal is.
        w.Write(Path("room.save"), "fine");
        w.Write(room, "again");
    }  // the writer finishes what is queued before it goes
    EXPECT_EQ(Read(Path("room.save")), "fine");
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("cannot save: '" + room + ".tmp' cannot be opened", 0), 0u) << errors[0];
}

}  // namespace
}  // namespace rt
