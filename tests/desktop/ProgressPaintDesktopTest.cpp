// The connecting window on the desktop while the data set's database does
// not answer: the operator must see its text during the wait, also after
// another window has passed over it, not an empty frame. The server is reached through a relay that
// holds the new data set's attachment until the test has looked at the screen.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "desktop/Desktop.h"
#include "desktop/WizardProgram.h"
#include "support/DemoBooks.h"
#include "support/FaultProxy.h"
#include "support/LocalServer.h"
#include "support/TestSupport.h"

namespace rendo::desktop {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::kServerDataRoot;
using test::kServerPort;
using test::ServerAnswers;

// A copy of the demo books below the server's data root, removed with the
// object.
class ServerBooks {
public:
    ServerBooks() {
        std::string folder = std::string(kServerDataRoot) + "/rendo-desktop-XXXXXX";
        std::error_code ec;
        if (!fs::is_directory(kServerDataRoot, ec) || !::mkdtemp(folder.data())) return;
        root_ = folder;
        // The server's user must reach the books below it.
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
        test::CopyDemoBooks(root_);
    }
    ~ServerBooks() {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }

    // The logon box starts in client/server mode with the server at host.
    void UseServer(const std::string& host) const {
        const fs::path file = root_ / "norvel/vadadorozor/qxzaimu.ini";
        std::string bytes = test::ReadFileBytes(file);
        const size_t section = bytes.find("[SERVER]\r\n");
        ASSERT_NE(section, std::string::npos);
        std::string head = bytes.substr(0, section);
        std::string tail = bytes.substr(section);
        head = std::regex_replace(head, std::regex("CONNECT=[^\r]*"), "CONNECT=1");
        tail = std::regex_replace(tail, std::regex("HOSTNAME=[^\r]*"), "HOSTNAME=" + host,
                                  std::regex_constants::format_first_only);
        tail = std::regex_replace(tail, std::regex("SYSDIR=[^\r]*"),
                                  "SYSDIR=" + (root_ / "norvel/vadadorozor/data").string(),
                                  std::regex_constants::format_first_only);
        test::WriteFileBytes(file, head + tail);
    }

private:
    fs::path root_;
};

// What a window with one line of text drawn in it looks like: one colour
// all round its edges (the window's ground), and in between, on a band of
// rows, pixels far from it (the text) spread over many columns. An empty
// frame shows whatever the screen held there before, or nothing at all.
std::string TextDrawn(const QImage& image) {
    if (image.width() < 100 || image.height() < 40) return "no picture";
    std::map<QRgb, int> count;
    for (int x = 0; x < image.width(); ++x) ++count[image.pixel(x, 0)];
    const QRgb ground = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                        })->first;
    constexpr int kEdge = 6;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool edge =
                y < kEdge || x < kEdge || y >= image.height() - kEdge || x >= image.width() - kEdge;
            if (edge && image.pixel(x, y) != ground)
                return "its edge is not one colour at " + std::to_string(x) + "," +
                       std::to_string(y);
        }
    const int groundGrey = qGray(ground);
    int columns = 0;
    for (int x = kEdge; x < image.width() - kEdge; ++x) {
        bool ink = false;
        for (int y = kEdge; y < image.height() - kEdge && !ink; ++y)
            ink = std::abs(qGray(image.pixel(x, y)) - groundGrey) > 96;
        columns += ink;
    }
    // Twelve full-width characters of any face cover far more columns.
    if (columns < 100) return "hardly anything drawn (" + std::to_string(columns) + " columns)";
    return {};
}

// The wizard on server books behind the relay, its connecting window up
// while the data set's attachment is held.
class ProgressPaintDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!ServerAnswers())
            RENDO_SKIP_OR_FAIL_IN_CI("no database server on port 3050",
                                     " (bash scripts/fbserver.sh start)");
        ASSERT_FALSE(books_.root().empty()) << "cannot make a folder in " << kServerDataRoot;
        books_.UseServer("localhost/" + std::to_string(relay_.port()));
        wizard_ = std::make_unique<WizardProgram>(books_.root());
        wizard_->Start();
        ASSERT_TRUE(wizard_->LogOn("10", "Kanri10")) << wizard_->Log();
        ASSERT_TRUE(wizard_->OpenSelectionAt("0001")) << wizard_->Log();
        // The data set's database does not answer when it is opened behind
        // the connecting window; an opening before it (the selection's own
        // check) goes on.
        relay_.StallOpening("0001/qxacc.fdb");
        Keys("Return");
        for (const auto end = Clock::now() + std::chrono::seconds(30);
             !progress_ && Clock::now() < end;) {
            if (relay_.heldOpenings() == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            progress_ = WaitForWindow("^接続中", std::chrono::seconds(2));
            if (!progress_) relay_.PassHeldOpenings();
        }
        ASSERT_NE(progress_, 0u) << Shown() << "\n" << wizard_->Log();
    }

    ServerBooks books_;
    test::FaultProxy relay_{kServerPort};
    std::unique_ptr<WizardProgram> wizard_;
    Window progress_ = 0;
};

TEST_F(ProgressPaintDesktopTest, TheConnectingWindowShowsItsTextWhileTheServerIsSilent) {
    test::FaultProxy& relay = relay_;
    WizardProgram& wizard = *wizard_;
    const Window progress = progress_;

    // While the attachment waits, another window passes over the connecting
    // window (as when the operator moves one across it): afterwards the
    // window must show its text again.
    const QRect area = Geometry(progress);
    {
        QWidget cover(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                                   Qt::WindowStaysOnTopHint | Qt::Tool);
        QPalette magenta = cover.palette();
        magenta.setColor(QPalette::Window, Qt::magenta);
        cover.setPalette(magenta);
        cover.setAutoFillBackground(true);
        cover.setGeometry(area.adjusted(-20, -40, 20, 20));
        cover.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
        QTest::qWait(300);
        ASSERT_EQ(Grab(progress).pixel(area.width() / 2, area.height() / 2),
                  QColor(Qt::magenta).rgb())
            << "the cover is not over the connecting window";
    }
    QApplication::processEvents();

    std::string why = "no picture";
    QImage seen;
    for (const auto end = Clock::now() + std::chrono::seconds(10);
         !why.empty() && Clock::now() < end;) {
        seen = Grab(progress);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        why = TextDrawn(seen);
    }
    // No box came up meanwhile: the step is still waiting for the server.
    const bool stillWaiting =
        !Windows("^接続中").empty() && Windows("^(エラー|警告|確認|情報)").empty();
    relay.Resume();
    EXPECT_TRUE(stillWaiting) << "the step ended before the test looked";
    EXPECT_TRUE(why.empty()) << "the connecting window shows no text: " << why;
    if (!why.empty()) {
        const fs::path picture = fs::path(testing::TempDir()) / "connecting-window.png";
        if (seen.save(QString::fromStdString(picture.string())))
            std::printf("[ picture  ] %s\n", picture.c_str());
    }
    // The data set opens once the server answers; then the run is ended.
    for (int i = 0; i < 300 && !Windows("^接続中").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(wizard.End(), 1) << Shown() << "\n" << wizard.Log();
}

// The operator gives up (a logout, a kill) while the server is silent: the
// wait is cut and the run ends as cancelled.
TEST_F(ProgressPaintDesktopTest, ASignalWhileTheServerIsSilentEndsTheRun) {
    EXPECT_EQ(wizard_->End(), 1) << "the program did not end\n"
                                 << Shown() << "\n"
                                 << wizard_->Log();
    relay_.Resume();
}

}  // namespace
}  // namespace rendo::desktop
