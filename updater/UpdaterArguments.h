#pragma once

#include <QString>
#include <QStringList>

// The updater's command line: every argument that starts with a product's
// switch (letter case aside) gives that product its restart parameter, the
// rest of the argument, at most kMaxRestartParameter characters. A product
// is started again only with a non-empty parameter, so the client's
// "-TavrinSMS update" restarts it with " update", while "-TavrinSMS" alone
// restarts nothing. A later argument for the same switch wins.
struct UpdaterArguments
{
    static constexpr qsizetype kMaxRestartParameter = 50;

    // One per product that a switch names, in the order of kServedProducts;
    // empty: not restarted.
    QStringList restartParameters;

    // `arguments` without the program's own name.
    static UpdaterArguments parse(const QStringList& arguments);
};
