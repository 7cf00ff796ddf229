// The monkey: 20,000 random events on the running program (mouse over the view and the
// dialogs, keys, every command, zoom changes, pictures opened from the suites and from
// generated files, conversions to good and failing paths). Nothing may crash, and under the
// sanitizer build nothing may be reported or leak.
//
// The seed is printed; ORDINAUT_MONKEY_SEED=<seed> replays a run and ORDINAUT_MONKEY_EVENTS
// changes the number of events.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "AppFixture.h"
#include "SizeBombs.h"
#include "platform/PictureLimit.h"
#include "view/CZoomDlg.h"

namespace ordinaut::test {
namespace {

// The commands that event rolls 68 to 81 draw from, 21 in all. The draw uses std::size, so entries
// can be added or removed here alone. ID_APP_EXIT closes the frame, and the main loop notices this
// and starts the program again.
constexpr int kAllCommands[] = {
    ID_CONVERT,           ID_CONVERT_RUN, ID_AXIS_POINT_OK, ID_AXIS_SETUP, ID_ZOOM,
    ID_CANCEL_MODE,       ID_FILE_NEW,    ID_FILE_OPEN,     ID_FILE_SAVE,  ID_FILE_PRINT,
    ID_FILE_PRINT_DIRECT, ID_EDIT_CUT,    ID_EDIT_COPY,     ID_EDIT_PASTE, ID_EDIT_UNDO,
    ID_APP_ABOUT,         ID_APP_EXIT,    ID_NEXT_PANE,     ID_PREV_PANE,  ID_VIEW_TOOLBAR,
    ID_VIEW_STATUS_BAR};

// An unset or empty variable gives `fallback`. Otherwise strtoul reads leading decimal digits, so
// "500" gives 500 and text with no leading digits gives 0.
unsigned EnvNumber(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? static_cast<unsigned>(std::strtoul(text, nullptr, 10))
                                            : fallback;
}

// Answers every file dialog by its kind: an open dialog gets one of the pictures, a save
// dialog one of the outputs (all in the test's temporary folder, or /dev/full), so that no
// event sequence can ever write over a picture, least of all one of the suites.
class MonkeyPrompts : public ScriptedPrompts {
  public:
    // The test body sets this before Start(), and FileDialog calls it unchecked, so it must be set
    // before any file dialog can open.
    std::function<std::optional<std::string>(const FileDialogRequest&)> answer;

    // Each request is kept in fileRequests, which the main loop clears after every event.
    std::optional<std::string> FileDialog(const FileDialogRequest& request) override {
        fileRequests.push_back(request);
        return answer(request);
    }
};

// The contents of the files at `paths`, to show that the run changed none of them.
std::vector<std::string> Contents(const std::vector<std::string>& paths) {
    // Files are read in the order given, so comparing two results compares the same paths file by
    // file.
    std::vector<std::string> contents;
    for (const std::string& path : paths) {
        contents.push_back(ReadFile(path));
    }
    return contents;
}

// Every random choice comes from `random`, so one seed replays the same choices as long as the
// program answers them in the same way.
class MonkeyTest : public AppFixture {
  protected:
    std::mt19937 random;
    // Replaces the fixture's prompts service while the test runs.
    MonkeyPrompts monkeyPrompts;

