// The variable list: which catalogue rows it lists for the protocol filter's
// choice, the filter itself, and the marks on cells that open a menu.
#include "variables/variablelist.h"
#include "app/lingua.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "variables/catalogue.h"
#include <QComboBox>
#include <QPainter>
#include <QPolygon>
#include <QSignalBlocker>

void appendCatalogueRows(ListBox* list, const VariableTable& table, std::span<const int> rows)
{
    for (int row : rows) {
        const auto& r = table[size_t(row)];
        list->addRow({ r[0], r[1], r[2], r[3], r[4] });
    }
}

bool showsPopupIndicator(QStringView cellText)
{
    static const QString fixed[] = {
        QStringLiteral(" "),
        QStringLiteral("\u00B0"),
        QStringLiteral("%"),
        QStringLiteral("mg/l"),
        QStringLiteral("\u00B5S/cm"),
        QStringLiteral("d "),
    };
    for (const QString& text : fixed) {
        if (cellText.compare(text, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

void windowMain::showVariables()
{
    lstVariables->removeAllRows();
    const QString filter = popProtocol->currentText();
    const auto is
        = [&filter](const QString& caption) { return filter.compare(caption, Qt::CaseInsensitive) == 0; };
    if (is(Lingua::kAll()))
        showVariablesAll();
    else if (is(Lingua::kProtocolATM()))
        showVariablesATM();
    else if (is(Lingua::kProtocolBP()))
        showVariablesBP();
    else if (is(Lingua::kProtocolCO()))
        showVariablesCO();
    else if (is(Lingua::kProtocolDAVAD()))
        showVariablesDAVAD();
    else if (is(Lingua::kProtocolDAVSD()))
        showVariablesDAVSD();
    else if (is(Lingua::kProtocolDLOG()))
        showVariablesDLOG();
    else if (is(Lingua::kProtocolPR()))
        showVariablesPR();
    else if (is(Lingua::kProtocolPS()))
        showVariablesPS();
    else if (is(Lingua::kProtocolRH()))
        showVariablesRH();
    else if (is(Lingua::kProtocolST()))
        showVariablesST();
    else if (is(Lingua::kProtocolSWC()))
        showVariablesSWC();
    else if (is(Lingua::kProtocolSWDO()))
        showVariablesSWDO();
    else if (is(Lingua::kProtocolSWT()))
        showVariablesSWT();
    // Any other text, the empty one included, lists nothing.
}

void windowMain::showVariablesAll()
{
    for (int row = 0; row < Catalogue::kRows; ++row) {
        const auto& r = aVariables[size_t(row)];
        lstVariables->addRow({ r[0], r[1], r[2], r[3], r[4] });
    }
}

void windowMain::popProtocol_Open()
{
    // "All", then the protocols grouped by sphere as the sphere menus offer
    // them: Atmosphere, Hydrosphere, and Soil temperature for Pedosphere.
    // The filter is filled once; whatever it held is replaced, and the
    // initial choice "All" relists the variable list once at the end.
    {
        const QSignalBlocker blocker(popProtocol);
        popProtocol->clear();
        for (const QString& text :
            { Lingua::kAll(), Lingua::kProtocolATM(), Lingua::kProtocolBP(), Lingua::kProtocolCO(),
                Lingua::kProtocolDAVAD(), Lingua::kProtocolDAVSD(), Lingua::kProtocolDLOG(),
                Lingua::kProtocolPR(), Lingua::kProtocolPS(), Lingua::kProtocolRH(), Lingua::kProtocolSWC(),
                Lingua::kProtocolSWDO(), Lingua::kProtocolSWT(), Lingua::kProtocolST() })
            popProtocol->addItem(text);
        popProtocol->setCurrentIndex(0);
    }
    popProtocol_Change();
}

void windowMain::popProtocol_Change()
{
    showVariables();
}

bool windowMain::lstVariables_CellTextPaint(QPainter& g, const QRect& cell, int row, int column)
{
    if (column < 1 || !showsPopupIndicator(lstVariables->cell(row, column)))
        return false;
    // Two small triangles, up and down, at a fixed place in the cell, in the
    // colour the cell's text is drawn in.
    const QPoint o = cell.topLeft();
    g.save();
    g.setBrush(g.pen().color());
    g.setPen(Qt::NoPen);
    g.drawPolygon(QPolygon({ o + QPoint(51, 14), o + QPoint(54, 11), o + QPoint(57, 14) }));
    g.drawPolygon(QPolygon({ o + QPoint(51, 16), o + QPoint(54, 19), o + QPoint(57, 16) }));
    g.restore();
    return false;
}

void windowMain::connectVariableHandlers()
{
    popProtocol_Open();
    connect(popProtocol, &QComboBox::currentIndexChanged, this, [this]() { popProtocol_Change(); });
    lstVariables->cellTextPaint = [this](QPainter& g, const QRect& cell, int row, int column) {
        return lstVariables_CellTextPaint(g, cell, row, column);
    };
}
