#include "updater/UpdaterArguments.h"

#include "updater/ServedProducts.h"

UpdaterArguments UpdaterArguments::parse(const QStringList& arguments)
{
    UpdaterArguments parsed;
    // One empty slot per restartable row, so a product no argument names stays empty.
    parsed.restartParameters = QStringList(kRestartableProducts, QString());
    for (const QString& argument : arguments) {
        for (qsizetype row = 0; row < kRestartableProducts; ++row) {
            const QStringView commandSwitch = kServedProducts.at(static_cast<size_t>(row)).commandSwitch;
            // "-tavrinsms update" matches "-TavrinSMS" in spite of the case and gives " update".
            // mid keeps at most kMaxRestartParameter characters after the switch.
            if (argument.startsWith(commandSwitch, Qt::CaseInsensitive))
                parsed.restartParameters[row] = argument.mid(commandSwitch.size(), kMaxRestartParameter);
        }
    }
    return parsed;
}