    // Both bounds are inclusive: Uniform(0, 13) can return any of 14 indices.
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    // True for rolls 1 to `percent` out of 1 to 100, so Chance(10) holds one time in ten.
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Uniform(0, static_cast<int>(items.size()) - 1))];
    }

    // Pictures: generated ones of every format, size bombs, broken, missing and odd paths,
    // and every picture of the conformance suites when they are there.
    void CollectPictures() {
        // 120 x 80 white with a red line at row 40 and column 60, and blue where x + y is a
        // multiple of 17, e.g. (10, 7).
        const std::string chart = MakeBmp("chart.bmp", 120, 80, [](int x, int y) {
            if (y == 40 || x == 60) {
                return RGB(255, 0, 0);
            }
            return (x + y) % 17 == 0 ? RGB(0, 0, 255) : kWhite;
        });
        // The list starts with a missing file, the temporary folder itself (a directory) and
        // drawing.wmf, which the next line fills with plain text.
        pictures = {chart, TempPath("missing.png"), m_dir.path().toStdString(),
                    TempPath("drawing.wmf")};
        std::ofstream(TempPath("drawing.wmf")) << "a metafile";
        // A three-byte stub saved as a .jpg.
        std::ofstream(TempPath("broken.jpg")) << "\xFF\xD8\xFF";
        pictures.push_back(TempPath("broken.jpg"));
        // One valid 8 x 8 picture for each format.
        for (const char* extension : {"png", "jpg", "tif", "bmp"}) {
            const std::string path = TempPath(std::string("small.") + extension);
            const std::vector<std::uint8_t> bytes = MakeSmallPicture(extension);
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            pictures.push_back(path);
        }
        // Each bomb is written under its own name and extension, so it reaches that format's
        // loader.
        for (const SizeBomb& bomb : MakeSizeBombs()) {
            const std::string path = TempPath(bomb.name + "." + bomb.extension);
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bomb.bytes.data()),
                       static_cast<std::streamsize>(bomb.bytes.size()));
            pictures.push_back(path);
        }
        // The error_code overloads keep a missing suite folder from throwing. Only files under 1
        // MiB are taken, and extensions are matched case-sensitively.
        const std::filesystem::path suites(ORDINAUT_TESTDATA_DIR);
        std::error_code error;
        if (std::filesystem::is_directory(suites, error)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(suites, error)) {
                const std::string extension = entry.path().extension().string();
                if (entry.is_regular_file() && entry.file_size() < (1u << 20) &&
                    (extension == ".bmp" || extension == ".png" || extension == ".jpg" ||
                     extension == ".jpeg" || extension == ".tif")) {
                    pictures.push_back(entry.path().string());
                }
            }
        }
        // Two writable files, /dev/full where writes fail, a directory, and a path inside a folder
        // that does not exist.
        outputs = {TempPath("out.txt"), TempPath("out2.csv"), "/dev/full",
                   m_dir.path().toStdString(), TempPath("no/such/folder/out.txt")};
    }

    // Answers for whatever dialog the next event opens.
    void ScriptPrompts() {
        // This runs before every event and replaces whatever the last event left queued. One time
        // in ten a print gets a PDF path in the temporary folder.
        monkeyPrompts.modalScripts.clear();
        monkeyPrompts.printFile = Chance(10) ? TempPath("print.pdf") : std::string();
        monkeyPrompts.modalScripts.push_back([this](CDialog& dialog) {
            // The zoom texts cover both bounds 1 and 1000, values just outside them, a negative
            // number, non-numbers, empty text and an overflowing number. CheckInvariants then
            // demands a zoom of 1 to 1000. Any other dialog gets Return half the time and is
            // otherwise left open.
            if (auto* zoom = dynamic_cast<CZoomDlg*>(&dialog)) {
                static const char* const kZooms[] = {"1",   "10",  "33",   "50",         "100",
                                                     "250", "999", "1000", "0",          "1001",
                                                     "-5",  "x",   "",     "12345678901"};
                TypeText(*zoom, IDC_ZOOM_PERCENT, kZooms[Uniform(0, 13)]);
                QTest::keyClick(zoom->GetDlgItem(IDC_ZOOM_PERCENT),
                                Chance(80) ? Qt::Key_Return : Qt::Key_Escape);
            } else if (Chance(50)) {
                QTest::keyClick(&dialog, Qt::Key_Return);
            }
        });
    }

    void MouseOnView() {
        // Points reach 5 pixels past each edge, so events outside the view are included. Cases 0
        // to 2 make half of these events plain moves.
        const int x = Uniform(-5, View().width() + 5), y = Uniform(-5, View().height() + 5);
        switch (Uniform(0, 5)) {
            case 0:
            case 1:
            case 2:
                MoveMouse(x, y);
                break;
            case 3:
                QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                break;
            case 4:
                QTest::mouseDClick(&View(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                break;
            default:
                QTest::mouseClick(&View(), Chance(50) ? Qt::RightButton : Qt::MiddleButton,
                                  Qt::NoModifier, QPoint(x, y));
                break;
        }
    }

    // Only the axis and colour dialogs are targets, and only while they are shown. A child widget
    // is picked at random and the event is dropped if that widget is hidden.
    void OnDialog() {
        std::vector<CDialog*> shown;
        for (CDialog* dialog :
             {static_cast<CDialog*>(&AxisDlg()), static_cast<CDialog*>(&ColorDlg())}) {
            if (dialog->isVisible()) {
                shown.push_back(dialog);
            }
        }
        if (shown.empty()) {
            return;
        }
        CDialog& dialog = *Pick(shown);
        const QList<QWidget*> children = dialog.findChildren<QWidget*>();
        if (children.isEmpty()) {
            return;
        }
        QWidget* target = children[Uniform(0, static_cast<int>(children.size()) - 1)];
        if (!target->isVisible()) {
            return;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(target); edit != nullptr && Chance(60)) {
            // Zero, a negative number, near-overflow and near-underflow doubles, non-numbers,
            // empty text, padded text and a comma decimal. Twelve entries, matching Uniform(0,
            // 11).
            static const char* const kTexts[] = {"0", "1",     "-3.5", "1e308", "1e-308", "abc",
                                                 "",  "10000", "256",  "7",     " 12 ",   "1,5"};
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromUtf8(kTexts[Uniform(0, 11)]));
            return;
        }
        // std::max keeps the range valid for a widget of zero width or height.
        const QPoint at(Uniform(0, std::max(0, target->width() - 1)),
                        Uniform(0, std::max(0, target->height() - 1)));
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    }

    void Key() {
        static const Qt::Key kKeys[] = {
            Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab,   Qt::Key_Backspace,
            Qt::Key_Delete, Qt::Key_0,      Qt::Key_5,     Qt::Key_Minus, Qt::Key_Period,
            Qt::Key_E,      Qt::Key_A,      Qt::Key_Left,  Qt::Key_Up,    Qt::Key_Space,
            Qt::Key_F1,     Qt::Key_F6,     Qt::Key_O,     Qt::Key_S,     Qt::Key_N,
            Qt::Key_P,      Qt::Key_Z,      Qt::Key_X,     Qt::Key_C,     Qt::Key_V};
        // Uniform(0, 24) matches the 25 keys.
        const Qt::Key key = kKeys[Uniform(0, 24)];
        // Control 30%, Shift 7% (10% of the remaining 70%), no modifier 63%.
        const Qt::KeyboardModifiers modifiers =
            Chance(30) ? Qt::ControlModifier : (Chance(10) ? Qt::ShiftModifier : Qt::NoModifier);
        // With no focus widget, and in half of the other cases, the frame is activated and gets
        // the key.
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr || Chance(50)) {
            Frame().activateWindow();
            target = &Frame();
        }
        QTest::keyClick(target, key, modifiers);
    }

    // The program's own promises, checked after every event.
    void CheckInvariants(int event) {
        // The ASSERTs leave only this helper, so the caller must check HasFatalFailure. Each
        // message carries the event number so a failure can be found in a replay.
        const int mode = View().m_nMode;
        ASSERT_TRUE(mode >= kModeIdle && mode <= kModePickColors) << "event " << event;
        if (const CBitmap* picture = View().Picture(); picture != nullptr && !picture->IsEmpty()) {
            ASSERT_TRUE(IsPictureSizeAllowed(picture->Width(), picture->Height()))
                << "event " << event;
        }
        ASSERT_TRUE(View().m_nZoom >= 1 && View().m_nZoom <= 1000) << "event " << event;
    }

    std::vector<std::string> pictures;
    std::vector<std::string> outputs;
};

