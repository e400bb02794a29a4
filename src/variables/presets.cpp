// Preset files: the set-up of the Setup page saved to a file and opened
// again, and the Measurement menu's two Presets commands.
#include "app/lingua.h"
#include "app/seams.h"
#include "controls/listbox.h"
#include "mainwindow/windowmain.h"
#include "variables/attributemenus.h"
#include "variables/catalogue.h"
#include "variables/presetfile.h"
#include <QComboBox>
#include <QFileInfo>
#include <QSignalBlocker>

namespace {
QString presetFilter()
{
    return QStringLiteral("text (*.cnf)");
}
} // namespace

void windowMain::savePreset()
{
    // The suffix is added to a name typed without one, or the Open dialog,
    // which shows "*.cnf" files only, would not show the file.
    const QString path
        = Seams::saveFileName(QString(), presetFilter(), Lingua::kPresets(), QStringLiteral("cnf"));
    if (path.isEmpty())
        return;
    Preset preset;
    preset.user = cmbUser->currentText();
    preset.site = cmbSite->currentText();
    preset.timeColumn = cmbColumn->currentText();
    preset.offsetIndex = popUTC->currentIndex();
    preset.formatIndex = popFormat->currentIndex();
    for (int row = 0; row < Catalogue::kRows; ++row)
        preset.variables.append({ aVariables[size_t(row)][1], aVariables[size_t(row)][2] });
    // Written whole or not at all; a file that could not be written is
    // reported, never taken for saved.
    if (!writePreset(path, preset))
        Seams::showMessage(Lingua::kNotSupported());
}

void windowMain::mImportPreset()
{
    const QString path = Seams::openFileName(QString(), presetFilter());
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;

    // The whole file is read and checked before anything changes: a file
    // that does not fit the editor list, the menus or the catalogue changes
    // nothing, and the imported rows stay.
    PresetRules rules;
    rules.offsetCount = popUTC->count();
    rules.formatCount = popFormat->count();
    rules.maxVariables = int(aVariables.size());
    rules.columnCount = lstImport->columnCount();
    rules.attributeFits = [this](int row, QStringView attribute) {
        return attributeFitsRow(aVariables[size_t(row)][3], attribute);
    };
    const PresetReadResult read = readPreset(path, rules);
    if (read.error == PresetError::NotSupported) {
        Seams::showMessage(Lingua::kNotSupported());
        return;
    }
    if (read.error != PresetError::None) {
        Seams::showMessage(Lingua::kOutOfBounds());
        return;
    }

    const Preset& preset = read.preset;
    // The catalogue first, so that any handler the controls below run sees
    // the set-up the preset brings.
    for (qsizetype row = 0; row < preset.variables.size(); ++row) {
        aVariables[size_t(row)][1] = preset.variables[row].column;
        aVariables[size_t(row)][2] = preset.variables[row].attribute;
    }
    cmbUser->setEditText(preset.user);
    cmbSite->setEditText(preset.site);
    {
        // The time column is restored as the file has it; the command's
        // closing steps take it in, so the chooser's own entry check must
        // not rewrite it on the way.
        const QSignalBlocker blocker(cmbColumn);
        cmbColumn->setEditText(preset.timeColumn);
    }
    popUTC->setCurrentIndex(preset.offsetIndex);
    popFormat->setCurrentIndex(preset.formatIndex);
}

bool windowMain::_MenuMeasurementPresetsOpen_Action()
{
    mImportPreset();
    showVariables();
    mNameColumns();
    refreshcmbColumn();
    bDoRefresh = true;
    return true;
}

bool windowMain::_MenuMeasurementPresetsSaveAs_Action()
{
    savePreset();
    showVariables();
    mNameColumns();
    refreshcmbColumn();
    bDoRefresh = true;
    return true;
}
