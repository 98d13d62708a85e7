#pragma once

#include <QString>

// Makes sure a test program runs headless and that every folder the program
// could reach through the environment lies inside the build tree. Called by
// the test mains before the application object exists.
void prepareTestEnvironment();

// Folder of the test fixtures (tests/data).
QString testDataDir();

// Folder of the build tree, where the programs under test live.
QString binaryDir();
