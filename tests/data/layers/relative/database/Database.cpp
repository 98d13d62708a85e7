#include "../shell/MainWindow.h"
