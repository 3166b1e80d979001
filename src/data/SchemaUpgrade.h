#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "data/fb/Attachment.h"

namespace fb {
class Transaction;
}

// Versions of the guest and registry databases and the steps between them.
//
// A database records its version in the one-row table SEMA_SURUMU (ID = 1, SURUM). A
// database without that table was made by the first template and is version 1; the table
// is added the first time the database is brought up to date. A step is a script of
// statements taking a database from version - 1 to version; it runs in one transaction
// that also raises the recorded version, so a step is applied whole or not at all, and
// the version row is locked for that transaction, so two desks never run the same step.
namespace SchemaUpgrade {

enum class Kind { Guest, Registry };

// Reports the work of a lengthy step: parts done of the total.
using Advance = std::function<void(int done, int total)>;

struct Step {
    int version = 0;      // the version a database has after this step
    QString title;        // what the step does, shown while it runs
    QString script;       // statements separated by ';' (SET TERM changes the terminator)
    bool lengthy = false; // rewrites much data: the desk shows its progress
    // Definitions the step's own transaction needs committed before it can fill them (the
    // engine knows a new table only once it is committed): each statement is committed on its
    // own before the step, so each must leave the database as it is when run again.
    QString prepare = {};
    // Work in the step's transaction after the script, reporting how far it is.
    std::function<void(fb::Transaction &tr, const Advance &advance)> fill = {};
};

// The program's own steps for a kind of database, in order.
QList<Step> steps(Kind kind);
// Tests put their own steps in place of the program's (nullopt: the program's again).
void overrideSteps(Kind kind, std::optional<QList<Step>> steps);
// The version the given steps lead to (1 without steps).
int latestVersion(const QList<Step> &steps);
int latestVersion(Kind kind);

// The recorded version of an attached database.
int versionOf(fb::Attachment &att);

// Called before each step that is about to run: its place among those that run (from 0)
// and their number.
using Progress = std::function<void(const Step &step, int index, int count)>;
// Called as a step's fill goes on.
using StepAdvance = std::function<void(const Step &step, int done, int total)>;

// Brings the database up to date step by step. Returns the empty text when it is up to
// date, and the reason, leaving the database untouched, when it is newer than these
// steps know. An engine error of a step rolls that step back and is thrown (fb::Error);
// the steps before it stay applied.
QString bringUpToDate(fb::Attachment &att, const QList<Step> &steps, const Progress &progress = {},
                      const StepAdvance &advance = {});
QString bringUpToDate(const fb::ConnectionParams &params, Kind kind, const Progress &progress = {},
                      const StepAdvance &advance = {});

} // namespace SchemaUpgrade
