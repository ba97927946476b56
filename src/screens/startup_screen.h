#pragma once

#include "services/intro_service.h"

#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;

namespace selvano {

class AppProvider;
class IntroScreen;
class MainScreen;
class MessageBar;

// The root view's home: a progress indicator until the intro-seen flag is read, then the
// introduction (first run) or the main screen. The main screen, once shown, stays.
class StartupScreen : public QWidget {
    Q_OBJECT

public:
    enum class Stage { WaitingForFlag, Introduction, Main };

    // provider is asked for the one application state when the main screen is first built.
    explicit StartupScreen(std::function<AppProvider&()> provider, QWidget* parent = nullptr);

    Stage stage() const { return m_stage; }
    IntroScreen* introScreen() const;
    MainScreen* mainScreen() const;

private:
    void readFlag();
    void showIntroduction();
    void showMainScreen();
    void onIntroFinished();

    std::function<AppProvider&()> m_provider;
    IntroService m_introService;
    Stage m_stage = Stage::WaitingForFlag;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_waiting = nullptr;
    QPointer<IntroScreen> m_intro;
    QPointer<MainScreen> m_main;
};

// The application window: title, theme and locale, the message bar, and the one AppProvider
// shared by every page, made when the main screen first asks for it.
class MyApp : public QMainWindow {
    Q_OBJECT

public:
    explicit MyApp(QWidget* parent = nullptr);
    ~MyApp() override;

    // The application state; constructing it starts loading.
    AppProvider& appProvider();
    bool hasAppProvider() const { return m_provider != nullptr; }
    StartupScreen* startupScreen() const { return m_startup; }
    MessageBar* messageBar() const { return m_messageBar; }

private:
    std::unique_ptr<AppProvider> m_provider;
    StartupScreen* m_startup = nullptr;
    MessageBar* m_messageBar = nullptr;
};

} // namespace selvano
