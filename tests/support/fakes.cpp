#include "fakes.h"

#include "widgets/message_bar.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTimer>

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

void FakeWebImageLoader::load(const QUrl& url, QObject* context, WebImageCallback done) {
    requested << url;
    m_pending.append({QPointer<QObject>(context), context != nullptr, std::move(done)});
    if (!hold)
        QTimer::singleShot(0, &m_timers, [this] { release(); });
}

void FakeWebImageLoader::release() {
    const QList<Pending> pending = std::exchange(m_pending, {});
    for (const Pending& load : pending)
        if (!load.hadContext || load.context)
            load.done(reply);
}

bool FakePreferences::getBool(const QString& key, bool fallback) const {
    return values.value(key, fallback);
}

void FakePreferences::setBool(const QString& key, bool value) {
    if (failWrites)
        throw std::runtime_error("the preferences could not be written");
    values.insert(key, value);
}

QStringList FakeFilePicker::pick(const FilePickRequest& request) {
    requests << request;
    return answer;
}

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
