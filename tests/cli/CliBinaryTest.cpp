// The real ordinaut-cli program: what main() adds to the in-process runs is the wiring of the
// standard streams and the exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CliTestSupport.h"

namespace ordinaut::cli::test {
namespace {

namespace fs = std::filesystem;

// Runs the built program as a separate process. Each test process gets its own folder, named by
// its process id, and the folder is removed after each test.
class CliBinaryTest : public testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ordinaut-cli-binary-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Runs the program through the shell with its output in files; the exit status.
    CliResult Spawn(const std::string& arguments) {
        // The program path and the two output files are quoted for the shell, but the arguments go
        // in as given, so callers quote any path themselves. Both streams go to files in the test
        // folder, and each call replaces those files.
        const std::string command = std::string("'") + ORDINAUT_CLI_BINARY + "' " + arguments +
                                    " >'" + Path("stdout") + "' 2>'" + Path("stderr") + "'";
        const int status = std::system(command.c_str());
        CliResult result;
        // A program ended by a signal gets -1, which matches none of the expected statuses.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadBytes(Path("stdout"));
        result.err = ReadBytes(Path("stderr"));
        return result;
    }

    fs::path dir;
};

TEST_F(CliBinaryTest, VersionHelpAndUsageErrors) {
    const CliResult version = Spawn("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ordinaut-cli 1.8\n");

    const CliResult help = Spawn("digitize --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--x-left"), std::string::npos);

    // Status 2 marks a usage error: nothing goes to standard output, and the message starts with
    // the program's name, which rfind at position 0 checks.
    const CliResult usage = Spawn("digitize nothing.png --interval 0");
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_EQ(usage.err.rfind("ordinaut-cli: ", 0), 0u) << usage.err;
}

TEST_F(CliBinaryTest, DigitizesToStandardOutputAndFilesAsInProcess) {
    WriteBmp(Path("chart.bmp"), kChartWidth, kChartHeight, ChartColour);
    const std::string settings =
        "--x-left 10,90=0 --x-right 140,90=13 --y-bottom 10,90=0 --y-top 10,10=8 "
        "--colour 255,0,0 --colour 0,0,255 --colour 20,20,20 --tolerance 30 --interval 3";
    const CliResult inProcess =
        RunInProcess({"digitize",  Path("chart.bmp"), "--x-left", "10,90=0",    "--x-right",
                      "140,90=13", "--y-bottom",      "10,90=0",  "--y-top",    "10,10=8",
                      "--colour",  "255,0,0",         "--colour", "0,0,255",    "--colour",
                      "20,20,20",  "--tolerance",     "30",       "--interval", "3"});
    ASSERT_EQ(inProcess.status, 0) << inProcess.err;

    // Through a real pipe, the output must match the in-process run byte for byte.
    const CliResult piped = Spawn("digitize '" + Path("chart.bmp") + "' " + settings);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, inProcess.out);

    // One unreadable picture in a batch makes the status 1 and is named on standard error.
    // chart.txt, named after the good picture, is still written with the same text.
    const CliResult batch = Spawn("digitize '" + Path("chart.bmp") + "' '" + Path("bad.png") +
                                  "' --output-dir '" + Path("out") + "' " + settings);
    EXPECT_EQ(batch.status, 1);
    EXPECT_NE(batch.err.find(Path("bad.png")), std::string::npos) << batch.err;
    EXPECT_EQ(ReadBytes(Path("out/chart.txt")), inProcess.out);

    const CliResult info = Spawn("info '" + Path("chart.bmp") + "'");
    EXPECT_EQ(info.status, 0);
    // info writes the path, width and height separated by tabs; the chart is 150 by 100.
    EXPECT_EQ(info.out, Path("chart.bmp") + "\t150\t100\n");
}

}  // namespace
}  // namespace ordinaut::cli::test
