// Lingua: the localisable text constants, grouped as the program uses them:
// protocols and messages, measured quantities, units, menus and dialogs, the
// sidebar and statistics.
#include "app/lingua.h"

#include <QCoreApplication>
#include <QDir>

// The one list of constants: name and English default, group by group.
// Sources are UTF-8 (u8 literals); non-ASCII characters are written as
// universal character names: \u2026 is the ellipsis, \u00B0 the degree sign.
// Each entry is expanded twice below: once into its function, once into entries().
#define LINGUA_TEXTS(LINGUA_TEXT)                                                                            \
    /* protocols, toolbar, status line, messages, window titles (35) */                                      \
    LINGUA_TEXT(kProtocolATM, u8"Air temperature (ATM)")                                                     \
    LINGUA_TEXT(kProtocolBP, u8"Barometric pressure (BP)")                                                   \
    LINGUA_TEXT(kProtocolCO, u8"Cloud observation (CO)")                                                     \
    LINGUA_TEXT(kProtocolDAVAD, u8"Davis station air data (DAVAD)")                                          \
    LINGUA_TEXT(kProtocolDAVSD, u8"Davis air and soil data (DAVSD)")                                         \
    LINGUA_TEXT(kProtocolDLOG, u8"Data loggers (DLOG)")                                                      \
    LINGUA_TEXT(kProtocolPR, u8"Precipitation liquid (PR)")                                                  \
    LINGUA_TEXT(kProtocolPS, u8"Precipitation snow (PS)")                                                    \
    LINGUA_TEXT(kProtocolRH, u8"Relative humidity (RH)")                                                     \
    LINGUA_TEXT(kProtocolST, u8"Soil temperature (ST)")                                                      \
    LINGUA_TEXT(kProtocolSWC, u8"Surface water conductivity (SWC)")                                          \
    LINGUA_TEXT(kProtocolSWDO, u8"Surface water dissolved oxygen (SWDO)")                                    \
    LINGUA_TEXT(kProtocolSWT, u8"Surface water temperature (SWT)")                                           \
    LINGUA_TEXT(kProtocol, u8"Protocol")                                                                     \
    LINGUA_TEXT(kAll, u8"All")                                                                               \
    LINGUA_TEXT(kImport, u8"Import\u2026")                                                                   \
    LINGUA_TEXT(kSend, u8"Send")                                                                             \
    LINGUA_TEXT(kSendData, u8"Data")                                                                         \
    LINGUA_TEXT(kSendTraining, u8"Training data")                                                            \
    LINGUA_TEXT(kAtmosphere, u8"Atmosphere")                                                                 \
    LINGUA_TEXT(kBiosphere, u8"Biosphere")                                                                   \
    LINGUA_TEXT(kHydrosphere, u8"Hydrosphere")                                                               \
    LINGUA_TEXT(kPedosphere, u8"Pedosphere")                                                                 \
    LINGUA_TEXT(kEditor, u8"Editor")                                                                         \
    LINGUA_TEXT(kGraph, u8"Graph")                                                                           \
    LINGUA_TEXT(kPreview, u8"Preview")                                                                       \
    LINGUA_TEXT(kNoProtocol, u8"No protocol selected")                                                       \
    LINGUA_TEXT(kNoEntries, u8" / No data available")                                                        \
    LINGUA_TEXT(kEntries, u8" Entries, ")                                                                    \
    LINGUA_TEXT(kSelected, u8"selected")                                                                     \
    LINGUA_TEXT(kOutOfBounds, u8"Out of bounds")                                                             \
    LINGUA_TEXT(kNotSupported, u8"Not supported")                                                            \
    LINGUA_TEXT(kIncomplete, u8"User-ID and Site-ID need to be set")                                         \
    LINGUA_TEXT(kNewDocument, u8"New document")                                                              \
    LINGUA_TEXT(kAbout, u8"About NUVEK Mesolyn")                                                             \
    /* measured quantities (40) */                                                                           \
    LINGUA_TEXT(kTemperatureAir, u8"Air temperature")                                                        \
    LINGUA_TEXT(kTemperatureMax, u8"Maximum temperature")                                                    \
    LINGUA_TEXT(kTemperatureMin, u8"Minimum temperatur")                                                     \
    LINGUA_TEXT(kTemperatureDryBulb, u8"Dry bulb temperature")                                               \
    LINGUA_TEXT(kTemperatureWetBulb, u8"Wet bulb temperature")                                               \
    LINGUA_TEXT(kTemperature, u8"Temperature")                                                               \
    LINGUA_TEXT(kChannel, u8"Channel")                                                                       \
    LINGUA_TEXT(kPressure, u8"Barometric Pressure")                                                          \
    LINGUA_TEXT(kReportedPressure, u8"Reported pressure")                                                    \
    LINGUA_TEXT(kRelativeHumidity, u8"Relative Humidity")                                                    \
    LINGUA_TEXT(kWindSpeedAverage, u8"Average wind speed")                                                   \
    LINGUA_TEXT(kWindSpeedMaximum, u8"Maximum windspeed")                                                    \
    LINGUA_TEXT(kWindDirectionAverage, u8"Average Wind Direction")                                           \
    LINGUA_TEXT(kMaximumWindDirection, u8"Maximum Wind Direction")                                           \
    LINGUA_TEXT(kWindRun, u8"Wind run")                                                                      \
    LINGUA_TEXT(kRainfall, u8"Rainfall")                                                                     \
    LINGUA_TEXT(kRainfallRate, u8"Rainfall rate")                                                            \
    LINGUA_TEXT(kRainAmount, u8"Rain amount")                                                                \
    LINGUA_TEXT(kDaysOfAccumulation, u8"Days of accumulation")                                               \
    LINGUA_TEXT(kNewSnow, u8"New snow")                                                                      \
    LINGUA_TEXT(kDailyLiquidEquivalent, u8"Daily liquid equivalent")                                         \
    LINGUA_TEXT(kSnowPack, u8"Snowpack")                                                                     \
    LINGUA_TEXT(kSnowpackRainEquivalent, u8"Snowpack rain equivalent")                                       \
    LINGUA_TEXT(kTemperatureSoil, u8"Soil temperature")                                                      \
    LINGUA_TEXT(kSoilMoisture, u8"Soil moisture")                                                            \
    LINGUA_TEXT(kTemperatureWater, u8"Water temperature")                                                    \
    LINGUA_TEXT(kConductivity, u8"Conductivity")                                                             \
    LINGUA_TEXT(kConductivityStandard, u8"Standard solution")                                                \
    LINGUA_TEXT(kDissolvedOxygen, u8"Dissolved oxygen")                                                      \
    LINGUA_TEXT(kWaterSourceState, u8"Water source state")                                                   \
    LINGUA_TEXT(kCloudCover, u8"Cloud cover")                                                                \
    LINGUA_TEXT(kObscurations, u8"Obscurations")                                                             \
    LINGUA_TEXT(kCloudType, u8"Cloud type")                                                                  \
    LINGUA_TEXT(kContrails, u8"Contrails")                                                                   \
    LINGUA_TEXT(kContrailsNumOfShortLived, u8"Short lived Contrails")                                        \
    LINGUA_TEXT(kContrailsNumOfPersistantSpreading, u8"Persistant spreading contrails")                      \
    LINGUA_TEXT(kContrailsNumOfPersistantNonSpreading, u8"Persistant non spreading contrails")               \
    LINGUA_TEXT(kContrailsCover, u8"Contrail cover")                                                         \
    LINGUA_TEXT(kSample, u8"Sample")                                                                         \
    LINGUA_TEXT(kInstrument, u8"Instrument")                                                                 \
    /* units, instruments, compass points (40) */                                                            \
    LINGUA_TEXT(kUnitCelsius, u8"Degree Celsius [\u00B0C]")                                                  \
    LINGUA_TEXT(kUnitFahrenheit, u8"Degree Fahrenheit [\u00B0F]")                                            \
    LINGUA_TEXT(kUnitHectopascal, u8"Hectopascal [hPa]")                                                     \
    LINGUA_TEXT(kUnitMillibar, u8"Millibar [mbar]")                                                          \
    LINGUA_TEXT(kUnitAtmosphere, u8"Standard atmosphere [atm]")                                              \
    LINGUA_TEXT(kUnitMillimeter, u8"Millimeter [mm]")                                                        \
    LINGUA_TEXT(kUnitCentimeter, u8"Centimeter [cm]")                                                        \
    LINGUA_TEXT(kUnitInch, u8"Inch [in]")                                                                    \
    LINGUA_TEXT(kUnitMillimetersPerHour, u8"Millimeters per hour [mm/h]")                                    \
    LINGUA_TEXT(kUnitCentimetersPerHour, u8"Centimeters per Hour [cm/h]")                                    \
    LINGUA_TEXT(kUnitInchesPerHour, u8"Inches per hour [in/h]")                                              \
    LINGUA_TEXT(kUnitMetersPerSecond, u8"Meters per second [m/s]")                                           \
    LINGUA_TEXT(kUnitKilometersPerHour, u8"Kilometers per hour [km/h]")                                      \
    LINGUA_TEXT(kUnitMilesPerHour, u8"Miles per hour [mph]")                                                 \
    LINGUA_TEXT(kStationPressure, u8"Station pressure [1]")                                                  \
    LINGUA_TEXT(kSeaLevelPressure, u8"Sea level pressure [2]")                                               \
    LINGUA_TEXT(kNoPH, u8"pH not available [X]")                                                             \
    LINGUA_TEXT(kPaperPH, u8"pH Paper [PP]")                                                                 \
    LINGUA_TEXT(kMeterPH, u8"pH Meter [M]")                                                                  \
    LINGUA_TEXT(kThermometer, u8"Thermometer [T]")                                                           \
    LINGUA_TEXT(kProbe, u8"Probe [P]")                                                                       \
    LINGUA_TEXT(kDigitalHygrometer, u8"Digital hygrometer [D]")                                              \
    LINGUA_TEXT(kSlingPsychrometer, u8"Sling psychrometer [S]")                                              \
    LINGUA_TEXT(kNotAvailable, u8"Not available")                                                            \
    LINGUA_TEXT(kDirN, u8"N")                                                                                \
    LINGUA_TEXT(kDirNNE, u8"NNE")                                                                            \
    LINGUA_TEXT(kDirNE, u8"NE")                                                                              \
    LINGUA_TEXT(kDirENE, u8"ENE")                                                                            \
    LINGUA_TEXT(kDirE, u8"E")                                                                                \
    LINGUA_TEXT(kDirESE, u8"ESE")                                                                            \
    LINGUA_TEXT(kDirSE, u8"SE")                                                                              \
    LINGUA_TEXT(kDirSSE, u8"SSE")                                                                            \
    LINGUA_TEXT(kDirS, u8"S")                                                                                \
    LINGUA_TEXT(kDirSSW, u8"SSW")                                                                            \
    LINGUA_TEXT(kDirSW, u8"SW")                                                                              \
    LINGUA_TEXT(kDirWSW, u8"WSW")                                                                            \
    LINGUA_TEXT(kDirW, u8"W")                                                                                \
    LINGUA_TEXT(kDirWNW, u8"WNW")                                                                            \
    LINGUA_TEXT(kDirNW, u8"NW")                                                                              \
    LINGUA_TEXT(kDirNNW, u8"NNW")                                                                            \
    /* menus, dialogs, months (44) */                                                                        \
    LINGUA_TEXT(kFile, u8"File")                                                                             \
    LINGUA_TEXT(kEdit, u8"Edit")                                                                             \
    LINGUA_TEXT(kUndo, u8"Undo")                                                                             \
    LINGUA_TEXT(kCut, u8"Cut")                                                                               \
    LINGUA_TEXT(kCopy, u8"Copy")                                                                             \
    LINGUA_TEXT(kPaste, u8"Paste")                                                                           \
    LINGUA_TEXT(kDelete, u8"Delete")                                                                         \
    LINGUA_TEXT(kSelectAll, u8"Select all")                                                                  \
    LINGUA_TEXT(kPrefs, u8"Preferences\u2026")                                                               \
    LINGUA_TEXT(kMeasurement, u8"Measurement")                                                               \
    LINGUA_TEXT(kManageIDs, u8"Manage IDs")                                                                  \
    LINGUA_TEXT(kVariables, u8"Variables")                                                                   \
    LINGUA_TEXT(kReset, u8"Reset")                                                                           \
    LINGUA_TEXT(kResetAll, u8"Reset all")                                                                    \
    LINGUA_TEXT(kPresets, u8"Presets")                                                                       \
    LINGUA_TEXT(kOpen, u8"Open\u2026")                                                                       \
    LINGUA_TEXT(kSaveAs, u8"Save as\u2026")                                                                  \
    LINGUA_TEXT(kView, u8"View")                                                                             \
    LINGUA_TEXT(kUserID, u8"User")                                                                           \
    LINGUA_TEXT(kSiteID, u8"Site")                                                                           \
    LINGUA_TEXT(kDelimiter, u8"Delimiter")                                                                   \
    LINGUA_TEXT(kComma, u8"Comma")                                                                           \
    LINGUA_TEXT(kSemicolon, u8"Semicolon")                                                                   \
    LINGUA_TEXT(kDescription, u8"Description")                                                               \
    LINGUA_TEXT(kCancel, u8"Cancel")                                                                         \
    LINGUA_TEXT(kDetails, u8"Details")                                                                       \
    LINGUA_TEXT(kAntiAlias, u8"Anti-aliasing")                                                               \
    LINGUA_TEXT(kOff, u8"Off")                                                                               \
    LINGUA_TEXT(kDefault, u8"Default")                                                                       \
    LINGUA_TEXT(kHigh, u8"High")                                                                             \
    LINGUA_TEXT(kInfo, u8"Information")                                                                      \
    LINGUA_TEXT(kTranslations, u8"Translations")                                                             \
    LINGUA_TEXT(kMonthJanuary, u8"Jan.")                                                                     \
    LINGUA_TEXT(kMonthFebruary, u8"Feb.")                                                                    \
    LINGUA_TEXT(kMonthMarch, u8"Mar.")                                                                       \
    LINGUA_TEXT(kMonthApril, u8"Apr.")                                                                       \
    LINGUA_TEXT(kMonthMay, u8"May")                                                                          \
    LINGUA_TEXT(kMonthJune, u8"June")                                                                        \
    LINGUA_TEXT(kMonthJuly, u8"July")                                                                        \
    LINGUA_TEXT(kMonthAugust, u8"Aug.")                                                                      \
    LINGUA_TEXT(kMonthSeptember, u8"Sep.")                                                                   \
    LINGUA_TEXT(kMonthOctober, u8"Oct.")                                                                     \
    LINGUA_TEXT(kMonthNovember, u8"Nov.")                                                                    \
    LINGUA_TEXT(kMonthDecember, u8"Dec.")                                                                    \
    /* sidebar, find tools, date formats, statistics (47) */                                                 \
    LINGUA_TEXT(kSetup, u8"Setup")                                                                           \
    LINGUA_TEXT(kTools, u8"Tools")                                                                           \
    LINGUA_TEXT(kTimeStamp, u8"Date / Time")                                                                 \
    LINGUA_TEXT(kColumn, u8"Column")                                                                         \
    LINGUA_TEXT(kDateFormat, u8"Format")                                                                     \
    LINGUA_TEXT(kMarkUnmark, u8"Check / Uncheck")                                                            \
    LINGUA_TEXT(kFindReplace, u8"Find and replace")                                                          \
    LINGUA_TEXT(kFind, u8"Find")                                                                             \
    LINGUA_TEXT(kReplace, u8"Replace")                                                                       \
    LINGUA_TEXT(kFilter, u8"Filter")                                                                         \
    LINGUA_TEXT(kCell, u8"Cell")                                                                             \
    LINGUA_TEXT(kMatches, u8"Matches")                                                                       \
    LINGUA_TEXT(kReplaceAll, u8"Replace all")                                                                \
    LINGUA_TEXT(kOperatorContains, u8"contains")                                                             \
    LINGUA_TEXT(kOperatorContainsNot, u8"does not contain")                                                  \
    LINGUA_TEXT(kOperatorEquals, u8"is equal to")                                                            \
    LINGUA_TEXT(kOperatorEqualsNot, u8"is not equal to")                                                     \
    LINGUA_TEXT(kOperatorLess, u8"is less than")                                                             \
    LINGUA_TEXT(kOperatorGreater, u8"is greater than")                                                       \
    LINGUA_TEXT(kDateYearMonthDayHourMinute, u8"Year.Month.Day hour:minute")                                 \
    LINGUA_TEXT(kDateDayMonthYearHourMinute, u8"Day.Month.Year hour:minute")                                 \
    LINGUA_TEXT(kDateYearMonthDayHourMinute1, u8"Year-Month-Day hour:minute")                                \
    LINGUA_TEXT(kDateDayMonthYearHourMinute1, u8"Day-Month-Year hour:minute")                                \
    LINGUA_TEXT(kDateYearMonthDayHourMinute2, u8"Year/Month/Day hour:minute")                                \
    LINGUA_TEXT(kDateDayMonthYearHourMinute2, u8"Day/Month/Year hour:minute")                                \
    LINGUA_TEXT(kDateYYYYMMDDhhmm, u8"YYYYMMDDhhmm")                                                         \
    LINGUA_TEXT(kDateDDMMYYYYhhmm, u8"DDMMYYYYhhmm")                                                         \
    LINGUA_TEXT(kVariable, u8"Variable")                                                                     \
    LINGUA_TEXT(kAttribute, u8"Attribute")                                                                   \
    LINGUA_TEXT(kValue, u8"Value")                                                                           \
    LINGUA_TEXT(kStatistics, u8"Statistics")                                                                 \
    LINGUA_TEXT(kNumber, u8"Number")                                                                         \
    LINGUA_TEXT(kStartValue, u8"Start value")                                                                \
    LINGUA_TEXT(kEndValue, u8"End value")                                                                    \
    LINGUA_TEXT(kSum, u8"Sum")                                                                               \
    LINGUA_TEXT(kMinimum, u8"Minimum")                                                                       \
    LINGUA_TEXT(kMaximum, u8"Maximum")                                                                       \
    LINGUA_TEXT(kLowerQuartile, u8"Lower Quartile")                                                          \
    LINGUA_TEXT(kUpperQuartile, u8"Upper Quartile")                                                          \
    LINGUA_TEXT(kIQR, u8"Interquartile range")                                                               \
    LINGUA_TEXT(kMedian, u8"Median")                                                                         \
    LINGUA_TEXT(kMean, u8"Arithmetic mean")                                                                  \
    LINGUA_TEXT(kRange, u8"Range")                                                                           \
    LINGUA_TEXT(kAverageDeviation, u8"Average deviation")                                                    \
    LINGUA_TEXT(kStandardDeviation, u8"Standard deviation")                                                  \
    LINGUA_TEXT(kVariance, u8"Variance")                                                                     \
    LINGUA_TEXT(kMaximumDetails, u8"Maximum details")

