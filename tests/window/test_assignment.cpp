// The variable list's clicks: the column menu with its free columns and
// the air-temperature reference, and the attribute menus with their codes.
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "testsupport.h"
#include "variables/attributemenus.h"
#include "variables/catalogue.h"
#include <QComboBox>
#include <optional>

namespace {
QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QString bracketCodeOf(const QString& item)
{
    const qsizetype open = item.indexOf(QLatin1Char('['));
    return item.mid(open + 1, item.indexOf(QLatin1Char(']')) - open - 1);
}
} // namespace

class TestAssignment : public WindowTest {
    Q_OBJECT
    QList<QStringList> menusShown;
    std::optional<QString> answer;

    QStringList numbersOffered(int row) const
    {
        QStringList numbers = columnMenuItems(w, row);
        numbers.removeAll(Lingua::kNotAvailable());
        numbers.removeAll(Lingua::kTemperatureAir());
        numbers.removeAll(QStringLiteral("-"));
        return numbers;
    }

private slots:
    void initTestCase() { QVERIFY(openWindow()); }

    void init()
    {
        startTest();
        menusShown.clear();
        answer.reset();
        Seams::popupMenuHook = [this](const QStringList& items) {
            menusShown << items;
            return answer;
        };
        // Five data columns; the variable list shows all sixty rows, row i
        // showing catalogue row i.
        QVERIFY(w->importCSVFile(testDataPath(QStringLiteral("csv_comma_quotes.csv")), QStringLiteral(",")));
        QCOMPARE(w->lstVariables->rowCount(), 60);
    }

    void columnMenuBeforeAnyImport()
    {
        w->resetUI();
        const QStringList plain { Lingua::kNotAvailable(), QStringLiteral("-") };
        QCOMPARE(columnMenuItems(w, 0), plain);
        const QStringList dryBulb = plain + QStringList { Lingua::kTemperatureAir(), QStringLiteral("-") };
        QCOMPARE(columnMenuItems(w, Catalogue::kDryBulb), dryBulb);
        QCOMPARE(columnMenuItems(w, 12), QStringList()); // option row: no menu
    }

