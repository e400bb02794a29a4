// Tests of the module Lingua: the 206 text constants.
#include <QSet>
#include <QTranslator>
#include <QtTest>

#include "app/lingua.h"

namespace {

// A translator that answers every "Lingua" lookup with "<" + key + ">" and
// records what it was asked, to check the key and the English default.
class KeyTranslator : public QTranslator {
public:
    // One recorded lookup. The key is what the caller passed as disambiguation.
    struct Query {
        QString context, source, key;
    };
    // Mutable because translate() is const in QTranslator but has to add to the record.
    mutable QList<Query> queries;

    // A QTranslator with nothing loaded reports itself as empty, and installTranslator() returns
    // false for an empty one. Without this override the check on installing would fail.
    bool isEmpty() const override { return false; }
    QString translate(
        const char* context, const char* sourceText, const char* disambiguation, int) const override
    {
        // Recorded before the context is checked, so lookups from other contexts land in the list
        // too.
        queries.append(
            { QString::fromUtf8(context), QString::fromUtf8(sourceText), QString::fromUtf8(disambiguation) });
        // A null string tells Qt that this translator has no answer, so other contexts keep their
        // usual text.
        if (qstrcmp(context, "Lingua") != 0)
            return QString();
        return QLatin1Char('<') + QString::fromUtf8(disambiguation) + QLatin1Char('>');
    }
};

// Compares the names one by one and returns null when none fits. The pointer leads into the list
// of entries itself, so it is valid only while that list stays alive and unchanged.
const Lingua::Entry* findEntry(const QString& name)
{
    for (const Lingua::Entry& e : Lingua::entries())
        if (QLatin1String(e.name) == name)
            return &e;
    return nullptr;
}

} // namespace

// Checks the table of texts from several sides: its size and order, the form of its names, exact
// wording, and the lookup through Qt's translation system. Most tests walk Lingua::entries(),
// where each entry joins a name, an English default and a function returning the text. Those tests
// expect the English defaults and so need to run with no translator installed. Only the last test
// installs one, and it removes it again and checks that English is back.
class TestLingua : public QObject {
    Q_OBJECT
private slots:
    void countIsComplete()
    {
        // Five groups of texts: 35 + 40 + 40 + 44 + 47 = 206.
        QCOMPARE(Lingua::entries().size(), qsizetype(206));
    }

    void namesAreUniqueAndWellFormed()
    {
        QSet<QString> names;
        for (const Lingua::Entry& e : Lingua::entries()) {
            const QString name = QString::fromLatin1(e.name);
            // The length is tested first so that at(1) is never reached for a name too short to
            // have a second character.
            QVERIFY2(name.size() > 1 && name.startsWith(QLatin1Char('k')) && name.at(1).isUpper(), e.name);
            // Has to come before the insert, since a set swallows a duplicate silently. The
            // entry's name is the failure message, so the culprit is shown.
            QVERIFY2(!names.contains(name), e.name);
            names.insert(name);
            QVERIFY(e.text != nullptr);
            QVERIFY2(e.english != nullptr && *e.english != '\0', e.name);
        }
        QCOMPARE(names.size(), qsizetype(206));
    }

    void firstAndLastEntriesFollowTheTables()
    {
        // The indexes are running sums of the group sizes: 35, 35 + 40 = 75, 75 + 40 = 115 and 115
        // + 44 = 159. Adding a text to a group shifts every later boundary and the total of 206.
        const QList<Lingua::Entry>& all = Lingua::entries();
        QCOMPARE(QLatin1String(all.first().name), QLatin1String("kProtocolATM"));
        QCOMPARE(QLatin1String(all.at(34).name), QLatin1String("kAbout")); // end of 1.104
        QCOMPARE(QLatin1String(all.at(35).name), QLatin1String("kTemperatureAir")); // 1.105
        QCOMPARE(QLatin1String(all.at(75).name), QLatin1String("kUnitCelsius")); // 1.106
        QCOMPARE(QLatin1String(all.at(115).name), QLatin1String("kFile")); // 1.107
        QCOMPARE(QLatin1String(all.at(159).name), QLatin1String("kSetup")); // 1.108
        QCOMPARE(QLatin1String(all.last().name), QLatin1String("kMaximumDetails"));
    }

