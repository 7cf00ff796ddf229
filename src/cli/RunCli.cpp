/*
 * Parses the command line with CLI11, runs one of three commands (info, render, digitize) and
 * reports every failure on the error stream, mostly going on with the remaining pictures. All
 * commands share one Reporter: Error records a failure and makes Status return the failed exit
 * code, while Usage returns the usage code for the caller to return at once. Every file output
 * goes through WriteOutput, which refuses to replace the picture being read, writes to a temporary
 * path and gives it the final name only after the write succeeded. digitize merges the command
 * line's settings over a job file's, checks how the options combine, then loads, traces and writes
 * each picture in turn.
 */
#include "cli/RunCli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <set>

#include "cli/CliSettings.h"
#include "cli/DisplayedPicture.h"
#include "cli/OutputFile.h"
#include "cli/PictureDigitizer.h"
#include "cli/PngWriter.h"
#include "digitize/TextExport.h"
#include "import/LoaderDispatch.h"
#include "res/StringTable.h"

namespace ordinaut::cli {

namespace {

// Prefix of every message on the error stream, and argv[0] of the vector overload of RunCli.
constexpr const char* kProgram = "ordinaut-cli";

// A fixed text of the program without its closing line break.
std::string Line(std::string_view text) {
    // Strips every trailing line break, so "cannot write\n\n" becomes "cannot write" and a
    // string-table text can be followed by " (reason)" on the same line; an empty text stays
    // empty.
    while (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// One per run, shared by every command; once a failure is recorded it is never cleared, so one bad
// picture among many still gives the failed exit status.
class Reporter {
  public:
    explicit Reporter(std::ostream& err) : m_err(err) {}

    // "ordinaut-cli: <subject>: <reason>"
    void Error(const std::string& subject, const std::string& reason) {
        m_err << kProgram << ": " << subject << ": " << reason << '\n';
        m_failed = true;
    }
    // Does not set the failed flag: a usage error is returned directly as kExitUsage and ends the
    // command before any picture is read.
    int Usage(const std::string& message) {
        m_err << kProgram << ": " << message << '\n'
              << "Run '" << kProgram << " --help' for usage.\n";
        return kExitUsage;
    }
    int Status() const { return m_failed ? kExitFailed : kExitOk; }

  private:
    std::ostream& m_err;
    bool m_failed = false;
};

// The options of the three commands, as CLI11 fills them.
struct Options {
    std::vector<std::string> images;
    std::string renderImage;
    int zoom = kDefaultZoom;
    std::string output;
    std::string outputDir;
    std::string overlay;
    std::string job;
    std::string xLeft, xRight, yBottom, yTop;
    bool logX = false;
    bool logY = false;
    std::vector<std::string> colours;
    std::vector<std::string> picks;
    int interval = kDefaultInterval;
    int tolerance = kDefaultTolerance;
    std::string delimiter;
};

// Loads one picture, reporting a failure.
bool LoadPicture(const std::string& path, DisplayedPicture& picture, Reporter& report) {
    std::string reason;
    if (!picture.Load(path, reason)) {
        report.Error(path, reason);
        return false;
    }
    return true;
}

// --- info ----------------------------------------------------------------------------------

int RunInfo(const Options& options, std::ostream& out, Reporter& report) {
    // Each picture is loaded and printed on its own; a picture that fails to load is reported and
    // skipped, and the rest are still listed.
    for (const std::string& path : options.images) {
        try {
            // Decoded whole by the loader, so the size is the one a conversion would use.
            DisplayedPicture picture;
            if (!LoadPicture(path, picture, report)) {
                continue;
            }
            out << path << '\t' << picture.ImageWidth() << '\t' << picture.ImageHeight() << '\n';
            // Flushed per line so a failing standard output is seen at once; the command then
            // stops, since no further line could be written either.
            out.flush();
            if (!out) {
                report.Error("standard output", std::strerror(errno));
                return report.Status();
            }
        } catch (const std::bad_alloc&) {
            report.Error(path, "not enough memory");
        }
    }
    return report.Status();
}

// --- outputs -------------------------------------------------------------------------------

// An output that would replace the picture being read is refused: no command writes to it.
bool RefuseOverwritingPicture(const std::string& output, const std::string& picture,
                              Reporter& report) {
    if (!IsSameFile(output, picture)) {
        return false;
    }
    report.Error(output, Line(text::kOutputIsPicture) + " (" + picture + ")");
    return true;
}

// Writes one output through a temporary file that takes the final name only when `write`
// (given the temporary path) succeeded. `write` returns the message of its failure, or
// nothing, and sets `reason`.
bool WriteOutput(const std::string& path, const std::string& picture, Reporter& report,
                 const std::function<std::optional<const char*>(const std::string& tempPath,
                                                                std::string& reason)>& write) {
    // The refusal comes before Begin, so a refused output leaves no temporary file behind.
    if (RefuseOverwritingPicture(path, picture, report)) {
        return false;
    }
    OutputFile file(path);
    std::string reason;
    if (!file.Begin(reason)) {
        report.Error(path, Line(text::kOutputCannotCreate) + " (" + reason + ")");
        return false;
    }
    // The callback returns the message of its failure, or nothing on success, and fills reason;
    // the report then reads "<path>: <message> (<reason>)".
    if (const std::optional<const char*> failure = write(file.TempPath(), reason)) {
        report.Error(path, Line(*failure) + " (" + reason + ")");
        return false;
    }
    if (!file.Commit(reason)) {
        report.Error(path, Line(text::kOutputCannotCreate) + " (" + reason + ")");
        return false;
    }
    return true;
}

// Writes a PNG through a temporary file.
bool WritePngOutput(const std::string& path, const std::string& picture, const Pixel* pixels,
                    int width, int height, Reporter& report) {
    // The lambda captures by reference, which holds because WriteOutput calls it before returning.
    return WriteOutput(
        path, picture, report,
        [&](const std::string& tempPath, std::string& reason) -> std::optional<const char*> {
            if (!WritePngFile(tempPath, pixels, width, height, reason)) {
                return text::kOutputWriteFailed;
            }
            return std::nullopt;
        });
}

// Writes the conversion text through a temporary file, with the GUI's export.
bool WriteTextOutput(const std::string& path, const std::string& picture,
                     const std::vector<ColorTrace>& blocks, char delimiter,
                     const PixelToData& transform, Reporter& report) {
    return WriteOutput(
        path, picture, report,
        [&](const std::string& tempPath, std::string& reason) -> std::optional<const char*> {
            // WriteConversion gives only a status, so the reason is taken from errno; an open
            // failure maps to the cannot-create message, a write or close failure to the
            // write-failed message.
            const ExportStatus status = WriteConversion(tempPath, blocks, delimiter, transform);
            if (status == ExportStatus::Ok) {
                return std::nullopt;
            }
            reason = std::strerror(errno);
            return status == ExportStatus::OpenFailed ? text::kOutputCannotCreate
                                                      : text::kOutputWriteFailed;
        });
}

// --- render --------------------------------------------------------------------------------

int RunRender(const Options& options, Reporter& report) {
    // Checked before the picture is loaded, so a bad zoom costs no decoding and gives the usage
    // status.
    if (options.zoom < kMinZoom || options.zoom > kMaxZoom) {
        return report.Usage("zoom must be from 1 to 1000, not " + std::to_string(options.zoom));
    }
    // render always writes a PNG file, so the "-" that digitize accepts for standard output is
    // refused here.
    if (options.output == "-") {
        return report.Usage("render writes a PNG file: give its name with -o");
    }
    const std::string& path = options.renderImage;
    try {
        DisplayedPicture picture;
        if (!LoadPicture(path, picture, report)) {
            return report.Status();
        }
        std::string reason;
        // Show lays the picture out at the zoom; the PNG then takes the displayed size (ViewWidth
        // by ViewHeight), not the image size.
        if (!picture.Show(options.zoom, reason)) {
            report.Error(path, reason);
            return report.Status();
        }
        // The result is not needed: any failure is already recorded in the report, which Status
        // returns below.
        WritePngOutput(options.output, path, picture.Surface().Pixels().data(), picture.ViewWidth(),
                       picture.ViewHeight(), report);
    } catch (const std::bad_alloc&) {
        report.Error(path, "not enough memory");
    }
    return report.Status();
}

// --- digitize ------------------------------------------------------------------------------

// The command line's settings; false (after a usage message) when a text cannot be read.
bool CommandLineSettings(const Options& options, const CLI::App& command, PartialSettings& line,
                         std::string& error) {
    // A table of the four axis points, so one loop can parse each of them and name the right
    // option in its error.
    struct PointOption {
        const char* name;
        const std::string* text;
        std::optional<AxisPointSetting>* target;
    };
    const PointOption points[] = {{"--x-left", &options.xLeft, &line.xLeft},
                                  {"--x-right", &options.xRight, &line.xRight},
                                  {"--y-bottom", &options.yBottom, &line.yBottom},
                                  {"--y-top", &options.yTop, &line.yTop}};
    for (const PointOption& option : points) {
        // An option not given leaves its setting empty, so the job file's value can stand in
        // MergeSettings.
        if (command.count(option.name) == 0) {
            continue;
        }
        *option.target = ParseAxisPointText(*option.text);
        if (!*option.target) {
            error = std::string(option.name) + " \"" + *option.text +
                    "\": expected X,Y=VALUE (X and Y whole pixels of the displayed picture)";
            return false;
        }
    }
    // --no-log-x counts as the same option; with the last-value policy options.logX holds
    // whichever spelling came last.
    if (command.count("--log-x") > 0) {  // either spelling
        line.logX = options.logX;
    }
    if (command.count("--log-y") > 0) {
        line.logY = options.logY;
    }
    // When either --colour or --pick is given, both lists become present, even the one left empty,
    // so the command line's colours and picks are set together as a pair.
    if (command.count("--colour") > 0 || command.count("--pick") > 0) {
        line.colours.emplace();
        line.picks.emplace();
        for (const std::string& text : options.colours) {
            const std::optional<COLORREF> colour = ParseColourText(text);
            if (!colour) {
                error = "--colour \"" + text + "\": expected R,G,B with components 0 to 255";
                return false;
            }
            line.colours->push_back(*colour);
        }
        for (const std::string& text : options.picks) {
            const std::optional<CPoint> point = ParsePointText(text);
            if (!point) {
                error = "--pick \"" + text + "\": expected X,Y";
                return false;
            }
            line.picks->push_back(*point);
        }
    }
    if (command.count("--interval") > 0) {
        line.interval = options.interval;
    }
    if (command.count("--tolerance") > 0) {
        line.tolerance = options.tolerance;
    }
    if (command.count("--zoom") > 0) {
        line.zoom = options.zoom;
    }
    // The IsMember check on the option has already limited the text to "tab" or "comma".
    if (command.count("--delimiter") > 0) {
        line.delimiter = ParseDelimiterText(options.delimiter);
    }
    if (command.count("--output-dir") > 0) {
        line.outputDir = options.outputDir;
    }
    return true;
}

// Where the conversion text of one picture goes: standard output or a file.
struct TextDestination {
    bool toStandardOutput = true;
    std::string path;
};

// Loads, traces and writes one picture; false when any step failed, each failure already reported.
// The overlay buffer is handed over only when an overlay path was given.
bool DigitizeOne(const std::string& path, const DigitizeSettings& settings,
                 const TextDestination& destination, const std::string& overlayPath,
                 std::ostream& out, Reporter& report) {
    DisplayedPicture picture;
    if (!LoadPicture(path, picture, report)) {
        return false;
    }
    std::vector<ColourBlock> blocks;
    std::vector<Pixel> overlay;
    std::string reason;
    if (!DigitizePicture(picture, settings, blocks, overlayPath.empty() ? nullptr : &overlay,
                         reason)) {
        report.Error(path, reason);
        return false;
    }

    std::vector<ColorTrace> traces;
    traces.reserve(blocks.size());
    for (const ColourBlock& block : blocks) {
        // Each ColorTrace points into blocks, which is not changed afterwards, so the pointers
        // stay valid while the text is written.
        traces.push_back(ColorTrace{block.colour, &block.trace});
    }
    // Prepared once for the whole text, as the conversion command does.
    const PixelToData transform(settings.calibration);
    bool ok = true;
    if (destination.toStandardOutput) {
        const std::string text = BuildConversionText(traces, settings.delimiter, transform);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            report.Error("standard output",
                         Line(text::kOutputWriteFailed) + " (" + std::strerror(errno) + ")");
            ok = false;
        }
    } else {
        ok = WriteTextOutput(destination.path, path, traces, settings.delimiter, transform, report);
    }
    if (!overlayPath.empty()) {
        // WritePngOutput is evaluated before "&& ok", so the overlay is still written when the
        // text output failed.
        ok = WritePngOutput(overlayPath, path, overlay.data(), picture.ViewWidth(),
                            picture.ViewHeight(), report) &&
             ok;
    }
    return ok;
}

int RunDigitize(const Options& options, const CLI::App& command, std::ostream& out,
                Reporter& report) {
    // Order: job file, then command line, then the merge; every usage error is returned before any
    // picture is read or any folder created.
    PartialSettings job;
    if (!options.job.empty()) {
        std::string error;
        if (!ReadJobFile(options.job, job, error)) {
            return report.Usage("job file " + options.job + ": " + error);
        }
    }
    PartialSettings line;
    std::string error;
    if (!CommandLineSettings(options, command, line, error)) {
        return report.Usage(error);
    }
    DigitizeSettings settings;
    if (!MergeSettings(line, job, settings, error)) {
        return report.Usage(error);
    }

    // "-o -" means standard output, the same as giving no -o.
    const bool toFile = command.count("--output") > 0 && options.output != "-";
    // The folder may come from the job file, but the conflict is only with -o actually given on
    // the command line.
    if (settings.outputDir && command.count("--output") > 0) {
        return report.Usage("-o and --output-dir exclude each other");
    }
    // Several pictures without a folder would all write to one file or to standard output, and one
    // overlay path could hold only one picture.
    if (options.images.size() > 1) {
        if (!settings.outputDir) {
            return report.Usage("several pictures need --output-dir (one .txt per picture)");
        }
        if (command.count("--overlay") > 0) {
            return report.Usage("--overlay takes one picture only");
        }
    }
    if (settings.outputDir) {
        std::error_code failure;
        // The error_code form does not throw; a folder that already exists is not a failure.
        std::filesystem::create_directories(*settings.outputDir, failure);
        if (failure) {
            report.Error(*settings.outputDir,
                         Line(text::kOutputCannotCreate) + " (" + failure.message() + ")");
            return report.Status();
        }
    }

    // Output names already taken in this run: pictures in different folders with the same base
    // name would map to the same .txt, so each later one is reported and skipped instead of
    // replacing the earlier output.
    std::set<std::string> namesUsed;
    for (const std::string& path : options.images) {
        TextDestination destination;
        if (settings.outputDir) {
            const std::string name = StripLastExtension(FileNameOf(path)) + ".txt";
            if (!namesUsed.insert(name).second) {
                report.Error(path,
                             "its output " + name + " was already written for an earlier picture");
                continue;
            }
            destination.toStandardOutput = false;
            destination.path = (std::filesystem::path(*settings.outputDir) / name).string();
        } else if (toFile) {
            destination.toStandardOutput = false;
            destination.path = options.output;
        }
        try {
            // The result is not needed, as failures are already in the report; bad_alloc is caught
            // per picture so the others are still done.
            DigitizeOne(path, settings, destination, options.overlay, out, report);
        } catch (const std::bad_alloc&) {
            report.Error(path, "not enough memory");
        }
    }
    return report.Status();
}

}  // namespace

// The parser is built afresh on each call, so tests can run the program repeatedly in-process
// without state left from an earlier run.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    Reporter report(err);
    Options options;

