#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QDialog;
class QLineEdit;

#include <functional>
#include <memory>

namespace SQLite {
class Database;
}

class QComboBox;
class QDialog;
class QMimeData;
class QWidget;

namespace selvano {
class AppProvider;
}

namespace selvano::test {

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    bool contains(const QString& line) const { return m_lines.contains(line); }
    // Lines that start with the given text.
    QStringList startingWith(const QString& prefix) const;

private:
    int m_id;
    QStringList m_lines;
};

// A temporary installation: AppDatabase is pointed at a fake executable inside
// "<tmp>/build/bin/selvano", so the data folder is "<tmp>/data".
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    QString root() const { return m_dir.path(); }
    QString dataFolder() const { return m_dir.path() + QStringLiteral("/data"); }
    QString dbFile() const { return dataFolder() + QStringLiteral("/app.db"); }
    QString filesFolder() const { return dataFolder() + QStringLiteral("/files"); }
    QString imagesFolder() const { return filesFolder() + QStringLiteral("/images"); }

private:
    QTemporaryDir m_dir;
};

// The images folder of a temporary installation (TempDataFolder), for tests whose records name
// pictures: a stored path is read only inside the data folder's files. path() and filePath()
// as QTemporaryDir's.
class StoredPicturesFolder {
public:
    StoredPicturesFolder();
    QString path() const { return m_data.imagesFolder(); }
    QString filePath(const QString& name) const { return path() + QLatin1Char('/') + name; }

private:
    TempDataFolder m_data;
};

// While alive, a second connection holds an exclusive lock on the database file, as another
// program may: every read of the program fails meanwhile (SQLite answers "database is locked").
class DatabaseLock {
public:
    explicit DatabaseLock(const QString& dbFile);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

private:
    std::unique_ptr<SQLite::Database> m_db;
};

// An AppProvider whose start-up load has finished (it loads from the event loop).
std::unique_ptr<AppProvider> loadedProvider();

// Delivers what waits in the event loop now, deferred deletes too, and returns without
// waiting for anything further (a timer's time passes only on the fake clock).
void settleEvents();

// Runs drive on the next modal dialog (window- or application-modal) as soon as it shows,
// from the event loop that runs next: the dialog's own under exec(), the test's own after
// open() (no time passes: the check runs at every turn of that loop).
void whenDialogShows(std::function<void(QDialog*)> drive);

// Types text key by key, letters outside ASCII included (QTest::keyClicks takes ASCII only).
void typeText(QWidget* widget, const QString& text);
// Chooses an item the way a user does: the box changes, then reports the choice.
void choose(QComboBox* box, const QString& text);
// Chooses an item with the mouse: a click opens the list, a click on the item chooses it; the
// box keeps the focus, as after a person's pick.
void pickWithMouse(QComboBox* box, const QString& text);
// Turns the mouse wheel over the middle of the widget: notches down (up when negative), each
// a real wheel event for the widget under the mouse.
void wheelOver(QWidget* widget, int notches);

// The child of that name; a missing one is named in the log (the caller's check then fails).
template <class T> T* childNamed(const QObject* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    if (!found)
        qWarning("no child %s", qPrintable(name));
    return found;
}

// The object name of the dialog's checked status chip ("statusChip_<key>"); empty when none.
QString checkedStatusChip(const QWidget* dialog);

// "name at y" for each visible Tab stop of the form, y in the form, once its layout has
// settled (the same places twice in a row); empty when it never settles.
QStringList settledTabStops(QWidget* form);
// The same places as they stand now.
QStringList tabStopPlaces(QWidget* form);

// What a paste or a drop may bring. Nothing is data without a single format, as the clipboard
// reads once the program copied from was closed, or when it answered too late; WithText is a
// plain text beside a picture.
enum class PastedData { Nothing, Picture, UnknownKind, WithText };
// New data of that kind, text its plain text where it has one; the caller owns it.
QMimeData* pastedData(PastedData kind, const QString& text = {});
// Puts such data on the clipboard.
void setClipboard(PastedData kind, const QString& text = {});

// The word an input shown cut (a stored text longer than it takes) gives for a key that would
// change it in part.
inline const QString kCutRefusal =
    QStringLiteral("Bu alanın metni çok uzun olduğu için kısaltılmış gösteriliyor ve parça parça "
                   "değiştirilemez; kayıtlı metin olduğu gibi kalır. Yerine yeni bir metin "
                   "yazmak için önce tümünü seçin (Ctrl+A).");

// The "Bilgiler" rows a detail dialog shows, as "label=value".
QStringList shownDetailRows(QWidget* dialog);

// The object names of the dialog's buttons that are its default now.
QStringList defaultButtons(const QWidget* dialog);

// Runs one operation of the storage worker (tests/helpers) over tmp's installation in a child
// process, killed at the step named by killAt ("name" or "name#n"; empty: runs to the end).
// True when it was killed; throws when it failed or did not finish.
bool runStorageWorker(const TempDataFolder& tmp, const QStringList& operation,
                      const QString& killAt);
// The steps a whole run of that operation reaches, in order, each as "name#n" (its n-th time).
QStringList storageWorkerSteps(const TempDataFolder& tmp, const QStringList& operation);

// Writes the bytes, making the folder; throws when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);
// The file's bytes, or "<unreadable>" when it cannot be read.
QByteArray readFile(const QString& path);

// A dialog as the system's save dialog is: application-modal, a window of its own, the file
// name in a line edit and "Save" its default button. open() shows it with the name selected
// and focused; false when it never became the active window.
class SystemLikeSaveDialog {
public:
    explicit SystemLikeSaveDialog(const QString& fileName);
    ~SystemLikeSaveDialog();
    bool open();
    QDialog& dialog() { return *m_dialog; }
    QLineEdit* name() const { return m_name; }

private:
    std::unique_ptr<QDialog> m_dialog;
    QLineEdit* m_name = nullptr;
};

} // namespace selvano::test
