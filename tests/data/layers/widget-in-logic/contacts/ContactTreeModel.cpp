#include <QtWidgets/QTreeView>
