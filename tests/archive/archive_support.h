// Shared by the archive tests: fixture files, scratch directories, records.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn::test {

namespace fs = std::filesystem;

// Helpers that read and write files byte for byte, give a test a directory of its own, and build
// and compare workspace records in memory. Records are treated as raw bytes: default_workspace
// gives a known starting record, program_channel and put_bytes change parts of it, and same_record
// compares the outcome byte by byte. File contents pass through strings in binary mode, so line
// ends and null bytes survive a read followed by a write.
inline std::string read_whole_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_whole_file(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string archive_fixture(const std::string& name) {
    const fs::path path = fs::path(QN_FIXTURE_DIR) / "archive" / name;
    // A missing fixture marks the test as failed but does not stop it: the stream does not open,
    // and the caller gets an empty string.
    EXPECT_TRUE(fs::exists(path)) << path;
    return read_whole_file(path);
}

// A fresh directory, removed with everything in it at the end of the test.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::random_device random;
        for (;;) {
            path_ = fs::temp_directory_path() / ("qn_archive_" + std::to_string(random()));
            // create_directory returns false when the name is already taken, and the loop then
            // draws another number. Other failures throw, so they cannot keep the loop running.
            if (fs::create_directory(path_)) break;
        }
    }
    ~ScratchDirectory() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would own the same directory, and the first of the two to be destroyed would remove
    // it under the other.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Every name under the directory, with its path relative to it.
inline std::set<std::string> tree_of(const fs::path& root) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        names.insert(fs::relative(entry.path(), root).string());
    return names;
}

inline std::set<std::string> names_in(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

inline Workspace default_workspace() {
    Workspace ws;
    // Clearing first gives the bytes that the defaults do not set a fixed value, which same_record
    // relies on because it compares the whole record.
    std::memset(ws.bytes, 0, sizeof ws.bytes);
    init_workspace_defaults(ws);
    return ws;
}

inline std::string record_bytes(const Workspace& ws) {
    return std::string(reinterpret_cast<const char*>(ws.bytes), WORKSPACE_SIZE);
}

inline void put_bytes(Workspace& ws, std::size_t offset, std::string_view bytes) {
    // The offset plus the length must stay within the record. No terminator or padding is added.
    std::memcpy(ws.bytes + offset, bytes.data(), bytes.size());
}

// Names the first offset where two records differ, so a failure says which
// field is wrong.
inline ::testing::AssertionResult same_record(const Workspace& expected, const Workspace& actual) {
    for (std::size_t i = 0; i < WORKSPACE_SIZE; ++i)
        if (expected.bytes[i] != actual.bytes[i]) {
            std::ostringstream why;
            why << "first difference at offset 0x" << std::hex << i << ": expected '"
                << char(expected.bytes[i]) << "' got '" << char(actual.bytes[i]) << "'";
            // Slots count from 1 and bytes from 0: offset CHANNEL_TABLE_OFFSET +
            // CHANNEL_RECORD_SIZE + 3 is reported as slot 2, byte 3.
            if (i >= CHANNEL_TABLE_OFFSET)
                why << std::dec << " (slot " << (i - CHANNEL_TABLE_OFFSET) / CHANNEL_RECORD_SIZE + 1
                    << ", byte " << (i - CHANNEL_TABLE_OFFSET) % CHANNEL_RECORD_SIZE << ")";
            return ::testing::AssertionFailure() << why.str();
        }
    return ::testing::AssertionSuccess();
}

// A programmed channel line for the slot, with the given label and receive
// frequency.
inline void program_channel(Workspace& ws, int slot, std::string_view label,
                            std::string_view rx = "15012500") {
    set_field(ws, channel_field(slot, chf::label), label);
    set_field(ws, channel_field(slot, chf::rx_frequency), rx);
}

}  // namespace qn::test
