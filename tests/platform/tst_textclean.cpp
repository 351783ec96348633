/*
 * Tests three text rules: CleanText turns each run of control or line characters into one blank
 * and drops invisible formatting characters and lone surrogates; CutText shortens text to a limit
 * without splitting a surrogate pair or a letter from its combining mark; LimitTextBox holds a
 * QLineEdit to a limit the same way. Each case's output is checked with validUtf16, so a result
 * holding half a pair fails.
 */
#include "platform/textboxlimit.h"
#include "platform/textclean.h"

#include <QLineEdit>
#include <QStringDecoder>
#include <QTest>

namespace {
const QString kEmoji = QStringLiteral("\U0001F600");          // two UTF-16 units
const QString kAccent = QStringLiteral("e\u0301");             // e and its combining acute

// Passes only when the UTF-8 form has none of those bytes, decodes without error, and the QString
// itself is valid UTF-16.
bool validUtf16(const QString& s)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(s.toUtf8());
    return !s.toUtf8().contains("\xEF\xBF\xBD") && !utf8.hasError() && s.isValidUtf16();
}
} // namespace

class TestTextClean : public QObject {
    Q_OBJECT
private slots:
    void cleansText_data();
    void cleansText();
    void cutsWholeCharacters_data();
    void cutsWholeCharacters();
    void aLimitedBoxKeepsWholeCharacters_data();
    void aLimitedBoxKeepsWholeCharacters();
};

void TestTextClean::cleansText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("line feed") << "ab\ncd" << "ab cd";
    QTest::newRow("tab") << "ab\tcd" << "ab cd";
    // A run of controls gives one blank, so CR LF becomes one space, not two.
    QTest::newRow("CR LF is one blank") << "ab\r\ncd" << "ab cd";
    QTest::newRow("NUL and escape") << QString("a") + QChar(0) + "b\x1b" "c" << "a b c";
    QTest::newRow("C1 control") << "a\u0085b" << "a b";
    QTest::newRow("line separator") << "a\u2028b\u2029c" << "a b c";
    // The zero-width space inside the run is dropped, so the run still collapses to a single
    // blank.
    QTest::newRow("a run of controls around a mark") << "a\r\u200B\nb" << "a b";
    // Blanks at the ends are not trimmed, and the trailing tab still becomes a space.
    QTest::newRow("blanks around are kept") << " a\t" << " a ";
    QTest::newRow("right-to-left override") << "Lieu\u202E 2026" << "Lieu 2026";
    // Removed characters leave nothing, unlike controls, which leave a blank.
    QTest::newRow("isolates and marks") << "\u2066a\u2069\u200E\u200F\u061Cb" << "ab";
    QTest::newRow("zero-width") << "DU\u200BPL\u200C\u200D1\uFEFF" << "DUPL1";
    QTest::newRow("soft hyphen") << "DU\u00ADPL1" << "DUPL1";
    QTest::newRow("word joiner and Mongolian separator") << "a\u2060b\u180Ec" << "abc";
    QTest::newRow("variation selectors") << "a\uFE0Fb" + QString::fromUcs4(U"\U000E0100") << "ab";
    QTest::newRow("tag characters") << QString::fromUcs4(U"x\U000E0001\U000E0041\U000E007F") << "x";
    QTest::newRow("lone surrogates") << QString("a") + QChar(0xD83D) + "b" + QChar(0xDE00) << "ab";
    QTest::newRow("made only of removed characters") << "\u00AD\u200B\u2060" << "";
    // Every visible character as typed: accents, combining marks, emoji, other scripts.
    QTest::newRow("visible") << "Élise " + kAccent + kEmoji + " \u00A0Ωμέγα 東京 \u0600"
                             << "Élise " + kAccent + kEmoji + " \u00A0Ωμέγα 東京 \u0600";
}

