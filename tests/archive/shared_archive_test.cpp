// Two benches on one archive directory: saving over a file another bench
// changed since this workspace was loaded from it or saved to it asks
// first, with both times; a file nobody else touched gets the usual box.
#include <gtest/gtest.h>

#include <ctime>

#include "archive/archive_file.h"
#include "archive/archive_store.h"
#include "archive/archive_support.h"
#include "platform/files.h"
#include "support/harness.h"
#include "ui/keys.h"

namespace qn {
namespace {

using namespace qn::test;

constexpr std::string_view SERIAL = "7510000000";

std::string local_time_text(long long mtime_ns) {
    const std::time_t seconds = std::time_t(mtime_ns / 1'000'000'000LL);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m-%d-%y %H:%M:%S", &local);
    return text;
}

class SharedArchiveTest : public ::testing::Test {
protected:
    ScreenTexts texts;  // the texts the test runs its screens and editors with
    void SetUp() override { start_headless(); }
    // This bench's save; the box it showed (if any) answered with the key.
    ScreenResult save(int key_code = 0) {
        if (key_code) {
            script_action([this, key_code] {
                box = screen_text();
                return key_code;
            });
        }
        ScreenResult result{-1};
        EXPECT_TRUE(
            run_scripted([&] { result = store_archive(texts, ours, SERIAL, dir.str(), ""); }));
        return result;
    }
    // The other bench saves its workspace, an hour later by the file's time.
    void other_bench_saves() {
        Workspace theirs = default_workspace();
        set_field(theirs, wsf::customer_id, "OTHER BENCH");
        ASSERT_EQ(write_archive_file(theirs, path()), ScreenResult::ok);
        fs::last_write_time(path(), fs::last_write_time(path()) + std::chrono::hours(1));
        their_bytes = read_whole_file(path());
    }
    std::string path() const { return dir.file("A7510000.000"); }
    long long stamp_now() const {
        platform::FileStamp stamp;
        EXPECT_TRUE(platform::file_stamp(path(), stamp));
        return stamp.mtime_ns;
    }

    ScratchDirectory dir;
    Workspace ours = default_workspace();
    std::string box, their_bytes;
};

TEST_F(SharedArchiveTest, ASaveOverAFileAnotherBenchChangedIsWarnedAboutWithBothTimes) {
    ASSERT_EQ(save(), ScreenResult::ok);  // no file yet: no box
    const long long saved_at = stamp_now();
    other_bench_saves();
    const long long changed_at = stamp_now();

    EXPECT_EQ(save(key::F10), RESULT_NOT_STORED);
    EXPECT_NE(box.find("WARNING: This Archive File Was Changed on Disk"), std::string::npos) << box;
    EXPECT_NE(box.find("Loaded or Saved:  " + local_time_text(saved_at)), std::string::npos) << box;
    EXPECT_NE(box.find("Changed on Disk:  " + local_time_text(changed_at)), std::string::npos)
        << box;
    EXPECT_EQ(read_whole_file(path()), their_bytes);

    EXPECT_EQ(save(key::F8), ScreenResult::ok);
    EXPECT_NE(read_whole_file(path()), their_bytes);
    // Saved over it now: the next save is the ordinary replace.
    EXPECT_EQ(save(key::F10), RESULT_NOT_STORED);
    EXPECT_NE(box.find("File Already Exists for this Radio."), std::string::npos) << box;
}

TEST_F(SharedArchiveTest, AFileChangedSinceItWasLoadedIsWarnedAbout) {
    other_bench_saves();
    remember_archive_origin(path());  // as Get File does when it loads the file
    EXPECT_EQ(save(key::F10), RESULT_NOT_STORED);
    EXPECT_NE(box.find("File Already Exists for this Radio."), std::string::npos) << box;

    // Rewritten in place with the same size and time still counts as changed:
    // the rename of another bench's save gives the file a new inode.
    const auto when = fs::last_write_time(path());
    other_bench_saves();
    fs::last_write_time(path(), when);
    EXPECT_EQ(save(key::F10), RESULT_NOT_STORED);
    EXPECT_NE(box.find("Was Changed on Disk"), std::string::npos) << box;
}

}  // namespace
}  // namespace qn
