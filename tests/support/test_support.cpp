#include "test_support.h"

#include "database/app_database.h"
#include "providers/app_provider.h"
#include "utils/log.h"
#include "widgets/chip.h"
#include "widgets/form_layout.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <SQLiteCpp/Database.h>

#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace selvano::test {

LogCapture::LogCapture() {
    m_id = addLogSink([this](const QString& line) { m_lines << line; });
}

LogCapture::~LogCapture() {
    removeLogSink(m_id);
}

QStringList LogCapture::startingWith(const QString& prefix) const {
    QStringList result;
    for (const QString& line : m_lines)
        if (line.startsWith(prefix))
            result << line;
    return result;
}

TempDataFolder::TempDataFolder() {
    QDir().mkpath(m_dir.path() + QStringLiteral("/build/bin"));
    AppDatabase::instance().setExecutablePathForTesting(m_dir.path() +
                                                        QStringLiteral("/build/bin/selvano"));
}

TempDataFolder::~TempDataFolder() {
    AppDatabase::instance().setExecutablePathForTesting({});
}

StoredPicturesFolder::StoredPicturesFolder() {
    QDir().mkpath(path());
}

DatabaseLock::DatabaseLock(const QString& dbFile)
    : m_db(std::make_unique<SQLite::Database>(dbFile.toStdString(), SQLite::OPEN_READWRITE)) {
    m_db->exec("BEGIN EXCLUSIVE");
}

DatabaseLock::~DatabaseLock() {
    m_db->exec("ROLLBACK");
}

std::unique_ptr<AppProvider> loadedProvider() {
    auto provider = std::make_unique<AppProvider>();
    bool started = false;
    auto connection =
        QObject::connect(provider.get(), &AppProvider::changed, provider.get(),
                         [&started, p = provider.get()] { started = started || p->isLoading(); });
    if (!QTest::qWaitFor([&] { return started && !provider->isLoading(); }, 10000))
        qWarning("the provider did not finish loading");
    QObject::disconnect(connection);
    return provider;
}

void settleEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void whenDialogShows(std::function<void(QDialog*)> drive) {
    auto* poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, drive = std::move(drive)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        drive(dialog);
    });
    poll->start();
}

void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void choose(QComboBox* box, const QString& text) {
    QVERIFY(box);
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void pickWithMouse(QComboBox* box, const QString& text) {
    QVERIFY(box);
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex item = list->model()->index(box->findText(text), 0);
    QVERIFY2(item.isValid(), qPrintable(text));
    list->scrollTo(item);
    // The list ignores a release within the double-click time after the click that opened it;
    // a person's second click comes later. Click until it takes.
    const QPoint at = list->visualRect(item).center();
    QTRY_VERIFY((QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at), !list->isVisible()));
    QCOMPARE(box->currentText(), text);
}

void wheelOver(QWidget* widget, int notches) {
    QVERIFY(widget);
    const QPoint at = widget->rect().center();
    QWidget* under = widget->childAt(at);
    QWidget* target = under ? under : widget;
    const QPoint local = target->mapFrom(widget, at);
    const int step = notches < 0 ? 120 : -120;
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, step),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
}

QStringList tabStopPlaces(QWidget* form) {
    QStringList out;
    for (QWidget* w : tabStopsIn(form))
        if (w->isVisible())
            out << w->objectName() + QStringLiteral(" at ") +
                       QString::number(w->mapTo(form, QPoint(0, 0)).y());
    return out;
}

QStringList settledTabStops(QWidget* form) {
    QStringList before;
    const bool settled = QTest::qWaitFor([&] {
        const QStringList now = tabStopPlaces(form);
        return std::exchange(before, now) == now;
    });
    return settled ? before : QStringList();
}

QString checkedStatusChip(const QWidget* dialog) {
    for (const Chip* chip : dialog->findChildren<Chip*>())
        if (chip->isChecked() && chip->objectName().startsWith(QStringLiteral("statusChip_")))
            return chip->objectName();
    return {};
}

