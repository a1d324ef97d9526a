// The simulated radio's memory on disk.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "sim/sim_internal.h"

namespace qn::sim::detail {

// Loads and saves the image as exactly IMAGE_BYTES raw bytes, with no header. Reading treats an
// absent file as success: it sets *missing and leaves the image untouched, so a caller must look
// at *missing before using the buffer. Writing goes through a temporary file, so a failed save
// leaves the old image in place. Both return false on failure and fill *error unless it is null.
bool read_image_file(const std::string& path, std::uint8_t* image, bool* missing,
                     std::string* error) {
    namespace fs = std::filesystem;
    auto refuse = [&](const std::string& why) {
        if (error) *error = "Cannot read the radio image " + path + ": " + why + ".";
        return false;
    };
    std::error_code ec;
    *missing = false;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, since status may set ec for an absent path too, and that would turn a
    // missing file into a refusal.
    if (status.type() == fs::file_type::not_found) {
        *missing = true;
        return true;
    }
    if (ec) return refuse(ec.message());
    // A FIFO or a device would be read for ever, or not at all.
    if (status.type() == fs::file_type::directory) return refuse("it is a directory");
    if (status.type() != fs::file_type::regular) return refuse("it is not a regular file");
    const auto size = fs::file_size(path, ec);
    if (ec) return refuse(ec.message());
    if (size != IMAGE_BYTES) {
        if (error) {
            *error = "The radio image " + path + " has " + std::to_string(size) +
                     " bytes; an image has " + std::to_string(IMAGE_BYTES) +
                     " (1536 controller bytes, then 128 front-cover bytes).";
        }
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return refuse(std::strerror(errno));
    const std::size_t got = std::fread(image, 1, IMAGE_BYTES, file);
    // Saved before fclose, which may change errno; 0 means the file ended early without a read
    // error.
    const int read_errno = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (got != IMAGE_BYTES)
        return refuse(read_errno ? std::strerror(read_errno) : "it ended early");
    return true;
}

bool write_image_file(const std::string& path, const std::uint8_t* image, std::string* error) {
    namespace fs = std::filesystem;
    std::random_device random;
    // Beside the target, as in radio.img.tmp4711, so that the rename stays within one directory.
    std::string temporary = path + ".tmp" + std::to_string(random() % 1000000);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image), IMAGE_BYTES);
        // Closing flushes the buffered bytes, so a write error such as a full disk may show only
        // after this.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            if (error) *error = "Cannot write the radio image " + path + ".";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        if (error) *error = "Cannot replace the radio image " + path + ": " + ec.message() + ".";
        return false;
    }
    return true;
}

}  // namespace qn::sim::detail
