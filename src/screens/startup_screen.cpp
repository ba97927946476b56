#include "screens/startup_screen.h"

#include "providers/app_provider.h"
#include "screens/intro_screen.h"
#include "screens/main_screen.h"
#include "utils/app_error.h"
#include "utils/log.h"
#include "widgets/message_bar.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace selvano {

// ---- StartupScreen ----

StartupScreen::StartupScreen(std::function<AppProvider&()> provider, QWidget* parent)
    : QWidget(parent), m_provider(std::move(provider)) {
    setObjectName(QStringLiteral("startupScreen"));
    m_stack = new QStackedLayout(this);

    m_waiting = new QWidget(this);
    m_waiting->setObjectName(QStringLiteral("startupWaiting"));
    m_waiting->setAutoFillBackground(true);
    QPalette white = m_waiting->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_waiting->setPalette(white);
    auto* centre = new QVBoxLayout(m_waiting);
    auto* progress = new CircularProgressIndicator(4, m_waiting);
    progress->setObjectName(QStringLiteral("startupProgress"));
    centre->addWidget(progress, 0, Qt::AlignCenter);
    m_stack->addWidget(m_waiting);

    // Read the flag from the event loop, so the progress indicator is what shows first.
    QTimer::singleShot(0, this, [this] { readFlag(); });
}

IntroScreen* StartupScreen::introScreen() const {
    return m_intro;
}

MainScreen* StartupScreen::mainScreen() const {
    return m_main;
}

void StartupScreen::readFlag() {
    bool seen = false;
    try {
        seen = m_introService.hasSeenIntro();
    } catch (const std::exception& e) {
        // Without the flag the introduction could never be left for good, so go on to work.
        logLine(QStringLiteral("Error reading intro flag: ") + errorText(e));
        seen = true;
    }
    if (seen)
        showMainScreen();
    else
        showIntroduction();
}

void StartupScreen::showIntroduction() {
    m_stage = Stage::Introduction;
    m_intro = new IntroScreen(
        m_introService, [this] { onIntroFinished(); }, this);
    m_stack->addWidget(m_intro);
    m_stack->setCurrentWidget(m_intro);
}

void StartupScreen::onIntroFinished() {
    // The introduction has stored the flag; store it once more before leaving for good.
    try {
        m_introService.markSeen();
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error saving intro flag: ") + errorText(e));
        return;
    }
    showMainScreen();
}

void StartupScreen::showMainScreen() {
    if (m_main)
        return;
    m_stage = Stage::Main;
    m_main = new MainScreen(m_provider(), this);
    m_stack->addWidget(m_main);
    m_stack->setCurrentWidget(m_main);
    if (m_intro) {
        // We are inside the introduction's own button handler: let it return first.
        IntroScreen* intro = m_intro;
        m_intro = nullptr;
        m_stack->removeWidget(intro);
        intro->hide();
        intro->deleteLater();
    }
}

// ---- MyApp ----

MyApp::MyApp(QWidget* parent) : QMainWindow(parent) {
    static bool themed = false;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()); app && !themed) {
        applyTheme(*app);
        themed = true;
    }
    // Dialogs and pickers of the toolkit speak English; the program's own texts are Turkish
    // and its Turkish dates ask for the Turkish locale where they are made.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    setObjectName(QStringLiteral("myApp"));
    setWindowTitle(QStringLiteral("Selvano"));
    // 1280×800 where it fits; a smaller screen (a 1366×768 laptop, a 1024×768 one) gets a
    // window inside its free area, title bar and taskbar included.
    QSize size(1280, 800);
    if (const QScreen* shown = screen()) {
        const QRect free = shown->availableGeometry();
        const QSize frame = frameGeometry().size() - geometry().size();
        size = size.boundedTo(free.size() - frame);
        resize(size);
        move(free.topLeft() + QPoint((free.width() - size.width() - frame.width()) / 2,
                                     (free.height() - size.height() - frame.height()) / 2));
    } else {
        resize(size);
    }

    m_startup = new StartupScreen([this]() -> AppProvider& { return appProvider(); }, this);
    setCentralWidget(m_startup);
    m_messageBar = new MessageBar(this);
}

MyApp::~MyApp() {
    // The screens hold references to the state: they go first.
    delete takeCentralWidget();
}

AppProvider& MyApp::appProvider() {
    if (!m_provider)
        m_provider = std::make_unique<AppProvider>();
    return *m_provider;
}

} // namespace selvano
