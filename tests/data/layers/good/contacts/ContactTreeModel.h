#pragma once
#include "base/Clock.h"
#include <QAbstractItemModel>
