#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the real program, copied into a temporary installation, the way a user starts it.
class TestProgramStart : public QObject {
    Q_OBJECT

private slots:
    void startsAndCreatesDataFolderBesideBuild();
};

void TestProgramStart::startsAndCreatesDataFolderBesideBuild() {
    QTemporaryDir install;
    QVERIFY(QDir().mkpath(install.path() + "/build/release"));
    const QString exe = install.path() + "/build/release/selvano";
    QVERIFY(QFile::copy(QStringLiteral(SELVANO_BINARY_PATH), exe));
    QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeUser);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", install.path() + "/config"); // leave the user's preferences
    env.insert("HOME", install.path());
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QDir::tempPath()); // the data folder must not follow the cwd
    program.start(exe, {});
    QVERIFY(program.waitForStarted());

    const QString data = install.path() + "/data";
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(data + "/app.db"), 20000);
    // Start-up writes its last line after the file exists; a loaded machine can take seconds.
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT(
        (output += program.readAllStandardOutput()).contains("Date locale tr_TR initialized"),
        20000);
    program.kill();
    program.waitForFinished();
    output += program.readAllStandardOutput();

    const QStringList lines = QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
    const QStringList expected = {"Database factory initialized for desktop platform",
                                  "Created database directory: " + data,
                                  "Database path: " + data + "/app.db",
                                  "Creating database tables...",
                                  "Database tables created successfully",
                                  "Database opened successfully: " + data + "/app.db",
                                  "Database initialized successfully",
                                  "Date locale tr_TR initialized"};
    int at = 0;
    for (const QString& line : lines)
        if (at < expected.size() && line == expected[at])
            ++at;
    QVERIFY2(at == expected.size(), qPrintable("missing or out of order: " + expected.value(at) +
                                               "\nstdout:\n" + lines.join('\n')));
    for (const char* sub : {"images", "documents", "receipts"})
        QVERIFY(QFileInfo(data + "/files/" + sub).isDir());
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "test_program_start.moc"
