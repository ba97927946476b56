#pragma once

#include "platform/clock.h"
#include "platform/date_time_picker.h"
#include "platform/file_opener.h"
#include "platform/file_picker.h"
#include "platform/link_opener.h"
#include "platform/preferences.h"
#include "platform/print_dialog.h"
#include "platform/save_dialog.h"
#include "platform/web_image_loader.h"
#include "widgets/confirm_dialog.h"

#include <QAbstractAnimation>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace selvano::test {

class FakeLinkOpener : public LinkOpener {
public:
    bool canOpenAnswer = true;
    bool openAnswer = true;
    // When set, answers open() in place of openAnswer (and may throw).
    std::function<bool(const QUrl&)> openHandler;
    QList<QUrl> asked;  // canOpen() calls
    QList<QUrl> opened; // open() calls, answered or not
    bool canOpen(const QUrl& url) override;
    bool open(const QUrl& url) override;
};

class FakeFileOpener : public FileOpener {
public:
    bool answer = true;
    QStringList opened;
    bool open(const QString& path) override;
};

// Answers every load with reply (nothing = a failed load) from the event loop, like the
// network; with hold set the loads wait until release().
class FakeWebImageLoader : public WebImageLoader {
public:
    std::optional<QImage> reply;
    bool hold = false;
    QList<QUrl> requested;
    void load(const QUrl& url, QObject* context, WebImageCallback done) override;
    // Answers the held loads now, with reply.
    void release();

private:
    struct Pending {
        QPointer<QObject> context;
        bool hadContext;
        WebImageCallback done;
    };
    QList<Pending> m_pending;
    QObject m_timers; // scheduled answers die with the fake
};

// Stands still at fixed until the test moves it on: its timers ring only inside advance(),
// so no test waits in real time.
class FakeClock : public Clock {
public:
    FakeClock();
    QDateTime fixed = QDateTime(QDate(2026, 12, 16), QTime(10, 30, 15, 250));
    QDateTime now() const override { return fixed; }
    std::unique_ptr<ClockAlarm> schedule(std::chrono::milliseconds delay,
                                         std::function<void()> due) override;
    // Moves fixed on by step, ringing in time order every alarm that falls due on the way, the
    // ones those calls set too; fixed reads each alarm's time while it rings.
    void advance(std::chrono::milliseconds step);
    // Alarms set and not yet rung or cancelled.
    int pendingAlarms() const;

    struct Alarms;

private:
    std::shared_ptr<Alarms> m_alarms; // shared with the alarms, which may outlive the clock
};

// While it lives, animations (the toolkit's and the charts') move only when the test moves
// them on, as timers do on FakeClock.
class ManualAnimations : public QAnimationDriver {
public:
    ManualAnimations() { install(); }
    ~ManualAnimations() override { uninstall(); }
    ManualAnimations(const ManualAnimations&) = delete;
    ManualAnimations& operator=(const ManualAnimations&) = delete;
    qint64 elapsed() const override { return m_elapsed; }
    void moveOn(std::chrono::milliseconds step) {
        m_elapsed += step.count();
        QAnimationDriver::advance();
    }

private:
    qint64 m_elapsed = 0;
};

class FakePreferences : public Preferences {
public:
    QHash<QString, bool> values;
    bool failWrites = false;
    bool getBool(const QString& key, bool fallback) const override;
    void setBool(const QString& key, bool value) override;
};

// Answers with the given paths (empty: cancelled) and records each request.
class FakeFilePicker : public FilePicker {
public:
    QStringList answer;
    QList<FilePickRequest> requests;
    QStringList pick(const FilePickRequest& request) override;
};

// Answers with answer (nothing: cancelled) and records each request with its content. With
// writeContent it writes the content to the answered path as the real dialog does.
class FakeSaveDialog : public SaveDialog {
public:
    std::optional<QString> answer;
    bool writeContent = false;
    QList<SaveRequest> requests;
    // Runs while the dialog is open, before it answers.
    std::function<void(const SaveRequest&)> whileOpen;
    std::optional<QString> save(const SaveRequest& request) override;
};

// Records every job; with paintToPdf it also runs the job's painter on a PDF writer of the
// job's page size and keeps what came out (paintedPdfs), so tests see the printed page.
class FakePrintDialog : public PrintDialog {
public:
    bool paintToPdf = false;
    QList<PrintJob> jobs;
    QList<QByteArray> paintedPdfs;
    // Runs while the dialog is open.
    std::function<void(const PrintJob&)> whileOpen;
    void print(const PrintJob& job) override;
};

class FakeDateTimePicker : public DateTimePicker {
public:
    struct DateRequest {
        QDate initial, first, last;
    };
    std::optional<QDate> dateAnswer; // nothing: cancelled
    // Answered first, one a pick and in order, before dateAnswer (two pickers in a row).
    QList<std::optional<QDate>> queuedDates;
    std::optional<QTime> timeAnswer;
    QList<DateRequest> dateRequests;
    QList<QTime> timeRequests;
    std::optional<QDate> pickDate(const QDate& initial, const QDate& first,
                                  const QDate& last) override;
    std::optional<QTime> pickTime(const QTime& initial) override;
};

// Answers the queued answers first, in order, then answer.
class FakeConfirmer : public Confirmer {
public:
    bool answer = true;
    QList<bool> queued;
    QList<ConfirmOptions> asked;
    // Runs while the question is open, before it is answered.
    std::function<void(const ConfirmOptions&)> whileAsked;
    bool confirm(QWidget* parent, const ConfirmOptions& question) override;
};

// Installs a fake for every seam while it lives and puts back what was there before. Also
// forgets the last message shown, so a test starts with an empty message history.
class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    FakeLinkOpener links;
    FakeFileOpener files;
    FakeWebImageLoader images;
    FakeClock clock;
    FakePreferences preferences;
    FakeFilePicker picker;
    FakeSaveDialog save;
    FakePrintDialog print;
    FakeDateTimePicker dates;
    FakeConfirmer confirmer;

private:
    LinkOpener* m_prevLinks;
    FileOpener* m_prevFiles;
    WebImageLoader* m_prevImages;
    Clock* m_prevClock;
    FilePicker* m_prevPicker;
    SaveDialog* m_prevSave;
    PrintDialog* m_prevPrint;
    DateTimePicker* m_prevDates;
    Confirmer* m_prevConfirmer;
};

} // namespace selvano::test
