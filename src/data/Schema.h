#pragma once
#include <QString>

// The data definition scripts built into the program.
namespace Schema {
QString guestScript();     // the guest database (template)
QString registryScript();  // FIRMA.FDB
QString demoScript();      // sample data for a demonstration company
QString provincesScript(); // Turkey's provinces and districts, adding those missing
QString benchFillScript(); // bulk synthetic history for the bench tool
} // namespace Schema