TEST_F(MonkeyTest, TwentyThousandRandomEvents) {
    // An unset seed comes from random_device and is printed below, so any run can be replayed.
    const unsigned seed = EnvNumber("ORDINAUT_MONKEY_SEED", std::random_device{}());
    const int events = static_cast<int>(EnvNumber("ORDINAUT_MONKEY_EVENTS", 20000));
    std::cout << "monkey seed " << seed << " (replay with ORDINAUT_MONKEY_SEED=" << seed << ")"
              << std::endl;
    // This also puts the seed in the test report.
    RecordProperty("seed", std::to_string(seed));
    random.seed(seed);
    CollectPictures();
    // One dialog in ten is cancelled. Open dialogs get a picture and all other dialogs an output.
    monkeyPrompts.answer = [this](const FileDialogRequest& request) -> std::optional<std::string> {
        if (Chance(10)) {
            return std::nullopt;
        }
        return request.openFileDialog ? Pick(pictures) : Pick(outputs);
    };
    // The snapshot is taken before Start(), so anything the program writes during the run shows in
    // the final comparison.
    const std::vector<std::string> before = Contents(pictures);
    ASSERT_TRUE(Start());

    const auto start = std::chrono::steady_clock::now();
    int restarts = 0;
    for (int event = 0; event < events; ++event) {
        ScriptPrompts();
        // Rolls give view mouse 45%, dialogs 15%, keys 8%, any command 14%, zoom 6%, open 5%,
        // conversion 4% and resize 3%.
        const int roll = Uniform(0, 99);
        if (roll < 45) {
            MouseOnView();
        } else if (roll < 60) {
            OnDialog();
        } else if (roll < 68) {
            Key();
        } else if (roll < 82) {
            Frame().SendCommand(kAllCommands[Uniform(0, std::size(kAllCommands) - 1)]);
        } else if (roll < 88) {
            Frame().SendCommand(ID_ZOOM);
        } else if (roll < 93) {
            Frame().SendCommand(ID_FILE_OPEN);
        } else if (roll < 97) {
            // A conversion: start, pick a few colours, press 変換.
            Frame().SendCommand(ID_CONVERT);
            // Events are processed first, so the conversion mode is active before the clicks. The
            // clicks, 0 to 3 of them, stay inside the view.
            ProcessEvents();
            for (int i = Uniform(0, 3); i > 0; --i) {
                QTest::mouseClick(
                    &View(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(Uniform(0, View().width() - 1), Uniform(0, View().height() - 1)));
            }
            ProcessEvents();
            // OK is clicked only if the colour dialog appeared.
            if (ColorDlg().isVisible()) {
                QTest::mouseClick(ColorDlg().GetDlgItem(IDOK), Qt::LeftButton);
            }
        } else {
            Frame().resize(Uniform(150, 1000), Uniform(120, 800));
        }
        // Queued events are drained before the frame's visibility is checked, so an exit command
        // has taken effect by then.
        ProcessEvents();
        if (!Frame().isVisible()) {
            // ID_APP_EXIT closed the program: start it again.
            m_app.reset();
            // Pending events from the old application are processed before a new one starts.
            QApplication::processEvents();
            ASSERT_TRUE(Start());
            ++restarts;
        }
        // This also runs after a restart, so a fresh start must meet the same rules.
        CheckInvariants(event);
        if (HasFatalFailure()) {
            return;
        }
        // Clearing after each event keeps these records from growing over thousands of events.
        monkeyPrompts.messages.clear();
        monkeyPrompts.fileRequests.clear();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << events << " events in " << seconds << " s, " << restarts << " restarts"
              << std::endl;
    // No picture was written to.
    EXPECT_TRUE(Contents(pictures) == before);
}

}  // namespace
}  // namespace ordinaut::test
