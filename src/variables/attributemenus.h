#pragma once
// The attribute menus of the variable list as plain data: for each context
// key, the codes that its menu items store, in menu order. The menus' item
// texts are the window's (they are localised); the codes are what the
// catalogue, the converters and preset files hold.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

struct AttributeMenu {
    QString contextKey;
    QStringList codes; // the first is the default attribute of a keyed row
};

// The ten menus, in the order in which the context keys are compared.
const QList<AttributeMenu>& attributeMenus();

// The codes that the menu of `contextKey` offers (the key compared without
// regard to case); empty for an empty or unknown key, which has no menu.
QStringList attributeCodes(QStringView contextKey);

// Whether `code` is, as a whole and without regard to case, one that the menu
// of `contextKey` offers.
bool attributeOffered(QStringView contextKey, QStringView code);

// Whether a catalogue row with `contextKey` may hold `attribute`: a row with
// a menu only the codes of its menu; a row without one (no key) keeps the
// fixed text it has, which no menu changes, so any text fits it.
bool attributeFitsRow(QStringView contextKey, QStringView attribute);
