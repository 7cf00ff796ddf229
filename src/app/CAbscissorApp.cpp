/*
 * Starts the program and carries out its application-level commands. The constructor binds About,
 * New and Exit to handlers. InitInstance loads the recent-file profile, builds the document and
 * the frame (which holds the view), reads the command line, and then either opens the named file
 * or starts a new document before the view's initial update. The print switch sends the
 * direct-print command to the frame and ends the program without showing the window. The
 * recent-file list lives in m_recentFiles from LoadStdProfileSettings at start-up until
 * SaveStdProfileSettings in the destructor, and AddToRecentFileList keeps it newest first.
 */
#include "app/CAbscissorApp.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <algorithm>

#include "app/CAboutDlg.h"
#include "app/CAbscissorDoc.h"
#include "app/CMainFrame.h"
#include "platform/Prompts.h"
#include "res/Resource.h"
#include "res/StringTable.h"
#include "view/CAbscissorView.h"

namespace ordinaut {

namespace {
constexpr int kRecentFileCount = 4;
}

// Only the first argument that is not a switch becomes the file name: "a.bmp b.bmp -p" gives
// fileName "a.bmp" and printDirect true. A lone "-" is not a switch, so it is taken as a file
// name.
CommandLineInfo ParseCommandLine(const QStringList& arguments) {
    CommandLineInfo info;
    for (const QString& argument : arguments) {
        // A switch starts with '-', or with '/' followed by letters only (an absolute path
        // has further slashes or names an existing file).
        const QString rest = argument.mid(1);
        const bool lettersOnly =
            !rest.isEmpty() &&
            std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isLetter(); });
        const bool isFlag =
            (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) ||
            (argument.startsWith(QLatin1Char('/')) && lettersOnly && !QFile::exists(argument));
        if (isFlag) {
            // The flag is lowercased, so "/P" and "-P" also set printDirect.
            const QString flag = argument.mid(1).toLower();
            if (flag == QLatin1String("p")) {
                info.printDirect = true;
            }
            continue;  // other switches of the framework are accepted and ignored
        }
        if (info.fileName.empty()) {
            info.fileName = QFile::encodeName(argument).toStdString();
        }
    }
    return info;
}

CAbscissorApp::CAbscissorApp() {
    // Message map.
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_APP_EXIT, [this] {
        if (m_frame) {
            m_frame->close();
        }
    });
}

CAbscissorApp::~CAbscissorApp() {
    // The frame is released here, before the document member goes, and its destructor clears the
    // hooks it set on the document.
    SaveStdProfileSettings();
    m_frame.reset();
}

bool CAbscissorApp::InitInstance(const QStringList& arguments) {
    LoadStdProfileSettings();
    m_document = std::make_unique<CAbscissorDoc>();
    // The frame takes references to the application and the document, so the document must exist
    // first.
    m_frame = std::make_unique<CMainFrame>(*this, *m_document);
    CAbscissorView& view = m_frame->View();

    const CommandLineInfo info = ParseCommandLine(arguments);
    if (!info.fileName.empty()) {
        // On a failed open the message names the path, the frame is discarded and the exit code is
        // 1. Returning false means no message loop runs.
        if (!m_document->OnOpenDocument(info.fileName)) {
            GetPrompts().MessageBox(std::string(text::kDocumentFailedToOpen) + info.fileName);
            m_frame.reset();
            m_exitCode = 1;
            return false;
        }
        // Only a file that opened successfully enters the recent list.
        AddToRecentFileList(info.fileName);
    } else {
        m_document->OnNewDocument();
    }
    view.OnInitialUpdate();
    if (info.printDirect) {
        // With the print switch and no file nothing is printed, but the program still ends with
        // code 0.
        if (!info.fileName.empty()) {
            m_frame->SendCommand(ID_FILE_PRINT_DIRECT);
        }
        m_frame.reset();
        m_exitCode = 0;
        return false;
    }
    m_frame->show();
    m_frame->UpdateCommandStates();
    return true;
}

void CAbscissorApp::OnAppAbout() {
    CAboutDlg dialog(m_frame.get());
    GetPrompts().RunModal(dialog);
}

void CAbscissorApp::OnFileNew() {
    // A new document reuses the frame and the view: the picture, the mode and the calibration
    // stay; the title returns to the untitled name and the view's initial update runs again.
    m_document->OnNewDocument();
    m_frame->View().OnInitialUpdate();
}

void CAbscissorApp::LoadStdProfileSettings() {
    QSettings settings;
    m_recentFiles.clear();
    for (int i = 1; i <= kRecentFileCount; ++i) {
        // The keys run from "Recent File List/File1" to "File4". Empty or missing entries are
        // skipped, so the list can be shorter than 4.
        const QString value =
            settings.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        if (!value.isEmpty()) {
            m_recentFiles.push_back(QFile::encodeName(value).toStdString());
        }
    }
}

void CAbscissorApp::SaveStdProfileSettings() const {
    QSettings settings;
    // The whole group is cleared first, so that entries beyond the current count left by an
    // earlier save do not remain.
    settings.remove(QStringLiteral("Recent File List"));
    for (std::size_t i = 0; i < m_recentFiles.size(); ++i) {
        settings.setValue(QStringLiteral("Recent File List/File%1").arg(i + 1),
                          QFile::decodeName(QByteArray::fromStdString(m_recentFiles[i])));
    }
}

void CAbscissorApp::AddToRecentFileList(const std::string& path) {
    // A path already in the list is moved to the front rather than duplicated. The list is then
    // cut to 4, so [a,b,c,d] plus e gives [e,a,b,c].
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path),
                        m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > kRecentFileCount) {
        m_recentFiles.resize(kRecentFileCount);
    }
}

}  // namespace ordinaut
