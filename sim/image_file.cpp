// The simulated radio's memory on disk.
#include <filesystem>
#include <fstream>
#include <random>

#include "sim/sim_internal.h"

namespace qn::sim::detail {

bool read_image_file(const std::string& path, std::uint8_t* image, bool* missing,
                     std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    *missing = false;
    if (!fs::exists(path, ec)) {
        if (ec) {
            if (error) *error = "Cannot read the radio image " + path + ": " + ec.message() + ".";
            return false;
        }
        *missing = true;
        return true;
    }
    auto size = fs::file_size(path, ec);
    if (!ec && size != IMAGE_BYTES) {
        if (error) {
            *error = "The radio image " + path + " has " + std::to_string(size) +
                     " bytes; an image has " + std::to_string(IMAGE_BYTES) +
                     " (1536 controller bytes, then 128 front-cover bytes).";
        }
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (ec || !in.read(reinterpret_cast<char*>(image), IMAGE_BYTES)) {
        if (error) *error = "Cannot read the radio image " + path + ".";
        return false;
    }
    return true;
}

bool write_image_file(const std::string& path, const std::uint8_t* image, std::string* error) {
    namespace fs = std::filesystem;
    std::random_device random;
    std::string temporary = path + ".tmp" + std::to_string(random() % 1000000);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image), IMAGE_BYTES);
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
