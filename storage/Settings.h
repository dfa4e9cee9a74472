#pragma once

#include "core/AlphaColor.h"
#include "storage/IniFile.h"

#include <QString>
#include <QVector>
#include <optional>

namespace almanova {

// The layout of "Almanova.ini": every section, key, default and text form the program uses, listed
// once. Values are read through ReadIni (trimmed, nothing cached) and written through WriteIni in the
// text forms earlier versions wrote, so files from any version keep working.

// "True" or "False". Read as true when the text is "True", or, for a key that ignores letter case, any
// spelling of "true"; missing or empty: Default.
struct TFlagKey {
    QStringView Section;
    QStringView Key;
    Qt::CaseSensitivity Case;
    bool Default;
};

// A decimal integer. Missing or unreadable: Default, or nothing when the default depends on the screen.
struct TIntKey {
    QStringView Section;
    QStringView Key;
    std::optional<int> Default;
};

// A colour text (see ColorText.h). Missing or no colour: Default.
struct TColorKey {
    QStringView Section;
    QStringView Key;
    TAlphaColor Default;
};

// An opacity in tenths, 0 to 10, as a decimal text written with the locale's separator and read with
// any locale's (see NumberText.h).
// Missing or unreadable: Default; read values are clamped to 0..10.
struct TTenthsKey {
    QStringView Section;
    QStringView Key;
    double Default;
};

// A text. Missing or empty: Default.
struct TTextKey {
    QStringView Section;
    QStringView Key;
    QStringView Default;
};

// A text that the user may empty to turn something off. Missing: Default; present and empty: empty.
struct TSwitchTextKey {
    QStringView Section;
    QStringView Key;
    QStringView Default;
};

namespace settings {

inline constexpr QStringView MainSection = u"Main";
inline constexpr QStringView ColorSection = u"Color";
inline constexpr QStringView TenthsSection = u"TMD";
// The notes window's section is the window's name.
inline constexpr QStringView NotesWindowSection = u"Frm_Box";
inline constexpr QStringView DatabaseSection = u"Database";
inline constexpr QStringView HolidaySection = u"Holiday";
inline constexpr QStringView NetSection = u"Net";

// The main window: position, behaviour and the background picture of the calendar.
inline constexpr TIntKey FormLeft{MainSection, u"FormLeft", std::nullopt}; // default: at the right screen edge
inline constexpr TIntKey FormTop{MainSection, u"FormTop", std::nullopt};   // default: the screen's top
inline constexpr TFlagKey TopMost{MainSection, u"TOPMOST", Qt::CaseInsensitive, false};
inline constexpr TFlagKey Weather{MainSection, u"Weather", Qt::CaseSensitive, false};
// "True" once start at login was set up: by the first start or by the user's "自启动". From then on
// only the box adds or removes the autostart entry; the entry itself, not this key, says whether it is on.
inline constexpr TFlagKey AutoRunChosen{MainSection, u"AutoRunChosen", Qt::CaseSensitive, false};
// The day-off and working-weekend marks of the grid.
inline constexpr TFlagKey HolidayMarks{MainSection, u"Holidays", Qt::CaseSensitive, true};
// The first column of the week: 0 Sunday, 1 Monday (any other value counts as 0).
inline constexpr TIntKey FirstDay{MainSection, u"FirstDay", 0};
// The ISO week numbers in a column left of the days; the window is that much wider.
inline constexpr TFlagKey WeekNumbers{MainSection, u"WeekNumbers", Qt::CaseSensitive, false};
// The memo panel shows the day's 宜 and 忌 in a line under its title.
inline constexpr TFlagKey AlmanacLine{MainSection, u"AlmanacLine", Qt::CaseSensitive, false};
inline constexpr TTextKey WeatherHost{MainSection, u"WeatherHost", u"www.weather.com.cn"}; // "host[:port]"
inline constexpr TTextKey BackFile{MainSection, u"BackFile", u""};                          // a picture's path

// The calendar's text colours: lunar texts, weekday header, month number, day numbers.
inline constexpr TColorKey NLColor{ColorSection, u"NL", 0xFFFF0000};
inline constexpr TColorKey XQColor{ColorSection, u"XQ", 0xFFFF0000};
inline constexpr TColorKey YFColor{ColorSection, u"YF", 0xFF808080};
inline constexpr TColorKey GLColor{ColorSection, u"GL", 0xFF000000};

// Opacities in tenths: the calendar itself, the weekday header, the month number, the lunar texts.
inline constexpr TTenthsKey CalendarTenths{TenthsSection, u"TMD", 2};
inline constexpr TTenthsKey XQTenths{TenthsSection, u"XQTMD", 6};
inline constexpr TTenthsKey YFTenths{TenthsSection, u"YFTMD", 3};
inline constexpr TTenthsKey NLTenths{TenthsSection, u"NLTMD", 6};

// The notes window's bounds.
inline constexpr TIntKey NotesWidth{NotesWindowSection, u"Width", 400};
inline constexpr TIntKey NotesHeight{NotesWindowSection, u"Height", 300};
inline constexpr TIntKey NotesLeft{NotesWindowSection, u"Left", std::nullopt}; // default: centred
inline constexpr TIntKey NotesTop{NotesWindowSection, u"Top", std::nullopt};

// Where the yearly holiday files come from: "<source><year>.json"; empty turns fetching off.
inline constexpr TSwitchTextKey HolidaySource{HolidaySection, u"Source",
                                              u"https://cdn.jsdelivr.net/gh/NateScarlet/holiday-cn@master/"};

// The proxy of every request ("http://host:port", "socks5h://host:port"); empty: the one http_proxy,
// https_proxy and no_proxy in the environment name, if any.
inline constexpr TTextKey Proxy{NetSection, u"Proxy", u""};

// The database key; never logged or shown.
inline constexpr QStringView DefaultDatabasePassword = u"382640";
inline constexpr TTextKey DatabasePassword{DatabaseSection, u"Password", DefaultDatabasePassword};

} // namespace settings

// Values gathered for one write of the settings file, in the text forms earlier versions wrote.
class TSettingsEdit {
public:
    void Set(const TFlagKey& key, bool value);
    void Set(const TIntKey& key, int value);
    void Set(const TColorKey& key, TAlphaColor value);
    void Set(const TTenthsKey& key, double value);
    void Set(const TTextKey& key, const QString& value);
    void Set(const TSwitchTextKey& key, const QString& value);

    const QVector<TIniValue>& Values() const { return FValues; }

private:
    void SetRaw(QStringView section, QStringView key, const QString& value);

    QVector<TIniValue> FValues;
};

// The settings file of one program directory. Reads go to the file each time; a write replaces the file
// once, with every value of the edit or, on failure, none.
class TSettings {
public:
    explicit TSettings(QString fileName)
        : FFileName(std::move(fileName))
    {
    }

    const QString& FileName() const { return FFileName; }

    bool Read(const TFlagKey& key) const;
    std::optional<int> Read(const TIntKey& key) const;
    TAlphaColor Read(const TColorKey& key) const;
    double Read(const TTenthsKey& key) const;
    QString Read(const TTextKey& key) const;
    QString Read(const TSwitchTextKey& key) const;

    // False when the file could not be written; the old file then stays as it was.
    bool Write(const TSettingsEdit& edit);
    template <typename Key, typename Value>
    bool Write(const Key& key, const Value& value)
    {
        TSettingsEdit edit;
        edit.Set(key, value);
        return Write(edit);
    }

private:
    QString Raw(QStringView section, QStringView key) const;

    QString FFileName;
};

} // namespace almanova