    // Opening resets the catalogue and lists it by the protocol filter; with
    // no filter chosen the list shows the air temperature rows.
    void openingTheList()
    {
        w->aVariables[0][1] = QStringLiteral("2");
        w->popProtocol->setCurrentIndex(-1);
        w->lstVariables_Open();
        QCOMPARE(w->aVariables[0][1], QStringLiteral("-"));
        QCOMPARE(w->lstVariables->rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(w->lstVariables->cell(row, 4), QString::number(row));
        w->popProtocol->setCurrentIndex(w->popProtocol->findText(Lingua::kAll()));
        w->lstVariables_Open();
        QCOMPARE(w->lstVariables->rowCount(), 60);
    }

    void freeColumns()
    {
        w->cmbColumn->setEditText(QStringLiteral("1"));
        w->mNameColumns();
        QVERIFY(w->applyColumnChoice(0, QStringLiteral("3")));
        const QStringList free { QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5") };
        for (int row : { 0, 5, 13 })
            QCOMPARE(numbersOffered(row), free);
        QCOMPARE(
            columnMenuItems(w, 0).mid(0, 2), (QStringList { Lingua::kNotAvailable(), QStringLiteral("-") }));

        // A column held by a row the list does not show is not offered either.
        QVERIFY(w->applyColumnChoice(21, QStringLiteral("4")));
        w->lstVariables->removeAllRows();
        for (int row = 0; row < 3; ++row) {
            const auto& r = w->aVariables[size_t(row)];
            w->lstVariables->addRow({ r[0], r[1], r[2], r[3], r[4] });
        }
        QCOMPARE(numbersOffered(0), (QStringList { QStringLiteral("2"), QStringLiteral("5") }));
        // A column number held as "04" is held all the same.
        w->aVariables[21][1] = QStringLiteral("04");
        QCOMPARE(numbersOffered(1), (QStringList { QStringLiteral("2"), QStringLiteral("5") }));
    }

    void choosingAndFreeingAColumn()
    {
        w->bDoRefresh = false;
        QVERIFY(w->applyColumnChoice(21, QStringLiteral("2")));
        QCOMPARE(w->lstVariables->cell(21, 1), QStringLiteral("2"));
        QCOMPARE(w->aVariables[21][1], QStringLiteral("2"));
        QCOMPARE(w->lstImport->heading(2), w->aVariables[21][0]);
        QVERIFY(!comboItems(w->cmbColumn).contains(QStringLiteral("2")));
        QVERIFY(w->bDoRefresh);

        w->bDoRefresh = false;
        QVERIFY(w->applyColumnChoice(21, Lingua::kNotAvailable()));
        QCOMPARE(w->lstVariables->cell(21, 1), QStringLiteral("-"));
        QCOMPARE(w->aVariables[21][1], QStringLiteral("-"));
        QCOMPARE(w->lstImport->heading(2), QStringLiteral("Column 2"));
        QVERIFY(comboItems(w->cmbColumn).contains(QStringLiteral("2")));
        QVERIFY(w->bDoRefresh);

        // Texts the menu does not offer change nothing.
        w->bDoRefresh = false;
        QVERIFY(w->applyColumnChoice(0, QStringLiteral("3")));
        w->bDoRefresh = false;
        QVERIFY(!w->applyColumnChoice(1, QStringLiteral("3"))); // held by row 0
        QVERIFY(!w->applyColumnChoice(1, QStringLiteral("9"))); // past the last column
        QVERIFY(!w->applyColumnChoice(1, QStringLiteral("-")));
        QVERIFY(!w->applyColumnChoice(12, Lingua::kNotAvailable())); // option row
        QVERIFY(!w->applyColumnChoice(0, Lingua::kTemperatureAir())); // dry-bulb row only
        QCOMPARE(w->aVariables[1][1], QStringLiteral("-"));
        QCOMPARE(w->aVariables[12][1], QStringLiteral(" "));
        QVERIFY(!w->bDoRefresh);
    }

    void airTemperatureReference()
    {
        const int dry = Catalogue::kDryBulb;
        QVERIFY(w->applyColumnChoice(dry, Lingua::kTemperatureAir()));
        QCOMPARE(w->aVariables[dry][1], QStringLiteral("(-)"));
        QVERIFY(w->applyColumnChoice(0, QStringLiteral("4")));
        QCOMPARE(w->aVariables[dry][1], QStringLiteral("(4)")); // follows the air row
        QVERIFY(w->applyColumnChoice(dry, Lingua::kTemperatureAir()));
        QCOMPARE(w->lstVariables->cell(dry, 1), QStringLiteral("(4)"));
        // The reference holds no column: 4 is the air row's alone.
        QCOMPARE(w->lstImport->heading(4), Lingua::kTemperatureAir());
        QVERIFY(!numbersOffered(5).contains(QStringLiteral("4")));

        QVERIFY(w->applyColumnChoice(0, QStringLiteral("5")));
        QCOMPARE(w->aVariables[dry][1], QStringLiteral("(5)"));
        QCOMPARE(w->lstVariables->cell(dry, 1), QStringLiteral("(4)")); // until the list is filled again
        QVERIFY(numbersOffered(5).contains(QStringLiteral("4")));

        // A number on the dry-bulb row ends the reference.
        QVERIFY(w->applyColumnChoice(dry, QStringLiteral("2")));
        QVERIFY(w->applyColumnChoice(0, Lingua::kNotAvailable()));
        QCOMPARE(w->aVariables[dry][1], QStringLiteral("2"));
    }

    // Every keyed row offers the items of its context key; the codes in the
    // items are the ones the catalogue, the converters and presets know.
    void attributeMenusMatchTheCodes()
    {
        for (int row = 0; row < Catalogue::kRows; ++row) {
            const QString key = w->aVariables[size_t(row)][3];
            const QStringList items = w->attributeMenuItems(row);
            QStringList codes;
            for (const QString& item : items)
                codes << bracketCodeOf(item);
            QCOMPARE(codes, attributeCodes(key));
            if (!items.isEmpty())
                QCOMPARE(w->aVariables[size_t(row)][2], codes.first());
        }
        QCOMPARE(w->attributeMenuItems(0),
            (QStringList { QStringLiteral("Degree Celsius [°C]"), QStringLiteral("Degree Fahrenheit [°F]"),
                QStringLiteral("Kelvin [K]") }));
        const QStringList soil = w->attributeMenuItems(46);
        QCOMPARE(soil.size(), 9);
        QCOMPARE(soil.first(), QStringLiteral("Digital Soil [DG]"));
        QCOMPARE(soil.last(), QStringLiteral("Unknown [U]"));
        QVERIFY(w->attributeMenuItems(21).isEmpty()); // "%": no key, no menu
    }

    void choosingAnAttribute_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        QTest::newRow("temperature") << 0 << QStringLiteral("Degree Fahrenheit [°F]") << QStringLiteral("°F");
        QTest::newRow("pressure, lower case") << 13 << "Torr [torr]"
                                              << "torr";
        QTest::newRow("pressure, mixed case") << 13 << "Hectopascal [hPa]"
                                              << "hPa";
        QTest::newRow("comma before the bracket") << 46 << "Other, Soil or Air [O]"
                                                  << "O";
        QTest::newRow("the same again") << 45 << "Digital hygrometer [D]"
                                        << "D";
        QTest::newRow("an option row") << 12 << "Sea level pressure [2]"
                                       << "2";
    }
    void choosingAnAttribute()
    {
        QFETCH(int, row);
        QFETCH(QString, item);
        QFETCH(QString, code);
        const QString column = w->aVariables[size_t(row)][1];
        w->bDoRefresh = false;
        QVERIFY(w->applyAttributeChoice(row, item));
        QCOMPARE(w->lstVariables->cell(row, 2), code);
        QCOMPARE(w->aVariables[size_t(row)][2], code);
        QCOMPARE(w->aVariables[size_t(row)][1], column);
        QVERIFY(w->bDoRefresh);
        // An item of another row's menu is no choice here.
        w->bDoRefresh = false;
        QVERIFY(!w->applyAttributeChoice(row, QStringLiteral("Inch [in]")));
        QCOMPARE(w->aVariables[size_t(row)][2], code);
        QVERIFY(!w->bDoRefresh);
    }

    // Clicks through the list: the menu shown, the choice stored, a dismissed
    // menu changing nothing, and the editor's selection cleared every time.
    void clicksOnTheList()
    {
        w->lstImport->setListIndex(0);
        answer = QStringLiteral("Kelvin [K]");
        QTest::qWait(0);
        QTest::mouseClick(
            w->lstVariables->viewport(), Qt::LeftButton, {}, w->lstVariables->cellRect(0, 2).center());
        QCOMPARE(menusShown.size(), 1);
        QCOMPARE(menusShown.first().size(), 3);
        QCOMPARE(w->aVariables[0][2], QStringLiteral("K"));
        QCOMPARE(w->lstVariables->listIndex(), 0);
        QCOMPARE(w->lstImport->selectedCount(), 0);

        answer = QStringLiteral("2");
        w->lstVariables_CellClick(1, 1, 0, 0);
        QCOMPARE(menusShown.last(),
            (QStringList { Lingua::kNotAvailable(), QStringLiteral("-"), QStringLiteral("1"),
                QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5") }));
        QCOMPARE(w->aVariables[1][1], QStringLiteral("2"));
        QCOMPARE(w->lstVariables->listIndex(), 1);

        // Dismissed: nothing written, the records not marked stale.
        answer.reset();
        w->bDoRefresh = false;
        w->lstImport->setListIndex(2);
        w->lstVariables_CellClick(1, 1, 0, 0);
        w->lstVariables_CellClick(0, 2, 0, 0);
        QCOMPARE(w->aVariables[1][1], QStringLiteral("2"));
        QCOMPARE(w->aVariables[0][2], QStringLiteral("K"));
        QVERIFY(!w->bDoRefresh);
        QCOMPARE(w->lstImport->selectedCount(), 0);

        // No menu for an option row's column, a row without a context key,
        // or the name cell; the row is still selected.
        const int shown = int(menusShown.size());
        answer = QStringLiteral("3");
        w->lstVariables_CellClick(12, 1, 0, 0);
        QCOMPARE(w->lstVariables->listIndex(), 12);
        w->lstVariables_CellClick(21, 2, 0, 0);
        w->lstVariables_CellClick(5, 0, 0, 0);
        QCOMPARE(w->lstVariables->listIndex(), 5);
        QCOMPARE(int(menusShown.size()), shown);
        QCOMPARE(w->aVariables[12][1], QStringLiteral(" "));
        QVERIFY(!w->bDoRefresh);
    }
};

MESOLYN_TEST_MAIN(TestAssignment)
#include "test_assignment.moc"
