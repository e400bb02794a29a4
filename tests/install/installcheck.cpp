// Installing into a prefix: the program in bin/, its pictures in
// share/mesolyn/, a desktop entry and the program's icon in the desktop's
// icon theme; and the installed program, started from there, shows the
// pictures on its toolbar.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString kAppId = QStringLiteral(MESOLYN_APP_ID);

struct Run {
    int exitCode = -1;
    QStringList lines;
    QString output;
};

// Runs a program to its end (at most two minutes), with its output merged.
Run run(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.output = QStringLiteral("%1 did not run to its end: %2").arg(program, process.errorString());
        return result;
    }
    result.output = QString::fromLocal8Bit(process.readAll());
    result.lines = result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// The key=value lines of a desktop entry's [Desktop Entry] group; empty when
// the file does not start with that group.
QMap<QString, QString> desktopEntry(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QMap<QString, QString> keys;
    bool inGroup = false;
    bool first = true;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (first && line != QLatin1String("[Desktop Entry]"))
                return {};
            inGroup = line == QLatin1String("[Desktop Entry]");
        } else if (inGroup) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals > 0)
                keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
        first = false;
    }
    return keys;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
    QTemporaryDir m_prefix;
    QTemporaryDir m_home;

    QString installed(const QString& path) const { return m_prefix.filePath(path); }

    // The installed program on the offscreen platform with the toolbar probe,
    // reading no preferences of the user running the tests.
    Run runInstalledProgram()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(MESOLYN_PROBE_DIR));
        environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("mesolyntoolbarprobe"));
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        return run(installed(QStringLiteral("bin/mesolyn")), {}, environment);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        QVERIFY(m_home.isValid());
        const Run install = run(QStringLiteral(MESOLYN_CMAKE_COMMAND),
            { QStringLiteral("--install"), QStringLiteral(MESOLYN_BUILD_DIR), QStringLiteral("--prefix"),
                m_prefix.path() });
        QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    }

    // bin/ holds the program alone; share/mesolyn/ holds every picture.
    void programAndPictures()
    {
        QCOMPARE(QDir(installed(QStringLiteral("bin"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("mesolyn") });
        QVERIFY(QFileInfo(installed(QStringLiteral("bin/mesolyn"))).isExecutable());
        const QStringList pictures = QDir(QStringLiteral(MESOLYN_SOURCE_DIR "/resources"))
                                         .entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name);
        QVERIFY(pictures.contains(QStringLiteral("icoImport.png")));
        QCOMPARE(QDir(installed(QStringLiteral("share/mesolyn")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
            pictures);
    }

    void desktopEntryAndIcon()
    {
        const QString path = installed(QStringLiteral("share/applications/%1.desktop").arg(kAppId));
        const QMap<QString, QString> entry = desktopEntry(path);
        QVERIFY2(!entry.isEmpty(), qPrintable(path));
        QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Mesolyn"));
        QVERIFY(!entry.value(QStringLiteral("GenericName")).isEmpty());
        QVERIFY(!entry.value(QStringLiteral("Comment")).isEmpty());
        QCOMPARE(entry.value(QStringLiteral("Terminal")), QStringLiteral("false"));
        const QStringList categories = entry.value(QStringLiteral("Categories")).split(QLatin1Char(';'));
        QVERIFY(categories.contains(QStringLiteral("Science")));
        QVERIFY(categories.contains(QStringLiteral("Education")));
        // The menu starts the installed program by name, from the PATH.
        QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("mesolyn"));

        // Icon= names the icon installed in the theme: a square SVG and a
        // PNG of each size, each in the folder of its size.
        const QString icon = entry.value(QStringLiteral("Icon"));
        QCOMPARE(icon, kAppId);
        const QString hicolor = installed(QStringLiteral("share/icons/hicolor"));
        QFile svg(hicolor + QStringLiteral("/scalable/apps/%1.svg").arg(icon));
        QVERIFY2(svg.open(QIODevice::ReadOnly), qPrintable(svg.fileName()));
        QXmlStreamReader xml(&svg);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), QLatin1String("svg"));
        const QStringList viewBox
            = xml.attributes().value(QLatin1String("viewBox")).toString().split(QLatin1Char(' '));
        QCOMPARE(viewBox.size(), 4);
        QCOMPARE(viewBox[2], viewBox[3]);
        QCOMPARE(
            xml.attributes().value(QLatin1String("width")), xml.attributes().value(QLatin1String("height")));

        QList<int> sizes;
        const QRegularExpression sizeFolder(QStringLiteral("^(\\d+)x\\1$"));
        QDirIterator pngs(hicolor, { QStringLiteral("*.png") }, QDir::Files, QDirIterator::Subdirectories);
        while (pngs.hasNext()) {
            const QFileInfo png(pngs.next());
            QCOMPARE(png.fileName(), icon + QStringLiteral(".png"));
            QCOMPARE(png.dir().dirName(), QStringLiteral("apps"));
            const QRegularExpressionMatch size = sizeFolder.match(QFileInfo(png.path()).dir().dirName());
            QVERIFY2(size.hasMatch(), qPrintable(png.filePath()));
            const int side = size.captured(1).toInt();
            QCOMPARE(QImageReader(png.filePath()).size(), QSize(side, side));
            sizes.append(side);
        }
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, (QList<int> { 16, 24, 32, 48, 64, 128, 256 }));
    }

    // Checked where the desktop's own validator is installed (Debian's
    // desktop-file-utils); its hints are advice, its warnings and errors fail.
    void desktopEntryValidates()
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        const Run validate
            = run(validator, { installed(QStringLiteral("share/applications/%1.desktop").arg(kAppId)) });
        QVERIFY2(validate.exitCode == 0, qPrintable(validate.output));
        for (const QString& line : validate.lines)
            QVERIFY2(line.contains(QLatin1String(": hint: ")), qPrintable(line));
    }

    void installedProgramShowsToolbarPictures()
    {
        const Run program = runInstalledProgram();
        QVERIFY2(program.exitCode == 0, qPrintable(program.output));
        QVERIFY2(program.lines.contains(QStringLiteral("button buttonImport picture")),
            qPrintable(program.output));
    }

    // Without share/mesolyn the same program shows no pictures: they came
    // from the installed folder, not from the build tree.
    void picturesComeFromTheInstalledFolder()
    {
        QDir share(installed(QStringLiteral("share")));
        QVERIFY(share.rename(QStringLiteral("mesolyn"), QStringLiteral("mesolyn-away")));
        const Run program = runInstalledProgram();
        QVERIFY(share.rename(QStringLiteral("mesolyn-away"), QStringLiteral("mesolyn")));
        QVERIFY2(program.exitCode == 1, qPrintable(program.output));
        QVERIFY2(
            program.lines.contains(QStringLiteral("button buttonImport none")), qPrintable(program.output));
        QVERIFY2(!program.output.contains(QLatin1String(" picture")), qPrintable(program.output));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "installcheck.moc"
