/*
 * Test doubles for the platform seams: each records what it is asked and returns the answer a test
 * configured. FakePlatform installs every double when constructed and puts the earlier ones back
 * when destroyed. FakeClock keeps its alarms in a shared map ordered by due time and fires them
 * only from advance. FakeWebImageLoader queues each load and delivers it on a zero-delay timer
 * unless hold is set.
 */
#include "fakes.h"

#include "widgets/message_bar.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTimer>

#include <map>
#include <stdexcept>

namespace selvano::test {

bool FakeLinkOpener::canOpen(const QUrl& url) {
    asked << url;
    return canOpenAnswer;
}

bool FakeLinkOpener::open(const QUrl& url) {
    opened << url;
    return openHandler ? openHandler(url) : openAnswer;
}

bool FakeFileOpener::open(const QString& path) {
    opened << path;
    return answer;
}

// The QPointer tracks whether the context has been destroyed, and hadContext tells a load given no
// context apart from one whose context died. With hold set, nothing is delivered until the test
// calls release.
void FakeWebImageLoader::load(const QUrl& url, QObject* context, WebImageCallback done) {
    requested << url;
    m_pending.append({QPointer<QObject>(context), context != nullptr, std::move(done)});
    if (!hold)
        QTimer::singleShot(0, &m_timers, [this] { release(); });
}

// The queue is emptied before callbacks run, so a load started inside a callback waits for the
// next release. Loads whose context was destroyed are dropped, and every other load gets the same
// reply.
void FakeWebImageLoader::release() {
    const QList<Pending> pending = std::exchange(m_pending, {});
    for (const Pending& load : pending)
        if (!load.hadContext || load.context)
            load.done(reply);
}

// The sequence number breaks ties, so alarms due at the same millisecond fire in the order they
// were scheduled.
struct FakeClock::Alarms {
    // By due time, then in the order set.
    std::map<std::pair<qint64, quint64>, std::function<void()>> waiting;
    quint64 set = 0;
};

namespace {

// Dropping the handle erases its entry, which cancels the alarm. Erasing an alarm that has already
// fired does nothing, and the weak_ptr makes a handle that outlives its clock harmless.
class FakeAlarm : public ClockAlarm {
public:
    FakeAlarm(std::weak_ptr<FakeClock::Alarms> alarms, std::pair<qint64, quint64> key)
        : m_alarms(std::move(alarms)), m_key(key) {}
    ~FakeAlarm() override {
        if (const auto alarms = m_alarms.lock())
            alarms->waiting.erase(m_key);
    }

private:
    std::weak_ptr<FakeClock::Alarms> m_alarms;
    std::pair<qint64, quint64> m_key;
};

} // namespace

FakeClock::FakeClock() : m_alarms(std::make_shared<Alarms>()) {}

std::unique_ptr<ClockAlarm> FakeClock::schedule(std::chrono::milliseconds delay,
                                                std::function<void()> due) {
    const std::pair<qint64, quint64> key{fixed.toMSecsSinceEpoch() + delay.count(),
                                         m_alarms->set++};
    m_alarms->waiting.emplace(key, std::move(due));
    return std::make_unique<FakeAlarm>(m_alarms, key);
}

// Fires every alarm due at or before until, earliest first, and sets the clock to each alarm's due
// time before calling it. Each entry is moved out and erased first, so callbacks can schedule or
// cancel alarms. New ones due inside the window still fire in this call. Example: alarms at +100
// and +300 with advance(200) fire only the first, and the clock ends at +200.
void FakeClock::advance(std::chrono::milliseconds step) {
    const qint64 until = fixed.toMSecsSinceEpoch() + step.count();
    for (;;) {
        const auto next = m_alarms->waiting.begin();
        if (next == m_alarms->waiting.end() || next->first.first > until)
            break;
        fixed = QDateTime::fromMSecsSinceEpoch(next->first.first);
        const std::function<void()> due = std::move(next->second);
        m_alarms->waiting.erase(next);
        due();
    }
    fixed = QDateTime::fromMSecsSinceEpoch(until);
}

int FakeClock::pendingAlarms() const {
    return int(m_alarms->waiting.size());
}

bool FakePreferences::getBool(const QString& key, bool fallback) const {
    return values.value(key, fallback);
}

// The throw comes before the insert, so a failed write leaves the stored value unchanged.
void FakePreferences::setBool(const QString& key, bool value) {
    if (failWrites)
        throw std::runtime_error("the preferences could not be written");
    values.insert(key, value);
}

QStringList FakeFilePicker::pick(const FilePickRequest& request) {
    requests << request;
    return answer;
}

// whileOpen runs before the answer is looked at. A missing answer acts as a cancel and nothing is
// written.
std::optional<QString> FakeSaveDialog::save(const SaveRequest& request) {
    requests << request;
    if (whileOpen)
        whileOpen(request);
    if (!answer)
        return std::nullopt;
    if (writeContent)
        writeSaveContent(request, *answer);
    return answer;
}

// Paints into an in-memory PDF whose page is exactly the job's size in millimetres, with no
// margins. The writer is scoped so it finishes the PDF before the buffer is read. If paint throws,
// whatever was already painted is still kept.
void FakePrintDialog::print(const PrintJob& job) {
    jobs << job;
    if (whileOpen)
        whileOpen(job);
    if (!paintToPdf || !job.paint)
        return;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(
            QPageSize(job.pageSizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        try {
            job.paint(writer);
        } catch (...) {
            // As the real dialog: a failed print is not reported.
        }
    }
    paintedPdfs << buffer.data();
}

// Queued dates are used one per call, ahead of dateAnswer.
std::optional<QDate> FakeDateTimePicker::pickDate(const QDate& initial, const QDate& first,
                                                  const QDate& last) {
    dateRequests << DateRequest{initial, first, last};
    if (!queuedDates.isEmpty())
        return queuedDates.takeFirst();
    return dateAnswer;
}

std::optional<QTime> FakeDateTimePicker::pickTime(const QTime& initial) {
    timeRequests << initial;
    return timeAnswer;
}

bool FakeConfirmer::confirm(QWidget*, const ConfirmOptions& question) {
    asked << question;
    if (whileAsked)
        whileAsked(question);
    return queued.isEmpty() ? answer : queued.takeFirst();
}

// Each setter returns the seam's previous object, and it is kept so the destructor can put it
// back.
FakePlatform::FakePlatform()
    : m_prevLinks(setLinkOpenerForTesting(&links)), m_prevFiles(setFileOpenerForTesting(&files)),
      m_prevImages(setWebImageLoaderForTesting(&images)), m_prevClock(setClockForTesting(&clock)),
      m_prevPicker(setFilePickerForTesting(&picker)), m_prevSave(setSaveDialogForTesting(&save)),
      m_prevPrint(setPrintDialogForTesting(&print)),
      m_prevDates(setDateTimePickerForTesting(&dates)),
      m_prevConfirmer(setConfirmerForTesting(&confirmer)) {
    setPreferencesForTesting(&preferences);
    MessageBar::clearLastMessage();
}

// The seams are restored in the reverse order they were installed.
FakePlatform::~FakePlatform() {
    // The preferences seam cannot report what it held: it goes back to the real store.
    setPreferencesForTesting(nullptr);
    setConfirmerForTesting(m_prevConfirmer);
    setDateTimePickerForTesting(m_prevDates);
    setPrintDialogForTesting(m_prevPrint);
    setSaveDialogForTesting(m_prevSave);
    setFilePickerForTesting(m_prevPicker);
    setClockForTesting(m_prevClock);
    setWebImageLoaderForTesting(m_prevImages);
    setFileOpenerForTesting(m_prevFiles);
    setLinkOpenerForTesting(m_prevLinks);
}

} // namespace selvano::test
