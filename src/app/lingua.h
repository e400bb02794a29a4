#pragma once
// Lingua: the 206 localisable text constants of Mesolyn.
//
// Each constant returns QCoreApplication::translate("Lingua", <English default>,
// "Lingua." + <constant name>): the English default until a translator that
// knows the key is installed. The language argument is kept so that every
// constant takes one; every caller passes an empty text, which stands
// for the user's language, i.e. whatever translators the application installed.
#include <QList>
#include <QString>

namespace Lingua {

// protocols, toolbar, status line, messages, window titles (35)
QString kProtocolATM(const QString& language = QString());
QString kProtocolBP(const QString& language = QString());
QString kProtocolCO(const QString& language = QString());
QString kProtocolDAVAD(const QString& language = QString());
QString kProtocolDAVSD(const QString& language = QString());
QString kProtocolDLOG(const QString& language = QString());
QString kProtocolPR(const QString& language = QString());
QString kProtocolPS(const QString& language = QString());
QString kProtocolRH(const QString& language = QString());
QString kProtocolST(const QString& language = QString());
QString kProtocolSWC(const QString& language = QString());
QString kProtocolSWDO(const QString& language = QString());
QString kProtocolSWT(const QString& language = QString());
QString kProtocol(const QString& language = QString());
QString kAll(const QString& language = QString());
QString kImport(const QString& language = QString());
QString kSend(const QString& language = QString());
QString kSendData(const QString& language = QString());
QString kSendTraining(const QString& language = QString());
QString kAtmosphere(const QString& language = QString());
QString kBiosphere(const QString& language = QString());
QString kHydrosphere(const QString& language = QString());
QString kPedosphere(const QString& language = QString());
QString kEditor(const QString& language = QString());
QString kGraph(const QString& language = QString());
QString kPreview(const QString& language = QString());
QString kNoProtocol(const QString& language = QString());
QString kNoEntries(const QString& language = QString());
QString kEntries(const QString& language = QString());
QString kSelected(const QString& language = QString());
QString kOutOfBounds(const QString& language = QString());
QString kNotSupported(const QString& language = QString());
QString kIncomplete(const QString& language = QString());
QString kNewDocument(const QString& language = QString());
QString kAbout(const QString& language = QString());

// measured quantities (40)
QString kTemperatureAir(const QString& language = QString());
QString kTemperatureMax(const QString& language = QString());
QString kTemperatureMin(const QString& language = QString());
QString kTemperatureDryBulb(const QString& language = QString());
QString kTemperatureWetBulb(const QString& language = QString());
QString kTemperature(const QString& language = QString());
QString kChannel(const QString& language = QString());
QString kPressure(const QString& language = QString());
QString kReportedPressure(const QString& language = QString());
QString kRelativeHumidity(const QString& language = QString());
QString kWindSpeedAverage(const QString& language = QString());
QString kWindSpeedMaximum(const QString& language = QString());
QString kWindDirectionAverage(const QString& language = QString());
QString kMaximumWindDirection(const QString& language = QString());
QString kWindRun(const QString& language = QString());
QString kRainfall(const QString& language = QString());
QString kRainfallRate(const QString& language = QString());
QString kRainAmount(const QString& language = QString());
QString kDaysOfAccumulation(const QString& language = QString());
QString kNewSnow(const QString& language = QString());
QString kDailyLiquidEquivalent(const QString& language = QString());
QString kSnowPack(const QString& language = QString());
QString kSnowpackRainEquivalent(const QString& language = QString());
QString kTemperatureSoil(const QString& language = QString());
QString kSoilMoisture(const QString& language = QString());
QString kTemperatureWater(const QString& language = QString());
QString kConductivity(const QString& language = QString());
QString kConductivityStandard(const QString& language = QString());
QString kDissolvedOxygen(const QString& language = QString());
QString kWaterSourceState(const QString& language = QString());
QString kCloudCover(const QString& language = QString());
QString kObscurations(const QString& language = QString());
QString kCloudType(const QString& language = QString());
QString kContrails(const QString& language = QString());
QString kContrailsNumOfShortLived(const QString& language = QString());
QString kContrailsNumOfPersistantSpreading(const QString& language = QString());
QString kContrailsNumOfPersistantNonSpreading(const QString& language = QString());
QString kContrailsCover(const QString& language = QString());
QString kSample(const QString& language = QString());
QString kInstrument(const QString& language = QString());

// units, instruments, compass points (40)
QString kUnitCelsius(const QString& language = QString());
QString kUnitFahrenheit(const QString& language = QString());
QString kUnitHectopascal(const QString& language = QString());
QString kUnitMillibar(const QString& language = QString());
QString kUnitAtmosphere(const QString& language = QString());
QString kUnitMillimeter(const QString& language = QString());
QString kUnitCentimeter(const QString& language = QString());
QString kUnitInch(const QString& language = QString());
QString kUnitMillimetersPerHour(const QString& language = QString());
QString kUnitCentimetersPerHour(const QString& language = QString());
QString kUnitInchesPerHour(const QString& language = QString());
QString kUnitMetersPerSecond(const QString& language = QString());
QString kUnitKilometersPerHour(const QString& language = QString());
QString kUnitMilesPerHour(const QString& language = QString());
QString kStationPressure(const QString& language = QString());
QString kSeaLevelPressure(const QString& language = QString());
QString kNoPH(const QString& language = QString());
QString kPaperPH(const QString& language = QString());
QString kMeterPH(const QString& language = QString());
QString kThermometer(const QString& language = QString());
QString kProbe(const QString& language = QString());
QString kDigitalHygrometer(const QString& language = QString());
QString kSlingPsychrometer(const QString& language = QString());
QString kNotAvailable(const QString& language = QString());
QString kDirN(const QString& language = QString());
QString kDirNNE(const QString& language = QString());
QString kDirNE(const QString& language = QString());
QString kDirENE(const QString& language = QString());
QString kDirE(const QString& language = QString());
QString kDirESE(const QString& language = QString());
QString kDirSE(const QString& language = QString());
QString kDirSSE(const QString& language = QString());
QString kDirS(const QString& language = QString());
QString kDirSSW(const QString& language = QString());
QString kDirSW(const QString& language = QString());
QString kDirWSW(const QString& language = QString());
QString kDirW(const QString& language = QString());
QString kDirWNW(const QString& language = QString());
QString kDirNW(const QString& language = QString());
QString kDirNNW(const QString& language = QString());

// menus, dialogs, months (44)
QString kFile(const QString& language = QString());
QString kEdit(const QString& language = QString());
QString kUndo(const QString& language = QString());
QString kCut(const QString& language = QString());
QString kCopy(const QString& language = QString());
QString kPaste(const QString& language = QString());
QString kDelete(const QString& language = QString());
QString kSelectAll(const QString& language = QString());
QString kPrefs(const QString& language = QString());
QString kMeasurement(const QString& language = QString());
QString kManageIDs(const QString& language = QString());
QString kVariables(const QString& language = QString());
QString kReset(const QString& language = QString());
QString kResetAll(const QString& language = QString());
QString kPresets(const QString& language = QString());
QString kOpen(const QString& language = QString());
QString kSaveAs(const QString& language = QString());
QString kView(const QString& language = QString());
QString kUserID(const QString& language = QString());
QString kSiteID(const QString& language = QString());
QString kDelimiter(const QString& language = QString());
QString kComma(const QString& language = QString());
QString kSemicolon(const QString& language = QString());
QString kDescription(const QString& language = QString());
QString kCancel(const QString& language = QString());
QString kDetails(const QString& language = QString());
QString kAntiAlias(const QString& language = QString());
QString kOff(const QString& language = QString());
QString kDefault(const QString& language = QString());
QString kHigh(const QString& language = QString());
QString kInfo(const QString& language = QString());
QString kTranslations(const QString& language = QString());
QString kMonthJanuary(const QString& language = QString());
QString kMonthFebruary(const QString& language = QString());
QString kMonthMarch(const QString& language = QString());
QString kMonthApril(const QString& language = QString());
QString kMonthMay(const QString& language = QString());
QString kMonthJune(const QString& language = QString());
QString kMonthJuly(const QString& language = QString());
QString kMonthAugust(const QString& language = QString());
QString kMonthSeptember(const QString& language = QString());
QString kMonthOctober(const QString& language = QString());
QString kMonthNovember(const QString& language = QString());
QString kMonthDecember(const QString& language = QString());

// sidebar, find tools, date formats, statistics (47)
QString kSetup(const QString& language = QString());
QString kTools(const QString& language = QString());
QString kTimeStamp(const QString& language = QString());
QString kColumn(const QString& language = QString());
QString kDateFormat(const QString& language = QString());
QString kMarkUnmark(const QString& language = QString());
QString kFindReplace(const QString& language = QString());
QString kFind(const QString& language = QString());
QString kReplace(const QString& language = QString());
QString kFilter(const QString& language = QString());
QString kCell(const QString& language = QString());
QString kMatches(const QString& language = QString());
QString kReplaceAll(const QString& language = QString());
QString kOperatorContains(const QString& language = QString());
QString kOperatorContainsNot(const QString& language = QString());
QString kOperatorEquals(const QString& language = QString());
QString kOperatorEqualsNot(const QString& language = QString());
QString kOperatorLess(const QString& language = QString());
QString kOperatorGreater(const QString& language = QString());
QString kDateYearMonthDayHourMinute(const QString& language = QString());
QString kDateDayMonthYearHourMinute(const QString& language = QString());
QString kDateYearMonthDayHourMinute1(const QString& language = QString());
QString kDateDayMonthYearHourMinute1(const QString& language = QString());
QString kDateYearMonthDayHourMinute2(const QString& language = QString());
QString kDateDayMonthYearHourMinute2(const QString& language = QString());
QString kDateYYYYMMDDhhmm(const QString& language = QString());
QString kDateDDMMYYYYhhmm(const QString& language = QString());
QString kVariable(const QString& language = QString());
QString kAttribute(const QString& language = QString());
QString kValue(const QString& language = QString());
QString kStatistics(const QString& language = QString());
QString kNumber(const QString& language = QString());
QString kStartValue(const QString& language = QString());
QString kEndValue(const QString& language = QString());
QString kSum(const QString& language = QString());
QString kMinimum(const QString& language = QString());
QString kMaximum(const QString& language = QString());
QString kLowerQuartile(const QString& language = QString());
QString kUpperQuartile(const QString& language = QString());
QString kIQR(const QString& language = QString());
QString kMedian(const QString& language = QString());
QString kMean(const QString& language = QString());
QString kRange(const QString& language = QString());
QString kAverageDeviation(const QString& language = QString());
QString kStandardDeviation(const QString& language = QString());
QString kVariance(const QString& language = QString());
QString kMaximumDetails(const QString& language = QString());

// One row per constant, in the order of the list in lingua.cpp: protocols and
// messages, measured quantities, units, menus and dialogs, the sidebar and
// statistics.
struct Entry {
    const char* name; // e.g. "kAll"
    QString (*text)(const QString&); // the constant itself
    const char* english; // English default, UTF-8
};
const QList<Entry>& entries(); // every constant, in that order

// Messages about the preferences file, beyond the table of constants (one
// of them takes numbers); looked up as the constants are, key "Lingua." +
// name.
// The file holds more IDs than the program lists: how many are listed of
// how many, of each kind of which some are not listed, and that the others
// stay in the file.
QString kIDsPartlyListed(int listedUsers, int users, int listedSites, int sites);
// The file is there but could not be read to its end.
QString kPreferencesNotReadWhole();
// The file at `path` is there but could not be opened: nothing was read,
// and nothing can be saved until it can be.
QString kPreferencesUnopened(const QString& path);
// Why a save of the preferences file was refused, the file as it was.
QString kPreferencesBusy();
// The lock file at `lockPath` is not one the program can use.
QString kPreferencesLockInTheWay(const QString& lockPath);
QString kPreferencesChanged();
// What of the preferences file went with it, moved away or deleted.
enum class GoneWith { UnlistedIDs, CutTextEnds, Both };
// The dialog whose OK saves the preferences.
enum class SavedFrom { Preferences, ManageIDs };
QString kPreferencesGone(GoneWith gone, SavedFrom from);
QString kPreferencesUnreadable(const QString& path);
QString kPreferencesUnwritable(const QString& path);
// An ID list holds `most` IDs, the most it can.
QString kIDListFull(int most);

// Reads the protocol code back from a caption: the text between the last "("
// and the following ")"; empty if none. "Soil temperature (ST)" gives "ST".
QString protocolCode(const QString& caption);
}