    CLI::App app{"Ordinaut without a display: reads the curves of chart pictures into numbers.",
                 kProgram};
    app.set_version_flag("--version", std::string(kProgram) + " " + ORDINAUT_VERSION);
    // Exactly one command must be given; a missing command is a parse error and so gives the usage
    // status.
    app.require_subcommand(1);
    // A value option given twice takes the last one, as is usual for command lines; the
    // colour options collect every occurrence.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.footer(
        "Pictures: BMP, JPEG (.jpg, .jpeg), PNG and TIFF (.tif). Exit status: 0 when "
        "everything was written, 1 when a picture or an output failed (the others are still "
        "done), 2 for a usage error.");

    CLI::App* info = app.add_subcommand(
        "info", "Print one line per picture: its name, width and height, tab-separated.");
    info->add_option("IMAGE", options.images, "Pictures to read")->required();

    CLI::App* render =
        app.add_subcommand("render", "Write the picture as displayed at a zoom to a PNG file.");
    render->add_option("IMAGE", options.renderImage, "Picture to draw")->required();
    render->add_option("--zoom", options.zoom, "Display zoom in percent, 1 to 1000 (100)");
    render->add_option("-o,--output", options.output, "PNG file to write")->required();

    CLI::App* digitize = app.add_subcommand(
        "digitize", "Trace the curves of each colour and write their data values.");
    digitize->add_option("IMAGE", options.images, "Pictures to digitise")->required();
    digitize->add_option("--x-left", options.xLeft,
                         "X-axis left point X,Y=VALUE (pixel of the displayed picture)");
    digitize->add_option("--x-right", options.xRight, "X-axis right point X,Y=VALUE");
    digitize->add_option("--y-bottom", options.yBottom, "Y-axis bottom point X,Y=VALUE");
    digitize->add_option("--y-top", options.yTop, "Y-axis top point X,Y=VALUE");
    digitize->add_flag("--log-x,!--no-log-x", options.logX, "Logarithmic (base 10) X axis");
    digitize->add_flag("--log-y,!--no-log-y", options.logY, "Logarithmic (base 10) Y axis");
    // allow_extra_args(false) makes each --colour take one value, so in "--colour 1,2,3 a.png" the
    // picture is not swallowed as a second colour; repeat the option for more colours.
    digitize->add_option("--colour,--color", options.colours, "Curve colour R,G,B (repeatable)")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    digitize
        ->add_option("--pick", options.picks,
                     "Take the curve colour at X,Y of the displayed picture (repeatable)")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    digitize->add_option("--interval", options.interval,
                         "Columns skipped after each point, 1 to 10000 (10)");
    digitize->add_option("--tolerance", options.tolerance,
                         "Colour tolerance per channel, 0 to 256 (10)");
    digitize->add_option("--delimiter", options.delimiter, "Between X and Y: tab or comma (tab)")
        ->check(CLI::IsMember({"tab", "comma"}));
    digitize->add_option("--zoom", options.zoom, "Display zoom in percent, 1 to 1000 (100)");
    digitize->add_option("-o,--output", options.output,
                         "Text file to write; - or none for standard output (one picture)");
    digitize->add_option("--output-dir", options.outputDir,
                         "Folder for one <name>.txt per picture (created when missing)");
    digitize->add_option("--overlay", options.overlay,
                         "PNG of the displayed picture with the accepted pixels of every "
                         "colour marked black (one picture)");
    digitize->add_option("--job", options.job,
                         "JSON file with the settings, keys named after the options; the "
                         "command line overrides it");