    void everyConstantReturnsItsEnglishDefault()
    {
        for (const Lingua::Entry& e : Lingua::entries()) {
            const QString english = QString::fromUtf8(e.english);
            // An empty language and a named one must both fall back to English while nothing is
            // loaded.
            QCOMPARE(e.text(QString()), english);
            QCOMPARE(e.text(QStringLiteral("de")), english); // no translation loaded
        }
    }

    void exactTexts_data()
    {
        // The actual text is fetched while the table is filled. The name is carried along so that
        // exactTexts() can find the same constant in the list of entries.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("kAll") << QStringLiteral("kAll") << Lingua::kAll() << QStringLiteral(u"All");
        QTest::newRow("kProtocolATM") << QStringLiteral("kProtocolATM") << Lingua::kProtocolATM()
                                      << QStringLiteral(u"Air temperature (ATM)");
        QTest::newRow("kProtocolST") << QStringLiteral("kProtocolST") << Lingua::kProtocolST()
                                     << QStringLiteral(u"Soil temperature (ST)");
        QTest::newRow("kProtocolSWDO") << QStringLiteral("kProtocolSWDO") << Lingua::kProtocolSWDO()
                                       << QStringLiteral(u"Surface water dissolved oxygen (SWDO)");
        QTest::newRow("kImport") << QStringLiteral("kImport") << Lingua::kImport()
                                 << QStringLiteral(u"Import\u2026");
        QTest::newRow("kSaveAs") << QStringLiteral("kSaveAs") << Lingua::kSaveAs()
                                 << QStringLiteral(u"Save as\u2026");
        QTest::newRow("kPrefs") << QStringLiteral("kPrefs") << Lingua::kPrefs()
                                << QStringLiteral(u"Preferences\u2026");
        QTest::newRow("kUnitCelsius") << QStringLiteral("kUnitCelsius") << Lingua::kUnitCelsius()
                                      << QStringLiteral(u"Degree Celsius [\u00B0C]");
        QTest::newRow("kUnitFahrenheit") << QStringLiteral("kUnitFahrenheit") << Lingua::kUnitFahrenheit()
                                         << QStringLiteral(u"Degree Fahrenheit [\u00B0F]");
        // The blanks at the start of this text and at both ends of the next one are part of the
        // wording and must survive.
        QTest::newRow("kNoEntries") << QStringLiteral("kNoEntries") << Lingua::kNoEntries()
                                    << QStringLiteral(u" / No data available");
        QTest::newRow("kEntries") << QStringLiteral("kEntries") << Lingua::kEntries()
                                  << QStringLiteral(u" Entries, ");
        QTest::newRow("kTemperatureMin") << QStringLiteral("kTemperatureMin") << Lingua::kTemperatureMin()
                                         << QStringLiteral(u"Minimum temperatur");
        QTest::newRow("kUnitCentimetersPerHour")
            << QStringLiteral("kUnitCentimetersPerHour") << Lingua::kUnitCentimetersPerHour()
            << QStringLiteral(u"Centimeters per Hour [cm/h]");
        QTest::newRow("kMonthSeptember")
            << QStringLiteral("kMonthSeptember") << Lingua::kMonthSeptember() << QStringLiteral(u"Sep.");
        QTest::newRow("kDateYearMonthDayHourMinute1")
            << QStringLiteral("kDateYearMonthDayHourMinute1") << Lingua::kDateYearMonthDayHourMinute1()
            << QStringLiteral(u"Year-Month-Day hour:minute");
        QTest::newRow("kIncomplete") << QStringLiteral("kIncomplete") << Lingua::kIncomplete()
                                     << QStringLiteral(u"User-ID and Site-ID need to be set");
    }

