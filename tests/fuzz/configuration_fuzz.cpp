// Whatever the configuration file holds, the values read from it are written
// as a file that reads back as the same values, or the write refuses a value
// the file cannot keep. Input: the file's bytes.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "shell/configuration.h"

namespace {

using namespace qn;

std::string directory;

void put_file(const std::uint8_t* data, std::size_t size) {
    std::ofstream(directory + "/" + std::string(CONFIGURATION_FILE_NAME),
                  std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool storable(const Configuration& c) {
    for (const std::string* v : {&c.archive_path, &c.backup_path, &c.help_path, &c.port_name}) {
        if (!configuration_value_storable(*v)) return false;
    }
    return true;
}

bool same(const Configuration& a, const Configuration& b) {
    return a.archive_path == b.archive_path && a.backup_path == b.backup_path &&
           a.help_path == b.help_path && a.port_name == b.port_name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (directory.empty()) {
        // The reader looks in the current directory first, which holds no
        // configuration file where the fuzzer runs; the file is put in the
        // program directory, where it looks next and the writer writes.
        char pattern[] = "/tmp/qn_configuration_fuzz_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        directory = pattern;
        program_directory = directory;
        start_directory = directory;
    }
    // Values no file gives, so that an unread file shows.
    configuration = Configuration{"before/archive", "before/backup", "before/help", "COM1"};
    put_file(data, size);
    read_configuration(CONFIGURATION_FILE_NAME);
    const Configuration first = configuration;

    const ScreenResult written = write_configuration(CONFIGURATION_FILE_NAME);
    if (written != ScreenResult::ok) {
        if (storable(first)) {
            std::fprintf(stderr, "storable values not written: %s\n",
                         configuration_write_error().c_str());
            std::abort();
        }
        return 0;  // refused, with its reason
    }
    configuration = Configuration{"after/archive", "after/backup", "after/help", "COM2"};
    read_configuration(CONFIGURATION_FILE_NAME);
    if (!same(first, configuration)) {
        std::fprintf(stderr, "read back [%s] [%s] [%s] [%s], wrote [%s] [%s] [%s] [%s]\n",
                     configuration.archive_path.c_str(), configuration.backup_path.c_str(),
                     configuration.help_path.c_str(), configuration.port_name.c_str(),
                     first.archive_path.c_str(), first.backup_path.c_str(), first.help_path.c_str(),
                     first.port_name.c_str());
        std::abort();
    }
    return 0;
}
