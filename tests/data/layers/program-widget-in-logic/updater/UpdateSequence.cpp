#include "base/Clock.h"

#include <QtWidgets/QLabel>