    void exactTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
        // The direct call has been checked above. Now the entry with the same name must carry the
        // same text, which catches a name paired with the wrong function or default.
        const Lingua::Entry* e = findEntry(name);
        QVERIFY(e != nullptr);
        QCOMPARE(QString::fromUtf8(e->english), expected);
        QCOMPARE(e->text(QString()), expected);
    }

    void ellipsisIsOneCharacter()
    {
        const QString import = Lingua::kImport();
        // Six letters and the ellipsis make 7 characters. In UTF-8 the ellipsis alone takes 3
        // bytes, hence 6 + 3 = 9 below; three full stops would give 9 characters.
        QCOMPARE(import.size(), qsizetype(7));
        QCOMPARE(import.toUtf8().size(), qsizetype(9));
        QCOMPARE(import.back(), QChar(0x2026));
        QCOMPARE(Lingua::kOpen().size(), qsizetype(5));
        QCOMPARE(Lingua::kSaveAs().size(), qsizetype(8));
        QCOMPARE(Lingua::kPrefs().size(), qsizetype(12));
        // No text anywhere spells an ellipsis with full stops.
        for (const Lingua::Entry& e : Lingua::entries())
            QVERIFY2(!QString::fromUtf8(e.english).contains(QLatin1String("...")), e.name);
    }

    void degreeSignIsTwoUtf8Bytes()
    {
        // The literal is split because a hex escape takes in every hex digit that follows. Written
        // in one piece, the C would become part of \xB0C. The F below needs the same split.
        QVERIFY(QByteArray(Lingua::kUnitCelsius().toUtf8())
                    .contains("\xC2\xB0"
                              "C]"));
        QVERIFY(QByteArray(Lingua::kUnitFahrenheit().toUtf8())
                    .contains("\xC2\xB0"
                              "F]"));
    }

    void protocolCaptionsEndInTheirCode()
    {
        // The codes are listed in the order of the entries, because the final comparison is
        // between lists and not sets.
        const QStringList codes { "ATM", "BP", "CO", "DAVAD", "DAVSD", "DLOG", "PR", "PS", "RH", "ST", "SWC",
            "SWDO", "SWT" };
        QStringList found;
        for (const Lingua::Entry& e : Lingua::entries()) {
            const QString name = QString::fromLatin1(e.name);
            // The bare kProtocol shares the prefix but has no code behind it, so it is left out.
            if (!name.startsWith(QLatin1String("kProtocol")) || name == QLatin1String("kProtocol"))
                continue;
            // The code comes from the constant's name and is then looked for in the caption:
            // kProtocolATM gives "ATM", and its caption must end in " (ATM)".
            const QString code = name.mid(int(qstrlen("kProtocol")));
            found << code;
            const QString caption = e.text(QString());
            QVERIFY2(caption.endsWith(QLatin1String(" (") + code + QLatin1Char(')')), e.name);
            // With exactly one pair of parentheses, the code protocolCode() extracts from a
            // caption cannot be mistaken for another part of it.
            QCOMPARE(caption.count(QLatin1Char('(')), qsizetype(1));
            QCOMPARE(caption.count(QLatin1Char(')')), qsizetype(1));
            QCOMPARE(Lingua::protocolCode(caption), code);
        }
        // Catches what the loop cannot: a protocol that is absent, added or moved.
        QCOMPARE(found, codes);
    }

    void protocolCodeEdgeCases_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("no parentheses") << QStringLiteral("All") << QString();
        QTest::newRow("no closing") << QStringLiteral("Soil (ST") << QString();
        // Both characters are present but do not form a pair in this order, so the code is empty.
        QTest::newRow("closing before opening") << QStringLiteral("a) b(") << QString();
        QTest::newRow("empty code") << QStringLiteral("x ()") << QString();
        // With several pairs the last one counts, so "1" is passed over for "SWT".
        QTest::newRow("last pair") << QStringLiteral("A (1) B (SWT)") << QStringLiteral("SWT");
        // The code need not stand at the end of the caption; the text behind the closing
        // parenthesis is ignored.
        QTest::newRow("text after") << QStringLiteral("Soil temperature (ST) extra") << QStringLiteral("ST");
    }

    void protocolCodeEdgeCases()
    {
        QFETCH(QString, caption);
        QFETCH(QString, code);
        QCOMPARE(Lingua::protocolCode(caption), code);
    }

    void recognisedGroupsAreDistinct_data()
    {
        // Each row is a group of texts that must be told apart by their wording alone. Two may
        // look alike across rows, but not within one.
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("toolbar") << QStringList { Lingua::kImport(), Lingua::kEditor(), Lingua::kGraph(),
            Lingua::kPreview() };
        QTest::newRow("send") << QStringList { Lingua::kSendData(), Lingua::kSendTraining() };
        QTest::newRow("operators") << QStringList { Lingua::kOperatorContains(),
            Lingua::kOperatorContainsNot(), Lingua::kOperatorEquals(), Lingua::kOperatorEqualsNot(),
            Lingua::kOperatorLess(), Lingua::kOperatorGreater() };
        QTest::newRow("date formats")
            << QStringList { Lingua::kDateYearMonthDayHourMinute(), Lingua::kDateDayMonthYearHourMinute(),
                   Lingua::kDateYearMonthDayHourMinute1(), Lingua::kDateDayMonthYearHourMinute1(),
                   Lingua::kDateYearMonthDayHourMinute2(), Lingua::kDateDayMonthYearHourMinute2(),
                   Lingua::kDateYYYYMMDDhhmm(), Lingua::kDateDDMMYYYYhhmm() };
        QTest::newRow("compass") << QStringList { Lingua::kDirN(), Lingua::kDirNNE(), Lingua::kDirNE(),
            Lingua::kDirENE(), Lingua::kDirE(), Lingua::kDirESE(), Lingua::kDirSE(), Lingua::kDirSSE(),
            Lingua::kDirS(), Lingua::kDirSSW(), Lingua::kDirSW(), Lingua::kDirWSW(), Lingua::kDirW(),
            Lingua::kDirWNW(), Lingua::kDirNW(), Lingua::kDirNNW() };
    }

    void recognisedGroupsAreDistinct()
    {
        QFETCH(QStringList, texts);
        QSet<QString> folded;
        for (const QString& t : texts)
            folded.insert(t.toCaseFolded()); // the program compares ignoring case
        // A set keeps equal texts once, so two that differ only in case make it smaller than the
        // list.
        QCOMPARE(folded.size(), texts.size());
    }

    void lookupUsesKeyAndEnglishDefault()
    {
        KeyTranslator translator;
        // From here on, lookups are answered by the translator, which lives on the stack and must
        // be removed before it is gone. If a check fails and leaves early, the QTranslator
        // destructor takes it out.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        for (const Lingua::Entry& e : Lingua::entries()) {
            // Emptied for each entry so that last() below cannot return the record of an earlier
            // one.
            translator.queries.clear();
            const QString key = QLatin1String("Lingua.") + QLatin1String(e.name);
            // The key is the name with "Lingua." in front, so kAll has to come back as
            // "<Lingua.kAll>".
            QCOMPARE(e.text(QString()), QLatin1Char('<') + key + QLatin1Char('>'));
            QVERIFY(!translator.queries.isEmpty());
            QCOMPARE(translator.queries.last().context, QStringLiteral("Lingua"));
            // The source text must be the English default, since Qt shows it when no translator
            // has an answer.
            QCOMPARE(translator.queries.last().source, QString::fromUtf8(e.english));
            QCOMPARE(translator.queries.last().key, key);
        }
        // The same constant is read with the translator in place and again after its removal. The
        // second result shows that the text is looked up on each call and not kept from the first.
        QCOMPARE(Lingua::kAll(), QStringLiteral("<Lingua.kAll>"));
        QVERIFY(QCoreApplication::removeTranslator(&translator));
        QCOMPARE(Lingua::kAll(), QStringLiteral("All"));
    }
};

// Sets up a QCoreApplication without a GUI, which installing a translator requires.
QTEST_GUILESS_MAIN(TestLingua)
#include "test_lingua.moc"
