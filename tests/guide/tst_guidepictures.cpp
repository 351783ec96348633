// The organiser's guide and its pictures: the pictures program plays its whole
// competition through the real windows on a new database in a temporary folder, and
// every picture that docs/guide.md (and the README) links is made by it and is in
// the repository, so no image link of the guide is broken.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSource = QStringLiteral(VARLUNE_SOURCE_DIR);

// The targets of the Markdown image links of a file: ![text](target).
QStringList imageLinks(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression link(QStringLiteral(R"(!\[[^\]]*\]\(\s*([^)\s]+)[^)]*\))"));
    QStringList out;
    for (auto it = link.globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

} // namespace

class TestGuidePictures : public QObject {
    Q_OBJECT
private slots:
    void guideLinksOnlyPicturesOfItsFolder();
    void picturesProgramMakesEveryLinkedPicture();
};

void TestGuidePictures::guideLinksOnlyPicturesOfItsFolder()
{
    const QString guide = kSource + QStringLiteral("/docs/guide.md");
    const QStringList links = imageLinks(guide);
    QVERIFY2(links.size() >= 30, qPrintable(QStringLiteral("%1 pictures linked").arg(links.size())));
    for (const QString& l : links) {
        QVERIFY2(l.startsWith(QStringLiteral("pictures/")) && l.endsWith(QStringLiteral(".png")), qPrintable(l));
        const QString committed = kSource + QStringLiteral("/docs/") + l;
        QVERIFY2(QFileInfo::exists(committed), qPrintable(QStringLiteral("broken image link: ") + l));
        QVERIFY2(!QImage(committed).isNull(), qPrintable(QStringLiteral("not a picture: ") + l));
    }
    // The README shows pictures of the same folder.
    const QStringList readme = imageLinks(kSource + QStringLiteral("/README.md"));
    QVERIFY(!readme.isEmpty());
    for (const QString& l : readme)
        QVERIFY2(QFileInfo::exists(kSource + QLatin1Char('/') + l), qPrintable(QStringLiteral("README: ") + l));
}

void TestGuidePictures::picturesProgramMakesEveryLinkedPicture()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("programme"));
    const QString pictures = dir.filePath(QStringLiteral("images"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // What the program's dialogs and fonts keep for the user stays in the run's folder.
    for (const char* kept : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        env.insert(QLatin1String(kept), dir.filePath(QStringLiteral("home/") + QLatin1String(kept)));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(GUIDEPICTURES_PROGRAM), {folder, pictures});
    QVERIFY2(p.waitForStarted(), "the pictures program did not start");
    const bool finished = p.waitForFinished(150000);
    const QString log = QString::fromUtf8(p.readAll());
    if (!finished)
        p.kill();
    QVERIFY2(finished, qPrintable(log.right(3000)));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(log.right(3000)));
    // The database the run started from was its own.
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("ConcoursZub.db"))));

    const QStringList links = imageLinks(kSource + QStringLiteral("/docs/guide.md"));
    QVERIFY(!links.isEmpty());
    for (const QString& l : links) {
        const QString made = QDir(pictures).filePath(QFileInfo(l).fileName());
        QVERIFY2(QFileInfo::exists(made), qPrintable(QStringLiteral("not made by the pictures program: ") + l));
        const QImage image(made);
        QVERIFY2(!image.isNull() && image.width() > 50 && image.height() > 30, qPrintable(l));
    }
}

QTEST_GUILESS_MAIN(TestGuidePictures)
#include "tst_guidepictures.moc"
