#pragma once
#include "contacts/ContactTreeModel.h"
#include <QTreeView>