namespace {

// The text constants are u8 literals, which since C++20 have the type char8_t, while Qt's
// translate() and the entries take plain char. The cast changes the type alone: the bytes stay
// UTF-8, nothing is copied, and the result lives as long as the text passed in, which for the
// literals used here is the whole run.
const char* utf8(const char8_t* text)
{
    // Reading the bytes of any object through a char pointer is allowed by the language, so this
    // cast is well defined. The opposite direction, char read through char8_t, would not be.
    return reinterpret_cast<const char*>(text);
}

// The lookup: key "Lingua." + name as Qt's disambiguation,
// English default as source text; answered unchanged.
QString lookup(const char* english, const char* key, const QString& language)
{
    // The parameter has no effect on the result: a caller that passes a language gets the same
    // text as one that passes none. The composed messages below therefore hand over an empty
    // QString().
    Q_UNUSED(language); // Qt's installed translators choose the language.
    // Qt finds a translation by context, English text and key together, so rewording an English
    // default also cuts it off from a translation made for the old wording. Where no installed
    // translator knows the text, the English comes back, decoded as UTF-8. Nothing is cached here:
    // a translator installed later takes effect at the next call.
    return QCoreApplication::translate("Lingua", english, key);
}

} // namespace

// Qualified definitions: each must match a declaration in lingua.h.
#define LINGUA_DEFINE(name, english)                                                                         \
    QString Lingua::name(const QString& language)                                                            \
    {                                                                                                        \
        return lookup(utf8(english), "Lingua." #name, language);                                             \
    }
// Writes one function per entry of the list. The entry kAll, for example, becomes QString
// Lingua::kAll(const QString& language), which returns lookup(utf8(u8"All"), "Lingua.kAll",
// language). As the key is made from the name, renaming a constant changes its key too. An entry
// that lingua.h does not declare stops the build here; a declaration without an entry shows up
// when something that uses it is linked.
LINGUA_TEXTS(LINGUA_DEFINE)
#undef LINGUA_DEFINE

const QList<Lingua::Entry>& Lingua::entries()
{
// The second expansion turns each entry into a table row: kAll gives the name "kAll" (without the
// "Lingua." that its translation key carries), the address of its function, and the English
// default. The comma at the end separates the rows, and the one left after the last row is allowed
// in a braced list.
#define LINGUA_ENTRY(name, english) Entry { #name, &Lingua::name, utf8(english) },
    // Built once, at the first call; C++ makes that first construction safe when several threads
    // arrive together. The rows keep the order of LINGUA_TEXTS, 206 of them by the five groups (35
    // + 40 + 40 + 44 + 47). They hold functions, not translated texts, so the table stays right
    // when the language changes. The composed messages further down are not in it.
    static const QList<Entry> all { LINGUA_TEXTS(LINGUA_ENTRY) };
#undef LINGUA_ENTRY
    // The reference stays valid until the static objects are destroyed at exit, so callers can
    // walk the table without copying it.
    return all;
}

// For each kind the caller gives the number listed, then the number in the file.
// App::idTablesNotice passes the row count, and the row count plus the records not held: 5000 rows
// with 200 not held arrive as 5000 and 5200. It calls this after it has ruled out a negative count
// of records not held and the case that all IDs are held, so at least one kind is expected to fall
// short.
QString Lingua::kIDsPartlyListed(int listedUsers, int users, int listedSites, int sites)
{
    // Only the kinds of which some IDs are not listed are named.
    const bool userPart = listedUsers < users;
    // Equal numbers mean that the kind is listed whole. With 1000 of 1200 users and 40 of 40
    // sites, userPart is true and sitePart false, and the message speaks of users alone.
    const bool sitePart = listedSites < sites;
    // Each arg() fills the lowest-numbered marker still left, so the calls must follow the order
    // of %L1 to %L4: listed users, all users, listed sites, all sites. A translation may move the
    // markers about in its sentence without any change here. The L writes the number the way the
    // locale does, so 1200 reads 1,200 in US English.
    if (userPart && sitePart)
        return lookup(
            "The preferences file holds more IDs than can be listed: %L1 of %L2 user IDs and %L3 of "
            "%L4 site IDs are listed. The others are not shown; they stay in the file.",
            "Lingua.kIDsPartlyListed", QString())
            .arg(listedUsers)
            .arg(users)
            .arg(listedSites)
            .arg(sites);
    // Reached with sites short and users whole, as the case of both has returned above. The
    // sentence has a key of its own and its markers start again at %L1, so it takes two numbers,
    // not four.
    if (sitePart)
        return lookup("The preferences file holds more site IDs than can be listed: %L1 of %L2 are listed. "
                      "The others are not shown; they stay in the file.",
            "Lingua.kIDsPartlyListed.sites", QString())
            .arg(listedSites)
            .arg(sites);
    // What is left is the case of users alone. It is also where a call ends up in which neither
    // kind falls short, so a caller must not ask for this message when everything is listed: it
    // would then say that, for instance, 40 of 40 are listed.
    return lookup("The preferences file holds more user IDs than can be listed: %L1 of %L2 are listed. "
                  "The others are not shown; they stay in the file.",
        "Lingua.kIDsPartlyListed.users", QString())
        .arg(listedUsers)
        .arg(users);
}

// Chosen by App::idTablesNotice when either table reports a negative number of records not held.
// That test has to come before the counted message: with 10 rows and a number such as -1 the total
// would come out as 9, fewer than are listed. So this text names no numbers.
QString Lingua::kPreferencesNotReadWhole()
{
    // The text covers user and site IDs alike, since a negative number in one table is enough to
    // bring it up. It has no markers, so the translation is returned as it is.
    return lookup("The preferences file could not be read to its end. The IDs that could not be read are "
                  "not shown; they stay in the file.",
        "Lingua.kPreferencesNotReadWhole", QString());
}

// App::idTablesNotice tests for this case first, because the tables say nothing useful about a
// file that was never opened. It passes Preferences::filePath(), while the messages about a failed
// save below are given Preferences::targetPath().
QString Lingua::kPreferencesUnopened(const QString& path)
{
    // The path is shown as the system writes it: with backslashes on Windows, unchanged elsewhere.
    // It goes in by the last and only arg() call, so a percent sign followed by a digit in a
    // folder name is not taken for a marker and filled in afterwards.
    return lookup("The preferences file %1 could not be opened, so nothing was read from it and no IDs are "
                  "shown. Preferences and IDs cannot be saved until the file can be read: check that you "
                  "are allowed to read it.",
        "Lingua.kPreferencesUnopened", QString())
        .arg(QDir::toNativeSeparators(path));
}

// The answer to Preferences::SaveResult::Busy. While the save waits for the other writer, App
// shows the wait cursor; this message follows when the save has ended without getting its turn.
QString Lingua::kPreferencesBusy()
{
    // Nothing in the wording depends on the dialog, so App::saveRefusal returns it for a save from
    // either one and leaves its `from` aside.
    return lookup("Nothing was saved: another program is saving the preferences file. Try again in a "
                  "moment.",
        "Lingua.kPreferencesBusy", QString());
}

// The answer to Preferences::SaveResult::Changed. App::savePreferences does not take over the
// tables of such a save, so the application still holds those it had before it.
QString Lingua::kPreferencesChanged()
{
    // The text promises that the lists already show the file as it now is. Whoever shows it must
    // therefore have read the file again and filled the lists anew by then; looking up the text
    // does none of that.
    return lookup("Your changes to the IDs were not saved: another program changed the IDs in the "
                  "preferences file after they were listed here, and saving would undo its changes. The "
                  "lists now show the file as it is; please make your changes again.",
        "Lingua.kPreferencesChanged", QString());
}

// The answer to Preferences::SaveResult::LockInTheWay. The path is that of the lock file, from
// Preferences::lockFilePath(), not that of the preferences file: the user is asked to remove what
// is found there, so the wrong path would cost them their settings.
QString Lingua::kPreferencesLockInTheWay(const QString& lockPath)
{
    // The advice to remove the item hangs on the condition that no other program is saving. Taking
    // away a lock in use would let two programs write the file at the same time, so a translation
    // has to keep that condition.
    return lookup("Nothing was saved: %1 is in the way of the lock file that keeps two programs from saving "
                  "the preferences at the same time. It is not a file this program can use (it may be a "
                  "folder, a link, or a file that belongs to another user). If no other program is saving "
                  "the preferences, remove it, then try again.",
        "Lingua.kPreferencesLockInTheWay", QString())
        .arg(QDir::toNativeSeparators(lockPath));
}

// Put together from three separately translated pieces: what was lost, what to do next, and the
// sentence around them. Three kinds of loss and two dialogs make six messages from five wordings
// of the loss and two of the advice. Each piece has its own key, and the first must fit
// grammatically into the middle of the outer sentence.
QString Lingua::kPreferencesGone(GoneWith gone, SavedFrom from)
{
    // What went with the file, in the words of the dialog saving: the ID
    // dialog lists IDs, the Preferences dialog does not.
    QString what;
    // The switch has no default, so a compiler that checks for missing enumerators can point out a
    // value added later. Such a value needs its own case here: without one `what` stays empty and
    // the sentence has a hole where the loss should be named.
    switch (gone) {
    // Records the tables do not hold existed in the file alone, so they are lost with it. App's
    // goneWith counts any number other than zero as unlisted, which takes in the negative number
    // of a read that stopped early.
    case GoneWith::UnlistedIDs:
        // In the ID dialog "not listed" is something the user can check on the screen. Someone in
        // the Preferences dialog sees no list, so there the text speaks of what the program holds.
        // The two wordings have separate keys and can be translated independently.
        what = from == SavedFrom::ManageIDs
            ? lookup("the IDs in it that are not listed", "Lingua.kPreferencesGone.unlisted", QString())
            : lookup(
                "the IDs in it that the program does not hold", "Lingua.kPreferencesGone.notHeld", QString());
        break;
    // The one loss with a single wording for both dialogs: it says that the texts are "held cut",
    // which fits whether or not a list is on the screen. App's goneWith gives this value whenever
    // no IDs are unlisted.
    case GoneWith::CutTextEnds:
        // The ellipsis is the mark that users find at the end of a shortened text, and it is not
        // ASCII. That is why this piece is a u8 literal passed through utf8(), while the pure
        // ASCII texts around it are plain literals: the bytes are then UTF-8 whatever character
        // set the compiler uses for ordinary strings.
        what = lookup(
            utf8(u8"the ends of the long IDs and descriptions in it, which are held cut (ending in \u2026)"),
            "Lingua.kPreferencesGone.cut", QString());
        break;
    // Both losses at once need their own sentences. Joining the two texts above with an "and" made
    // here would impose English grammar on every translation.
    case GoneWith::Both:
        // The neighbouring literals are joined by the compiler into one text before utf8() sees
        // it, so the source text for translation is the whole phrase. Each part carries its own u8
        // prefix.
        what = from == SavedFrom::ManageIDs
            ? lookup(
                utf8(u8"the IDs in it that are not listed, and the ends of the long IDs and descriptions, "
                     u8"which are listed cut (ending in \u2026)"),
                "Lingua.kPreferencesGone.unlistedAndCut", QString())
            : lookup(utf8(u8"the IDs in it that the program does not hold, and the ends of the long IDs and "
                          u8"descriptions, which it holds cut (ending in \u2026)"),
                "Lingua.kPreferencesGone.notHeldAndCut", QString());
        break;
    }
    // This promise rests on App::savePreferences: when the file is gone, it makes both tables
    // forget the file, so the next save writes them as they are held instead of stopping at the
    // same point. The dialog's own name and its OK button are mentioned because the user has to
    // confirm there a second time.
    const QString again = from == SavedFrom::ManageIDs
        ? lookup("To save a new file with the IDs as they are listed, close this message and click OK in "
                 "Manage IDs again.",
            "Lingua.kPreferencesGone.againManageIDs", QString())
        : lookup(
            "To save a new file with these preferences and the IDs the program holds, close this message "
            "and click OK in Preferences again.",
            "Lingua.kPreferencesGone.againPreferences", QString());
    // Both pieces go in with one arg() call, which fills %1 and %2 in a single pass, so a percent
    // sign in the first piece could not be mistaken for a marker. For unlisted IDs saved from
    // Manage IDs it reads: "... was moved or deleted after it was read, and the IDs in it that are
    // not listed went with it. To save a new file ..."
    return lookup("Nothing was saved: the preferences file was moved or deleted after it was read, and %1 "
                  "went with it. %2",
        "Lingua.kPreferencesGone", QString())
        .arg(what, again);
}

// The answer to Preferences::SaveResult::Unreadable. A save applies its changes to the file as it
// stands, so a file that cannot be read stops the save even if it could be written.
QString Lingua::kPreferencesUnreadable(const QString& path)
{
    // The reason is given along with the refusal, so that the user makes the file readable rather
    // than deleting it, which would lose the very contents the refusal protects.
    return lookup(
        "Nothing was saved: the preferences file %1 cannot be read, and saving over it unread could "
        "lose what another program wrote to it. Make the file readable, then try again.",
        "Lingua.kPreferencesUnreadable", QString())
        .arg(QDir::toNativeSeparators(path));
}

// The answer to Preferences::SaveResult::Unwritable, which is also the value App::savePreferences
// starts from before the save has run. Memory running out does not lead here: the outcome then has
// no result, and App::saveRefusal answers with kNotSupported().
QString Lingua::kPreferencesUnwritable(const QString& path)
{
    // The two causes are worded as possibilities, since the path is all this function is given.
    // The closing sentence tells the user that the settings and IDs saved earlier are still there.
    return lookup("The preferences could not be saved: the file %1 could not be written. The disk may be "
                  "full, or its folder may not be writable. The file stays as it was.",
        "Lingua.kPreferencesUnwritable", QString())
        .arg(QDir::toNativeSeparators(path));
}

// `most` is the bound itself, not the present length of the list. It comes from the caller, so the
// text need not change with the bound.
QString Lingua::kIDListFull(int most)
{
    // The L groups the digits for the locale: a bound of 10000 reads 10,000 in US English.
    return lookup("No more IDs can be added: a list holds at most %L1 IDs. Remove one to add another.",
        "Lingua.kIDListFull", QString())
        .arg(most);
}

// Takes the short code out of a protocol's caption: "Air temperature (ATM)" gives "ATM". It works
// on whatever caption it is given, a translated one included, so a translation of the kProtocol...
// texts has to keep the code in round brackets, as the last pair in the text. A caption without
// such a pair gives an empty string.
QString Lingua::protocolCode(const QString& caption)
{
    // Searching from the end lets a caption have other brackets earlier on: "Soil (deep)
    // temperature (ST)" gives "ST", where a search from the front would find "deep".
    const qsizetype open = caption.lastIndexOf(QLatin1Char('('));
    // Without this test the -1 for "not found" would become a start at 0 in the next search, and a
    // caption such as "ATM)" would wrongly give "ATM".
    if (open < 0)
        return QString();
    // The search begins behind the opening bracket, so a closing one before it is passed over.
    // Text after the closing bracket does no harm: "Rain (PR) today" still gives "PR".
    const qsizetype close = caption.indexOf(QLatin1Char(')'), open + 1);
    // A bracket that is opened but not closed, as in "Air (ATM", counts as no code. Going on with
    // -1 here would make the length below negative.
    if (close < 0)
        return QString();
    // The two brackets themselves are left out. In "Air temperature (ATM)" they stand at 16 and
    // 20, so 20 - 16 - 1 = 3 characters are taken from position 17. An empty pair "()" gives
    // length 0 and so an empty string, which isEmpty() cannot tell from a caption without a code.
    // Spaces inside the brackets are kept.
    return caption.mid(open + 1, close - open - 1);
}
