#pragma once
// The items of a pop-up menu as a list model: some texts, then a run of
// numbers (the column menu's free columns). A number becomes its text only
// when a view asks for it, so a menu of a million columns holds four bytes
// an item and is made in one pass. A text "-" is a separator: a line
// between items, never chosen (it has no flags).
#include <QAbstractListModel>
#include <QStringList>
#include <vector>

class MenuItems : public QAbstractListModel {
    Q_OBJECT
public:
    explicit MenuItems(QStringList texts, std::vector<int> numbers = {}, QObject* parent = nullptr);

    // The text of item `row`; empty outside the items.
    QString text(int row) const;
    bool isSeparator(int row) const;
    // Every item's text, in order.
    QStringList texts() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList m_texts;
    std::vector<int> m_numbers;
};
