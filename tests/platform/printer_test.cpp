#include "platform/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace qn::platform {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void send_text(std::string_view text) {
    for (char c : text) ASSERT_EQ(printer_send(std::uint8_t(c)), PRINTER_SENT);
}

// Each test gets a directory of its own, first on PATH, for fake commands.
class PrinterBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = fs::temp_directory_path() /
                    ("qn_printer_" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     "_" + std::to_string(std::random_device{}()));
        fs::remove_all(directory);
        fs::create_directories(directory / "bin");
        const char* path = std::getenv("PATH");
        old_path = path ? path : "";
        ::setenv("PATH", ((directory / "bin").string() + ":" + old_path).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", old_path.c_str(), 1);
        fs::remove_all(directory);
    }
    // A fake command: its arguments and standard input go to files.
    void fake_command(const std::string& name, std::string_view then = "exit 0") {
        const fs::path script = directory / "bin" / name;
        std::ofstream(script) << "#!/bin/sh\n"
                              << "echo \"$@\" > '" << (directory / (name + ".args")).string()
                              << "'\n"
                              << "cat > '" << (directory / (name + ".job")).string() << "'\n"
                              << then << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    std::string job_of(const std::string& name) { return read_file(directory / (name + ".job")); }
    std::string args_of(const std::string& name) { return read_file(directory / (name + ".args")); }

    fs::path directory;
    std::string old_path;
};

