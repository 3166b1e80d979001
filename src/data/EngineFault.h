#pragma once
#include <QString>
#include <exception>

#include "data/fb/Error.h"

// What an engine error means to a clerk: the faults a desk can meet while it works, each
// with a Turkish message that says what to do, the engine's own text following as detail.
namespace EngineFault {

enum class Kind {
    Other,
    ChangedElsewhere, // update conflict, deadlock: another desk changes or changed the row
    HeldElsewhere,    // a row another desk holds (no-wait lock conflict)
    TooLong,          // a value longer or larger than its column
    ConnectionLost,   // the server stopped or the network went away
    OpenElsewhere,    // the database file is opened by another program (embedded engine)
    DiskFull,         // the disk of the database is full
    ReadOnly,         // the database or its disk is read-only
};

Kind kindOf(const fb::Error &e);
QString message(const fb::Error &e);
// The message of any exception that reaches a clerk: an engine error as above, any other
// with its own text.
QString describe(const std::exception &e);

} // namespace EngineFault
