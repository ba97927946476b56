#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Runs the real program, copied into a temporary installation, the way a user starts it.
class TestProgramStart : public QObject {
    Q_OBJECT

private slots:
    void startsAndCreatesDataFolderBesideBuild();
    void startupMarksOnlyWhenAskedFor_data();
    void startupMarksOnlyWhenAskedFor();
};

namespace {

// The program copied into install/build/release, with its preferences in install/config.
QString installCopy(const QTemporaryDir& install) {
    if (!QDir().mkpath(install.path() + "/build/release"))
        return {};
    const QString exe = install.path() + "/build/release/selvano";
    if (!QFile::copy(QStringLiteral(SELVANO_BINARY_PATH), exe))
        return {};
    QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeUser);
    return exe;
}

QProcessEnvironment programEnvironment(const QTemporaryDir& install) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", install.path() + "/config"); // leave the user's preferences
    env.insert("HOME", install.path());
    env.remove("SELVANO_STARTUP_TIMING");
    return env;
}

} // namespace

void TestProgramStart::startsAndCreatesDataFolderBesideBuild() {
    QTemporaryDir install;
    QVERIFY(QDir().mkpath(install.path() + "/build/release"));
    const QString exe = install.path() + "/build/release/selvano";
    QVERIFY(QFile::copy(QStringLiteral(SELVANO_BINARY_PATH), exe));
    QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeUser);

    QProcess program;
    program.setProcessEnvironment(programEnvironment(install));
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

// The start-up marks the benchmark reads: with SELVANO_STARTUP_TIMING set, one line when the
// loading view is painted and one when the lists are loaded, in that order; without it none.
void TestProgramStart::startupMarksOnlyWhenAskedFor_data() {
    QTest::addColumn<bool>("asked");
    QTest::newRow("asked for") << true;
    QTest::newRow("a normal run") << false;
}

void TestProgramStart::startupMarksOnlyWhenAskedFor() {
    QFETCH(bool, asked);
    QTemporaryDir install;
    const QString exe = installCopy(install);
    QVERIFY(!exe.isEmpty());
    // The introduction seen, so the main screen and its loading view come up.
    QVERIFY(QDir().mkpath(install.path() + "/config/Selvano"));
    QFile settings(install.path() + "/config/Selvano/Selvano.conf");
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[General]\nhas_seen_intro_v1=true\n");
    settings.close();

    QProcess program;
    QProcessEnvironment env = programEnvironment(install);
    if (asked)
        env.insert("SELVANO_STARTUP_TIMING", "1");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QDir::tempPath());
    program.start(exe, {});
    QVERIFY(program.waitForStarted());
    QByteArray out;
    // Written after the first page is built, and after any mark: no wait for one that is not
    // written.
    QTRY_VERIFY_WITH_TIMEOUT(
        (out += program.readAllStandardOutput()).contains("Start-up finished: first page shown"),
        20000);
    program.kill();
    program.waitForFinished();
    out += program.readAllStandardOutput();

    QStringList marks;
    static const QRegularExpression mark(
        "^Startup timing: (.+) at [0-9]+\\.[0-9] ms monotonic, [0-9]+ ms after the process "
        "started$");
    for (const QString& line : QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith("Startup timing"))
            continue;
        const QRegularExpressionMatch m = mark.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        marks << m.captured(1);
    }
    if (asked)
        QCOMPARE(marks, (QStringList{"loading view painted", "lists loaded and first page built"}));
    else
        QCOMPARE(marks, QStringList());
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "test_program_start.moc"
