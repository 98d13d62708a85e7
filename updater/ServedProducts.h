#pragma once

#include "settings/SettingsKeys.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

class SettingsFile;

// A program the updater waits for, and restarts when its command line
// switch asks for it. The rows are fixed: the client, its three sibling
// products that share the folder layout, and the family's library, which
// only counts for the running check.
struct ServedProduct
{
    QStringView commandSwitch;      // empty: never restarted
    QStringView programFile;        // in the program folder
    const TextSetting* installPath; // machine-wide installation folder; none: the program folder
    QStringView windowClass;        // its main window's WindowLock class
};

inline constexpr std::array<ServedProduct, 5> kServedProducts {{
    {u"-TavrinSMS", u"TavrinSMS", &SettingsKeys::kInstallPath, u"TSMSForm"},
    {u"-OrbelSMS", u"OrbelSMS", &SettingsKeys::kOrbelInstallPath, u"OrbelForm"},
    {u"-MerioSMS", u"MerioSMS", &SettingsKeys::kMerioInstallPath, u"MerioForm"},
    {u"-Quentaris", u"qntrs", nullptr, u"QNTRSForm"},
    {{}, u"TavrincomIE.so", nullptr, u"TavrincomIEForm"},
}};

// The rows that a switch can name, which lead kServedProducts.
inline constexpr qsizetype kRestartableProducts = 4;

// Exactly the rows that lead the table have a switch.
static_assert([] {
    for (size_t row = 0; row < kServedProducts.size(); ++row) {
        if (kServedProducts[row].commandSwitch.isEmpty() != (row >= static_cast<size_t>(kRestartableProducts)))
            return false;
    }
    return true;
}());

// Whether a served program still shows its main window: a row counts when
// its program file lies in programDir and the WindowLock of its window
// class for that folder is held.
bool servedProgramRunning(const QString& programDir);

// The product's installation folder from the machine-wide settings; empty
// when it has none or the value cannot be read.
QString readInstallPath(const SettingsFile& machine, const ServedProduct& product);