void TestTextClean::cleansText()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const QString cleaned = CleanText(typed);
    QCOMPARE(cleaned, stored);
    QVERIFY(validUtf16(cleaned));
    // Cleaning is idempotent: a stored value run through CleanText again is unchanged.
    QCOMPARE(CleanText(cleaned), cleaned);
}

void TestTextClean::cutsWholeCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("measure");
    QTest::addColumn<QString>("cut");
    // The measure travels as an int column and is cast back to TextMeasure in the test.
    const int units = int(TextMeasure::Utf16Units), points = int(TextMeasure::CodePoints);
    for (int limit : {15, 20, 30}) {
        const QString d(limit - 1, 'D');
        // With limit 15, 14 D plus the two-unit emoji is 16 units, so the emoji goes whole and 14
        // D remain.
        QTest::addRow("emoji across %d", limit) << d + kEmoji << limit << units << d;
        // 13 D plus the emoji is exactly 15 units, so nothing is cut.
        QTest::addRow("emoji at %d", limit) << d.left(limit - 2) + kEmoji << limit << units << d.left(limit - 2) + kEmoji;
        QTest::addRow("combining mark across %d", limit) << d + kAccent << limit << units << d;
        // 13 D, e and its mark make 15 units; the x is the 16th and is dropped, and the accent
        // stays whole.
        QTest::addRow("combining mark at %d", limit) << d.left(limit - 2) + kAccent + "x" << limit << units
                                                     << d.left(limit - 2) + kAccent;
        // Counted in code points the emoji is one, so 14 D and the emoji fill 15 and only the x
        // goes.
        QTest::addRow("emoji in code points at %d", limit) << d + kEmoji + "x" << limit << points << d + kEmoji;
    }
    QTest::newRow("short") << "abc" << 30 << units << "abc";
    // The emoji's two units exceed a limit of 1, and half of it is never kept, so nothing remains.
    QTest::newRow("nothing") << kEmoji << 1 << units << "";
}

void TestTextClean::cutsWholeCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(int, measure);
    QFETCH(QString, cut);
    const QString got = CutText(text, limit, TextMeasure(measure));
    QCOMPARE(got, cut);
    QVERIFY(validUtf16(got));
}

void TestTextClean::aLimitedBoxKeepsWholeCharacters_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("before");     // in the box, the cursor at its end
    QTest::addColumn<QString>("typed");      // one key's text, or a paste
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("shown");
    for (int limit : {15, 20, 30, 50}) {
        const QString d(limit - 1, 'D');
        QTest::addRow("emoji key at %d", limit) << limit << d << kEmoji << false << d;
        QTest::addRow("emoji key that fits at %d", limit) << limit << d.left(limit - 2) << kEmoji << false
                                                         << d.left(limit - 2) + kEmoji;
        QTest::addRow("pasted emoji at %d", limit) << limit << QString() << d + kEmoji << true << d;
        QTest::addRow("pasted accent at %d", limit) << limit << QString() << d + kAccent << true << d;
        // Two letters already in the box leave room for limit minus 2 of the pasted x.
        QTest::addRow("paste cut at %d", limit) << limit << QString("ab") << QString(limit, 'x') << true
                                                << "ab" + QString(limit - 2, 'x');
    }
}

void TestTextClean::aLimitedBoxKeepsWholeCharacters()
{
    QFETCH(int, limit);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(bool, paste);
    QFETCH(QString, shown);
    QLineEdit box;
    LimitTextBox(&box, limit);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::keyClicks(&box, before);
    QCOMPARE(box.text(), before);
    if (paste)
        box.insert(typed);
    else
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, typed, Qt::NoModifier);
    QCOMPARE(box.text(), shown);
    QVERIFY(validUtf16(box.text()));
    // A text set whole is held to the limit too.
    box.setText(QString(limit - 1, 'D') + kEmoji);
    QCOMPARE(box.text(), QString(limit - 1, 'D'));
}

QTEST_MAIN(TestTextClean)
#include "tst_textclean.moc"