    // A first word that names no command would otherwise be taken for a stray argument.
    const auto names = app.get_subcommands([](const CLI::App*) { return true; });
    // A first word that starts with no '-' and names no command, as in "ordinaut-cli convert
    // a.png", gets this clearer message; options such as --help go on to the parser.
    if (argc > 1 && argv[1][0] != '-' &&
        std::none_of(names.begin(), names.end(),
                     [&](const CLI::App* command) { return command->get_name() == argv[1]; })) {
        return report.Usage(std::string("unknown command \"") + argv[1] +
                            "\"; the commands are info, render and digitize");
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end parsing with an exception carrying the success code; app.exit
        // prints their text to out, and the run succeeds.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            app.exit(e, out, err);  // --help, --version
            return kExitOk;
        }
        // Any other parse error, such as a missing required option, gives the usage message and
        // status.
        return report.Usage(e.what());
    }

    // After a successful parse exactly one command was parsed, so digitize is taken when neither
    // info nor render was.
    if (info->parsed()) {
        return RunInfo(options, out, report);
    }
    if (render->parsed()) {
        return RunRender(options, report);
    }
    return RunDigitize(options, *digitize, out, report);
}

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // The program name is put first as argv[0]; the pointers into arguments stay valid for the
    // whole call below.
    std::vector<const char*> argv;
    argv.push_back(kProgram);
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
}

}  // namespace ordinaut::cli
