#pragma once
#include <QDateTime>