QMimeData* pastedData(PastedData kind, const QString& text) {
    auto* data = new QMimeData;
    switch (kind) {
    case PastedData::Nothing:
        break;
    case PastedData::Picture:
        data->setImageData(QImage(8, 8, QImage::Format_RGB32));
        break;
    case PastedData::UnknownKind:
        data->setData(QStringLiteral("application/x-other-program"), QByteArrayLiteral("\x01\x02"));
        break;
    case PastedData::WithText:
        data->setImageData(QImage(8, 8, QImage::Format_RGB32));
        data->setText(text);
        break;
    }
    return data;
}

void setClipboard(PastedData kind, const QString& text) {
    QGuiApplication::clipboard()->setMimeData(pastedData(kind, text));
}

QStringList shownDetailRows(QWidget* dialog) {
    QStringList out;
    for (int i = 0;; ++i) {
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("detailLabel_%1").arg(i));
        auto* value = dialog->findChild<QLabel*>(QStringLiteral("detailValue_%1").arg(i));
        if (!label || !value)
            return out;
        out << label->text() + "=" + value->text();
    }
}

QStringList defaultButtons(const QWidget* dialog) {
    QStringList names;
    for (const QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->isDefault())
            names << b->objectName();
    return names;
}

namespace {

QByteArray runWorkerProcess(const TempDataFolder& tmp, const QStringList& operation,
                            const QString& killAt, bool listSteps, bool& killed) {
    QProcess worker;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SELVANO_KILL_AT"), killAt);
    if (listSteps)
        env.insert(QStringLiteral("SELVANO_LIST_STEPS"), QStringLiteral("1"));
    worker.setProcessEnvironment(env);
    worker.start(QStringLiteral(SELVANO_STORAGE_WORKER_PATH), QStringList{tmp.root()} + operation);
    if (!worker.waitForFinished(60000))
        throw std::runtime_error("the storage worker did not finish");
    if (worker.exitStatus() == QProcess::NormalExit && worker.exitCode() != 0)
        throw std::runtime_error("the storage worker failed: " +
                                 worker.readAllStandardError().toStdString());
    killed = worker.exitStatus() == QProcess::CrashExit;
    return worker.readAllStandardOutput();
}

} // namespace

bool runStorageWorker(const TempDataFolder& tmp, const QStringList& operation,
                      const QString& killAt) {
    bool killed = false;
    runWorkerProcess(tmp, operation, killAt, false, killed);
    return killed;
}

QStringList storageWorkerSteps(const TempDataFolder& tmp, const QStringList& operation) {
    bool killed = false;
    const QByteArray out = runWorkerProcess(tmp, operation, QString(), true, killed);
    QStringList steps;
    QHash<QString, int> seen;
    for (const QByteArray& line : out.split('\n')) {
        if (!line.startsWith("step: "))
            continue;
        const QString step = QString::fromUtf8(line.mid(6));
        steps << step + QLatin1Char('#') + QString::number(++seen[step]);
    }
    return steps;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

SystemLikeSaveDialog::SystemLikeSaveDialog(const QString& fileName)
    : m_dialog(std::make_unique<QDialog>()) {
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_name = new QLineEdit(fileName, m_dialog.get());
    auto* save = new QPushButton(QStringLiteral("Save"), m_dialog.get());
    save->setDefault(true);
    auto* layout = new QVBoxLayout(m_dialog.get());
    layout->addWidget(m_name);
    layout->addWidget(save);
    QObject::connect(save, &QPushButton::clicked, m_dialog.get(), &QDialog::accept);
}

SystemLikeSaveDialog::~SystemLikeSaveDialog() = default;

bool SystemLikeSaveDialog::open() {
    m_dialog->open();
    if (!QTest::qWaitForWindowActive(m_dialog.get()))
        return false;
    m_name->setFocus(Qt::OtherFocusReason);
    m_name->selectAll();
    return QTest::qWaitFor([this] { return m_name->hasFocus(); });
}

} // namespace selvano::test