TEST_F(PrinterBackendTest, DestinationForms) {
    std::string error;
    for (const char* bad : {"", "lp:", "|", "|   "}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(select_printer(bad, &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(select_printer((directory / "missing" / "out.txt").string(), &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(select_printer(directory.string(), &error));
    EXPECT_NE(error.find("directory"), std::string::npos) << error;

    EXPECT_TRUE(select_printer("lp", &error));
    EXPECT_TRUE(select_printer("lp:office", &error));
    EXPECT_TRUE(select_printer("|lpr -P office", &error));
    EXPECT_TRUE(select_printer("/dev/usb/lp0", &error));  // may be plugged in later
    EXPECT_TRUE(select_printer((directory / "out.txt").string(), &error));
}

TEST_F(PrinterBackendTest, SpoolerGetsEachJobOnItsInput) {
    fake_command("lp");
    ASSERT_TRUE(select_printer("lp", nullptr));
    EXPECT_EQ(printer_status(), PRINTER_STATUS_READY);
    printer_begin_job();
    // Code page 437 box lines reach the spooler as UTF-8; controls pass.
    send_text("A\xC4\xB3\r\n\f");
    ASSERT_TRUE(printer_end_job()) << printer_problem();
    EXPECT_EQ(job_of("lp"), "A\u2500\u2502\r\n\f");
    EXPECT_EQ(args_of("lp"), "\n");

    ASSERT_TRUE(select_printer("lp:office", nullptr));
    printer_begin_job();
    send_text("x");
    ASSERT_TRUE(printer_end_job());
    EXPECT_EQ(args_of("lp"), "-d office\n");

    // A command with its own arguments, run without a shell.
    fake_command("myprint");
    ASSERT_TRUE(select_printer("|myprint -o 'a b' ;x", nullptr));
    printer_begin_job();
    send_text("y");
    ASSERT_TRUE(printer_end_job());
    EXPECT_EQ(args_of("myprint"), "-o 'a b' ;x\n");
    EXPECT_EQ(job_of("myprint"), "y");
}

TEST_F(PrinterBackendTest, EmptyJobsAreNotHandedOver) {
    fake_command("lp");
    ASSERT_TRUE(select_printer("lp", nullptr));
    printer_begin_job();
    EXPECT_TRUE(printer_end_job());
    EXPECT_FALSE(fs::exists(directory / "lp.job"));
}

TEST_F(PrinterBackendTest, SpoolerFailuresAreReported) {
    // No lp on PATH: the printer is not ready, and says why.
    ::setenv("PATH", (directory / "bin").c_str(), 1);
    ASSERT_TRUE(select_printer("lp", nullptr));
    EXPECT_TRUE(printer_status() & PRINTER_IO_ERROR);
    EXPECT_NE(printer_problem().find("\"lp\" not found"), std::string::npos) << printer_problem();

    // lp refuses the job: its own words come back.
    ::setenv("PATH", ((directory / "bin").string() + ":" + old_path).c_str(), 1);
    fake_command("lp", "echo 'lp: Error - No default destination.' >&2\nexit 1");
    printer_begin_job();
    send_text("text\r\n");
    EXPECT_FALSE(printer_end_job());
    EXPECT_EQ(printer_problem(), "lp: Error - No default destination.");

    // Silent failure: the status.
    fake_command("lp", "exit 3");
    printer_begin_job();
    send_text("text\r\n");
    EXPECT_FALSE(printer_end_job());
    EXPECT_EQ(printer_problem(), "lp ended with status 3");
}

// Running, not only a zombie that nobody has reaped yet.
bool process_alive(const std::string& pid_text) {
    if (pid_text.empty()) return false;
    const std::string stat = read_file("/proc/" + pid_text + "/stat");
    const std::size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

// The program ended while the command has the job (here from the wait the
// ending handlers interrupt): the command and its children go, and the record
// says the printout was cut. A command that took its job leaves no record.
TEST_F(PrinterBackendTest, AProgramEndedWhilePrintingEndsTheCommandAndRecordsTheCut) {
    const fs::path record = directory / "service.log";
    const std::string child = (directory / "child.pid").string();
    fake_command("lp", "sleep 600 &\necho $! > '" + child + "'\nwait");
    ASSERT_TRUE(select_printer("lp", nullptr));
    set_print_cut_record(record.string(), "the printout was cut");
    printer_begin_job();
    send_text("page\r\n");
    static std::string pid_file;
    pid_file = child;
    static bool ended = false;
    ended = false;
    EXPECT_FALSE(printer_end_job([] {
        // Once the command is under way, as a signal would come.
        if (!ended && fs::exists(pid_file) && fs::file_size(pid_file) > 0) {
            end_running_print_command();
            ended = true;
        }
        return true;
    }));
    EXPECT_TRUE(ended);
    EXPECT_EQ(read_file(record), "the printout was cut\n");
    std::string grandchild = read_file(child);
    while (!grandchild.empty() && grandchild.back() == '\n') grandchild.pop_back();
    for (int i = 0; i < 100 && process_alive(grandchild); ++i) ::usleep(10'000);
    EXPECT_FALSE(process_alive(grandchild)) << "the command's child still runs";
    end_running_print_command();  // nothing runs: nothing more is said
    EXPECT_EQ(read_file(record), "the printout was cut\n");

    fake_command("lp");
    printer_begin_job();
    send_text("page\r\n");
    EXPECT_TRUE(printer_end_job());
    end_running_print_command();
    EXPECT_EQ(read_file(record), "the printout was cut\n");
}

TEST_F(PrinterBackendTest, FileBackendAppendsEachJob) {
    const fs::path out = directory / "printed.txt";
    ASSERT_TRUE(select_printer(out.string(), nullptr));
    EXPECT_EQ(printer_status(), PRINTER_STATUS_READY);
    EXPECT_FALSE(fs::exists(out));  // asking does not create it
    for (std::string_view job : {"first\r\n\f", "second\xC4\r\n"}) {
        printer_begin_job();
        send_text(job);
        ASSERT_TRUE(printer_end_job()) << printer_problem();
    }
    // Exactly the bytes a printer on the port would get.
    EXPECT_EQ(read_file(out), "first\r\n\fsecond\xC4\r\n");

    // A file that cannot be written: not ready, with the reason.
    use_file_printer((directory / "gone" / "x.txt").string());
    EXPECT_TRUE(printer_status() & PRINTER_IO_ERROR);
    EXPECT_NE(printer_problem().find("gone"), std::string::npos) << printer_problem();
    printer_begin_job();
    EXPECT_EQ(printer_send('a'), PRINTER_FAILED);
    EXPECT_FALSE(printer_end_job());
}

TEST(PrinterPortStatus, InTheBitsOfThePrinterService) {
    struct Case {
        int port;
        int status;
    };
    // Port bits: 0x80 not busy, 0x20 paper out, 0x10 selected, 0x08 no error.
    const Case cases[] = {
        {0xD8, PRINTER_NOT_BUSY | PRINTER_SELECTED},
        {0x58, PRINTER_SELECTED},
        {0xF8, PRINTER_NOT_BUSY | PRINTER_SELECTED | PRINTER_OUT_OF_PAPER},
        {0xD0, PRINTER_NOT_BUSY | PRINTER_SELECTED | PRINTER_IO_ERROR},
        {0x30, PRINTER_SELECTED | PRINTER_OUT_OF_PAPER | PRINTER_IO_ERROR},
        {0x07, PRINTER_IO_ERROR},
    };
    for (const Case& c : cases) EXPECT_EQ(printer_status_from_port(c.port), c.status) << c.port;
}

TEST_F(PrinterBackendTest, DeviceBackend) {
    // /dev/null takes anything and has no printer status: ready.
    ASSERT_TRUE(select_printer("/dev/null", nullptr));
    EXPECT_EQ(printer_status(), PRINTER_STATUS_READY);
    printer_begin_job();
    EXPECT_EQ(printer_status(), PRINTER_STATUS_READY);
    send_text("line\r\n");
    EXPECT_TRUE(printer_end_job());

    // A device that is not there: not ready, named in the reason.
    ASSERT_TRUE(select_printer("/dev/qn-no-such-lp", nullptr));
    EXPECT_TRUE(printer_status() & PRINTER_IO_ERROR);
    EXPECT_NE(printer_problem().find("/dev/qn-no-such-lp"), std::string::npos) << printer_problem();
    printer_begin_job();
    EXPECT_EQ(printer_send('a'), PRINTER_FAILED);
    EXPECT_FALSE(printer_end_job());
}

}  // namespace
}  // namespace qn::platform
