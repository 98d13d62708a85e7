#include "updater/UpdateSequence.h"

#include <QLabel>
