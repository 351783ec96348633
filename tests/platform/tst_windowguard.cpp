// The connections of the windows: a slot connected with on() runs inside the guard,
// so that a failure it throws ends its action with the one database-error box and
// the program goes on; wire() connects a slot that needs no guard, and says why.
// connect() itself is not available to a window, and the window folders never
// write it out.
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/windows.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <type_traits>

class Emitter : public QObject {
    Q_OBJECT
signals:
    void fired(int number, const QString& text);
};

namespace {

// A window whose connections the test makes.
class Probe : public WorkWindow {
public:
    Probe() : WorkWindow(QStringLiteral("probe")) {}
    using WorkWindow::on;
    using WorkWindow::wire;
};

void nothing() {}

// Whether connect() can be called in the class, as its own code would call it.
template <class W>
concept CanConnect = requires(W* w, QObject* o) { w->connect(o, &QObject::destroyed, o, &nothing); };

static_assert(CanConnect<QWidget>, "the probe is a connect() that compiles in a plain widget");
static_assert(!CanConnect<Probe>, "a window connects through on() or wire()");
static_assert(!CanConnect<GuardedWidget<QMainWindow>>, "so does any widget of the program with that base");
static_assert(std::is_constructible_v<Unguarded, const char (&)[40]>);
static_assert(!std::is_constructible_v<Unguarded, const char (&)[6]>, "a reason is a few words");

bool isDatabaseBox(const BoxScript& boxes, int i)
{
    return boxes.requests.value(i).icon == Icon::Critical
        && boxes.texts.value(i).startsWith(QStringLiteral("Erreur de la base de données"));
}

} // namespace

class TestWindowGuard : public QObject {
    Q_OBJECT
private slots:
    void slotsTakeTheSignalsArguments();
    void failuresEndTheActionWithTheBox_data();
    void failuresEndTheActionWithTheBox();
    void connectionsEndWithTheWindow();
    void windowFoldersWriteNoConnect();
};

// A slot takes the first arguments of the signal, as many as it has parameters.
void TestWindowGuard::slotsTakeTheSignalsArguments()
{
    Probe w;
    Emitter e;
    QStringList got;
    w.on(&e, &Emitter::fired, [&] { got << QStringLiteral("none"); });
    w.on(&e, &Emitter::fired, [&](int n) { got << QString::number(n); });
    w.on(&e, &Emitter::fired, [&](int n, const QString& t) { got << t + QString::number(n); });
    w.wire(Unguarded("the test only notes the call"), &e, &Emitter::fired,
           [&](int n, const QString& t) { got << QStringLiteral("wired ") + t + QString::number(n); });
    emit e.fired(7, QStringLiteral("x"));
    QCOMPARE(got, (QStringList{"none", "7", "x7", "wired x7"}));
}

void TestWindowGuard::failuresEndTheActionWithTheBox_data()
{
    QTest::addColumn<bool>("database");
    QTest::newRow("database failure") << true;
    QTest::newRow("other failure of the logic") << false;
}

// The failing slot's action ends with the box; the emitter and the other slots go
// on, and the connection stays for the next signal.
void TestWindowGuard::failuresEndTheActionWithTheBox()
{
    QFETCH(bool, database);
    TestDatabase db;
    BoxScript boxes;
    Probe w;
    Emitter e;
    int reached = 0, after = 0;
    w.on(&e, &Emitter::fired, [&] {
        ++reached;
        if (database)
            throw DbError(QStringLiteral("no such table: scores"));
        throw std::runtime_error("refused");
    });
    w.on(&e, &Emitter::fired, [&] { ++after; });
    emit e.fired(1, QString());
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(isDatabaseBox(boxes, 0));
    QCOMPARE(reached, 1);
    QCOMPARE(after, 1);
    emit e.fired(2, QString());
    QCOMPARE(reached, 2);
    QCOMPARE(boxes.texts.size(), 2);
    QVERIFY(isDatabaseBox(boxes, 1));
}

void TestWindowGuard::connectionsEndWithTheWindow()
{
    Emitter e;
    int calls = 0;
    auto w = std::make_unique<Probe>();
    w->on(&e, &Emitter::fired, [&] { ++calls; });
    w->wire(Unguarded("the test only counts the calls"), &e, &Emitter::fired, [&] { ++calls; });
    emit e.fired(0, QString());
    QCOMPARE(calls, 2);
    w.reset();
    emit e.fired(0, QString());
    QCOMPARE(calls, 2);
}

// In the folders that hold the program's windows, no connect() is written out: a
// QObject::connect, or one in a class without GuardedWidget, would pass the guard.
void TestWindowGuard::windowFoldersWriteNoConnect()
{
    const QDir root(QStringLiteral(VARLUNE_SOURCE_DIR));
    static const QRegularExpression written(QStringLiteral("\\bconnect\\s*\\("));
    QStringList found;
    int files = 0;
    for (const char* folder : {"app", "core", "registration", "draws", "results", "honours", "clock"}) {
        QDirIterator it(root.filePath(QLatin1String(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            ++files;
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                const QString code = lines[i].left(lines[i].indexOf(QStringLiteral("//")));
                if (code.contains(written))
                    found << root.relativeFilePath(f.fileName()) + QLatin1Char(':') + QString::number(i + 1);
            }
        }
    }
    QVERIFY2(files > 100, "the window folders were not found");
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("connect() written out at ") + found.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestWindowGuard)
#include "tst_windowguard.moc"
